#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class AnimationPlayer;
class Button;
class Image;
class RowList;
class ScrollRect;
class Text;
}  // namespace corvel::engine

namespace corvel {

class ShopPackageContentData;

/// Hears the end of an opening animation and tells the window.
class ShopAnimationEventHandler final : public engine::Component {
public:
    enum class AnimationEvent { AnimationEnded = 0 };

    void Describe(engine::Fields& fields) override;
    /// Raises OnAnimationEnded for AnimationEnded; any other value raises nothing.
    void AlertObservers(AnimationEvent animationEvent);

    engine::Event<> OnAnimationEnded;

protected:
    void Awake() override;

private:
    engine::Widget<engine::AnimationPlayer> player{this, "."};
};

/// A box or a bag that opens on the first item received: the package's icon, shut and then open, and the
/// item's icon, name and count. Pressing the item opens its info window.
class ShopAnimation final : public engine::Component {
public:
    static constexpr const char* OPENING = "open";

    void Describe(engine::Fields& fields) override;
    void Setup(const std::string& packageAssetID, const ItemQtyRef& item);
    ShopAnimationEventHandler* EventHandler() const { return animationEventHandler.Get(); }

private:
    engine::Widget<ShopAnimationEventHandler> animationEventHandler{this, "."};
    engine::Widget<engine::Image> shopPackageImage{this, "Package"};
    engine::Widget<engine::Image> shopPackageOpenImage{this, "PackageOpen"};
    engine::Widget<engine::Image> shopItemImage{this, "Item/Icon"};
    engine::Widget<engine::Text> shopItemNameText{this, "Item/Name"};
    engine::Widget<engine::Text> shopItemQuantityText{this, "Item/Quantity"};
    engine::Widget<engine::Button> itemButton{this, "Item"};
    std::shared_ptr<ItemQtyRef> itemQtyRef;
};

/// The further items of a purchase in a row of tiles; up to four fit without scrolling.
class ShopItemsReceivedList final : public engine::Component {
public:
    static constexpr int ITEM_TILE_SIZE = 120;
    static constexpr int ITEM_TILE_SPACING = 10;

    void Describe(engine::Fields& fields) override;
    void SetUp(const std::vector<ItemQtyRef>& items);

private:
    engine::Widget<engine::ScrollRect> itemsList{this, "."};
    engine::Widget<engine::RowList> tiles{this, "Content"};
    float offsetX = 0;
};

/// What a shop purchase gave: an opening animation on the first item, then the others in a row.
class ShopItemsReceivedWindowAsset final : public WindowUIAsset<ShopItemsReceivedWindowAsset> {
public:
    static constexpr const char* SCENE = "ShopItemsReceived";

    ShopItemsReceivedWindowAsset(std::shared_ptr<ShopPackageContentData> shopPackage,
                                 std::vector<ItemQtyRef> items)
        : shopPackage(std::move(shopPackage)), items(std::move(items)) {}

    static std::shared_ptr<ShopItemsReceivedWindowAsset> CreateAndShowInScene(
        std::shared_ptr<ShopPackageContentData> shopPackage, std::vector<ItemQtyRef> items) {
        return Show(std::move(shopPackage), std::move(items));
    }
    void OnClickClose() { Close(); }

    const std::vector<ItemQtyRef>& Items() const { return items; }
    const std::shared_ptr<ShopPackageContentData>& ShopPackage() const { return shopPackage; }

private:
    std::shared_ptr<ShopPackageContentData> shopPackage;
    std::vector<ItemQtyRef> items;
};

class ShopItemsReceivedWindow final : public UIAssetRoot<ShopItemsReceivedWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<ShopAnimation> shopBoxAnim{this, "Box"};
    engine::Widget<ShopAnimation> shopBagAnim{this, "Bag"};
    engine::Widget<ShopItemsReceivedList> shopItemsReceivedList{this, "More"};
};

}  // namespace corvel
