/*
 * Builds fighter and hero records from server objects, and derives the values of fighters written
 * in content. A server fighter keeps what it was sent in its own fields, while a content fighter
 * computes total health, stats and shape from its template and level. SetCachedTemplate therefore
 * has to run before those derived values mean anything. Setters that would replace battle values
 * of a content fighter throw std::logic_error. The Describe methods give each record's fields
 * their names, and two factories choose the record class from a type name.
 */
#include "data/battle/FighterRecords.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Object.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

namespace {

// Ends the health and cooldown setters of a content fighter, so a battle that tries to keep its
// progress in such a record stops at once instead of losing the write.
[[noreturn]] void RefuseBattleValue() {
    throw std::logic_error("Cannot use a content fighter in a battle. Use CachedFighterData instead.");
}

[[noreturn]] void RefuseContentChange(const char* what) {
    throw std::logic_error(std::string("A content fighter's ") + what + " cannot be set.");
}

/// The fighter kind by its exact name, or by a number in the text.
CachedFighterType ParseFighterType(const std::optional<std::string>& text) {
    if (!text) throw std::invalid_argument("A battle fighter has no fighter type (fgh02).");
    // Names are tried before numbers, and the comparison is case-sensitive.
    for (const auto& member : engine::EnumTableOf<CachedFighterType>().Members()) {
        if (member.name == *text) return static_cast<CachedFighterType>(member.value);
    }
    std::int32_t number = 0;
    const char* end = text->data() + text->size();
    // The number must fill the whole text: "2" gives Ally, while "2x" stops early and "+2" does
    // not parse, so both end in the throw below. The range is not checked, so "7" becomes a value
    // without a name.
    if (const auto [stop, error] = std::from_chars(text->data(), end, number);
        error == std::errc() && stop == end && !text->empty()) {
        return static_cast<CachedFighterType>(number);
    }
    throw std::invalid_argument("Unknown fighter type: " + *text);
}

}  // namespace

std::shared_ptr<CachedFighterData> CachedFighterData::FromVarnObject(const VarnObject& object) {
    auto fighter = std::make_shared<CachedFighterData>();
    fighter->templateID = object.GetUtfString("fgh01");
    fighter->fighterType = ParseFighterType(object.GetUtfString("fgh02"));
    fighter->fighterID = object.GetUtfString("fgh03");
    fighter->displayName = object.GetUtfString("fgh04");
    fighter->level = object.GetInt("fgh06");
    if (auto position = VarnObjectExtensions::GetJsonText(object, "fgh07"))
        fighter->position = JsonUtilFacade::ReadFromJson<Index2>(*position);
    // The health received is also the starting health, whatever the stats say: a fighter sent with
    // 40 health and a health stat of 100 starts at 40, and TotalHealth gives 100.
    fighter->health = object.GetInt("fgh08");
    fighter->startingHealth = fighter->health;
    fighter->startingCooldown = object.GetInt("fgh11");
    // Drops the default stats object, so that a missing "stt" leaves null and not stats that look
    // real.
    fighter->fighterStats = nullptr;
    if (auto stats = VarnObjectExtensions::GetJsonText(object, "stt")) {
        fighter->fighterStats = std::make_shared<FighterStatData>();
        JsonUtilFacade::ReadJsonInto(*stats, *fighter->fighterStats);
    }
    // The shape is not cleared first as the stats are: without "fgh09" the fighter keeps the
    // default one, 1 by 1 but with no cells, on which MinX and the other bounds throw.
    if (auto shape = VarnObjectExtensions::GetJsonText(object, "fgh09")) {
        fighter->shape = std::make_shared<corvel::Shape>();
        JsonUtilFacade::ReadJsonInto(*shape, *fighter->shape);
    }
    // Null stands for abilities that were not sent, which differs from a list sent empty.
    fighter->abilities = nullptr;
    if (auto abilities = VarnObjectExtensions::GetJsonText(object, "fgh10")) {
        fighter->abilities = std::make_shared<std::vector<std::shared_ptr<AbilityContentData>>>(
            JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<AbilityContentData>>>(*abilities));
    }
    fighter->equipmentSlots = std::make_shared<corvel::EquippableSlots>();
    if (auto slots = object.GetVarnObject("slots")) fighter->equipmentSlots->FromVarnObject(*slots);
    // Fills the object made with the record; without "slosta" it keeps its default values.
    if (auto slotStats = object.GetVarnObject("slosta"))
        fighter->equipmentSlotsStats->FromVarnObject(*slotStats);
    return fighter;
}

void CachedFighterData::Describe(engine::Fields& fields) {
    fields("type", type);
    fields("templateID", templateID);
    fields("fighterType", fighterType);
    fields("fighterID", fighterID);
    fields("displayName", displayName);
    fields("races", races);
    fields("level", level);
    fields("shape", shape);
    fields("position", position);
    fields("health", health);
    fields("startingHealth", startingHealth);
    fields("startingCooldown", startingCooldown);
    fields("abilities", abilities);
    fields("stats", fighterStats);
    fields("equipmentSlots", equipmentSlots);
    fields("equipmentSlotsStats", equipmentSlotsStats);
}

std::int32_t CachedFighterData::TotalHealth() const {
    if (!fighterStats) throw engine::NullReferenceError("The fighter has no stats.");
    return fighterStats->GetStat(StatType::Health);
}

void FighterTemplateData::Describe(engine::Fields& fields) {
    fields("fighterTemplateID", fighterTemplateID);
    fields("displayName", displayName);
    fields("races", races);
    fields("level", level);
    fields("baseStats", baseStats);
    fields("abilities", abilities);
    fields("shape", shape);
    fields("assetID", assetID);
    fields("avatarID", avatarID);
}

