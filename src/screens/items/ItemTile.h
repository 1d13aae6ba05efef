#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class Image;
class Text;
}  // namespace corvel::engine

namespace corvel {

class IItemDisplay;
class Item;

/// The name shown for an item: its content's display name, or its id when the codex lacks it.
std::string ItemDisplayName(const ItemContentRef& item);
/// The name shown for an entry; an item quantity whose content the codex lacks shows its id.
std::string ItemDisplayName(const IItemDisplay& item);
/// Draws an entry's icon into the image; an item quantity whose content the codex lacks gets the error
/// icon.
void DrawItemIcon(const IItemDisplay& item, engine::Image* image);

/// A tile for a held item or an item quantity: its icon, name and count. Pressing it clicks and opens the
/// item's info window; a tile set up again keeps one press handler.
class ItemTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// A held item; an instance consumable's count reads "3 + 2", with its overflow entries after the plus.
    void Setup(const std::shared_ptr<Item>& item);
    void SetUpFromItemQtyRef(const corvel::ItemQtyRef& itemQtyRef);
    /// The count against what is needed: "3/10".
    void SetUpFromItemQtyRefWithProgress(const corvel::ItemQtyRef& itemQtyRef, std::int64_t qtyNeeded);
    /// Opens the info window of the tile's item without the click, for a button wired in a scene file.
    void ShowItemWindow();

    const corvel::ItemQtyRef& ItemQtyRef() const { return itemQtyRef; }

private:
    void Show(const corvel::ItemQtyRef& shown, const std::string& quantityText);
    void Press();

    engine::Widget<engine::Image> image{this, "Icon"};
    engine::Widget<engine::Text> displayName{this, "Name"};
    engine::Widget<engine::Text> quantity{this, "Quantity/Label"};
    engine::Widget<engine::Button> button{this, "."};
    corvel::ItemQtyRef itemQtyRef;
};

/// A plainer tile for an item quantity, set up once on a fresh copy: its name, count and icon; pressing it
/// opens the item's info window.
class ItemQtyRefTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(const ItemQtyRef& itemQtyRef);
    void ShowItemWindow();

    const ItemQtyRef& Shown() const { return itemQtyRef; }

private:
    engine::Widget<engine::Text> displayName{this, "Name"};
    engine::Widget<engine::Text> quantity{this, "Label"};
    engine::Widget<engine::Image> icon{this, "Icon"};
    engine::Widget<engine::Button> button{this, "."};
    ItemQtyRef itemQtyRef;
};

}  // namespace corvel
