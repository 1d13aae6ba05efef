/*
 * Declares the general item pop-up as a pair: an asset that carries the entry to show, and the
 * scene root that reads it in OnSetup and fills the icon and name.
 */
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class IItemDisplay;

/// The general item pop-up: an item's icon and name.
class ItemInfoWindowAsset final : public WindowUIAsset<ItemInfoWindowAsset> {
public:
    static constexpr const char* SCENE = "ItemInfo";

    explicit ItemInfoWindowAsset(std::shared_ptr<const IItemDisplay> item) : Item(std::move(item)) {}
    static std::shared_ptr<ItemInfoWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const IItemDisplay> item) {
        return Show(std::move(item));
    }

    // Shared ownership keeps the entry alive while the asset exists. It may be null, and OnSetup
    // then leaves both widgets untouched.
    std::shared_ptr<const IItemDisplay> Item;
};

class ItemInfoWindow final : public UIAssetRoot<ItemInfoWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::Image> icon{this, "Icon"};
    engine::Widget<engine::Text> nameText{this, "Name"};
};

}  // namespace corvel
