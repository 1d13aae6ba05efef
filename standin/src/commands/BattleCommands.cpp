// Battles at instance nodes: the server builds each from the sample battles, remembers which one the
// player is fighting, and learns the outcome from the client's report. It cannot check the fight; it
// takes the allies' health from the log's hurt and heal records. Co-operative bosses keep one health on
// the server, which every member's damage reports lower.
#include <algorithm>
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "commands/Instances.h"
#include "foundation/binary/VarnArray.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// A missing key or a value of another kind reads as an empty list, so callers can loop without a
// check. The shared empty array is static because a reference to it is returned.
const boost::json::array& ArrayOf(const boost::json::object& object, std::string_view key) {
    static const boost::json::array EMPTY;
    const auto* value = object.if_contains(key);
    return value && value->is_array() ? value->as_array() : EMPTY;
}

// Entries that are not strings are passed over rather than treated as an error.
bool Contains(const boost::json::array& list, std::string_view id) {
    return std::any_of(list.begin(), list.end(),
                       [id](const auto& entry) { return entry.is_string() && entry.as_string() == id; });
}

// Keeps the list free of duplicates, which matters for "completedNodes": in a group, several
// members may report the same node as won.
void AddOnce(boost::json::object& object, std::string_view key, std::string_view id) {
    auto& list = ArrayMember(object, key);
    if (!Contains(list, id)) list.emplace_back(id);
}

// Adds 2% of the base for every level above the first, then cuts off the fraction: a base of 100
// at level 11 becomes 100 + 100 * 0.02 * 10 = 120. The growth is linear, not compounded.
std::int64_t Scaled(std::int64_t base, std::int64_t level) {
    // Levels 0 and 1 return the base untouched, without the trip through float.
    if (level < 2) return base;
    const float value = static_cast<float>(base);
    return static_cast<std::int64_t>(value + value * 0.02f * static_cast<float>(level - 1));
}

/// A fighter's stats as the client reads them under "stt": base stats scaled to the level.
boost::json::object Stats(const boost::json::object& baseStats, std::int64_t level) {
    const auto stat = [&](std::string_view name) { return Scaled(JsonInt(baseStats, name), level); };
    return {{"level", level},
            {"health", stat("baseHealth")},
            {"physicalAttack", stat("basePhysicalAttack")},
            {"physicalDefense", stat("basePhysicalDefense")},
            {"magicAttack", stat("baseMagicAttack")},
            {"magicDefense", stat("baseMagicDefense")},
            {"luck", stat("baseLuck")},
            {"physicalPierce", stat("basePhysicalPierce")},
            {"magicPierce", stat("baseMagicPierce")},
            {"critChance", stat("baseCritChance")},
            {"critDamage", stat("baseCritDamage")},
            {"critMitigation", stat("baseCritMitigation")},
            {"glanceChance", stat("baseGlanceChance")},
            {"glanceDamage", stat("baseGlanceDamage")},
            {"glanceMitigation", stat("baseGlanceMitigation")}};
}

// Turns ability ids into copies of their full records, in the order of the list. Ids that the
// world does not know are left out, so the result may be shorter than the input.
boost::json::array AbilityRecords(const World& world, const boost::json::array& ids) {
    boost::json::array records;
    for (const auto& id : ids)
        if (id.is_string())
            if (const auto* record = world.Record("Abilities", id.as_string())) records.push_back(*record);
    return records;
}

void PutJsonText(VarnObject& object, std::string_view key, const boost::json::value& json) {
    PutJson(object, key, json);
}

