#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class Image;
class RowList;
class ScrollRect;
class Text;
}  // namespace corvel::engine

namespace corvel {

class IItemDisplay;

/// One row of a vertical item list: the icon, "x12" and the name. Pressing it opens the entry's info
/// window.
class VerticalItemsListItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetUp(std::shared_ptr<const IItemDisplay> item);
    void ShowItemWindow();

    const std::shared_ptr<const IItemDisplay>& ItemDisplay() const { return itemDisplay; }

private:
    engine::Widget<engine::Image> itemImage{this, "Card/Icon"};
    engine::Widget<engine::Text> quantityText{this, "Quantity"};
    engine::Widget<engine::Text> itemText{this, "Name"};
    engine::Widget<engine::Button> button{this, "."};
    std::shared_ptr<const IItemDisplay> itemDisplay;
};

/// Item rows one under another in a vertical scroll view, a new row every 85. The content is made tall
/// enough for every row at once, so the scroll covers them all from the start, while the rows themselves
/// come over several frames (the scene file's list makes six at once, then one a frame), and stop coming
/// when the list is gone.
class VerticalItemsList final : public engine::Component {
public:
    static constexpr int ITEM_DISPLAY_HEIGHT = 75;
    static constexpr int ITEM_SPACING = 10;

    void Describe(engine::Fields& fields) override;

    void SetUp(std::vector<std::shared_ptr<const IItemDisplay>> items);
    /// For item quantities, loot pools' displays and the like, held by value.
    template <class T>
        requires std::is_base_of_v<IItemDisplay, T>
    void SetUp(const std::vector<T>& items) {
        std::vector<std::shared_ptr<const IItemDisplay>> shared;
        shared.reserve(items.size());
        for (const auto& item : items) shared.push_back(std::make_shared<T>(item));
        SetUp(std::move(shared));
    }

    engine::RowList& Rows() const { return *rows; }

private:
    engine::Widget<engine::ScrollRect> itemsScroll{this, "."};
    engine::Widget<engine::RowList> rows{this, "Content"};
    /// The content's and the row template's sizes and place in the scene file, that the rows are laid from.
    std::optional<glm::vec2> contentSize;
    glm::vec2 rowPosition{0, 0};
};

}  // namespace corvel
