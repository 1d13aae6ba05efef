// Raids: many players attack one boss while its calendar entry runs. Each occurrence keeps every
// player's damage in the state that players share, so that the totals and the leaderboard add up.
#include <algorithm>
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/InstanceRuns.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Caps only topRanked; the caller's own rank is worked out over all rows, so it can lie beyond
// this number.
constexpr std::size_t LEADERBOARD_SIZE = 10;

// Raid ID and start together identify one run of a raid. Handlers get theirs from
// RunningOccurrence, which either throws or returns it with content set, so they dereference
// content without a check.
struct Occurrence {
    std::string raidID;
    std::int64_t start = 0;
    // Not owned: it points at the raid's record in the world content.
    const boost::json::object* content = nullptr;
};

/// The raid and start that the request names; it must be an entry of the calendar that runs now.
Occurrence RunningOccurrence(CommandContext& context, const VarnObject& parameters) {
    // The date must equal the entry's startTime exactly; a moment somewhere inside the run does
    // not match.
    Occurrence occurrence{RequireText(parameters, "raidid"), parameters.GetLong("raiddate"), nullptr};
    const auto& world = context.player.Content();
    occurrence.content = world.Record("Raids", occurrence.raidID);
    if (!occurrence.content) throw CommandError(ErrorCodes::NOT_FOUND, "No such raid.");
    const auto* calendar = world.FindEntry("RaidCalendar");
    const auto now = context.player.NowMs();
    // A missing calendar, or one that is not an object, falls through to the refusal below, so no
    // raid counts as running.
    if (calendar && calendar->json.is_object())
        if (const auto* entries = calendar->json.as_object().if_contains("entries"))
            for (const auto& entry : entries->as_array()) {
                const auto& object = entry.as_object();
                // The window includes its start and excludes its end: with start 1000 and end 2000
                // the raid runs at 1000 and at 1999, but not at 2000.
                if (JsonText(object, "raidContentID") == occurrence.raidID &&
                    JsonInt(object, "startTime") == occurrence.start && JsonInt(object, "startTime") <= now &&
                    now < JsonInt(object, "endTime"))
                    return occurrence;
            }
    // An unknown start, a raid not yet begun and a raid already over all end here with the same
    // error.
    throw CommandError(ErrorCodes::NOT_POSSIBLE, "That raid is not running.");
}

/// {"players": {charID: {"name", "damage", "firstTimeTiers": [...]}}} of one occurrence.
boost::json::object& OccurrenceState(SharedState& shared, const Occurrence& occurrence) {
    // The key joins both parts, such as "r1@1000". The same raid at a later start gets another key
    // and so begins with no damage.
    auto& state = ObjectMember(ObjectMember(shared.state, "raids"),
                               occurrence.raidID + "@" + std::to_string(occurrence.start));
    ObjectMember(state, "players");
    return state;
}

// Finds the caller's record by character ID, or creates it with no damage and no tiers. The
// reference points into the shared state, so writing through it changes the stored standing. It
// does not set shared.changed; a caller whose change must be saved sets that itself.
boost::json::object& Standing(CommandContext& context, const Occurrence& occurrence) {
    auto& players = ObjectMember(OccurrenceState(context.shared, occurrence), "players");
    auto& character = context.player.Character();
    auto& standing = Member(players, JsonText(character, "_id"));
    if (!standing.is_object())
        standing = boost::json::object{{"damage", 0}, {"firstTimeTiers", boost::json::array()}};
    // Runs for existing standings too, so a changed character name reaches the leaderboard with
    // the player's next raid command.
    Member(standing.as_object(), "name") = JsonText(character, "name");
    return standing.as_object();
}

// Adds up the standings on each call instead of keeping a stored total, so an attack has only one
// number to update. Without players the sum is 0.
std::int64_t CommunityDamage(SharedState& shared, const Occurrence& occurrence) {
    std::int64_t total = 0;
    for (const auto& [id, standing] : ObjectMember(OccurrenceState(shared, occurrence), "players"))
        total += JsonInt(standing.as_object(), "damage");
    return total;
}