/// An enemy of a wave; its id names it in the log and in boss healths.
std::shared_ptr<VarnObject> Enemy(const World& world, const boost::json::object& placed,
                                  const std::string& id) {
    const auto templateID = JsonText(placed, "template");
    const auto* fighter = world.Record("FighterTemplates", templateID);
    // An unknown template is a mistake in the battle data and not in the player's request, hence a
    // runtime_error in place of a CommandError.
    if (!fighter) throw std::runtime_error("battles.json names an unknown fighter template");
    // A template with a level below 1 fights at level 1, with its base stats unscaled.
    // EnemyHealths applies the same limit, and the two must stay alike or the shared boss health
    // would differ from what the client shows.
    const auto level = std::max<std::int64_t>(1, JsonInt(*fighter, "level"));
    const auto stats = Stats(fighter->at("baseStats").as_object(), level);
    auto enemy = std::make_shared<VarnObject>();
    enemy->PutUtfString("fgh01", std::string(templateID));
    enemy->PutUtfString("fgh02", "Fighter");
    enemy->PutUtfString("fgh03", id);
    enemy->PutUtfString("fgh04", std::string(JsonText(*fighter, "displayName")));
    enemy->PutInt("fgh06", static_cast<std::int32_t>(level));
    PutJsonText(*enemy, "fgh07",
                boost::json::object{{"x", JsonInt(placed, "x")}, {"y", JsonInt(placed, "y")}});
    // An enemy enters at full health, so this equals the "health" inside "stt". Allies differ:
    // they enter with whatever health the run has left them.
    enemy->PutInt("fgh08", static_cast<std::int32_t>(JsonInt(stats, "health")));
    PutJsonText(*enemy, "fgh09", fighter->at("shape"));
    // A placement may give the enemy its own attacks: enemies aim at random or at a whole team, since
    // the party stands on no cells that a shape could hit.
    const auto* abilities = placed.if_contains("abilities");
    // The placement's list replaces the template's list and is not merged with it. An empty array
    // counts too and gives the enemy no abilities; only a missing or non-array value falls back to
    // the template.
    PutJsonText(*enemy, "fgh10",
                AbilityRecords(world, abilities && abilities->is_array() ? abilities->as_array()
                                                                         : ArrayOf(*fighter, "abilities")));
    enemy->PutInt("fgh11", 0);
    PutJsonText(*enemy, "stt", stats);
    return enemy;
}

// Positions are shown from 1, so the third enemy of the first wave is "w1e3". BattleContent and
// EnemyHealths both build their ids here, which is what lets a damage report from the client find
// the matching entry in the shared health.
std::string EnemyID(std::size_t wave, std::size_t index) {
    return "w" + std::to_string(wave + 1) + "e" + std::to_string(index + 1);
}

/// Every enemy id of the battle with its starting health.
std::vector<std::pair<std::string, std::int64_t>> EnemyHealths(const World& world,
                                                               const boost::json::object& battle) {
    // Walks the waves in the same order as BattleContent, so that the ids and healths agree with
    // the enemies sent to the client.
    std::vector<std::pair<std::string, std::int64_t>> healths;
    const auto& waves = ArrayOf(battle, "waves");
    for (std::size_t w = 0; w < waves.size(); ++w)
        for (std::size_t i = 0; i < waves[w].as_array().size(); ++i) {
            const auto& placed = waves[w].as_array()[i].as_object();
            const auto* fighter = world.Record("FighterTemplates", JsonText(placed, "template"));
            // A skipped enemy still uses up its position, so the ids of those after it do not
            // shift.
            if (!fighter) continue;
            const auto level = std::max<std::int64_t>(1, JsonInt(*fighter, "level"));
            healths.emplace_back(EnemyID(w, i),
                                 JsonInt(Stats(fighter->at("baseStats").as_object(), level), "health"));
        }
    return healths;
}

// Builds the enemy side, which depends only on the world's data and not on the player. The order
// of the waves and of the enemies in them is kept, because the enemy ids are made from those
// positions.
std::shared_ptr<VarnObject> BattleContent(const World& world, const boost::json::object& battle,
                                          std::string_view battleID, std::string_view contentID) {
    auto content = std::make_shared<VarnObject>();
    content->PutUtfString("inst01", std::string(contentID));
    content->PutUtfString("bt01", std::string(battleID));
    auto waves = std::make_shared<VarnArray>();
    const auto& list = ArrayOf(battle, "waves");
    for (std::size_t w = 0; w < list.size(); ++w) {
        auto enemies = std::make_shared<VarnArray>();
        for (std::size_t i = 0; i < list[w].as_array().size(); ++i)
            enemies->AddVarnObject(Enemy(world, list[w].as_array()[i].as_object(), EnemyID(w, i)));
        auto wave = std::make_shared<VarnObject>();
        wave->PutVarnArray("btw01", std::move(enemies));
        waves->AddVarnObject(std::move(wave));
    }
    content->PutVarnArray("bt02", std::move(waves));
    PutJsonText(*content, "bt03", battle.at("board"));
    content->PutUtfString("bt05", std::string(JsonText(battle, "assetID")));
    return content;
}

