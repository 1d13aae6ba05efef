#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel {

class IItemDisplay;
class ItemQtyRef;

/// One reward: its icon, "x" and its quantity, and its name. Pressing it opens the item's info window.
class RewardTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Fills the tile; each call adds one more press listener, so a tile is set up once.
    void SetUpFromItemDisplay(std::shared_ptr<const IItemDisplay> item);
    void ShowItemWindow();

    const std::shared_ptr<const IItemDisplay>& Item() const { return item; }

private:
    engine::Widget<engine::Image> itemImage{this, "Icon"};
    engine::Widget<engine::Text> quantityText{this, "Quantity/Label"};
    engine::Widget<engine::Text> itemNameText{this, "Name"};
    engine::Widget<engine::Button> button{this, "."};
    std::shared_ptr<const IItemDisplay> item;
};

}  // namespace corvel