// Only the template's id is described, not the template, so a record restored from these fields
// needs SetCachedTemplate again.
void ContentFighterData::Describe(engine::Fields& fields) {
    fields("type", type);
    fields("fighterID", fighterID);
    fields("fighterTemplateID", fighterTemplateID);
    fields("fighterType", fighterType);
    fields("displayName", displayName);
    fields("races", races);
    fields("level", level);
    fields("position", position);
    fields("startingHealth", startingHealth);
    fields("startingCooldown", startingCooldown);
    fields("abilities", abilities);
}

// Computed on every call, so a changed level shows at once. CurrentHealth does not depend on it;
// it returns the startingHealth field.
std::int32_t ContentFighterData::TotalHealth() const {
    if (!cachedTemplate) return 0;
    return BaseStatData::CalcStatValue(cachedTemplate->baseStats.baseHealth, level);
}

void ContentFighterData::SetCurrentHealth(std::int32_t) {
    RefuseBattleValue();
}
void ContentFighterData::SetStartingCooldown(std::int32_t) {
    RefuseBattleValue();
}

// The fighter's own name wins unless it is missing or empty, then the template's name is used. The
// result always holds a value, if only an empty string.
std::optional<std::string> ContentFighterData::DisplayName() const {
    if (displayName && !displayName->empty()) return displayName;
    if (!cachedTemplate || !cachedTemplate->displayName) return std::string();
    return cachedTemplate->displayName;
}

// Hands out the template's own shape and not a copy, so a change made through this pointer reaches
// every fighter that uses the template.
std::shared_ptr<corvel::Shape> ContentFighterData::Shape() const {
    return cachedTemplate ? cachedTemplate->shape : nullptr;
}

void ContentFighterData::SetShape(std::shared_ptr<corvel::Shape>) {
    throw std::logic_error("Cannot use a content fighter to set shape. Use CachedFighterData instead.");
}

// Changes to the returned object reach neither the template nor the result of the next call.
std::shared_ptr<FighterStatData> ContentFighterData::FighterStats() const {
    if (!cachedTemplate) return nullptr;
    return std::make_shared<FighterStatData>(
        FighterStatData::FromBaseStatData(cachedTemplate->baseStats, level));
}

void ContentFighterData::SetFighterStats(std::shared_ptr<FighterStatData>) {
    RefuseContentChange("stats");
}
void ContentFighterData::SetAbilities(std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>>) {
    RefuseContentChange("abilities");
}
void ContentFighterData::SetEquipmentSlots(std::shared_ptr<corvel::EquippableSlots>) {
    RefuseContentChange("equipment");
}
// Gives a new default object, not null as EquipmentSlots does; whatever a caller writes into it is
// lost.
std::shared_ptr<EquipmentSlotsStats> ContentFighterData::EquipmentStats() const {
    return std::make_shared<EquipmentSlotsStats>();
}
void ContentFighterData::SetEquipmentStats(std::shared_ptr<EquipmentSlotsStats>) {
    RefuseContentChange("equipment stats");
}

// The id follows the template, even when the template has none. Passing null detaches the template
// but leaves the previous id in place.
void ContentFighterData::SetCachedTemplate(std::shared_ptr<FighterTemplateData> fighterTemplate) {
    cachedTemplate = std::move(fighterTemplate);
    if (cachedTemplate) fighterTemplateID = cachedTemplate->fighterTemplateID;
}

// Only a null pointer counts as a missing type; an empty string is an unknown type and throws.
std::shared_ptr<IFighterData> MakeFighterDataForType(const std::string* type) {
    if (!type || *type == "cached") return std::make_shared<CachedFighterData>();
    if (*type == "content") return std::make_shared<ContentFighterData>();
    throw std::invalid_argument("Unknown fighter record type: " + *type);
}

void CachedCharacterData::Describe(engine::Fields& fields) {
    fields("equipmentSlots", equipmentSlots);
    fields("equipmentSlotsStats", equipmentSlotsStats);
    fields("characterStats", characterStats);
}

void CachedCharacterData::FromVarnObject(const VarnObject& object) {
    if (auto slots = object.GetVarnObject("slots")) equipmentSlots->FromVarnObject(*slots);
    if (auto slotStats = object.GetVarnObject("slosta")) equipmentSlotsStats->FromVarnObject(*slotStats);
    // Clearing first keeps values of an earlier read from surviving: if only one of the four keys
    // is sent now, the map ends with one entry. The slots above, in contrast, stay untouched when
    // their key is missing.
    characterStats.clear();
    for (const StatType stat : {StatType::PhysicalAttack, StatType::PhysicalDefense, StatType::MagicAttack,
                                StatType::MagicDefense}) {
        const std::string key = StatKey(stat);
        if (object.ContainsKey(key)) characterStats[stat] = object.GetLong(key);
    }
}

std::int64_t CachedCharacterData::GetCharacterStatValue(StatType stat) const {
    // The list of cases decides before the map does, so Health gives 0 even if the public map
    // holds an entry for it.
    switch (stat) {
        case StatType::PhysicalAttack:
        case StatType::PhysicalDefense:
        case StatType::MagicAttack:
        case StatType::MagicDefense: {
            const auto it = characterStats.find(stat);
            return it == characterStats.end() ? 0 : it->second;
        }
        default:
            return 0;
    }
}

}  // namespace corvel

namespace corvel::engine {

// An unknown or empty tag gives null here, where MakeFighterDataForType would throw.
std::shared_ptr<IFighterData> PolymorphicTags<IFighterData>::Make(std::string_view tag) {
    if (tag == "cached") return std::make_shared<CachedFighterData>();
    if (tag == "content") return std::make_shared<ContentFighterData>();
    return nullptr;
}

}  // namespace corvel::engine
