// Solo instances: opening one, starting a run, travelling, completing and quitting, and the consumables
// used on a run's allies. Group instances route their travel through "soloin_node" too.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "commands/Instances.h"
#include "game/CommandTable.h"
#include "game/InstanceRuns.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Answers the commands of a solo run's life and resolves runs and formation use for solo and group
// instances alike. World content, which is only read here, describes an instance, while the
// player's record of it holds the state, with the active run under "currentRun". Starting writes
// that member, travelling and consumables work on it, and completing or quitting erases it, so
// these depend on an earlier start. A refusal is thrown as a CommandError. RunOf and
// RequireFreeFormation stand outside the unnamed namespace because other command families share
// them.
const boost::json::object& SoloContent(const World& world, std::string_view id) {
    const auto* content = world.Record("SoloInstances", id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "No such instance.");
    return *content;
}

/// The solo record that the request names, by content id or by reference.
boost::json::object& RequestedRecord(Player& player, const VarnObject& parameters) {
    // A reference wins when the request carries both forms. It can only find a record that the
    // player already has, while the content id below goes through SoloRecord.
    if (parameters.ContainsKey("instref")) {
        const auto reference = ReadInstanceReference(parameters);
        auto* record = FindSoloRecord(player, reference.id);
        if (!record) throw CommandError(ErrorCodes::NOT_FOUND, "No such instance.");
        return *record;
    }
    const auto id = RequireText(parameters, "inst01");
    // Called for its check alone: an id that the content does not know throws here, before
    // SoloRecord is asked for a record of it.
    SoloContent(player.Content(), id);
    return SoloRecord(player, id);
}

// Gives the run inside the record, so the reference dies when "currentRun" is erased or replaced.
// A missing, null or otherwise non-object member counts as no run.
boost::json::object& ActiveRun(boost::json::object& record) {
    auto* run = record.if_contains("currentRun");
    if (!run || !run->is_object())
        throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You are not in this instance.");
    return run->as_object();
}

// A null pointer or a value that is not an array reads as an empty list, so callers can pass the
// result of if_contains directly. Entries that are not strings are passed over.
bool Contains(const boost::json::value* list, std::string_view id) {
    if (!list || !list->is_array()) return false;
    for (const auto& entry : list->as_array())
        if (entry.is_string() && entry.as_string() == id) return true;
    return false;
}

std::string ContentText(const boost::json::object& content) {
    return boost::json::serialize(content);
}

VarnObject GetSoloInstance(CommandContext& context, const VarnObject& parameters) {
    auto& record = RequestedRecord(context.player, parameters);
    VarnObject answer;
    PutJson(answer, "insts", SoloStateAnswer(record));
    // The content goes along only while a run is active. It is looked up by the record's own
    // "contentID", because a request made by reference carries no content id.
    if (record.contains("currentRun"))
        PutJson(answer, "inst", SoloContent(context.player.Content(), JsonText(record, "contentID")));
    return answer;
}

VarnObject StartSoloInstance(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "inst01");
    const auto formationID = RequireText(parameters, "for01");
    const auto& content = SoloContent(player.Content(), id);
    auto& record = SoloRecord(player, id);
    // The record's own id is passed as the exception, so the run about to be replaced does not
    // lock its formation against the new one. The check comes before the replacement, so a refusal
    // leaves the old run in place.
    RequireFreeFormation(context, formationID, JsonText(record, "_id"));
    // A new run replaces an active one: the old run is given up.
    Member(record, "currentRun") = NewRun(player, content, formationID);
    player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    PutJson(answer, "insts", SoloStateAnswer(record));
    // The client reads the content here as a plain text, never packed.
    answer.PutUtfString("inst", ContentText(content));
    return answer;
}

