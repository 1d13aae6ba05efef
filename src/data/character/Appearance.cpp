/*
 * Exposes a character's looks as named fields, hashes them, and maps a gender to its neighbours in
 * the cycle and to its art. The gender functions are stateless and work on the enum's numbers, so
 * they depend on Male, Female and Neutral staying 1 to 3.
 */
#include "data/character/Appearance.h"

#include "data/formulas/Numbers.h"

namespace corvel {

void AppearanceData::Describe(engine::Fields& fields) {
    fields("gender", gender);
    fields("skinID", skinID);
    fields("headID", headID);
    fields("hairColorID", hairColorID);
    fields("hairID", hairID);
}

// Equal looks give equal hashes, but not the reverse: skin 1 with head 2 sums the same as skin 2
// with head 1.
std::int32_t AppearanceData::Hash() const {
    auto hash = WrappingAdd32(static_cast<std::int32_t>(gender), skinID);
    hash = WrappingAdd32(hash, headID);
    hash = WrappingAdd32(hash, hairColorID);
    return WrappingAdd32(hash, hairID);
}

Gender GenderExtensions::GetNextGender(Gender gender) {
    const auto next = WrappingAdd32(static_cast<std::int32_t>(gender), 1);
    return next > static_cast<std::int32_t>(Gender::Neutral) ? Gender::Male : static_cast<Gender>(next);
}

Gender GenderExtensions::GetPreviousGender(Gender gender) {
    const auto value = static_cast<std::int32_t>(gender);
    // Below 2 covers Male and None; Neutral, 3, steps to Female, 2.
    return value < 2 ? Gender::Neutral : static_cast<Gender>(value - 1);
}

std::string_view GenderExtensions::GetAvatarTemplateID(Gender gender) {
    switch (gender) {
        case Gender::Female:
            return "female";
        case Gender::Neutral:
            return "neutral";
        // None also gets the male template.
        default:
            return "male";
    }
}

EquipmentGroupBundleType GenderExtensions::GetEquipmentGroupBundleName(Gender gender) {
    switch (gender) {
        case Gender::Female:
            return EquipmentGroupBundleType::Female;
        case Gender::Neutral:
            return EquipmentGroupBundleType::Neutral;
        default:
            return EquipmentGroupBundleType::Male;
    }
}

}  // namespace corvel