/// The player's side: the run's allies with the health they carry, the hero's abilities, stats and the
/// formation's buffs.
std::shared_ptr<VarnObject> BattleState(Player& player, const boost::json::object& run,
                                        const InstanceReference& reference, std::string_view nodeID,
                                        std::string_view battleID) {
    const auto& world = player.Content();
    auto state = std::make_shared<VarnObject>();
    state->PutUtfString("bt01", std::string(battleID));
    PutJsonText(*state, "instref", ToJson(reference));
    state->PutUtfString("instn01", std::string(nodeID));
    // The run stores the hero's abilities as ids, so they are resolved to records here. The
    // allies' "abilities" further down are passed on as the run holds them.
    PutJsonText(*state, "bts01", AbilityRecords(world, ArrayOf(run, "playerAbilities")));
    auto allies = std::make_shared<VarnArray>();
    for (const auto& value : ArrayOf(run, "allies")) {
        const auto& ally = value.as_object();
        const auto* content = world.Item("Ally", JsonText(ally, "allyID"));
        // An ally whose content is gone from the world is left out of the battle, since its name
        // and base stats come from there.
        if (!content) continue;
        auto fighter = std::make_shared<VarnObject>();
        fighter->PutUtfString("fgh01", std::string(JsonText(ally, "allyID")));
        fighter->PutUtfString("fgh02", "Ally");
        fighter->PutUtfString("fgh03", std::string(JsonText(ally, "fighterID")));
        fighter->PutUtfString("fgh04", std::string(JsonText(*content, "displayName")));
        fighter->PutInt("fgh06", static_cast<std::int32_t>(JsonInt(ally, "level")));
        // The health carried over from earlier battles of the run, not the maximum; ApplyLog is
        // what changes it.
        fighter->PutInt("fgh08", static_cast<std::int32_t>(JsonInt(ally, "currentHealth")));
        PutJsonText(*fighter, "fgh10", ally.at("abilities"));
        fighter->PutInt("fgh11", 0);
        PutJsonText(*fighter, "stt", Stats(content->at("baseStats").as_object(), JsonInt(ally, "level")));
        allies->AddVarnObject(std::move(fighter));
    }
    state->PutVarnArray("bts04", std::move(allies));
    auto orders = std::make_shared<VarnArray>();
    orders->AddByteArray({});
    orders->AddByteArray({});
    state->PutVarnArray("bts05", std::move(orders));
    PutJsonText(*state, "bts07", run.at("formationBuffs"));
    auto character = std::make_shared<VarnObject>();
    // Without stats the object is still sent, only empty, so the "bts08" key is present either
    // way.
    if (const auto* stats = player.Character().if_contains("stats"); stats && stats->is_object()) {
        const auto& object = stats->as_object();
        character->PutLong("stt02", JsonInt(object, "PhysicalAttack"));
        character->PutLong("stt03", JsonInt(object, "PhysicalDefense"));
        character->PutLong("stt04", JsonInt(object, "MagicAttack"));
        character->PutLong("stt05", JsonInt(object, "MagicDefense"));
    }
    state->PutVarnObject("bts08", std::move(character));
    return state;
}

// Finds the instance's content and hands back its id through contentID as well. The path depends
// on the type: a solo instance is found through the player's own record, any other through the
// group's record.
const boost::json::object& InstanceContent(CommandContext& context, const InstanceReference& reference,
                                           std::string& contentID) {
    const auto& world = context.player.Content();
    if (reference.type == "Solo") {
        auto* record = FindSoloRecord(context.player, reference.id);
        if (!record) throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You are not in this instance.");
        contentID = std::string(JsonText(*record, "contentID"));
        return *world.Record("SoloInstances", contentID);
    }
    auto& record = GroupRecord(context, reference);
    contentID = std::string(JsonText(record, "contentID"));
    // Only "Guild" reads the guild table; whatever other type gets this far is looked up among the
    // group instances.
    const auto* content =
        world.Record(reference.type == "Guild" ? "GuildInstances" : "GroupInstances", contentID);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "No such instance.");
    return *content;
}

// In a shared instance a node won by one member is closed for the others too, even though their
// own runs do not list it. Solo returns early because such an instance has no group record to ask.
bool CompletedByGroup(CommandContext& context, const InstanceReference& reference, std::string_view nodeID) {
    if (reference.type == "Solo") return false;
    return Contains(ArrayOf(GroupRecord(context, reference), "completedNodes"), nodeID);
}

