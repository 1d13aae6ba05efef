/*
 * Binds the character records to the keys of their serialized form and holds the few methods that
 * do more than return a member. Each Describe passes its members to engine::Fields under fixed key
 * strings, so a member can be renamed freely while a changed key no longer matches the data. The
 * loadout list is searched by each loadout's own index value, not by its position in the vector.
 */
#include "data/character/CharacterData.h"

#include <stdexcept>

#include <fmt/format.h>

namespace corvel {

void CharacterData::Describe(engine::Fields& fields) {
    fields("_id", id);
    fields("userID", userID);
    fields("dateCreated", dateCreated);
    fields("lastLogin", lastLogin);
    fields("playerID", playerID);
    fields("name", name);
    fields("experience", experience);
    fields("level", level);
    fields("pronoun", pronoun);
    fields("appearance", appearance);
    fields("equipmentSlots", equipmentSlots);
    fields("stats", stats);
    fields("playerAbilities", playerAbilities);
    fields("dailyLoginCount", dailyLoginCount);
    fields("lastLoginRewards", lastLoginRewards);
}

void ExternalCharacterGuildData::Describe(engine::Fields& fields) {
    fields("name", name);
}

void ExternalCharacterData::Describe(engine::Fields& fields) {
    fields("name", name);
    fields("appearance", appearance);
    fields("level", level);
    fields("equipmentSlots", equipmentSlots);
    fields("stats", stats);
    fields("guildData", GuildData);
}

void AvatarContentData::Describe(engine::Fields& fields) {
    fields("_id", id);
    fields("appearance", appearance);
    fields("equipmentSlots", equipmentSlots);
}

std::string HeadshotVisualData::GetName() const {
    throw std::logic_error("A headshot has no name.");
}

std::int32_t HeadshotVisualData::GetLevel() const {
    throw std::logic_error("A headshot has no level.");
}

StatMap HeadshotVisualData::GetStats() const {
    throw std::logic_error("A headshot has no stats.");
}

void LoadoutData::Describe(engine::Fields& fields) {
    fields("index", index);
    fields("name", name);
    fields("equipmentSlots", equipmentSlots);
}

std::string LoadoutData::ToString() const {
    std::string slots;
    // The separator depends on whether text was already written: the first slot gives "Head: 12",
    // the second adds ", MainHand: 40". No slots leave the text empty.
    for (const auto& [slot, id] : equipmentSlots)
        slots += fmt::format("{}{}: {}", slots.empty() ? "" : ", ", engine::EnumName(slot), id);
    // Doubled braces are fmt's escape for a literal brace, so the last group prints the slots
    // between braces and then closes the record.
    return fmt::format("LoadoutData{{index='{}', name='{}', equipmentSlots={{{}}}}}", index, name, slots);
}

void CharacterLoadoutListData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("activeLoadoutIndex", activeLoadoutIndex);
    fields("loadouts", loadouts);
}

// The pointer leads into the vector, so it must not be kept once the list is replaced or resized.
const LoadoutData* CharacterLoadoutListData::Get(std::int32_t index) const {
    if (!loadouts) return nullptr;
    for (const auto& loadout : *loadouts)
        if (loadout.index == index) return &loadout;
    return nullptr;
}

// The index only selects the entry; the stored loadout keeps its own index field, which later
// calls to Get compare.
void CharacterLoadoutListData::Set(std::int32_t index, LoadoutData loadout) {
    if (!loadouts) return;
    for (auto& held : *loadouts) {
        if (held.index != index) continue;
        held = std::move(loadout);
        // Stopping here matters: the argument has been moved from, and a second entry with the
        // same index would receive its leftovers.
        return;
    }
}

}  // namespace corvel
