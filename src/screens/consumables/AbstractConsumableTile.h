#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/icons/ItemAssetUtil.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Widget.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/shop/CostButton.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

/// The first "{0}" of a format of our own replaced by the value.
std::string FillFormat(std::string_view format, std::string_view value);
std::string FillFormat(std::string_view format, std::string_view first, std::string_view second);

/// One consumable of a consumables window: its icon, title, description and owned count, a use button and
/// a price button for the shop package that sells it now. The tile sends nothing: a press raises its use or
/// buy event with the tile, and the window that owns it decides. The subclass says what the texts read and
/// whether the consumable can be used and bought.
template <class CONTENT_TYPE>
class AbstractConsumableTile : public engine::Component {
public:
    using TileEvent = engine::Event<AbstractConsumableTile&>;

    AbstractConsumableTile() {
        OnUseConsumable.Add([](AbstractConsumableTile&) {});
        OnBuyConsumable.Add([](AbstractConsumableTile&) {});
    }

    /// Binds the tile to a consumable and the package that sells it, or none; it does not redraw.
    void Setup(std::shared_ptr<const CONTENT_TYPE> content, std::shared_ptr<ShopPackageContentData> shop) {
        if (!content) return;
        contentData = std::move(content);
        shopData = std::move(shop);
        buttonsLife.Renew();
        useItemButton->onClick.Add(buttonsLife, [this] { OnUseConsumable.Raise(*this); });
        buyItemButton->onClick.Add(buttonsLife, [this] { OnBuyConsumable.Raise(*this); });
    }

    /// Recomputes the tile's facts from the player's state and redraws it whole.
    void Refresh() {
        if (!contentData) return;
        RebuildInternalData();
        ItemAssetUtil::TryRequestAndDrawIcon(contentData.get(), largeIcon.Get());
        titleText->SetText(FillFormat(titleTextFormat, contentData->displayName));
        SetDescriptionInfo();
        SetQuantityInfo();
        if (shopData) buyItemButton->Setup(shopData->cost, 1);
        const bool canUse = CanUseConsumable();
        useItemButton->SetInteractable(canUse);
        useItemButton->SetColor(canUse ? StandardColor::Green : StandardColor::Gray);
        buyItemButton->Owner().SetActive(shopData != nullptr);
        if (shopData) buyItemButton->SetInteractable(CanBuyConsumable);
    }

    const std::shared_ptr<ShopPackageContentData>& ShopData() const { return shopData; }
    const std::shared_ptr<const CONTENT_TYPE>& ContentData() const { return contentData; }
    bool CanUseConsumable() const { return hasQuantity && hasAllowableUse; }
    std::optional<std::string> ConsumableID() const {
        if (!contentData) return std::nullopt;
        return contentData->itemID;
    }
    std::int64_t Quantity() const { return quantity; }
    StandardCorvelButtonSpawnerBehaviour* UseButton() const { return useItemButton.Get(); }
    CostButton* BuyButton() const { return buyItemButton.Get(); }

    TileEvent OnUseConsumable;
    TileEvent OnBuyConsumable;
    bool CanBuyConsumable = false;

protected:
    virtual void SetDescriptionInfo() = 0;
    virtual void SetQuantityInfo() = 0;
    virtual void RebuildInternalData() = 0;

    std::string titleTextFormat = "{0}";
    std::string quantityTextFormat = "Owned: {0}";
    engine::Widget<engine::Image> largeIcon{this, "IconBacking/Icon"};
    engine::Widget<engine::Text> titleText{this, "Title"};
    engine::Widget<engine::Text> descriptionText{this, "Description"};
    engine::Widget<engine::Text> quantityText{this, "Quantity"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> useItemButton{this, "Use"};
    engine::Widget<CostButton> buyItemButton{this, "Buy"};
    std::shared_ptr<ShopPackageContentData> shopData;
    std::shared_ptr<const CONTENT_TYPE> contentData;
    std::int64_t quantity = 0;
    bool hasQuantity = false;
    bool hasAllowableUse = false;

private:
    /// The press handlers of the last set-up; they end with the tile.
    engine::Lifetime buttonsLife;
};

}  // namespace corvel
