#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/battle/Stats.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel {

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class EquipmentItem;
class EquippableTarget;

/// One equipment slot of a wearer on a profile page: the slot's name and the piece worn there, or
/// "Unequipped". A press opens the equipment selection for the slot; the button redraws when the wearer's
/// equipment changes.
class EquipmentSlotButton final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetTarget(std::shared_ptr<EquippableTarget> equippableTarget);
    /// Draws the piece that the wearer has in the slot.
    void SetUpEquipmentSlot();
    EquipmentSlotType Slot() const { return slot; }
    /// The content id of the piece shown; none for an empty slot.
    std::optional<std::string> EquippedID() const;

protected:
    void Awake() override;

private:
    void OpenSelection();

    engine::Widget<engine::Text> titleText{this, "Title"};

    engine::Widget<engine::Text> powerLevelText{this, "PowerLevel"};

    engine::Widget<engine::Text> unequippedText{this, "Unequipped"};
    engine::Widget<engine::Image> equipmentIcon{this, "Icon"};
    EquipmentSlotType slot = EquipmentSlotType::None;
    engine::Widget<engine::Button> equipmentSelectButton{this, "."};
    std::shared_ptr<EquippableTarget> equippableTarget;
    std::shared_ptr<EquipmentItem> equipment;
    /// The span in which the button hears its present wearer.
    engine::Lifetime targetListening;
};

}  // namespace corvel
