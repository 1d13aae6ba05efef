#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "shop/ShopPackages.h"

namespace corvel::engine {
class Image;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class CostButton;
class GrabbagItemGiverData;
class HorizontalItemsList;

/// Sells a fixed bundle of several items: its title, description and icon, the items side by side and one
/// price button.
class BundlePurchaseWindowAsset final : public WindowUIAsset<BundlePurchaseWindowAsset, PurchaseWindowAsset> {
public:
    static constexpr const char* SCENE = "BundlePurchaseWindow";
    using WindowUIAsset::WindowUIAsset;

    static std::shared_ptr<BundlePurchaseWindowAsset> CreateAndShowInScene(
        std::shared_ptr<ShopPackageContentData> package, ShopTracking trackingData) {
        return Show(std::move(package), std::move(trackingData));
    }
};

class BundlePurchaseWindow final : public UIAssetRoot<BundlePurchaseWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::Text> bundleTitle{this, "Title"};
    engine::Widget<engine::Text> descText{this, "Description"};
    engine::Widget<engine::Image> iconImage{this, "IconBacking/Icon"};
    engine::Widget<HorizontalItemsList> itemsList{this, "Items"};
    engine::Widget<CostButton> purchaseButton{this, "Purchase"};
};

/// Sells draws from a loot pool, one or ten at a time, beside the list of every item a draw can give with
/// its chance. It stays open after a draw, for the next.
class GrabbagPurchaseWindowAsset final
    : public WindowUIAsset<GrabbagPurchaseWindowAsset, PurchaseWindowAsset> {
public:
    static constexpr const char* SCENE = "GrabbagPurchaseWindow";
    using WindowUIAsset::WindowUIAsset;

    static std::shared_ptr<GrabbagPurchaseWindowAsset> CreateAndShowInScene(
        std::shared_ptr<ShopPackageContentData> package, ShopTracking trackingData) {
        return Show(std::move(package), std::move(trackingData));
    }

protected:
    void HandlePurchaseSuccessful(const std::vector<ItemQtyRef>& items) override;
};

/// One line of the odds: the item's icon and name and its chance in percent, three decimals and no sign.
/// Pressing it opens the item's info window.
class GrabbagItemDisplay final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetUpFromItemAndProbability(const ItemContentRef& item, double probability);

    /// The chance as the line writes it: 0.6 reads "60.000".
    static std::string PercentText(double probability);

private:
    engine::Widget<engine::Image> itemImage{this, "Icon"};
    engine::Widget<engine::Text> itemNameText{this, "Name"};
    engine::Widget<engine::Text> itemPercText{this, "Chance"};
    std::shared_ptr<ItemQtyRef> itemQtyRef;
};

/// The odds of a grab bag, a line for each item it can give, by falling chance. The list makes only the
/// lines in view, a line every 85 (80 and 5 between, set in the scene).
class GrabbagItemsList final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    /// False when the grab bag's pool is missing, a content error that is logged.
    bool SetUp(const GrabbagItemGiverData& data);

private:
    engine::Widget<engine::RowList> itemsScroll{this, "Rows"};
};

class GrabbagPurchaseWindow final : public UIAssetRoot<GrabbagPurchaseWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    CostButton* OneXButton() const { return oneXPurchaseButton.Get(); }
    CostButton* TenXButton() const { return tenXPurchaseButton.Get(); }

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::Text> title{this, "Title"};
    engine::Widget<engine::Image> iconImage{this, "IconBacking/Icon"};
    engine::Widget<CostButton> oneXPurchaseButton{this, "BuyOne"};
    engine::Widget<CostButton> tenXPurchaseButton{this, "BuyTen"};
    engine::Widget<GrabbagItemsList> itemsScroll{this, "Odds"};
};

}  // namespace corvel