/// Starts the battle of the node that the run stands on, and remembers it as the player's battle.
VarnObject StartBattleAt(CommandContext& context, const VarnObject& parameters, bool groupBoss) {
    auto& player = context.player;
    const auto reference = ReadInstanceReference(parameters);
    const auto nodeID = RequireText(parameters, "instn01");
    auto& run = RunOf(context, reference);
    if (IsPartyDead(run)) throw CommandError(ErrorCodes::NOT_POSSIBLE, "Your party has fallen.");
    // The node named by the client is only compared with the run's position; asking for a battle
    // does not move the party.
    if (JsonText(run, "currentNode") != nodeID)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The party does not stand on that node.");
    std::string contentID;
    const auto& content = InstanceContent(context, reference, contentID);
    const auto* node = FindNode(content, nodeID);
    // An unknown node gives an empty type here, and the next check refuses it before the node is
    // used.
    const auto type = node ? JsonText(*node, "nodeType") : std::string_view();
    if (!node || !IsBattleNode(type))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "No battle is fought there.");
    // The node's type must fit the command used: "btl_st" refuses a GroupFight, and
    // "grpin_strt_boss" refuses a node that is not a group battle. This keeps the "group" flag
    // stored below true to the node.
    const bool groupNode = type == "GroupFight" || type == "GroupAmbush";
    if (groupNode != groupBoss)
        throw CommandError(ErrorCodes::NOT_POSSIBLE,
                           groupBoss ? "That is no group battle." : "That battle is fought together.");
    // Both lists matter in a group: the run's own and the one shared by the members. Without this
    // check a node could be fought again for its loot.
    if (Contains(ArrayOf(run, "completedNodes"), nodeID) || CompletedByGroup(context, reference, nodeID))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That battle is won already.");
    const std::string battleID(JsonText(*node, "battleID"));
    const auto* battle = player.Content().Battle(battleID);
    if (!battle) throw CommandError(ErrorCodes::NOT_FOUND, "No such battle.");

    // Only ids and the group flag are remembered, not the enemies. The later reports name no node
    // and rely on this record, so it is written after the checks above have passed; a refused
    // start leaves an earlier battle in place. A successful start replaces it.
    Member(player.State(), "battle") = boost::json::object{{"instref", ToJson(reference)},
                                                           {"contentID", contentID},
                                                           {"nodeID", nodeID},
                                                           {"battleID", battleID},
                                                           {"group", groupBoss}};
    player.MarkChanged();
    VarnObject answer;
    answer.PutVarnObject("bts", BattleState(player, run, reference, nodeID, battleID));
    answer.PutVarnObject("bt", BattleContent(player.Content(), *battle, battleID, contentID));
    if (groupBoss) {
        auto& healths = ObjectMember(GroupRecord(context, reference), "bossHealth");
        auto& atNode = Member(healths, nodeID);
        // The first member to start the battle fills in the full health; those who start later get
        // what is left. If a boss began with 5000 and 1200 were reported, the next member sees
        // 3800. Filling it in on every start would heal the boss.
        if (!atNode.is_object()) {
            atNode.emplace_object();
            for (const auto& [id, health] : EnemyHealths(player.Content(), *battle))
                Member(atNode.as_object(), id) = health;
            // Set only when the entry was created, as joining a battle already under way changes
            // nothing shared.
            context.shared.changed = true;
        }
        PutJson(answer, "bts09", atNode);
    }
    return answer;
}

VarnObject StartBattle(CommandContext& context, const VarnObject& parameters) {
    return StartBattleAt(context, parameters, false);
}

VarnObject StartBossBattle(CommandContext& context, const VarnObject& parameters) {
    return StartBattleAt(context, parameters, true);
}

/// The battle the player is fighting; none once it was reported.
boost::json::object& CurrentBattle(Player& player) {
    // The result refers into the player's state, so it must not be used after "battle" is erased.
    // IncompleteBattle does its own lookup, because there the absence of a battle is no error.
    auto* battle = player.State().if_contains("battle");
    if (!battle || !battle->is_object())
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "You are in no battle.");
    return battle->as_object();
}

// Rebuilds the reference from the JSON stored by StartBattleAt, so a report is credited to the
// instance where the battle began, whatever the report itself says.
InstanceReference BattleReference(const boost::json::object& battle) {
    const auto& ref = battle.at("instref").as_object();
    return {std::string(JsonText(ref, "instanceType")), std::string(JsonText(ref, "mongoID"))};
}

