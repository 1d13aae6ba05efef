/*
 * Lists the rewards of one quest and, when they are accepted, asks the quest controller to loot it
 * before the window closes.
 */
#include "screens/quests/QuestLootWindow.h"

#include "data/items/ItemQtyRef.h"
#include "engine/scene/Fields.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void QuestLootWindowAsset::Accept() {
    // Close() may drop the last other reference to this window; this one keeps it alive until the
    // method returns.
    auto keep = SharedWindow();
    if (const auto controller = QuestController::Current(); controller && quest)
        controller->LootQuest(quest->QuestID);
    Close();
}

void QuestLootWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Accept", OnAsset(&QuestLootWindowAsset::Accept));
}

void QuestLootWindow::OnSetup() {
    const auto window = TypedAsset();
    const auto rewards =
        window && window->GetQuest() ? window->GetQuest()->getRewards() : std::vector<ItemQtyRef>{};
    rewardList->SetUp(rewards);
}

}  // namespace corvel