// Also used for the ability list. A missing or non-array member gives the shared empty array, so
// callers loop zero times and the returned reference stays valid after the call.
const boost::json::array& Tiers(const boost::json::object& content, std::string_view key) {
    static const boost::json::array EMPTY;
    const auto* tiers = content.if_contains(key);
    return tiers && tiers->is_array() ? tiers->as_array() : EMPTY;
}

// Entering again is harmless to progress: Standing keeps the existing damage and tiers, and the
// answer reports them.
VarnObject EnterRaid(CommandContext& context, const VarnObject& parameters) {
    const auto occurrence = RunningOccurrence(context, parameters);
    auto& standing = Standing(context, occurrence);
    const auto charID = JsonText(context.player.Character(), "_id");
    VarnObject answer;
    PutJson(answer, "raidplayerstate",
            boost::json::object{{"charID", charID},
                                {"raidContentID", occurrence.raidID},
                                {"damageContributed", Member(standing, "damage")}});
    PutJson(answer, "raidfirsttimeplayerstate",
            boost::json::object{{"charID", charID},
                                {"raidContentID", occurrence.raidID},
                                {"firstTimeRewardsTiers", Member(standing, "firstTimeTiers")}});
    context.shared.changed = true;
    return answer;
}

/// Spends the ability's cost, deals the hero's best attack times the ability's multiplier, and pays
/// the personal tiers that this attack crosses and the first-time tiers not earned before.
VarnObject Attack(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto occurrence = RunningOccurrence(context, parameters);
    const auto abilityID = RequireText(parameters, "raidability");
    const boost::json::object* ability = nullptr;
    // The loop does not stop at a match, so if two entries share an abilityID, the later one is
    // used.
    for (const auto& entry : Tiers(*occurrence.content, "abilities"))
        if (JsonText(entry.as_object(), "abilityID") == abilityID) ability = &entry.as_object();
    if (!ability) throw CommandError(ErrorCodes::NOT_FOUND, "The raid has no such attack.");
    const std::string resource(JsonText(*occurrence.content, "resourceCostID"));
    const auto cost = JsonInt(*ability, "cost");
    // Checked before anything is spent, so a refused attack leaves both the resource and the
    // standing as they were. An ability that costs 0 passes even with none of the resource.
    if (player.Quantity("Resource", resource) < cost)
        throw CommandError(InstanceErrors::OUT_OF_RESOURCE, "Not enough " + resource + ".");
    if (cost > 0) player.Add("Resource", resource, -cost);

    const auto* stats = player.Character().if_contains("stats");
    // The floor for heroes without usable stats. With PhysicalAttack 120 and MagicAttack 80 the
    // attack is 120; with neither it is 1.
    std::int64_t attack = 1;
    if (stats && stats->is_object())
        attack = std::max({attack, JsonInt(stats->as_object(), "PhysicalAttack"),
                           JsonInt(stats->as_object(), "MagicAttack")});
    const auto multiplier = ability->at("damageMultiplier").to_number<double>();
    // The cast drops the fraction: attack 120 with multiplier 1.5 deals 1800, while attack 1 with
    // multiplier 0.25 gives 2.5 and deals 2.
    const auto damage = static_cast<std::int64_t>(static_cast<double>(attack) * multiplier * 10.0);

    auto& standing = Standing(context, occurrence);
    // Read before the new total is written, because the personal tiers below need both ends of the
    // step.
    const auto before = JsonInt(standing, "damage");
    const auto after = before + damage;
    Member(standing, "damage") = after;
    boost::json::array earned;
    for (const auto& tier : Tiers(*occurrence.content, "personalDamageTiers")) {
        const auto minimum = JsonInt(tier.as_object(), "damageMinimum");
        // Pays only when this attack crosses the minimum. Going from 900 to 1200 pays the tier at
        // 1000, but not the one at 500, passed earlier, nor the one at 1500. A single attack can
        // cross several tiers.
        if (before < minimum && minimum <= after)
            for (auto& item : GiveItems(player, tier.at("earnedLoot").as_array())) earned.push_back(item);
    }
    auto& firstTime = ArrayMember(standing, "firstTimeTiers");
    for (const auto& tier : Tiers(*occurrence.content, "firstTimeDamageTiers")) {
        const auto minimum = JsonInt(tier.as_object(), "damageMinimum");
        // First-time tiers go by the recorded minimums, not by crossing. A tier below the current
        // total that is not yet recorded, for example one added to the content during the run, is
        // therefore paid on the next attack.
        const bool had =
            std::any_of(firstTime.begin(), firstTime.end(),
                        [&](const boost::json::value& value) { return JsonInt(&value) == minimum; });
        if (!had && minimum <= after) {
            // Recording the minimum also makes a second tier with the same minimum in this loop
            // count as already earned.
            firstTime.emplace_back(minimum);
            for (auto& item : GiveItems(player, tier.at("earnedLoot").as_array())) earned.push_back(item);
        }
    }
    // Two stores changed: the damage and tiers lie in the shared state, the spent resource and the
    // loot with the player. Each needs its own mark.
    context.shared.changed = true;
    player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    PutJson(answer, "itmr", earned);
    PutJson(answer, "itms", boost::json::array());
    // raiddmg is this attack alone; raidtotdmg is the player's own total in this occurrence, not
    // the community's.
    answer.PutLong("raiddmg", damage);
    answer.PutLong("raidtotdmg", after);
    return answer;
}

