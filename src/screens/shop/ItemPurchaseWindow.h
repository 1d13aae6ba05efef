#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Widget.h"
#include "shop/ShopPackages.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AbstractPurchaser;
class CostButton;
class CostInGameCurrency;
class ShopPackageContentData;

/// What the shop's purchase pop-ups share: the package, the display it is reported under and the purchaser
/// made for the window, whose three outcomes the window shows. The purchaser goes when the window leaves its
/// stack.
class PurchaseWindowAsset : public AbstractWindowedUIAsset {
public:
    PurchaseWindowAsset(std::string scene, std::shared_ptr<ShopPackageContentData> package,
                        ShopTracking trackingData);

    /// Starts a purchase of so many through the window's purchaser; nothing without one.
    void AttemptPurchase(std::int32_t quantity);

    const std::shared_ptr<ShopPackageContentData>& Package() const { return package; }
    const ShopTracking& TrackingData() const { return trackingData; }
    const std::shared_ptr<AbstractPurchaser>& Purchaser() const { return purchaser; }

protected:
    /// Shows what was received, then closes.
    virtual void HandlePurchaseSuccessful(const std::vector<ItemQtyRef>& items);
    /// Shows the server's reason, then closes.
    virtual void HandlePurchaseFailed(std::int16_t code, const std::optional<std::string>& reason);
    void ShowItemsReceived(const std::vector<ItemQtyRef>& items);

private:
    void HandleNotEnoughInGameCurrency(const CostInGameCurrency& cost);
    void DisposePurchaser();

    std::shared_ptr<ShopPackageContentData> package;
    ShopTracking trackingData;
    std::shared_ptr<AbstractPurchaser> purchaser;
    engine::Lifetime listening;
};

/// Sells one package that gives a single item: its title, the item's icon and one price button. The
/// window's purchaser carries the purchase out; the window shows what came of it and closes.
class ItemPurchaseWindowAsset final : public WindowUIAsset<ItemPurchaseWindowAsset, PurchaseWindowAsset> {
public:
    static constexpr const char* SCENE = "ItemPurchaseWindow";

    ItemPurchaseWindowAsset(std::shared_ptr<ShopPackageContentData> package, ShopTracking trackingData);

    static std::shared_ptr<ItemPurchaseWindowAsset> CreateAndShowInScene(
        std::shared_ptr<ShopPackageContentData> package, ShopTracking trackingData) {
        return Show(std::move(package), std::move(trackingData));
    }

    /// Raised after a purchase succeeded, once the received items are shown.
    engine::Event<const std::vector<ItemQtyRef>&> OnPurchaseSuccessful;
    engine::Event<std::int16_t, const std::optional<std::string>&> OnPurchaseFailed;

protected:
    void HandlePurchaseSuccessful(const std::vector<ItemQtyRef>& items) override;
    void HandlePurchaseFailed(std::int16_t code, const std::optional<std::string>& reason) override;
};

class ItemPurchaseWindow final : public UIAssetRoot<ItemPurchaseWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    CostButton* PurchaseButton() const { return purchaseButton.Get(); }

protected:
    void OnSetup() override;

private:
    void Purchase();

    engine::Widget<engine::Text> bundleTitle{this, "Title"};
    engine::Widget<engine::Image> iconImage{this, "IconBacking/Icon"};
    engine::Widget<CostButton> purchaseButton{this, "Purchase"};
};

}  // namespace corvel
