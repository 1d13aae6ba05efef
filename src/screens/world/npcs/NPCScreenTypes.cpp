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
}

}  // namespace corvel
