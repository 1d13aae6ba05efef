/*
 * Maps stat and slot numbers to fields, names and keys, scales base stats to a level and sums them
 * over equipment. Base stats come from a binary object or a dictionary;
 * FighterStatData::FromBaseStatData turns them into levelled stats, which both slot holders add
 * up. EquippableSlots keeps only ids and needs a lookup for each sum, while EquipmentSlotsStats
 * keeps the stats themselves. Results are remembered in mutable members, so code that changes the
 * underlying fields or slots has to drop them too.
 */
#include "data/battle/Stats.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/battle/BattleNumbers.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {

namespace {

// The order must follow the numbers of StatType from 1 to 14, because the FighterStatData
// constructor pairs position i here with position i of its array.
const std::vector<StatType> allStats = {
    StatType::Health,         StatType::PhysicalAttack,  StatType::PhysicalDefense,
    StatType::MagicAttack,    StatType::MagicDefense,    StatType::Luck,
    StatType::PhysicalPierce, StatType::MagicPierce,     StatType::CritChance,
    StatType::CritDamage,     StatType::CritMitigation,  StatType::GlanceChance,
    StatType::GlanceDamage,   StatType::GlanceMitigation};

// Slots are read from binary objects in this order.
const std::vector<EquipmentSlotType> allSlots = {
    EquipmentSlotType::Head,  EquipmentSlotType::Neck,     EquipmentSlotType::Shoulders,
    EquipmentSlotType::Chest, EquipmentSlotType::Hands,    EquipmentSlotType::Waist,
    EquipmentSlotType::Legs,  EquipmentSlotType::Feet,     EquipmentSlotType::Back,
    EquipmentSlotType::Ring,  EquipmentSlotType::MainHand, EquipmentSlotType::OffHand};

// Indexed directly by the slot's number, so None takes entry 0 and Waist, number 6, gives "Belt".
// A new slot needs its name at the matching position.
const std::string slotNames[] = {"...",   "Helm", "Neck", "Shoulder", "Chest",     "Hands",   "Belt",
                                 "Pants", "Feet", "Back", "Ring",     "Main Hand", "Off Hand"};

// Turns a stat's number into a position in the field tables: Luck, 6, becomes 5, while None and 15
// become -1. Callers must test for -1 before indexing.
int StatIndex(StatType stat) {
    const auto value = static_cast<std::int32_t>(stat);
    return value >= 1 && value <= 14 ? value - 1 : -1;
}

}  // namespace

const std::vector<StatType>& AllStats() {
    return allStats;
}
const std::vector<EquipmentSlotType>& AllEquipmentSlots() {
    return allSlots;
}

const std::string& EquipmentSlotDisplayName(EquipmentSlotType slot) {
    const auto value = static_cast<std::int32_t>(slot);
    // The bounds match the 13 entries of slotNames; None passes and gets its placeholder.
    if (value < 0 || value > 12)
        throw std::out_of_range("No display name for slot " + engine::EnumName(slot));
    return slotNames[value];
}

// ---- BaseStatData ----

void BaseStatData::Describe(engine::Fields& fields) {
    fields("baseHealth", baseHealth);
    fields("basePhysicalAttack", basePhysicalAttack);
    fields("basePhysicalDefense", basePhysicalDefense);
    fields("baseMagicAttack", baseMagicAttack);
    fields("baseMagicDefense", baseMagicDefense);
    fields("baseLuck", baseLuck);
    fields("basePhysicalPierce", basePhysicalPierce);
    fields("baseMagicPierce", baseMagicPierce);
    fields("baseCritChance", baseCritChance);
    fields("baseCritDamage", baseCritDamage);
    fields("baseCritMitigation", baseCritMitigation);
    fields("baseGlanceChance", baseGlanceChance);
    fields("baseGlanceDamage", baseGlanceDamage);
    fields("baseGlanceMitigation", baseGlanceMitigation);
}

