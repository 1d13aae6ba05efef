/*
 * Builds the potion window of a run, where the tiles act on whichever ally is selected. Setup
 * subscribes to the controller's state changes, clones a tile for each potion on offer and then
 * refreshes; later state changes refresh the panels and hand the selected ally to the tiles again.
 * The selection is kept as an ally ID in the asset, so it outlasts a refresh. A press travels from
 * the tile's event to the window, which sends a use request or opens the purchase window.
 */
#include "screens/consumables/InstanceAllyConsumableWindow.h"

#include <algorithm>
#include <stdexcept>

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/inventory/ItemClasses.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "screens/battle/AllyWindows.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "shop/ShopCalendar.h"
#include "shop/ShopPackages.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/controllers/InstanceController.h"
#include "world/model/BaseInstance.h"
#include "world/model/InstanceRun.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel {

namespace {

// The empty list is static because a reference is returned: it has to outlive the call when the
// controller, its instance or the run is absent.
const std::vector<std::shared_ptr<InstanceAlly>>& AlliesOf(const IInstanceController* controller) {
    static const std::vector<std::shared_ptr<InstanceAlly>> none;
    const auto instance = controller ? controller->Instance() : nullptr;
    const auto run = instance ? instance->Run() : nullptr;
    return run ? run->Allies() : none;
}

std::shared_ptr<InstanceAlly> FindAlly(const IInstanceController* controller, const std::string& allyID) {
    for (const auto& ally : AlliesOf(controller))
        if (ally && ally->AllyID() == allyID) return ally;
    return nullptr;
}

// A null behavior fails both casts and gives no value, as does a behavior that neither heals nor
// revives. That keeps "no health amount" apart from an amount of 0.
std::optional<std::int64_t> HealthToAdd(const IUseBehaviorData* behavior) {
    if (const auto* heal = dynamic_cast<const HealBehaviorData*>(behavior)) return heal->healthToAdd;
    if (const auto* revive = dynamic_cast<const ReviveBehaviorData*>(behavior)) return revive->healthToAdd;
    return std::nullopt;
}

}  // namespace

// ---- InstanceAllyConsumableWindowAsset ----

std::shared_ptr<InstanceAllyConsumableWindowAsset> InstanceAllyConsumableWindowAsset::CreateAndShowInInstance(
    std::shared_ptr<IInstanceController> controller) {
    const auto& allies = AlliesOf(controller.get());
    // A null controller ends here too, since AlliesOf gives an empty list for it.
    if (allies.empty() || !allies.front()) throw std::invalid_argument("The run has no ally to feed");
    // The ID is copied out before the controller, through which the list was reached, is moved
    // into the next call.
    auto first = allies.front()->AllyID();
    return CreateAndShowInInstance(std::move(controller), std::move(first));
}

// ---- InstanceAllyConsumableTile ----

void InstanceAllyConsumableTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceAllyConsumableTile::Setup(std::shared_ptr<const InstanceAlly> ally,
                                       std::shared_ptr<const InstanceConsumableContentData> content,
                                       std::shared_ptr<ShopPackageContentData> shop) {
    // The base binding comes first, because Refresh does nothing until the content is set.
    AbstractConsumableTile::Setup(std::move(content), std::move(shop));
    SetAlly(std::move(ally));
    // SetAlly returns without drawing when the ally is null, so this call is what draws a tile
    // that has no ally yet.
    Refresh();
}

void InstanceAllyConsumableTile::SetAlly(std::shared_ptr<const InstanceAlly> ally) {
    if (!ally) return;
    currentAlly = std::move(ally);
    Refresh();
}

std::optional<std::string> InstanceAllyConsumableTile::AllyID() const {
    if (!currentAlly) return std::nullopt;
    return currentAlly->AllyID();
}

// Runs from Refresh, which has already checked that contentData is set. The item is fetched from
// the inventory anew each time, so the count follows the player's current state; an item that
// isn't held counts as 0.
void InstanceAllyConsumableTile::RebuildInternalData() {
    item = PlayerState::Current().inventory.GetItem<InstanceConsumableItem>(contentData->itemID);
    quantity = item ? item->Quantity() : 0;
    maxQuantity = contentData->maxQuantity;
    hasQuantity = item && quantity > 0;
    // The behavior itself judges the ally's current and maximum health. Without an ally or a
    // behavior the potion can't be used, however many are owned.
    hasAllowableUse =
        currentAlly && contentData->behavior &&
        contentData->behavior->IsValidUseTarget(currentAlly->CurrentHealth(), currentAlly->MaxHealth());
    // CanBuyPackage takes a reason argument; the tile keeps just the yes or no.
    std::optional<std::string> reason;
    CanBuyConsumable = shopData && CanBuyPackage(*shopData, reason);
}

