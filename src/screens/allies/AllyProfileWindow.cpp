/*
 * Fills the profile window of one ally from the player's inventory. OnSetup takes the ally's
 * content from the window's asset, and HeldAlly looks up the matching inventory item by the
 * content's ID. SetUpFromData then passes the content, the item or both to the panels. Inventory
 * updates, shard rank purchases and training rank-ups all lead back to SetUpFromData, so a new
 * panel needs filling only there.
 */
#include "screens/allies/AllyProfileWindow.h"

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyItemInfoWindow.h"
#include "screens/allies/AllyProfilePanels.h"
#include "screens/character/equipment/EquippableTarget.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/character/stats/ProfileStat.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void AllyProfileWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("infoContent", infoContent);
    fields("windowFrame", windowFrame);
    fields("equipContent", equipContent);
    fields("shardRankContent", shardRankContent);
    fields("trainingRankContent", trainingRankContent);
    fields("portrait", portrait);
    fields("stats", stats);
    fields.Action("AllStats", [this] {
        if (allyContent) AllyStatsWindowAsset::CreateAndShowInScene(allyContent);
    });
}

void AllyProfileWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    allyContent = asset->Ally();
    // The kept item may belong to an earlier asset's ally. Clearing it makes HeldAlly search again
    // for the new content.
    allyItem.reset();
    SetUpFromData();
    Listen(Corvel2::Instance().inventory().OnItemUpdated, &AllyProfileWindow::HandleInventoryUpdate);
}

void AllyProfileWindow::Start() {
    if (auto* responses = Server::Response())
        responses->OnPurchaseNextShardRank.Listen(this, &AllyProfileWindow::SetUpFromData);
    trainingRankContent->OnTrainingRankUp.Listen(this, &AllyProfileWindow::SetUpFromData);
}

const std::shared_ptr<AllyItem>& AllyProfileWindow::HeldAlly() {
    // A failed search leaves allyItem null, so the next call tries again; only a found item is
    // kept.
    if (!allyItem && allyContent)
        allyItem = Corvel2::Instance().inventory().GetItem<AllyItem>(allyContent->itemID);
    return allyItem;
}

void AllyProfileWindow::HandleInventoryUpdate(const std::shared_ptr<Item>& item) {
    const auto& ally = HeldAlly();
    if (!item || !ally) return;
    // The update may carry a different object for the same item, so equal ItemRefs count as a
    // match as well as equal pointers.
    if (item == ally || item->ItemRef() == ally->ItemRef()) SetUpFromData();
}

void AllyProfileWindow::SetUpFromData() {
    const auto& ally = HeldAlly();
    for (const auto& row : stats) {
        auto* stat = row.Get();
        if (!stat) continue;
        // With no held ally the rows are set to zero, so values shown earlier do not linger.
        if (ally)
            stat->SetValues(ally->GetBaseStatValue(stat->StatType()),
                            ally->GetBonusStatValue(stat->StatType()));
        else
            stat->SetValues(0, 0);
    }
    // The title is a rich label; the ally's name is shown as written.
    windowFrame->SetTitle(allyContent ? std::optional(engine::RichText::Escape(allyContent->displayName))
                                      : std::nullopt);
    portrait->allyContent = allyContent;
    portrait->SetupAllyAsset();
    infoContent->SetAlly(ally);
    if (allyContent)
        equipContent->SetEquippableTarget(std::make_shared<AllyEquippableTarget>(allyContent->itemID));
    shardRankContent->SetAlly(ally);
    trainingRankContent->SetAlly(ally);
}

}  // namespace corvel
