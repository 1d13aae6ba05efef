#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Image;
class Node;
class RectTransform;
}  // namespace corvel::engine

namespace corvel {

class BattleController;
class BoardController;
class PlayerAbilityButton;
class ShapeIcon;

/// Turns the drag of a player or ally ability button into the aiming preview: a large copy of the
/// button's shape icon follows the finger, and gives way to the board's own preview of the area while
/// the finger is over a cell where it can be shown, and to the discard highlight over the discard button.
class ShapeIconDragHandler final : public engine::Component {
public:
    static constexpr float DRAGGED_ICON_SIZE = 200;

    void Describe(engine::Fields& fields) override;

    bool IsDragging() const { return isDragging; }
    engine::RectTransform* DraggedIcon() const { return bigIconTransform.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBeginDrag(engine::PointerEventData& pointer);
    void OnDrag(engine::PointerEventData& pointer);
    void OnEndDrag(engine::PointerEventData& pointer);
    bool PlayerIsChoosing() const;
    void SetDiscardHighlight(bool on);

    engine::Ref<corvel::BoardController> boardController;
    engine::Ref<corvel::BattleController> battleController;
    bool isDragging = false;
    engine::Ref<ShapeIcon> icon;
    engine::Ref<engine::RectTransform> bigIconTransform;
    /// The node of the battle's HUD canvas.
    engine::Ref<engine::Node> canvas;
    engine::Ref<PlayerAbilityButton> parentButton;
    engine::Ref<engine::Image> overDiscardDisplay;
};

}  // namespace corvel
