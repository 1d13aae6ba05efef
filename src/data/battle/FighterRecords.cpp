#include "data/battle/FighterRecords.h"

#include <stdexcept>

#include "engine/core/Object.h"

namespace corvel {

namespace {

[[noreturn]] void RefuseBattleValue() {
    throw std::logic_error("Cannot use a content fighter in a battle. Use CachedFighterData instead.");
}

[[noreturn]] void RefuseContentChange(const char* what) {
    throw std::logic_error(std::string("A content fighter's ") + what + " cannot be set.");
}

}  // namespace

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

std::optional<std::string> ContentFighterData::DisplayName() const {
    if (displayName && !displayName->empty()) return displayName;
    if (!cachedTemplate || !cachedTemplate->displayName) return std::string();
    return cachedTemplate->displayName;
}

std::shared_ptr<corvel::Shape> ContentFighterData::Shape() const {
    return cachedTemplate ? cachedTemplate->shape : nullptr;
}

void ContentFighterData::SetShape(std::shared_ptr<corvel::Shape>) {
    throw std::logic_error("Cannot use a content fighter to set shape. Use CachedFighterData instead.");
}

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
std::shared_ptr<EquipmentSlotsStats> ContentFighterData::EquipmentStats() const {
    return std::make_shared<EquipmentSlotsStats>();
}
void ContentFighterData::SetEquipmentStats(std::shared_ptr<EquipmentSlotsStats>) {
    RefuseContentChange("equipment stats");
}

void ContentFighterData::SetCachedTemplate(std::shared_ptr<FighterTemplateData> fighterTemplate) {
    cachedTemplate = std::move(fighterTemplate);
    if (cachedTemplate) fighterTemplateID = cachedTemplate->fighterTemplateID;
}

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

std::int64_t CachedCharacterData::GetCharacterStatValue(StatType stat) const {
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

std::shared_ptr<IFighterData> PolymorphicTags<IFighterData>::Make(std::string_view tag) {
    if (tag == "cached") return std::make_shared<CachedFighterData>();
    if (tag == "content") return std::make_shared<ContentFighterData>();
    return nullptr;
}

}  // namespace corvel::engine
