/*
 * Keeps the item rules for one player's JSON state and works out power figures from the world's
 * content. A change runs through Add, which reads the present amount with Quantity, refuses a
 * shortfall, finds or makes the item, writes the new amount and marks it with Touch; ChangedItems
 * later copies the marked items out of the state. The state and the world are borrowed by
 * reference, and one fixed time serves for a Player's whole life.
 */
#include "game/Player.h"

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <cctype>
#include <cmath>
#include <limits>

#include "game/World.h"

namespace corvel::standin {

// Weighs a sixth of the health, 0.07 of the luck, the greater of the two attacks and a quarter of
// both defences together. Content without base stats weighs 0.
std::int64_t AllyPowerLevel(const boost::json::object& content, std::int64_t level) {
    const auto* stats = content.if_contains("baseStats");
    if (!stats || !stats->is_object()) return 0;
    const auto& base = stats->as_object();
    const auto scaled = [&](std::string_view name) {
        const auto value = static_cast<double>(JsonInt(base, name));
        // Each level past the first adds two per cent of the base, not compounded: 600 at level 11
        // is 600 + 600 * 0.02 * 10 = 720.
        return level < 2 ? value : std::trunc(value + value * 0.02 * static_cast<double>(level - 1));
    };
    const double power = scaled("baseHealth") / 6 + scaled("baseLuck") * 0.07 +
                         std::max(scaled("basePhysicalAttack"), scaled("baseMagicAttack")) +
                         (scaled("basePhysicalDefense") + scaled("baseMagicDefense")) * 0.25;
    // Halves go away from zero here, while WeighStats sends them to the even neighbour: 10.5 gives
    // 11 here and 10 there.
    return std::llround(power);
}

namespace {

/// A stat at a level: two per cent of it more for each level past the first, toward zero.
std::int32_t StatAtLevel(std::int32_t base, std::int64_t level) {
    if (level < 2) return base;
    const float value = static_cast<float>(base);
    // The order of the operations is part of the result, since single precision rounds after each
    // one; regrouping them could shift a stat by one. A base of 100 at level 6 gives 100 * 0.02 *
    // 5 + 100 = 110.
    const float grown = value * 0.02f * static_cast<float>(level - 1) + value;
    if (std::isnan(grown)) return 0;
    // Converting a float outside the integer's range is undefined, so such values are clamped
    // first. The bound is 2 to the 31st with "or equal", because the largest 32-bit integer has no
    // exact float.
    if (grown >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (grown < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(grown);
}

/// The six stats that weigh, each at the level, in the client's order of sums.
std::int64_t WeighStats(const std::array<std::int32_t, 6>& base, std::int64_t level) {
    // The array's order is health, physical attack, physical defence, magic attack, magic defence,
    // luck. Callers must list the stats in just this order, as nothing else tells them apart.
    const auto health = StatAtLevel(base[0], level);
    const auto physicalAttack = StatAtLevel(base[1], level);
    const auto physicalDefense = StatAtLevel(base[2], level);
    const auto magicAttack = StatAtLevel(base[3], level);
    const auto magicDefense = StatAtLevel(base[4], level);
    const auto luck = StatAtLevel(base[5], level);
    // The sum is made unsigned so that an overflow wraps instead of being undefined: two defences
    // of 2000000000 give -294967296.
    const auto defenses = static_cast<std::int32_t>(static_cast<std::uint32_t>(magicDefense) +
                                                    static_cast<std::uint32_t>(physicalDefense));
    const float attack =
        static_cast<float>(defenses) * 0.25f + static_cast<float>(std::max(physicalAttack, magicAttack));
    // Health 600, attacks 50 and 30, defences 20 and 20 and luck 10 at level 1 give 100 + (0.7 +
    // (10 + 50)) = 160.7, which rounds to 161. The brackets fix the order of the float sums and so
    // belong to the result.
    const float total = static_cast<float>(health) / 6.0f + (static_cast<float>(luck) * 0.07f + attack);
    // Half to the even neighbour, as the client rounds.
    const double rounded = std::nearbyint(static_cast<double>(total));
    if (std::isnan(rounded)) return 0;
    if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (rounded < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

/// The low 32 bits of a stored number, as a stat is read.
std::int32_t Low32(std::int64_t value) {
    // Higher bits are dropped, not clamped: 4294967301 becomes 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

// The hero and each worn piece are weighed and rounded on their own before they are summed, so two
// parts of 10.4 make 20, not 21. Summing the stats first would give another figure.
std::int64_t CharacterPowerLevel(const World& world, const boost::json::object& character) {
    const auto level = JsonInt(character, "level");
    // A missing level reads as 0, which StatAtLevel treats like level 1: the base stats stand
    // unscaled.
    std::array<std::int32_t, 6> own{};
    if (const auto* stats = character.if_contains("stats"); stats && stats->is_object()) {
        const auto& named = stats->as_object();
        own = {Low32(JsonInt(named, "Health")),          Low32(JsonInt(named, "PhysicalAttack")),
               Low32(JsonInt(named, "PhysicalDefense")), Low32(JsonInt(named, "MagicAttack")),
               Low32(JsonInt(named, "MagicDefense")),    Low32(JsonInt(named, "Luck"))};
    }
    auto total = static_cast<std::uint64_t>(WeighStats(own, level));
    if (const auto* slots = character.if_contains("equipmentSlots"); slots && slots->is_object())
        for (const auto& [slot, id] : slots->as_object()) {
            // A slot that holds no string, names equipment the world does not have, or names a
            // piece without base stats adds nothing.
            const auto* equipment = id.is_string() ? world.Item("Equipment", id.as_string()) : nullptr;
            const auto* stats = equipment ? equipment->if_contains("baseStats") : nullptr;
            if (!stats || !stats->is_object()) continue;
            const auto& base = stats->as_object();
            total += static_cast<std::uint64_t>(WeighStats(
                {Low32(JsonInt(base, "baseHealth")), Low32(JsonInt(base, "basePhysicalAttack")),
                 Low32(JsonInt(base, "basePhysicalDefense")), Low32(JsonInt(base, "baseMagicAttack")),
                 Low32(JsonInt(base, "baseMagicDefense")), Low32(JsonInt(base, "baseLuck"))},
                level));
        }
    return static_cast<std::int64_t>(total);
}

boost::json::array AbilitiesAtRanks(const boost::json::object& content, std::int64_t shardRank,
                                    std::int64_t trainingRank) {
    // A list instead of a map keeps the slots in the order in which they were first granted. If
    // shards grant x in slot A and y in slot B, and training then grants z in slot A, the answer
    // is z, y.
    std::vector<std::pair<std::string, std::string>> bySlot;
    const auto apply = [&](const boost::json::value& effects) {
        if (!effects.is_array()) return;
        for (const auto& effect : effects.as_array()) {
            if (!effect.is_object() || JsonText(effect.as_object(), "__serializedType") != "APE_Ability")
                continue;
            const std::string slot(JsonText(effect.as_object(), "abilitySlot"));
            const std::string ability(JsonText(effect.as_object(), "abilityID"));
            auto it = std::find_if(bySlot.begin(), bySlot.end(),
                                   [&](const auto& entry) { return entry.first == slot; });
            if (it == bySlot.end())
                bySlot.emplace_back(slot, ability);
            else
                it->second = ability;
        }
    };
    // The shard rank is a count of entries: rank 2 applies entries 0 and 1, and rank 0 applies
    // none. A rank past the end of the list applies what there is.
    if (const auto* shards = content.if_contains("shardRankProgression"); shards && shards->is_array())
        for (std::int64_t i = 0; i < shardRank && i < static_cast<std::int64_t>(shards->as_array().size());
             ++i)
            apply(shards->as_array()[static_cast<std::size_t>(i)]);
    // The training rank is an index and its own entry is included, so rank 0 already applies entry
    // 0. Training runs after the shards and therefore wins a slot that both grant. Its entries are
    // objects that hold their effects under a key, whereas a shard entry is the list itself.
    if (const auto* training = content.if_contains("trainingRankProgression");
        training && training->is_array())
        for (std::int64_t i = 0;
             i <= trainingRank && i < static_cast<std::int64_t>(training->as_array().size()); ++i)
            if (const auto* effects =
                    training->as_array()[static_cast<std::size_t>(i)].as_object().if_contains(
                        "progressionEffects"))
                apply(*effects);
    boost::json::array abilities;
    for (const auto& [slot, ability] : bySlot) abilities.emplace_back(ability);
    return abilities;
}

std::int64_t JsonInt(const boost::json::value* value) {
    // Null is accepted so that the result of if_contains can be passed straight in; a missing key
    // then reads as 0.
    if (!value) return 0;
    if (value->is_int64()) return value->as_int64();
    if (value->is_uint64()) return static_cast<std::int64_t>(value->as_uint64());
    // The fraction is cut off toward zero: 2.9 reads as 2 and -2.9 as -2.
    if (value->is_double()) return static_cast<std::int64_t>(value->as_double());
    return 0;
}

std::int64_t JsonInt(const boost::json::object& object, std::string_view key) {
    return JsonInt(object.if_contains(key));
}

// The view points into the object's own string, so it must not be used once that value is changed
// or the object is gone. A missing key and a value of another kind both read as empty text.
std::string_view JsonText(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value && value->is_string() ? std::string_view(value->as_string()) : std::string_view();
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast matters where char is signed: tolower is undefined for negative values other than
    // EOF.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Both references must outlive the Player, since neither the state nor the world is copied.
Player::Player(boost::json::object& state, const World& world, std::int64_t nowMs)
    : state(state), world(world), nowMs(nowMs) {}

// A missing character, or one of another kind, is replaced by an empty object in the saved state
// itself, so even a reader can change the state here. Items does the same with an empty array.
boost::json::object& Player::Character() {
    auto& character = state["character"];
    if (!character.is_object()) character.emplace_object();
    return character.as_object();
}

boost::json::array& Player::Items() {
    auto& items = state["items"];
    if (!items.is_array()) items.emplace_array();
    return items.as_array();
}

std::string_view Player::StateTag(std::string_view itemType) {
    if (itemType == "Ally") return "AllyStateData";
    if (itemType == "Equipment") return "EquipmentStateData";
    if (itemType == "Formation") return "FormationStateData";
    if (itemType == "Resource") return "ResourceStateData";
    if (itemType == "InstanceConsumable") return "InstanceConsumableStateData";
    return "ItemStateData";
}

// An item without a proper "itemRef" gives empty text, so FindItem passes it over when asked for a
// real type and id.
std::string_view Player::TypeOf(const boost::json::object& item) {
    const auto* ref = item.if_contains("itemRef");
    return ref && ref->is_object() ? JsonText(ref->as_object(), "itemType") : std::string_view();
}

std::string_view Player::IdOf(const boost::json::object& item) {
    const auto* ref = item.if_contains("itemRef");
    return ref && ref->is_object() ? JsonText(ref->as_object(), "itemID") : std::string_view();
}

boost::json::object* Player::FindItem(std::string_view itemType, std::string_view itemID) {
    for (auto& item : Items())
        if (item.is_object() && TypeOf(item.as_object()) == itemType && IdOf(item.as_object()) == itemID)
            return &item.as_object();
    return nullptr;
}

// Only builds the state; Item puts it into the list, and Add sets its quantity. The fields by type
// are the ones that other code may then expect to be present.
boost::json::object Player::NewItem(std::string_view itemType, std::string_view itemID) const {
    boost::json::object item;
    item["__serializedType"] = StateTag(itemType);
    item["quantity"] = 0;
    item["dateAdded"] = nowMs;
    item["itemRef"] = boost::json::object{{"itemType", itemType}, {"itemID", itemID}};
    if (itemType == "Equipment") {
        item["equippedIDs"] = boost::json::array();
    } else if (itemType == "Formation") {
        item["favorite"] = false;
        item["allies"] = boost::json::array();
        item["instanceLock"] = nullptr;
    } else if (itemType == "Resource") {
        item["lastUpdateDate"] = nowMs;
        item["playerLevel"] = 1;
    } else if (itemType == "InstanceConsumable") {
        item["nonExpiringQuantity"] = 0;
        item["quantityOverflow"] = boost::json::array();
    } else if (itemType == "Ally") {
        const auto* content = world.Item("Ally", itemID);
        item["shardRank"] = content ? JsonInt(*content, "startingShardRank") : 0;
        item["trainingRank"] = 0;
        item["allyID"] = itemID;
        item["level"] = 1;
        item["experience"] = 0;
        // Training rank 0 is not empty: AbilitiesAtRanks includes the entry at the rank, so a new
        // ally has the first training entry's abilities along with those of its starting shard
        // rank.
        item["abilities"] = content ? AbilitiesAtRanks(*content, JsonInt(*content, "startingShardRank"), 0)
                                    : boost::json::array();
        item["equipmentSlots"] = boost::json::object();
        item["powerLevel"] = content ? AllyPowerLevel(*content, 1) : 0;
        item["instanceLock"] = nullptr;
    }
    return item;
}

boost::json::object& Player::Item(std::string_view itemType, std::string_view itemID) {
    // A held item is returned without asking the world, so the NOT_FOUND check concerns new items
    // alone.
    if (auto* held = FindItem(itemType, itemID)) return *held;
    if (!world.Item(itemType, itemID))
        throw CommandError(ErrorCodes::NOT_FOUND,
                           "There is no " + std::string(itemType) + " \"" + std::string(itemID) + "\".");
    // Growing the array can move its elements, so a reference got earlier from Item or FindItem
    // must not be used after another item has been created.
    Items().push_back(NewItem(itemType, itemID));
    return Items().back().as_object();
}

std::int64_t Player::ResourceMaximum(std::string_view resourceID) const {
    const auto* content = world.Item("Resource", resourceID);
    if (!content) return 0;
    const auto& character = state.at("character").as_object();
    // A level below 1 counts as 1, which keeps the growth per level from turning negative. A base
    // of 20 with 2 per level gives 20 + 2 * 4 = 28 at level 5.
    const auto level = std::max<std::int64_t>(1, JsonInt(character, "level"));
    return JsonInt(*content, "maxQuantityBase") + JsonInt(*content, "maxQuantityAddPerLevel") * (level - 1);
}

std::int64_t Player::ResourceQuantity(const boost::json::object& item) const {
    // The client counts regeneration on a grid of whole periods from the epoch; so must the stand-in, or the
    // two would disagree about what a player can pay.
    const auto stored = JsonInt(item, "quantity");
    const auto maximum = ResourceMaximum(IdOf(item));
    if (stored >= maximum) return maximum;
    const auto* content = world.Item("Resource", IdOf(item));
    const auto period = content ? JsonInt(*content, "regenTimeSeconds") * 1000 : 0;
    // A resource without a regeneration time keeps its stored amount; the return also keeps a zero
    // period out of the divisions below.
    if (period <= 0) return stored;
    const auto last = JsonInt(item, "lastUpdateDate");
    // The last update is moved back to its grid line and whole periods are counted from there.
    // With a period of 60000, a last update at 90000 and now at 185000, that is (185000 - 60000) /
    // 60000 = 2 steps, although only 95 seconds have passed. A last update in the future gives no
    // steps instead of taking some away.
    const auto steps = (nowMs - (last - last % period)) / period;
    return std::min(maximum, stored + std::max<std::int64_t>(0, steps) * JsonInt(*content, "regenAmount"));
}

std::int64_t Player::Quantity(std::string_view itemType, std::string_view itemID) {
    auto* item = FindItem(itemType, itemID);
    if (!item) return 0;
    if (itemType == "Resource") return ResourceQuantity(*item);
    if (itemType == "InstanceConsumable") return JsonInt(*item, "nonExpiringQuantity");
    return JsonInt(*item, "quantity");
}

std::string Player::NameOf(std::string_view itemType, std::string_view itemID) const {
    const auto* content = world.Item(itemType, itemID);
    const auto name = content ? JsonText(*content, "displayName") : std::string_view();
    return std::string(name.empty() ? itemID : name);
}

void Player::Add(std::string_view itemType, std::string_view itemID, std::int64_t delta) {
    // For a resource this includes what has regenerated, and the write below stores it together
    // with the change: 5 stored, regenerated to 7, less 3, is saved as 4.
    const auto now = Quantity(itemType, itemID);
    // The check comes before Item, so a refused spend does not leave a new, empty item behind.
    if (now + delta < 0)
        throw CommandError(ErrorCodes::CANNOT_AFFORD_TO_BUY, "Not enough " + NameOf(itemType, itemID) + ": " +
                                                                 std::to_string(-delta) + " needed, " +
                                                                 std::to_string(now) + " held.");
    auto& item = Item(itemType, itemID);
    item["quantity"] = now + delta;
    if (itemType == "Resource") {
        // The date must move together with the quantity, or the regeneration just stored would be
        // counted again at the next reading. The part of a period already run is not lost, because
        // ResourceQuantity counts from the grid line before this date.
        item["lastUpdateDate"] = nowMs;
        item["playerLevel"] = JsonInt(Character(), "level");
    } else if (itemType == "InstanceConsumable") {
        // Quantity reads this field for instance consumables, so it has to follow "quantity";
        // otherwise the next reading would miss the change.
        item["nonExpiringQuantity"] = now + delta;
    }
    Touch(item);
}

void Player::Spend(const std::vector<Cost>& costs) {
    for (const auto& cost : costs)
        if (Quantity(cost.itemType, cost.itemID) < cost.amount)
            throw CommandError(ErrorCodes::CANNOT_AFFORD_TO_BUY,
                               "Not enough " + NameOf(cost.itemType, cost.itemID) + ": " +
                                   std::to_string(cost.amount) + " needed.");
    // A zero cost is passed over, since Add would create an item that is not held and mark it as
    // changed.
    for (const auto& cost : costs)
        if (cost.amount != 0) Add(cost.itemType, cost.itemID, -cost.amount);
}

void Player::Touch(const boost::json::object& item) {
    changed = true;
    // The mark is a copy of the type and id, not a pointer, because items can move when the list
    // grows. An item changed twice keeps its first place.
    std::pair<std::string, std::string> key{std::string(TypeOf(item)), std::string(IdOf(item))};
    for (const auto& seen : touched)
        if (seen == key) return;
    touched.push_back(std::move(key));
}

boost::json::array Player::ChangedItems() const {
    boost::json::array items;
    // The states are read at the time of the call, so an item changed several times appears once,
    // with its latest values. The outer loop runs over the marks, which gives the order of first
    // change and not that of the saved list.
    for (const auto& [type, id] : touched)
        for (const auto& item : state.at("items").as_array())
            if (TypeOf(item.as_object()) == type && IdOf(item.as_object()) == id) items.push_back(item);
    return items;
}

boost::json::object Player::SaveResult() const {
    return boost::json::object{{"items", ChangedItems()}};
}

}  // namespace corvel::standin