// A player who has not attacked gets 0. The community figure includes the caller: standings of 300
// and 700 give the first player 300 and 1000.
VarnObject DamageInfo(CommandContext& context, const VarnObject& parameters) {
    const auto occurrence = RunningOccurrence(context, parameters);
    const auto mine = JsonInt(Standing(context, occurrence), "damage");
    VarnObject answer;
    PutJson(answer, "raiddmginfo",
            boost::json::object{{"playerDamage", mine},
                                {"communityDamage", CommunityDamage(context.shared, occurrence)}});
    return answer;
}

VarnObject Leaderboard(CommandContext& context, const VarnObject& parameters) {
    const auto occurrence = RunningOccurrence(context, parameters);
    // Asking enters the player, at no damage: the new standing is saved like any other.
    const auto standings = ObjectMember(OccurrenceState(context.shared, occurrence), "players").size();
    Standing(context, occurrence);
    // The count grows only when Standing inserted a record, so repeated requests from an entered
    // player do not set the flag.
    if (ObjectMember(OccurrenceState(context.shared, occurrence), "players").size() != standings)
        context.shared.changed = true;
    struct Row {
        std::string charID;
        std::string name;
        std::int64_t points;
    };
    std::vector<Row> rows;
    for (const auto& [id, standing] : ObjectMember(OccurrenceState(context.shared, occurrence), "players"))
        rows.push_back({std::string(id), std::string(JsonText(standing.as_object(), "name")),
                        JsonInt(standing.as_object(), "damage")});
    // Stable, so equal scores keep their order in the stored players and still get separate ranks:
    // 500, 500 and 300 become ranks 1, 2 and 3.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.points > b.points; });
    const auto entry = [](const Row& row, std::size_t index) {
        return boost::json::object{
            {"charID", row.charID}, {"displayName", row.name}, {"rank", index + 1}, {"points", row.points}};
    };
    boost::json::array top;
    boost::json::object personal;
    const auto charID = JsonText(context.player.Character(), "_id");
    // Goes through all rows rather than stopping at the cap, because the caller may stand at rank
    // 37. Standing has run above, so the caller is among the rows and personal gets filled.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < LEADERBOARD_SIZE) top.push_back(entry(rows[i], i));
        if (rows[i].charID == charID) personal = entry(rows[i], i);
    }
    VarnObject answer;
    PutJson(answer, "leaderboard",
            boost::json::object{{"topRanked", std::move(top)}, {"personalRank", personal}});
    return answer;
}

}  // namespace

// The session start bundle lists none of these names, so starting a session does not enter a
// player into a raid.
void AddRaidCommands(CommandTable& table) {
    table.Add("raid_ent", EnterRaid);
    table.Add("raid_attack", Attack);
    table.Add("raid_info", DamageInfo);
    table.Add("raid_leaderboard", Leaderboard);
}

}  // namespace corvel::standin
