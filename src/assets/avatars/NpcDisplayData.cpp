/*
 * Holds the look, id and equipment of an NPC preset being edited, and converts them from and to
 * AvatarContentData. SetData and GetData move a whole preset in and out, while the setters change
 * one part of the look and wrap its index to the matching table.
 */
#include "assets/avatars/NpcDisplayData.h"

#include "assets/avatars/AvatarAppearance.h"

namespace corvel {

namespace {

// The table size serves as the exclusive upper bound, so the last valid index is size - 1.
std::int32_t Wrap(std::int32_t value, std::size_t tableSize) {
    return NpcDisplayData::WrapClamp(value, 0, static_cast<std::int32_t>(tableSize));
}

}  // namespace

// This is no modulo: any overshoot lands on the opposite end, however large it is. With min 0 and
// max 5, 5 and 7 both give 0, while -1 and -3 both give 4. The range must hold at least one value,
// so max has to be above min.
std::int32_t NpcDisplayData::WrapClamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min) return max - 1;
    if (value < max) return value;
    return min;
}

void NpcDisplayData::SetGender(corvel::Gender value) {
    auto look = appearanceData;
    look.gender = value;
    appearanceData = look;
}

void NpcDisplayData::SetSkinID(std::int32_t value) {
    auto look = appearanceData;
    look.skinID = Wrap(value, AvatarAppearance::SkinColor::Colors.size());
    appearanceData = look;
}

void NpcDisplayData::SetHeadID(std::int32_t value) {
    auto look = appearanceData;
    look.headID = Wrap(value, AvatarAppearance::Head::Heads.size());
    appearanceData = look;
}

void NpcDisplayData::SetHairColorID(std::int32_t value) {
    auto look = appearanceData;
    look.hairColorID = Wrap(value, AvatarAppearance::HairColor::Colors.size());
    appearanceData = look;
}

void NpcDisplayData::SetHairID(std::int32_t value) {
    auto look = appearanceData;
    look.hairID = Wrap(value, AvatarAppearance::Hair::Hairs.size());
    appearanceData = look;
}

void NpcDisplayData::SetData(AvatarContentData newData) {
    id = std::move(newData.id);
    // A preset without a look leaves the present one standing, whereas the id and the equipment
    // are always replaced. The look's indices are taken as they come, since only the setters wrap.
    if (newData.appearance) appearanceData = *newData.appearance;
    equippableSlots = std::move(newData.equipmentSlots);
}

AvatarContentData NpcDisplayData::GetData() const {
    AvatarContentData preset;
    preset.id = id;
    // The look is always filled in, so a preset that came without one is given back with one.
    preset.appearance = appearanceData;
    preset.equipmentSlots = equippableSlots;
    return preset;
}

}  // namespace corvel
