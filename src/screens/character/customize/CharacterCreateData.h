#pragma once

#include "data/character/Appearance.h"
#include "data/character/CharacterData.h"

namespace corvel {

/// The hero being shaped in the customisation window, as the avatar display draws it: a look with no name,
/// level or stats, wearing, when asked, what the player already holds.
class CharacterCreateData final : public ICharacterVisualData {
public:
    explicit CharacterCreateData(bool showEquipment) : showEquipment(showEquipment) {}
    CharacterCreateData(bool showEquipment, const AppearanceData& appearance)
        : showEquipment(showEquipment), appearanceData(appearance) {}

    std::string GetName() const override { return {}; }
    std::int32_t GetLevel() const override { return 0; }
    std::optional<AppearanceData> GetAppearance() const override { return appearanceData; }
    /// Built anew on each call: every held piece of equipment in inventory order, each in the slot its
    /// record names, a later piece taking the slot from an earlier one; nothing without showEquipment.
    EquippableSlots GetEquippableSlots() const override;
    std::map<StatType, std::int64_t> GetStats() const override { return {}; }

    void SetAppearance(const AppearanceData& appearance) { appearanceData = appearance; }

private:
    bool showEquipment;
    AppearanceData appearanceData;
};

}  // namespace corvel