/// Replays the hurt and heal records of the log on the run's allies: health never falls below 0 or
/// rises above the maximum. Records of enemies and other kinds change nothing.
void ApplyLog(boost::json::object& run, const VarnObject& parameters) {
    const auto log = parameters.GetVarnArray("bts02");
    // A report without a log is accepted and leaves the allies' health as it was.
    if (!log) return;
    for (int i = 0; i < log->Size(); ++i) {
        const auto record = log->GetVarnObject(i);
        if (!record) continue;
        const auto type = record->GetUtfString("btl01").value_or("");
        // Other kinds are skipped before their text is parsed, so only hurt and heal records have
        // to hold valid JSON.
        if (type != "Hurt" && type != "Heal") continue;
        boost::system::error_code error;
        // Parsing with an error code lets bad text be answered as BAD_REQUEST instead of escaping
        // as a parser exception. A record without text reads as an empty object.
        const auto values = boost::json::parse(record->GetUtfString("btl02").value_or("{}"), error);
        if (error || !values.is_object())
            throw CommandError(ErrorCodes::BAD_REQUEST, "A log record is not JSON.");
        auto* ally = FindRunAlly(run, JsonText(values.as_object(), "t"));
        // The target is looked up among the run's allies only, so records that hit enemies end
        // here.
        if (!ally) continue;
        // A negative amount counts as 0; otherwise a "Hurt" of -50 would heal and a "Heal" of -50
        // would hurt.
        const auto amount = std::max<std::int64_t>(0, JsonInt(values.as_object(), "h"));
        const auto health = JsonInt(*ally, "currentHealth");
        const auto changed = type == "Hurt" ? health - amount : health + amount;
        // The limits apply after each record, so the order of the log counts. From 30 health, a
        // Hurt of 50 gives 0 and a Heal of 20 then gives 20; adding up first would give 0.
        Member(*ally, "currentHealth") = std::clamp<std::int64_t>(changed, 0, JsonInt(*ally, "maxHealth"));
    }
}

/// Ends the player's battle: the log's health is kept, and the battle is forgotten.
boost::json::object& EndBattle(CommandContext& context, const VarnObject& parameters,
                               InstanceReference& reference, boost::json::object& battle) {
    // The reference is handed back to the caller through the parameter. The "battle" member is
    // still in the player's state when this returns: the callers erase it, and WinBattle does so
    // only once its own checks are through.
    reference = BattleReference(battle);
    auto& run = RunOf(context, reference);
    ApplyLog(run, parameters);
    // A run outside a solo instance also marks the shared data as changed, in addition to the
    // player's.
    if (reference.type != "Solo") context.shared.changed = true;
    context.player.MarkChanged();
    return run;
}

