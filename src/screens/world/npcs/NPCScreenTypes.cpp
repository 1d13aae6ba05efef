#include "screens/world/npcs/NPCScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/ScreenWindows.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"

namespace corvel {

void RegisterNPCScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<DialogueWindow>("DialogueWindow");
    types.Register<DialogueButton>("DialogueButton");
    types.Register<NPCWindow>("NPCWindow");
    types.Register<NPCQuestTile>("NPCQuestTile");
    Windows::Register(app, ScreenWindows::NPC_WINDOW, [](std::shared_ptr<const NPCContentData> npc) {
        NPCWindowAsset::CreateAndShowInScene(std::move(npc));
    });
    Windows::Register(app, ScreenWindows::DIALOGUE,
                      [](std::shared_ptr<const NPCContentData> npc,
                         std::shared_ptr<const DialogueContentData> dialogue, std::string questID) {
                          DialogueWindowAsset::CreateAndShowInScene(
                              std::move(npc), std::move(dialogue),
                              questID.empty() ? std::nullopt : std::optional(std::move(questID)));
                      });
}

}  // namespace corvel
