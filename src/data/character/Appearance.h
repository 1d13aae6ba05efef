#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

CORVEL_ENUM(Gender, std::int32_t, None = 0, Male = 1, Female = 2, Neutral = 3)
/// None means not chosen.
CORVEL_ENUM(Pronoun, std::int32_t, None = 0, He = 1, She = 2, They = 3)
/// The groups of equipment art, one per body shape.
CORVEL_ENUM(EquipmentGroupBundleType, std::int32_t, Male = 1, Female = 2, Neutral = 3)

/// A character's looks. Portraits compare looks to reuse a picture already drawn.
struct AppearanceData {
    Gender gender = Gender::None;
    std::int32_t skinID = 0;
    std::int32_t headID = 0;
    std::int32_t hairColorID = 0;
    std::int32_t hairID = 0;

    AppearanceData() = default;
    AppearanceData(Gender gender, std::int32_t skin, std::int32_t head, std::int32_t hairColor,
                   std::int32_t hair)
        : gender(gender), skinID(skin), headID(head), hairColorID(hairColor), hairID(hair) {}

    void Describe(engine::Fields& fields);

    bool operator==(const AppearanceData&) const = default;
    /// The sum of the five fields, wrapping in 32 bits.
    std::int32_t Hash() const;
};

/// Stepping through genders in the character creator, and the art that a gender uses.
struct GenderExtensions {
    /// None and Neutral go to Male.
    static Gender GetNextGender(Gender gender);
    /// Male and None go to Neutral.
    static Gender GetPreviousGender(Gender gender);
    static std::string_view GetAvatarTemplateID(Gender gender);
    static EquipmentGroupBundleType GetEquipmentGroupBundleName(Gender gender);
};

}  // namespace corvel