VarnObject WinBattle(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    // A copy, not a reference, so its values stay usable while the code below changes the player's
    // state and finally erases the battle.
    auto battle = CurrentBattle(player);
    InstanceReference reference;
    auto& run = EndBattle(context, parameters, reference, battle);
    const std::string nodeID(JsonText(battle, "nodeID"));
    if (battle.at("group").as_bool()) {
        // A co-operative boss falls when the members' reports say so, not when one client claims it.
        const auto& healths = ObjectMember(GroupRecord(context, reference), "bossHealth");
        // One enemy above 0 is enough to refuse: with "w1e1" at 0 and "w1e2" at 40 the win is not
        // granted. The battle stays on record in that case, so the member can go on reporting
        // damage and claim the win later.
        if (const auto* atNode = healths.if_contains(nodeID))
            for (const auto& [id, health] : atNode->as_object())
                if (JsonInt(&health) > 0)
                    throw CommandError(ErrorCodes::NOT_POSSIBLE, "The bosses still stand.");
    }
    // The id is needed only to satisfy InstanceContent; what counts here is the node with its loot
    // and rewards.
    std::string contentID;
    const auto& content = InstanceContent(context, reference, contentID);
    const auto* node = FindNode(content, nodeID);
    AddOnce(run, "completedNodes", nodeID);
    // The shared list closes the node for the other members, as StartBattleAt checks it through
    // CompletedByGroup.
    if (reference.type != "Solo") AddOnce(GroupRecord(context, reference), "completedNodes", nodeID);
    boost::json::object step{{"nodeID", nodeID}};
    // Loot has two sources, the node's fixed list and a roll on its pool, joined into one list.
    // Rewards are kept apart: they appear in the answer but are not added to the run's
    // "lootGained".
    auto loot = GiveItems(player, ArrayOf(*node, "earnedLoot"));
    for (auto& item : RollLootPool(player, JsonText(*node, "earnedLootPoolID"), nodeID)) loot.push_back(item);
    auto rewards = GiveItems(player, ArrayOf(*node, "earnedRewards"));
    auto& gained = ArrayMember(run, "lootGained");
    // The loot has to be copied into the run before it is moved into the step below; after the
    // move there would be nothing left to record.
    for (const auto& item : loot) gained.push_back(item);
    // Empty lists are left out of the step altogether.
    if (!loot.empty()) step["gainedLoot"] = std::move(loot);
    if (!rewards.empty()) step["gainedRewards"] = std::move(rewards);
    // With the record gone, a second win report fails in CurrentBattle and cannot collect the loot
    // again.
    player.State().erase("battle");
    VarnObject answer;
    // The client receives a list of steps; a won battle yields exactly one.
    PutJson(answer, "instrt", boost::json::array{std::move(step)});
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

// Losing and quitting have the same effect: the damage from the log stays with the allies, and the
// node is not marked as completed. The party may therefore fight there again, as long as
// StartBattleAt does not find it dead.
VarnObject LoseOrQuitBattle(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    auto battle = CurrentBattle(player);
    InstanceReference reference;
    EndBattle(context, parameters, reference, battle);
    player.State().erase("battle");
    return {};
}

/// A battle left unreported when the player last played counts as lost; the start bundle says which.
VarnObject IncompleteBattle(CommandContext& context, const VarnObject&) {
    auto& player = context.player;
    auto* battle = player.State().if_contains("battle");
    VarnObject answer;
    // Having no open battle is the ordinary case here and gives an empty answer instead of an
    // error.
    if (!battle || !battle->is_object()) return answer;
    // Both values must be read before the erase below, since the pointer leads into the member
    // being removed. No log is replayed, so the allies keep the health they had when the battle
    // began.
    PutJson(answer, "instref", battle->as_object().at("instref"));
    answer.PutUtfString("inst01", std::string(JsonText(battle->as_object(), "contentID")));
    player.State().erase("battle");
    player.MarkChanged();
    return answer;
}

/// Every member's reports add up on the bosses' shared health; the answer is the health after all.
VarnObject GroupDamage(CommandContext& context, const VarnObject& parameters) {
    // The battle remains open after this call, so a member can report damage as often as needed
    // before claiming the win.
    auto& battle = CurrentBattle(context.player);
    if (!battle.at("group").as_bool())
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That battle is fought alone.");
    const auto reference = BattleReference(battle);
    // This is the same entry that StartBattleAt filled and WinBattle checks, found by the node's
    // id.
    auto& healths =
        ObjectMember(ObjectMember(GroupRecord(context, reference), "bossHealth"), JsonText(battle, "nodeID"));
    // Ids without an entry are ignored, negative amounts count as 0, and health stops at 0. Two
    // reports of 200 on 1000 health leave 600, and a report of 450 on 300 leaves 0. Without
    // "bts10" nothing is lowered, and the answer simply gives the current health.
    if (const auto damage = GetJson(parameters, "bts10"); damage && damage->is_object())
        for (const auto& [id, amount] : damage->as_object())
            if (auto* health = healths.if_contains(id))
                *health =
                    std::max<std::int64_t>(0, JsonInt(health) - std::max<std::int64_t>(0, JsonInt(&amount)));
    context.shared.changed = true;
    VarnObject answer;
    PutJson(answer, "bts09", healths);
    return answer;
}

}  // namespace

// "btl_lose" and "btl_qt" share one handler, so a change to it affects both commands. The two
// start commands differ only in the group flag they pass to StartBattleAt.
void AddBattleCommands(CommandTable& table) {
    table.Add("btl_st", StartBattle);
    table.Add("grpin_strt_boss", StartBossBattle);
    table.Add("btl_win", WinBattle);
    table.Add("btl_lose", LoseOrQuitBattle);
    table.Add("btl_qt", LoseOrQuitBattle);
    table.Add("btl_inc", IncompleteBattle);
    table.Add("btlgrp_dmg", GroupDamage);
}

}  // namespace corvel::standin