// Returns a reference so that the readers below can assign through it. The table must list the
// members in StatType order: PhysicalPierce, number 7, has index 6 and so reaches
// basePhysicalPierce.
std::int32_t& BaseStatData::Field(StatType stat) {
    std::int32_t* fieldsInOrder[] = {&baseHealth,         &basePhysicalAttack,  &basePhysicalDefense,
                                     &baseMagicAttack,    &baseMagicDefense,    &baseLuck,
                                     &basePhysicalPierce, &baseMagicPierce,     &baseCritChance,
                                     &baseCritDamage,     &baseCritMitigation,  &baseGlanceChance,
                                     &baseGlanceDamage,   &baseGlanceMitigation};
    const int index = StatIndex(stat);
    if (index < 0) throw std::logic_error("No value exists for type : " + engine::EnumName(stat));
    return *fieldsInOrder[index];
}

// In binary objects a stat is "stt" and its number, a slot "slot" and its number less one, in two digits.
std::string StatKey(StatType stat) {
    return fmt::format("stt{:02}", static_cast<std::int32_t>(stat));
}
std::string SlotKey(EquipmentSlotType slot) {
    // None would give "slot-1", but the readers here only pass slots from AllEquipmentSlots.
    return fmt::format("slot{:02}", static_cast<std::int32_t>(slot) - 1);
}

BaseStatData BaseStatData::FromVarnObject(const VarnObject& object) {
    BaseStatData stats;
    for (const StatType stat : AllStats()) stats.Field(stat) = object.GetInt(StatKey(stat));
    return stats;
}

// Only the six stats listed are looked up, so a pierce or crit entry in the map is ignored. A
// value of 4294967301, which is 2^32 + 5, is stored as 5.
BaseStatData BaseStatData::FromDictionary(const std::map<StatType, std::int64_t>& stats) {
    BaseStatData data;
    for (StatType stat : {StatType::Health, StatType::PhysicalAttack, StatType::PhysicalDefense,
                          StatType::MagicAttack, StatType::MagicDefense, StatType::Luck}) {
        const auto it = stats.find(stat);
        // The low 32 bits, as the server's conversion takes them.
        if (it != stats.end())
            data.Field(stat) = static_cast<std::int32_t>(static_cast<std::uint32_t>(it->second));
    }
    return data;
}

std::int32_t BaseStatData::GetBaseStatValue(StatType stat) const {
    // The cast lets reading share the table in Field; nothing is written through the reference, so
    // the const object stays unchanged.
    return const_cast<BaseStatData*>(this)->Field(stat);
}

std::int32_t BaseStatData::CalcStatValue(StatType stat, std::int32_t level) const {
    return CalcStatValue(GetBaseStatValue(stat), level);
}

std::int32_t BaseStatData::CalcStatValue(std::int32_t base, std::int32_t level) {
    // Levels 0 and below would otherwise shrink the stat: base 100 at level 0 would come to 98.
    // Returning early also keeps large bases exact, which a float could round.
    if (level < 2) return base;
    const float b = static_cast<float>(base);
    const float steps = static_cast<float>(static_cast<std::int64_t>(level) - 1);
    // Base 33 at level 4 grows by 33 x 0.02 x 3 = 1.98, and 34.98 truncates to 34.
    // EvalBaseLevelStat rounds at other points, so exchanging the two can change results.
    const float growth = b * 0.02f * steps;
    return TruncateToInt32(growth + b);
}

// ---- FighterStatData ----

FighterStatData::FighterStatData(std::int32_t level, const std::array<std::int32_t, 14>& stats)
    : level(level) {
    // Field cannot return null here, since every entry of allStats lies within 1 to 14.
    for (std::size_t i = 0; i < stats.size(); ++i) *Field(allStats[i]) = stats[i];
}

void FighterStatData::Describe(engine::Fields& fields) {
    fields("level", level);
    fields("health", health);
    fields("physicalAttack", physicalAttack);
    fields("physicalDefense", physicalDefense);
    fields("magicAttack", magicAttack);
    fields("magicDefense", magicDefense);
    fields("luck", luck);
    fields("physicalPierce", physicalPierce);
    fields("magicPierce", magicPierce);
    fields("critChance", critChance);
    fields("critDamage", critDamage);
    fields("critMitigation", critMitigation);
    fields("glanceChance", glanceChance);
    fields("glanceDamage", glanceDamage);
    fields("glanceMitigation", glanceMitigation);
    // The fields were just handed out by reference and may hold new values, so the map is dropped
    // and rebuilt on the next request.
    statCollection.reset();
}

