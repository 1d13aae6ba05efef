#pragma once

#include <memory>

#include "engine/scene/Widget.h"
#include "shop/ShopCalendar.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class RowList;
}  // namespace corvel::engine

namespace corvel {

/// The guild's own shop: the current offers with a guild-shop display that the player may buy now, in the
/// town shop's rows. It fetches the shop state before it opens and takes the currency bar's Back while open.
class GuildShopWindowAsset final : public WindowUIAsset<GuildShopWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildShop";

    /// Fetches the shop state, then opens; a failed fetch shows "Unable To Load Shop" and opens nothing.
    static void LoadAndShowInScene();
    static std::shared_ptr<GuildShopWindowAsset> CreateAndShowInScene();

    /// Gives the currency bar its own Back again, then closes.
    void Close() override;
};

class GuildShopWindow final : public UIAssetRoot<GuildShopWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    void CreateShopList();
    /// Drops the rows of offers that can no longer be bought; none is added while the window is open.
    void UpdateShopList();

    const ShopCalendarEntries& ShopListItems() const { return shopListItems; }

protected:
    void OnSetup() override;

private:
    void ShowRows();

    engine::Widget<engine::RowList> rows{this, "Rows"};
    ShopCalendarEntries shopListItems;
};

}  // namespace corvel