void InstanceAllyConsumableTile::SetDescriptionInfo() {
    descriptionText->SetText(contentData->GetShortDescription());
}

void InstanceAllyConsumableTile::SetQuantityInfo() {
    // With 3 owned and a limit of 10 the text reads "Owned: 3/10"; without a limit it reads
    // "Owned: 3".
    if (maxQuantity)
        quantityText->SetText(FillFormat(quantityTextFormatWithMaxQuantity, std::to_string(quantity),
                                         std::to_string(*maxQuantity)));
    else
        quantityText->SetText(FillFormat(quantityTextFormat, std::to_string(quantity)));
}

// ---- InstanceAllyConsumableWindow ----

int InstanceAllyConsumableWindow::ConsumablesSorter(const InstanceConsumableContentData& a,
                                                    const InstanceConsumableContentData& b) {
    // A potion without a behavior gets an empty tag, which sorts before every other tag.
    const std::string nameA = a.behavior ? a.behavior->TypeTag() : std::string();
    const std::string nameB = b.behavior ? b.behavior->TypeTag() : std::string();
    if (const int byName = nameA.compare(nameB); byName != 0) return byName < 0 ? -1 : 1;
    // Compared as values: a difference of two 64-bit amounts can overflow.
    const auto healthA = HealthToAdd(a.behavior.get());
    const auto healthB = HealthToAdd(b.behavior.get());
    // Under equal tags, a missing amount on either side makes the two count as equal, and
    // std::sort promises no order between equals.
    if (!healthA || !healthB) return 0;
    // Amounts of 50 and 200 give -1, so the potion of 50 comes first.
    return *healthA < *healthB ? -1 : (*healthA > *healthB ? 1 : 0);
}

void InstanceAllyConsumableWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

// The early return also covers SetUpConsumables, which uses the asset without a check of its own.
// The tiles are built before Refresh, because Refresh hands them the selected ally.
void InstanceAllyConsumableWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset || !asset->InstanceController) return;
    Listen(asset->InstanceController->OnStateChange(), &InstanceAllyConsumableWindow::Refresh);
    SetUpConsumables();
    Refresh();
}

void InstanceAllyConsumableWindow::SetUpConsumables() {
    const auto asset = TypedAsset();
    // Tiles of an earlier build are destroyed first; a reference whose tile is already gone gives
    // null and is skipped.
    for (const auto& tile : consumableTiles)
        if (auto* live = tile.Get()) engine::Application::Current().Destroy(live->Owner());
    consumableTiles.clear();

    auto consumables = Codex::InstanceConsumableBook().Contents();
    std::sort(consumables.begin(), consumables.end(),
              [](const auto& a, const auto& b) { return ConsumablesSorter(*a, *b) < 0; });
    // Null when the selected ID isn't among the run's allies; the tiles then start without an ally
    // and can't be used.
    const auto selected = FindAlly(asset->InstanceController.get(), asset->SelectedAllyID);
    auto& original = *consumableTileTemplate;
    // The template stays in the scene as the source of the clones, so it is hidden and each clone
    // is switched on by itself.
    original.Owner().SetActive(false);
    for (const auto& content : consumables) {
        auto offer =
            ShopCalendar::Instance()->LookupCurrentPackageWithDisplayAndItem<InstancePotionShopDisplayData>(
                content->GetItemRef());
        // A potion without a current offer gets no tile, even if the player owns some.
        if (!offer) continue;
        auto& tile = engine::Instantiate(original, original.Owner().Parent());
        // Named for the consumable, so that each tile has a path of its own.
        tile.Owner().SetName(content->itemID);
        tile.Owner().SetActive(true);
        tile.Setup(selected, content, std::move(offer));
        tile.OnUseConsumable.Add(this, &InstanceAllyConsumableWindow::UseConsumable);
        tile.OnBuyConsumable.Add(this, &InstanceAllyConsumableWindow::BuyConsumable);
        consumableTiles.emplace_back(&tile);
    }
}

void InstanceAllyConsumableWindow::Refresh() {
    const auto asset = TypedAsset();
    if (!asset) return;
    // The display gets the controller before UpdateSelection asks it for its panels.
    alliesDisplay->SetInstanceController(asset->InstanceController);
    UpdateSelection();
}

