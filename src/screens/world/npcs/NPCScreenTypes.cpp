/*
 * Makes the NPC and dialogue screens known to the application. Both windows are registered under
 * their ScreenWindows keys, and the button and tile components go straight into the type registry.
 */
#include "screens/world/npcs/NPCScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/items/ItemTile.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void RegisterNPCScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<DialogueWindow>(
        app, ScreenWindows::DIALOGUE,
        [](std::shared_ptr<const NPCContentData> npc, std::shared_ptr<const DialogueContentData> dialogue,
           std::string questID) {
            // The dialogue window takes an optional quest id, so an empty string is turned into
            // nullopt here, while "q1" is moved on as an optional holding "q1".
            DialogueWindowAsset::CreateAndShowInScene(
                std::move(npc), std::move(dialogue),
                questID.empty() ? std::nullopt : std::optional(std::move(questID)));
        });
    types.Register<DialogueButton>();
    RegisterWindow<NPCWindow>(app, ScreenWindows::NPC_WINDOW);
    types.Register<NPCQuestTile>();
}

}  // namespace corvel
