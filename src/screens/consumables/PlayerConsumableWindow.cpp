/*
 * Lists the consumables for one resource and lets the player use or buy them. Setup picks the
 * content by the asset's resource type, sorts it and clones a tile for each entry that is held or
 * on sale. Presses come back to the window through the tile's events; a successful use or purchase
 * redraws the existing tiles, and a failure closes the window. The FillFormat functions that the
 * tiles' texts rely on are defined here as well.
 */
#include "screens/consumables/PlayerConsumableWindow.h"

#include <algorithm>

#include "client/ClientViews.h"
#include "client/requests/ItemRequests.h"
#include "client/server/Server.h"
#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/inventory/ItemClasses.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "shop/ShopCalendar.h"
#include "shop/ShopPackages.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

std::string FillFormat(std::string_view format, std::string_view value) {
    std::string text(format);
    // The 3 is the length of "{0}". A format without the placeholder comes back unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string FillFormat(std::string_view format, std::string_view first, std::string_view second) {
    // The values go in one after the other: "Owned: {0}/{1}" with 3 and 10 becomes "Owned: 3/{1}"
    // and then "Owned: 3/10".
    std::string text = FillFormat(format, first);
    if (const auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, second);
    return text;
}

// ---- PlayerConsumableTile ----

void PlayerConsumableTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void PlayerConsumableTile::Setup(std::shared_ptr<const PlayerConsumableContentData> content,
                                 std::shared_ptr<ShopPackageContentData> shop) {
    AbstractConsumableTile::Setup(std::move(content), std::move(shop));
    // The base Setup just binds, so the tile needs this call to show its content.
    Refresh();
}

void PlayerConsumableTile::RebuildInternalData() {
    // Null when the player holds none; the count is then 0 and use is ruled out.
    item = PlayerState::Current().inventory.GetItem<PlayerConsumableItem>(contentData->itemID);
    quantity = item ? item->Quantity() : 0;
    hasQuantity = quantity > 0;
    // The item decides whether it can be used now, apart from the count; the Use button needs
    // both.
    hasAllowableUse = item && item->CanUse();
    std::optional<std::string> reason;
    CanBuyConsumable = shopData && CanBuyPackage(*shopData, reason);
}

void PlayerConsumableTile::SetDescriptionInfo() {
    descriptionText->SetText(contentData->description);
}

void PlayerConsumableTile::SetQuantityInfo() {
    quantityText->SetText(FillFormat(quantityTextFormat, std::to_string(quantity)));
}

// ---- PlayerConsumableWindow ----

void PlayerConsumableWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void PlayerConsumableWindow::OnSetup() {
    SetUpConsumables();
}

void PlayerConsumableWindow::SetUpConsumables() {
    const auto asset = TypedAsset();
    if (!asset) return;
    // Destroys what an earlier build left, skipping tiles that are already gone.
    for (const auto& tile : consumableTiles)
        if (auto* live = tile.Get()) engine::Application::Current().Destroy(live->Owner());
    consumableTiles.clear();

    auto consumables = Codex::PlayerConsumableBook().GetContentForResourceType(asset->ResourceType());
    std::sort(consumables.begin(), consumables.end(),
              [](const auto& a, const auto& b) { return ConsumablesSorter(*a, *b); });
    auto& original = *tileTemplate;
    // Hidden because it serves just as the source of the clones, which are switched on one by one.
    original.Owner().SetActive(false);
    const auto& inventory = PlayerState::Current().inventory;
    for (const auto& content : consumables) {
        auto package =
            ShopCalendar::Instance()->LookupCurrentPackageWithDisplayAndItem<ResourcePotionShopDisplayData>(
                content->GetItemRef());
        const auto held = inventory.GetItem<PlayerConsumableItem>(content->itemID);
        // Either reason is enough for a tile. With 2 held and no package it has Use but no price
        // button; with 0 held and a package it can't be used but shows the price; with neither it
        // is skipped.
        if (!package && (!held || held->Quantity() <= 0)) continue;
        auto& tile = engine::Instantiate(original, original.Owner().Parent());
        // Named for the consumable, so that each tile has a path of its own.
        tile.Owner().SetName(content->itemID);
        tile.Owner().SetActive(true);
        // The package is moved into the tile, so the check above has to come before this.
        tile.Setup(content, std::move(package));
        tile.OnUseConsumable.Add(this, &PlayerConsumableWindow::UseConsumable);
        tile.OnBuyConsumable.Add(this, &PlayerConsumableWindow::BuyConsumable);
        consumableTiles.emplace_back(&tile);
    }
}

// Redraws the tiles built at set-up and neither adds nor removes any: a potion used up keeps its
// tile, now with a count of 0.
void PlayerConsumableWindow::Refresh() {
    for (const auto& tile : consumableTiles)
        if (auto* live = tile.Get()) live->Refresh();
}

void PlayerConsumableWindow::UseConsumable(Tile& tile) {
    if (!tile.CanUseConsumable()) return;
    const auto id = tile.ConsumableID();
    if (!id) return;
    auto request = std::make_shared<UsePlayerConsumableRequest>(*id);
    // Tied to the window, since there is nothing to redraw once it has gone, whereas the error
    // handler below is tied to the request.
    request->OnUse.Add(this, &PlayerConsumableWindow::Refresh);
    // On the request: the loading screen lifts and the refusal shows even if the window has gone by then.
    request->OnError.Add(request, [self = engine::Ref<PlayerConsumableWindow>(this)](
                                      std::int16_t code, const std::optional<std::string>& reason) {
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
        // The window closes as soon as the error box is shown, without waiting for the player to
        // dismiss it.
        if (auto* window = self.Get()) window->CloseWindow();
    });
    HoldLoadingScreenUntilAnswered(request);
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

void PlayerConsumableWindow::BuyConsumable(Tile& tile) {
    // The flag was computed at the tile's last refresh, and a tile without a package has nothing
    // to buy.
    if (!tile.CanBuyConsumable || !tile.ShopData()) return;
    const auto display = GetDisplayDataOfType<ResourcePotionShopDisplayData>(*tile.ShopData());
    auto purchase = ItemPurchaseWindowAsset::CreateAndShowInScene(
        tile.ShopData(),
        display ? TrackingOf(*display) : ShopTracking{"ResourcePotionShopDisplayData", "None"});
    // Success updates the counts in place; a failed purchase closes this window.
    purchase->OnPurchaseSuccessful.Add(this, [this](const std::vector<ItemQtyRef>&) { Refresh(); });
    purchase->OnPurchaseFailed.Add(
        this, [this](std::int16_t, const std::optional<std::string>&) { CloseWindow(); });
}

}  // namespace corvel