VarnObject SoloTravel(CommandContext& context, const InstanceReference& reference,
                      const std::string& nodeID) {
    auto& player = context.player;
    auto* record = FindSoloRecord(player, reference.id);
    if (!record) throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You are not in this instance.");
    auto& run = ActiveRun(*record);
    // The reference leads to the player's record, not to the content, so the content id has to
    // come from the record.
    const auto& content = SoloContent(player.Content(), JsonText(*record, "contentID"));
    const std::string start(JsonText(content.at("instanceMap").as_object(), "startNode"));
    // The start node counts as completed even when the run's "completedNodes" does not list it, as
    // on a fresh run. The lambda holds references to the run and the start id, so it must not
    // outlive this call.
    const auto completed = [&run, &start](std::string_view node) {
        return node == start || Contains(run.if_contains("completedNodes"), node);
    };
    const auto path = Travel(player, run, content, nodeID, "stamina", completed);
    VarnObject answer;
    PutJson(answer, "insts", SoloStateAnswer(*record));
    PutJson(answer, "instrt", path);
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

VarnObject TravelInInstance(CommandContext& context, const VarnObject& parameters) {
    const auto reference = ReadInstanceReference(parameters);
    const auto nodeID = RequireText(parameters, "instn01");
    // Only the exact type "Solo" stays here; every other type is left to GroupTravel to judge.
    if (reference.type == "Solo") return SoloTravel(context, reference, nodeID);
    return GroupTravel(context, reference, nodeID);
}

VarnObject CompleteSoloInstance(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "inst01");
    const auto& content = SoloContent(player.Content(), id);
    auto& record = SoloRecord(player, id);
    auto& run = ActiveRun(record);
    const auto boss = JsonText(content.at("instanceMap").as_object(), "bossNode");
    if (!Contains(run.if_contains("completedNodes"), boss))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The boss still stands.");

    // A copy, not a reference: ObjectMember on the next line may insert into the record, and an
    // insertion can move its members, the run among them. After that line "run" is not used again.
    const boost::json::array completed = run.at("completedNodes").as_array();
    auto& counters = ObjectMember(record, "nodeCompletionCounters");
    // Read before the loop, which counts the boss node too. On the first completion the counter is
    // 0 here and 1 afterwards; on the second it is already 1, so no first-time rewards are given.
    const bool firstTime = JsonInt(counters, boss) == 0;
    for (const auto& node : completed)
        Member(counters, node.as_string()) = JsonInt(counters, node.as_string()) + 1;
    boost::json::array rewards;
    // Territories open by the quests that the province map names for them, never by a run's end.
    if (firstTime) rewards = GiveItems(player, content.at("firstTimeRewards").as_array());
    record.erase("currentRun");
    player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "itmr", rewards);
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

VarnObject QuitSoloInstance(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto id = RequireText(parameters, "inst01");
    SoloContent(player.Content(), id);
    auto& record = SoloRecord(player, id);
    // Called only for its exception: without an active run the command ends here and the player is
    // not marked as changed.
    ActiveRun(record);
    // The run goes without touching "nodeCompletionCounters" or giving rewards, so a later
    // completion can still be the first.
    record.erase("currentRun");
    player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

/// Heals a living ally or revives a fallen one, as the consumable's behaviour says.
VarnObject UseConsumable(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto reference = ReadInstanceReference(parameters);
    const auto consumableID = RequireText(parameters, "cnsm01");
    const auto allyID = RequireText(parameters, "ally01");
    auto& run = RunOf(context, reference);
    auto* ally = FindRunAlly(run, allyID);
    if (!ally) throw CommandError(ErrorCodes::NOT_FOUND, "That ally is not in the run.");
    const auto* consumable = player.Content().Item("InstanceConsumable", consumableID);
    if (!consumable) throw CommandError(ErrorCodes::NOT_FOUND, "No such consumable.");
    const auto& behaviour = consumable->at("behavior").as_object();
    const bool revives = JsonText(behaviour, "__serializedType") == "ReviveBehaviorData";
    const auto health = JsonInt(*ally, "currentHealth");
    // Refuses when the kind of consumable and the ally's condition do not fit. Reviving needs
    // health below 1 and healing needs at least 1: a heal at health 0 compares false with true and
    // is refused, a revival at 0 compares true with true and passes.
    if (revives != (health < 1))
        throw CommandError(ErrorCodes::NOT_POSSIBLE,
                           revives ? "That ally has not fallen." : "That ally has fallen.");
    // The consumable is taken only after every check above, so a refused use costs nothing.
    player.Add("InstanceConsumable", consumableID, -1);
    // Health below zero counts as zero, and the sum stops at the maximum. With a maximum of 100
    // and 50 to add, 80 becomes 100 and -30 becomes 50.
    Member(*ally, "currentHealth") = std::min(
        JsonInt(*ally, "maxHealth"), std::max<std::int64_t>(0, health) + JsonInt(behaviour, "healthToAdd"));
    player.MarkChanged();
    // A group run lies in the shared state, which has its own changed flag. The flag is only ever
    // raised here, so a change noted earlier in the command is kept.
    context.shared.changed = context.shared.changed || reference.type != "Solo";
    VarnObject answer;
    PutJson(answer, "invsr", player.SaveResult());
    PutJson(answer, "insts02", *ally);
    return answer;
}

}  // namespace

