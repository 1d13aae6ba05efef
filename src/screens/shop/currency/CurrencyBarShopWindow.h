#pragma once

#include <array>
#include <memory>

#include "data/shop/ShopContent.h"
#include "engine/core/Event.h"
#include "engine/scene/Widget.h"
#include "shop/ShopCalendar.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Node;
class RowList;
}  // namespace corvel::engine

namespace corvel {

/// The currency bar's small shop: a Gold tab and a Gems tab, each listing the calendar's current offers of
/// that currency in the town shop's rows, the largest amounts first.
class CurrencyBarShopWindowAsset final : public WindowUIAsset<CurrencyBarShopWindowAsset> {
public:
    static constexpr const char* SCENE = "CurrencyBarShopWindow";

    explicit CurrencyBarShopWindowAsset(CurrencyShopDisplaySection shopTab) : shopTab(shopTab) {}

    static std::shared_ptr<CurrencyBarShopWindowAsset> CreateAndShowInScene(CurrencyShopDisplaySection tab) {
        return Show(tab);
    }

    /// Shows the tab in the shop that the current scene's windows already hold, brought to the top, or in a
    /// new one when they hold none.
    static void ShowTabInScene(CurrencyShopDisplaySection tab);

    CurrencyShopDisplaySection ShopTab() const { return shopTab; }
    /// Stores the tab and tells the window, also when it did not change.
    void SetShopTab(CurrencyShopDisplaySection tab);

    engine::Event<CurrencyShopDisplaySection> OnShopTabChange;

private:
    CurrencyShopDisplaySection shopTab;
};

/// The root of "CurrencyBarShopWindow". Unlike the town shop it lists what its restriction would refuse
/// and keeps its rows after a purchase; the purchase pop-up gives the refusal.
class CurrencyBarShopWindow final : public UIAssetRoot<CurrencyBarShopWindowAsset> {
public:
    /// A tab: its list and the offers it shows; its button, in the scene, names the tab's action.
    struct ShopContentTab {
        engine::Node* scrollView = nullptr;
        engine::RowList* rows = nullptr;
        ShopCalendarEntries shopItems;
    };

    void Describe(engine::Fields& fields) override;

    /// Shows the tab's list and hides the other; a section without a tab changes nothing.
    void GoToTab(CurrencyShopDisplaySection selection);
    void CreateShopLists();

    /// Bundles first, from the largest amount they give down, then the offers that are no bundle, each
    /// group in the order given.
    static ShopCalendarEntries SortForListing(ShopCalendarEntries entries);

    const ShopContentTab* Tab(CurrencyShopDisplaySection section) const;

protected:
    void OnSetup() override;

private:
    std::array<engine::Widget<engine::Node>, 2> scrollLists{{{this, "Frame/Gold"}, {this, "Frame/Gems"}}};
    std::array<engine::Widget<engine::RowList>, 2> rowLists{
        {{this, "Frame/Gold/Rows"}, {this, "Frame/Gems/Rows"}}};
    std::array<ShopContentTab, 2> shopTabs;
};

}  // namespace corvel
