/*
 * Names the fields of the state records of live instances and derives a few answers from them. A
 * derived record's Describe calls its base's first and then adds its own fields. Group records
 * hold the runs of several players by character id, and LocalCharacterID picks out the one that
 * belongs to this client. The PolymorphicTags functions at the end turn a record's concrete class
 * into a name and a name back into an empty record of that class.
 */
#include "world/records/InstanceStateData.h"

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

// An ally made this way has null equipmentSlots and equipmentSlotsStats.
InstanceAllyData::InstanceAllyData(std::string fighterID, std::string allyID, std::int32_t level,
                                   std::int32_t currentHealth, std::int32_t maxHealth,
                                   std::vector<AbilityContentData> abilities)
    : fighterID(std::move(fighterID)),
      allyID(std::move(allyID)),
      level(level),
      currentHealth(currentHealth),
      maxHealth(maxHealth),
      abilities(std::move(abilities)) {}

void InstanceAllyData::Describe(engine::Fields& fields) {
    fields("fighterID", fighterID);
    fields("allyID", allyID);
    fields("level", level);
    fields("currentHealth", currentHealth);
    fields("maxHealth", maxHealth);
    fields("abilities", abilities);
    fields("equipmentSlots", equipmentSlots);
    fields("equipmentSlotsStats", equipmentSlotsStats);
}

void InstanceRunStateData::Describe(engine::Fields& fields) {
    fields("playerAbilities", playerAbilities);
    fields("allies", allies);
    fields("formationID", formationID);
    fields("formationBuffs", formationBuffs);
    fields("completedNodes", completedNodes);
    fields("traveledNodes", traveledNodes);
    fields("currentNode", currentNode);
    fields("lootGained", lootGained);
}

void GroupInstancePlayerData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("name", name);
    fields("avatar", avatar);
    fields("headshotEquipment", headshotEquipment);
    fields("powerLevel", powerLevel);
}

// A player without shown equipment gets empty slots, so the null pointer is not dereferenced; an
// absent avatar is passed on as absent.
HeadshotVisualData GroupInstancePlayerData::GetHeadshotVisual() const {
    return HeadshotVisualData(
        avatar, headshotEquipment ? EquippableSlots(headshotEquipment->EquipmentSlots()) : EquippableSlots());
}

void BaseInstanceStateData::Describe(engine::Fields& fields) {
    // The field name differs from the member name here, so the quoted text must stay when the
    // member is renamed.
    fields("_id", id);
    fields("summonerCharID", summonerCharID);
    fields("contentID", contentID);
}

void SoloInstanceStateData::Describe(engine::Fields& fields) {
    BaseInstanceStateData::Describe(fields);
    fields("currentRun", currentRun);
    fields("nodeCompletionCounters", nodeCompletionCounters);
}

// Reads the nodes in the counters' own order and ignores the counts: with a counted 2 times and b
// 0 times, it gives both a and b.
std::vector<std::string> SoloInstanceStateData::CompletedNodes() const {
    std::vector<std::string> nodes;
    for (const auto& [node, count] : nodeCompletionCounters) nodes.push_back(node);
    return nodes;
}

void BaseGroupInstanceStateData::Describe(engine::Fields& fields) {
    BaseInstanceStateData::Describe(fields);
    fields("phase", phase);
    fields("phaseExpirationDate", phaseExpirationDate);
    fields("activePlayers", activePlayers);
    fields("runs", runs);
    fields("lootedPlayers", lootedPlayers);
    fields("traveledNodes", traveledNodes);
    fields("completedNodes", completedNodes);
}

// The pointer leads into runs, so it holds only as long as this record lives and that entry stays
// in place. The character id is asked for on each call, so the answer can change once the id is
// known.
const InstanceRunStateData* BaseGroupInstanceStateData::CurrentRun() const {
    const auto it = runs.find(LocalCharacterID());
    return it == runs.end() ? nullptr : &it->second;
}

// The group's record lists completed nodes without counts, so each one gets 1. The value is
// assigned rather than added, so a list of a, b, a still gives a = 1 and b = 1.
std::map<std::string, std::int32_t> BaseGroupInstanceStateData::NodeCompletionCounters() const {
    std::map<std::string, std::int32_t> counters;
    for (const auto& node : completedNodes) counters[node] = 1;
    return counters;
}

std::string BaseGroupInstanceStateData::ToString() const {
    return JsonUtilFacade::WriteToJson(*this, true);
}

void GuildInstanceStateData::Describe(engine::Fields& fields) {
    BaseGroupInstanceStateData::Describe(fields);
    fields("guildID", guildID);
}

void GroupInstancePollStateData::Describe(engine::Fields& fields) {
    fields("contentID", contentID);
    fields("phase", phase);
    fields("phaseExpirationDate", phaseExpirationDate);
    fields("activePlayers", activePlayers);
    fields("activePlayerCurrentNodes", activePlayerCurrentNodes);
    fields("traveledNodes", traveledNodes);
    fields("completedNodes", completedNodes);
}

std::string GroupInstancePollStateData::ToString() const {
    return JsonUtilFacade::WriteToJson(*this, true);
}

// Returns a copy, and an absent id becomes an empty string, so callers cannot tell the two apart.
std::string LocalCharacterID() {
    return Corvel2::Instance().character().ID.value_or(std::string());
}

}  // namespace corvel

namespace corvel::engine {

// None of the three classes derives from another, so the order of the checks does not matter. A
// class not listed gives an empty tag. Each name must match the one in Make exactly, and a new
// kind of instance needs a line in both.
std::string PolymorphicTags<BaseInstanceStateData>::Tag(const BaseInstanceStateData& state) {
    if (dynamic_cast<const SoloInstanceStateData*>(&state)) return "SoloInstanceStateData";
    if (dynamic_cast<const GroupInstanceStateData*>(&state)) return "GroupInstanceStateData";
    if (dynamic_cast<const GuildInstanceStateData*>(&state)) return "GuildInstanceStateData";
    return {};
}

// The record comes back with default values, its fields still to be filled. An unknown tag gives
// null, so the caller has to check before using the result.
std::shared_ptr<BaseInstanceStateData> PolymorphicTags<BaseInstanceStateData>::Make(std::string_view tag) {
    if (tag == "SoloInstanceStateData") return std::make_shared<SoloInstanceStateData>();
    if (tag == "GroupInstanceStateData") return std::make_shared<GroupInstanceStateData>();
    if (tag == "GuildInstanceStateData") return std::make_shared<GuildInstanceStateData>();
    return nullptr;
}

}  // namespace corvel::engine