boost::json::object& RunOf(CommandContext& context, const InstanceReference& reference) {
    if (reference.type == "Solo") {
        auto* record = FindSoloRecord(context.player, reference.id);
        if (!record) throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You are not in this instance.");
        return ActiveRun(*record);
    }
    return GroupRunOf(context, reference);
}

void RequireFreeFormation(CommandContext& context, std::string_view formationID,
                          std::string_view instanceID) {
    // Accepts a null pointer, so a record without a run simply does not use the formation.
    const auto uses = [&](const boost::json::value* run) {
        return run && run->is_object() && JsonText(run->as_object(), "formationID") == formationID;
    };
    if (const auto* instances = context.player.State().if_contains("instances"))
        if (const auto* solo = instances->as_object().if_contains("solo"))
            for (const auto& [content, record] : solo->as_object())
                if (JsonText(record.as_object(), "_id") != instanceID &&
                    uses(record.as_object().if_contains("currentRun")))
                    throw CommandError(ErrorCodes::FORMATION_LOCKED,
                                       "That formation is in use in another instance.");
    // Group runs are kept by character id, so this one id finds both the player's run and their
    // entry among those who have looted.
    const auto charID = JsonText(context.player.Character(), "_id");
    if (const auto* groups = context.shared.state.if_contains("groupInstances"))
        for (const auto& [id, record] : groups->as_object()) {
            const auto& object = record.as_object();
            const auto phase = JsonText(object, "phase");
            // A group run holds its formation only in the phases "Running" and "PostBoss"; in any
            // other phase the formation is free.
            if (id == instanceID || (phase != "Running" && phase != "PostBoss")) continue;
            const auto* looted = object.if_contains("lootedPlayers");
            // A player who has looted is finished with that instance, so their formation is free
            // even while the group's record is still in "PostBoss".
            if (looted && Contains(looted, charID)) continue;
            const auto* runs = object.if_contains("runs");
            if (runs && uses(runs->as_object().if_contains(charID)))
                throw CommandError(ErrorCodes::FORMATION_LOCKED,
                                   "That formation is in use in another instance.");
        }
}

// The handlers have internal linkage, so this registration is how they are reached. "inst_consume"
// serves group runs as well, through RunOf.
void AddInstanceCommands(CommandTable& table) {
    table.Add("soloin_get", GetSoloInstance);
    table.Add("soloin_st", StartSoloInstance);
    table.Add("soloin_node", TravelInInstance);
    table.Add("soloin_fin", CompleteSoloInstance);
    table.Add("soloin_qt", QuitSoloInstance);
    table.Add("inst_consume", UseConsumable);
}

}  // namespace corvel::standin
