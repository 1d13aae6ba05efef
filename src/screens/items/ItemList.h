#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class RowList;
class ScrollRect;
}  // namespace corvel::engine

namespace corvel {

class Item;
class ItemQtyRef;

/// A grid of held items that keeps its tiles: a list shown again fills the tiles it has, makes only those
/// it lacks and hides the rest, so it holds as many as the most it has shown.
class ItemList final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Shows exactly these items, in order.
    void Setup(const std::vector<std::shared_ptr<Item>>& items);

private:
    engine::Widget<engine::RowList> tiles{this, "."};
};

/// A row of item tiles in a horizontal scroll view: each tile is 160 square and starts 170 to the right of
/// the one before it, and the scroll content is as much wider than in the scene file as they need, 170
/// for each tile less 160.
class HorizontalItemsList final : public engine::Component {
public:
    static constexpr int ITEM_TILE_SIZE = 160;
    static constexpr int ITEM_TILE_SPACING = 10;

    void Describe(engine::Fields& fields) override;

    void SetUp(const std::vector<ItemQtyRef>& items);

private:
    engine::Widget<engine::ScrollRect> itemsList{this, "."};
    engine::Widget<engine::RowList> tiles{this, "Content"};
    /// The content's and the template's sizes and place in the scene file, that the tiles are laid from.
    std::optional<glm::vec2> contentSize;
    glm::vec2 tilePosition{0, 0};
};

}  // namespace corvel