std::int32_t* FighterStatData::Field(StatType stat) {
    std::int32_t* fieldsInOrder[] = {
        &health,         &physicalAttack, &physicalDefense, &magicAttack,     &magicDefense,
        &luck,           &physicalPierce, &magicPierce,     &critChance,      &critDamage,
        &critMitigation, &glanceChance,   &glanceDamage,    &glanceMitigation};
    const int index = StatIndex(stat);
    // Null rather than an exception, so that GetStat can throw its own error type.
    return index < 0 ? nullptr : fieldsInOrder[index];
}

FighterStatData FighterStatData::FromBaseStatData(const BaseStatData& base, std::int32_t level) {
    FighterStatData data;
    data.level = level;
    for (StatType stat : allStats) *data.Field(stat) = EvalBaseLevelStat(base.GetBaseStatValue(stat), level);
    return data;
}

std::int32_t FighterStatData::EvalBaseLevelStat(std::int32_t base, std::int32_t level) {
    if (level < 2) return base;
    // Base 55 at level 3 grows by 55 x 0.02 x 2 = 2.2, and 57.2 truncates to 57.
    const double growth = static_cast<double>(base) * 0.02 * (static_cast<double>(level) - 1);
    return TruncateToInt32(static_cast<float>(growth) + static_cast<float>(base));
}

std::int32_t FighterStatData::GetStat(StatType stat) const {
    const auto* field = Field(stat);
    if (!field) throw std::invalid_argument("Uncovered enum : " + engine::EnumName(stat));
    return *field;
}

const std::map<StatType, std::int32_t>& FighterStatData::ToStatCollection() const {
    // The map is a snapshot of the fields. Any new method that changes a field after this call
    // must reset statCollection, as Describe does.
    if (!statCollection) {
        statCollection.emplace();
        for (StatType stat : allStats) statCollection->emplace(stat, *Field(stat));
    }
    return *statCollection;
}

// ---- EquippableSlots ----

EquippableSlots::EquippableSlots(const std::vector<std::optional<std::string>>& itemIDs,
                                 const EquipmentLookup& lookup) {
    for (const auto& id : itemIDs) {
        if (!id || id->empty()) continue;
        auto piece = lookup(*id);
        // An id that the lookup doesn't know is skipped without an error, leaving its slot
        // unoccupied.
        if (!piece) continue;
        // The id stored is the one in the piece found, not the one searched for. try_emplace
        // leaves an occupied slot alone and reports false, which exposes the second piece.
        if (!equipmentSlots.try_emplace(piece->slot, piece->itemID).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        engine::EnumName(piece->slot));
        }
    }
}

// Merges into the present slots: one whose key is absent from the object keeps its id.
void EquippableSlots::FromVarnObject(const VarnObject& object) {
    for (const EquipmentSlotType slot : AllEquipmentSlots()) {
        const std::string key = SlotKey(slot);
        if (!object.ContainsKey(key)) continue;
        // A key without a string still occupies its slot with an empty id, which the sums skip.
        SetEquipmentID(slot, object.GetUtfString(key).value_or(std::string()));
    }
}

EquippableSlots::SlotMap EquippableSlots::CreateSlotsFromVarnObject(const VarnObject& object) {
    EquippableSlots slots;
    slots.FromVarnObject(object);
    // Returned by value, so the map is copied out before the local holder goes away.
    return slots.EquipmentSlots();
}

void EquippableSlots::SetEquipmentID(EquipmentSlotType slot, std::string itemID) {
    equipmentSlots.insert_or_assign(slot, std::move(itemID));
    // Every remembered total may include the piece just replaced, so all of them go.
    totals.clear();
}

// Null means the slot has no entry; an entry with an empty id gives a pointer to an empty string.
const std::string* EquippableSlots::GetEquipmentID(EquipmentSlotType slot) const {
    const auto it = equipmentSlots.find(slot);
    return it == equipmentSlots.end() ? nullptr : &it->second;
}

