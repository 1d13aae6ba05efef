#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class SpriteRenderer;
}

namespace corvel {

class AvatarAppearance;

/// Dresses a paper doll in the character's equipment: each drawn slot loads its item's picture asset from
/// the equipment archive of the doll's body shape and writes it into fixed layers over the doll's own
/// art. Neck, waist and ring items are never drawn.
class AvatarEquipment final : public engine::Component {
public:
    using SlotHandler = engine::Task<> (AvatarEquipment::*)(std::string equipmentID);

    void Describe(engine::Fields& fields) override;

    /// Called once per figure before any update.
    void Setup(corvel::Gender gender, AvatarAppearance* appearance);
    corvel::Gender Gender() const { return gender; }

    /// Shows hair and clothes, then loads every drawn slot of the map side by side; done when all are.
    /// An empty map changes nothing. Slots absent from the map keep what they showed. Stops quietly when
    /// the figure is destroyed meanwhile.
    engine::Task<> UpdateEquipementSlotsAsync(std::shared_ptr<const EquippableSlots> slots);
    /// Clears the twenty layers and shows the clothes and the hair.
    void ClearEquipement();
    static bool WillLoadEquipmentSlotAsset(EquipmentSlotType slot);
    void ShowClothes(bool enabled);

    engine::Task<> UpdateHeadSlot(std::string equipmentID);
    engine::Task<> UpdateChestSlot(std::string equipmentID);
    engine::Task<> UpdateBackSlot(std::string equipmentID);
    engine::Task<> UpdateShouldersSlot(std::string equipmentID);
    engine::Task<> UpdateHandsSlot(std::string equipmentID);
    engine::Task<> UpdateLegsSlot(std::string equipmentID);
    engine::Task<> UpdateFeetSlot(std::string equipmentID);
    engine::Task<> UpdateMainHandSlot(std::string equipmentID);
    engine::Task<> UpdateOffHandHandSlot(std::string equipmentID);

    /// The item's picture asset from the archive of this doll's body shape; none when the equipment book
    /// does not know the item or the archive lacks the asset.
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadBundle(std::string equipmentID);

    /// The handlers of the drawn slots, in table order.
    static const std::vector<std::pair<EquipmentSlotType, SlotHandler>>& equipmentSlotHandlers();

    /// The layers in field order, head through offHandOver.
    std::vector<engine::SpriteRenderer*> Layers() const;
    engine::SpriteRenderer* Layer(std::string_view field) const;

private:
    /// The component or its figure has been destroyed.
    bool FigureGone() const { return IsDestroyed() || !OwnerOrNull() || OwnerOrNull()->IsDestroyed(); }

    using LayerRef = engine::Ref<engine::SpriteRenderer>;
    /// Every layer with its field name, in field order.
    static const std::vector<std::pair<std::string_view, LayerRef AvatarEquipment::*>>& LayerFields();

    LayerRef head, back, body, waist;
    LayerRef leftArmUpper, leftArmLower, leftHand, rightArmUpper, rightArmLower, rightHand;
    LayerRef leftLegUpper, leftLegLower, leftFoot, rightLegUpper, rightLegLower, rightFoot;
    LayerRef mainHand, mainHandOver, offHand, offHandOver;
    std::vector<LayerRef> clothes;
    corvel::Gender gender = corvel::Gender::None;
    engine::Ref<AvatarAppearance> appearance;
};

}  // namespace corvel
