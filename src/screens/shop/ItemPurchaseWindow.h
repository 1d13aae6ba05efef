#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Part.h"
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
class ShopPackageContentData;

/// Sells one package that gives a single item: its title, the item's icon and one price button. The
/// window's purchaser carries the purchase out; the window shows what came of it and closes.
class ItemPurchaseWindowAsset final : public WindowUIAsset<ItemPurchaseWindowAsset> {
public:
    static constexpr const char* SCENE = "ItemPurchaseWindow";

    ItemPurchaseWindowAsset(std::shared_ptr<ShopPackageContentData> package, ShopTracking trackingData);

    static std::shared_ptr<ItemPurchaseWindowAsset> CreateAndShowInScene(
        std::shared_ptr<ShopPackageContentData> package, ShopTracking trackingData) {
        return Show(std::move(package), std::move(trackingData));
    }

    /// Starts a purchase of so many through the window's purchaser; nothing without one.
    void AttemptPurchase(std::int32_t quantity);

    const std::shared_ptr<ShopPackageContentData>& Package() const { return package; }
    const ShopTracking& TrackingData() const { return trackingData; }
    const std::shared_ptr<AbstractPurchaser>& Purchaser() const { return purchaser; }

    /// Raised after a purchase succeeded, once the received items are shown.
    engine::Event<const std::vector<ItemQtyRef>&> OnPurchaseSuccessful;
    engine::Event<std::int16_t, const std::optional<std::string>&> OnPurchaseFailed;

private:
    void HandlePurchaseSuccessful(const std::string& packageID, const std::vector<ItemQtyRef>& items);
    void HandlePurchaseFailed(std::int16_t code, const std::optional<std::string>& reason);
    void DisposePurchaser();

    std::shared_ptr<ShopPackageContentData> package;
    ShopTracking trackingData;
    std::shared_ptr<AbstractPurchaser> purchaser;
    engine::Lifetime listening;
};

class ItemPurchaseWindow final : public UIAssetRoot<ItemPurchaseWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    CostButton* PurchaseButton() const { return purchaseButton.Get(); }

protected:
    void OnSetup() override;

private:
    void Purchase();

    engine::Part<engine::Text> bundleTitle{this, "Title"};
    engine::Part<engine::Image> iconImage{this, "IconBacking/Icon"};
    engine::Part<CostButton> purchaseButton{this, "Purchase"};
};

}  // namespace corvel