void InstanceAllyConsumableWindow::UpdateSelection() {
    const auto asset = TypedAsset();
    if (!asset) return;
    for (auto* panel : alliesDisplay->GetAllyPanels()) {
        // Removing before adding leaves one handler on a panel after repeated refreshes. With two,
        // a single click would run HandleSelectAlly twice: the first run would select the ally and
        // the second, finding it selected, would open its window.
        panel->OnAllyClick.Remove(this, &InstanceAllyConsumableWindow::HandleSelectAlly);
        panel->OnAllyClick.Add(this, &InstanceAllyConsumableWindow::HandleSelectAlly);
        const bool selected = panel->Ally() && panel->Ally()->AllyID() == asset->SelectedAllyID;
        panel->SetIsOn(selected);
        if (!selected) continue;
        // SetAlly redraws the tile, so this loop is also what updates counts and buttons after a
        // state change. If no panel holds the selected ID, the tiles keep their ally and aren't
        // redrawn.
        for (const auto& tile : consumableTiles)
            if (auto* live = tile.Get()) live->SetAlly(panel->Ally());
    }
}

// The first click on an ally selects it; a click on the ally already selected opens its battle
// window.
void InstanceAllyConsumableWindow::HandleSelectAlly(const std::shared_ptr<const InstanceAlly>& ally) {
    const auto asset = TypedAsset();
    if (!asset || !ally) return;
    if (ally->AllyID() == asset->SelectedAllyID) {
        // The panel hands out a pointer to const, so the ally is looked up in the run by its ID;
        // if it has left the run, nothing opens.
        if (auto held = FindAlly(asset->InstanceController.get(), ally->AllyID()))
            BattleAllyWindowAsset::CreateAndShowInInstance(std::move(held));
        return;
    }
    asset->SelectedAllyID = ally->AllyID();
    UpdateSelection();
}

void InstanceAllyConsumableWindow::UseConsumable(Tile& tile) {
    const auto asset = TypedAsset();
    // The event passes the base tile, and the ally's ID is known just to the derived one.
    auto* potion = dynamic_cast<InstanceAllyConsumableTile*>(&tile);
    if (!asset || !asset->InstanceController || !potion || !tile.CanUseConsumable()) return;
    const auto consumable = tile.ConsumableID();
    const auto ally = potion->AllyID();
    if (!consumable || !ally) return;
    // The request names its target by IDs, and no success handler is attached: the window redraws
    // when the controller reports a state change.
    auto request = std::make_shared<UseInstanceConsumableOnAllyInInstanceRequest>(
        asset->InstanceController->InstanceRef(), *consumable, *ally);
    // On the request, so that a refusal is shown even when the window has gone meanwhile.
    request->OnError.Add(request, [self = engine::Ref<InstanceAllyConsumableWindow>(this)](
                                      std::int16_t code, const std::optional<std::string>& reason) {
        if (auto* window = self.Get())
            window->HandleServerFailure(code, reason);
        else
            MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    HoldLoadingScreenUntilAnswered(request);
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

void InstanceAllyConsumableWindow::HandleServerFailure(std::int16_t code,
                                                       const std::optional<std::string>& reason) {
    auto box = MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    if (const auto asset = TypedAsset()) {
        // Held weakly, so that the open box doesn't keep the asset alive; if the asset is gone
        // when the box closes, nothing happens.
        std::weak_ptr<InstanceAllyConsumableWindowAsset> weak = asset;
        box->OnCloseEvent.Add([weak] {
            if (auto live = weak.lock()) live->Close();
        });
    }
    Refresh();
}

void InstanceAllyConsumableWindow::BuyConsumable(Tile& tile) {
    // Both values date from the tile's last set-up or refresh.
    if (!tile.CanBuyConsumable || !tile.ShopData()) return;
    const auto display = GetDisplayDataOfType<InstancePotionShopDisplayData>(*tile.ShopData());
    auto purchase = ItemPurchaseWindowAsset::CreateAndShowInScene(
        tile.ShopData(),
        display ? TrackingOf(*display) : ShopTracking{"InstancePotionShopDisplayData", "None"});
    // A purchase redraws the tiles with their new counts, while a failed one closes this window.
    purchase->OnPurchaseSuccessful.Add(this, [this](const std::vector<ItemQtyRef>&) { Refresh(); });
    purchase->OnPurchaseFailed.Add(
        this, [this](std::int16_t, const std::optional<std::string>&) { CloseWindow(); });
}

}  // namespace corvel
