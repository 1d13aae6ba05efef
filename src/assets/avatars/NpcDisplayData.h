#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/character/Appearance.h"
#include "data/character/CharacterData.h"
#include "data/core/Model.h"

namespace corvel {

/// An NPC's avatar preset while it is dressed up: its id, its look and the equipment it wears. Each part of
/// the look wraps around its table, so that stepping past the last head comes back to the first.
class NpcDisplayData final : public ICharacterVisualData,
                             public Model<AvatarContentData>,
                             public ModelGetter<AvatarContentData> {
public:
    std::string GetName() const override { return id; }
    std::int32_t GetLevel() const override { return 0; }
    std::optional<AppearanceData> GetAppearance() const override { return appearanceData; }
    EquippableSlots GetEquippableSlots() const override { return equippableSlots; }
    std::map<StatType, std::int64_t> GetStats() const override { return {}; }

    corvel::Gender Gender() const { return appearanceData.gender; }
    void SetGender(corvel::Gender value);
    std::int32_t SkinID() const { return appearanceData.skinID; }
    void SetSkinID(std::int32_t value);
    std::int32_t HeadID() const { return appearanceData.headID; }
    void SetHeadID(std::int32_t value);
    std::int32_t HairColorID() const { return appearanceData.hairColorID; }
    void SetHairColorID(std::int32_t value);
    std::int32_t HairID() const { return appearanceData.hairID; }
    void SetHairID(std::int32_t value);

    /// Below min gives max - 1, below max the value itself, else min.
    static std::int32_t WrapClamp(std::int32_t value, std::int32_t min, std::int32_t max);

    void SetData(AvatarContentData newData) override;
    AvatarContentData GetData() const override;

private:
    std::string id;
    AppearanceData appearanceData{corvel::Gender::Neutral, 0, 0, 0, 0};
    EquippableSlots equippableSlots;
};

}  // namespace corvel