std::int32_t EquippableSlots::GetEquipmentStat(StatType stat, const EquipmentLookup& lookup) const {
    std::int32_t total = 0;
    for (const auto& [slot, id] : equipmentSlots) {
        if (id.empty()) continue;
        // A stat outside 1 to 14 throws std::logic_error here, but only once a piece is found;
        // with none, the result is 0.
        if (auto piece = lookup(id)) total = SaturatingAdd32(total, piece->baseStats.GetBaseStatValue(stat));
    }
    return total;
}

std::int32_t EquippableSlots::GetStatTotal(StatType stat, std::int32_t level,
                                           const EquipmentLookup& lookup) const {
    const auto key = std::pair{stat, level};
    // The lookup is not part of the key, so a remembered total is returned even when a later call
    // passes a different lookup.
    if (auto it = totals.find(key); it != totals.end()) return it->second;
    std::int32_t total = 0;
    for (const auto& [slot, id] : equipmentSlots) {
        if (id.empty()) continue;
        auto piece = lookup(id);
        if (!piece) continue;
        // Each piece is scaled and truncated before the sum. Two pieces of base 33 at level 4 give
        // 34 + 34 = 68, whereas scaling their sum of 66 would give 69.
        const auto scaled = FighterStatData::FromBaseStatData(piece->baseStats, level);
        const auto& stats = scaled.ToStatCollection();
        const auto value = stats.find(stat);
        if (value == stats.end()) throw std::out_of_range("No stat " + engine::EnumName(stat));
        total = SaturatingAdd32(total, value->second);
    }
    totals.emplace(key, total);
    return total;
}

// Equal sizes plus a match for each slot on this side prove both hold the same slots, whatever
// their order. Remembered totals don't count, but an empty id differs from an absent slot.
bool EquippableSlots::operator==(const EquippableSlots& other) const {
    if (equipmentSlots.size() != other.equipmentSlots.size()) return false;
    for (const auto& [slot, id] : equipmentSlots) {
        const auto* theirs = other.GetEquipmentID(slot);
        if (!theirs || *theirs != id) return false;
    }
    return true;
}

// ---- EquipmentSlotsStats ----

void EquipmentSlotsStats::Describe(engine::Fields& fields) {
    fields("EquipmentSlots", equipmentStats);
    // The slot stats may have been replaced through the reference, so sums made from them no
    // longer hold.
    totals.clear();
}

void EquipmentSlotsStats::FromVarnObject(const VarnObject& object) {
    for (const EquipmentSlotType slot : AllEquipmentSlots()) {
        const std::string key = SlotKey(slot);
        if (!object.ContainsKey(key)) continue;
        const auto stats = object.GetVarnObject(key);
        // A key without an object still occupies the slot, with all stats 0.
        SetSlotStats(slot, stats ? BaseStatData::FromVarnObject(*stats) : BaseStatData());
    }
}

void EquipmentSlotsStats::SetSlotStats(EquipmentSlotType slot, const BaseStatData& stats) {
    // At level 1 EvalBaseLevelStat returns its base unchanged, so the values are kept exactly as
    // given.
    equipmentStats.insert_or_assign(slot, FighterStatData::FromBaseStatData(stats, 1));
    totals.clear();
}

const FighterStatData* EquipmentSlotsStats::GetStatsForSlot(EquipmentSlotType slot) const {
    const auto it = equipmentStats.find(slot);
    return it == equipmentStats.end() ? nullptr : &it->second;
}

std::int32_t EquipmentSlotsStats::GetStatTotal(StatType stat) const {
    if (auto it = totals.find(stat); it != totals.end()) return it->second;
    std::int32_t total = 0;
    for (const auto& [slot, stats] : equipmentStats) {
        const auto& collection = stats.ToStatCollection();
        const auto value = collection.find(stat);
        // Thrown before anything is remembered, so an unknown stat fails again on the next call
        // while a slot is occupied.
        if (value == collection.end()) throw std::out_of_range("No stat " + engine::EnumName(stat));
        total = SaturatingAdd32(total, value->second);
    }
    totals.emplace(stat, total);
    return total;
}

}  // namespace corvel
