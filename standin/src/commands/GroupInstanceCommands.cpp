// Group and guild instances, which several players run at once: summoning, the lobby, runs, polls,
// completion and leaving. Their records live in the state that players share.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "commands/Instances.h"
#include "game/CommandTable.h"
#include "game/GroupInvites.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Runs the life of shared group and guild instances, from summoning a lobby to sharing out the
// loot. Each instance is one JSON record in the shared state, and a handler finds it through
// GroupRecord, checks phase and membership, changes it in place and sets shared.changed. The phase
// moves from Lobby to Running on Start, then to PostBoss when a player completes after the boss
// fell, while a disbanded lobby becomes Abandoned. Players have their own run under "runs", and
// GroupTravel merges what a run achieved into the node lists of the whole group.
constexpr std::int64_t HOUR_MS = 3'600'000;
/// A lobby that nobody starts closes after this long.
constexpr std::int64_t LOBBY_HOURS = 24;

boost::json::object& GroupInstances(SharedState& shared) {
    return ObjectMember(shared.state, "groupInstances");
}

// Any type other than "Guild" falls to the group book, so a caller that takes the type from a
// request must check it first, as SummonInstance does.
std::string_view BookOf(std::string_view type) {
    return type == "Guild" ? "GuildInstances" : "GroupInstances";
}

// Turns a missing record into NOT_FOUND, so callers get a reference and need no null check.
const boost::json::object& GroupContent(const World& world, std::string_view type, std::string_view id) {
    const auto* content = world.Record(BookOf(type), id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "No such instance.");
    return *content;
}

// A record stores only the type and content ID, so limits, map and loot are looked up anew for
// each command rather than copied into the record.
const boost::json::object& ContentOf(CommandContext& context, const boost::json::object& record) {
    return GroupContent(context.player.Content(), JsonText(record, "instanceType"),
                        JsonText(record, "contentID"));
}

std::string CharID(Player& player) {
    return std::string(JsonText(player.Character(), "_id"));
}

boost::json::array& ListOf(boost::json::object& object, std::string_view key) {
    return ArrayMember(object, key);
}

bool Contains(const boost::json::array& list, std::string_view id) {
    for (const auto& entry : list)
        if (entry.is_string() && entry.as_string() == id) return true;
    return false;
}

// Membership is having a card in "activePlayers". A player can be a member without a run, between
// Join and StartRun.
bool IsActive(boost::json::object& record, std::string_view charID) {
    for (const auto& player : ListOf(record, "activePlayers"))
        if (JsonText(player.as_object(), "charID") == charID) return true;
    return false;
}

// Takes away both the card and the run, so a later GroupRunOf for this player throws. An ID that
// is not in the group changes nothing.
void RemovePlayer(boost::json::object& record, std::string_view charID) {
    auto& players = ListOf(record, "activePlayers");
    for (auto it = players.begin(); it != players.end(); ++it)
        if (JsonText(it->as_object(), "charID") == charID) {
            // Erasing invalidates the iterator, so the loop must end here. One removal is enough,
            // because Join adds a card only for a player who has none.
            players.erase(it);
            break;
        }
    ObjectMember(record, "runs").erase(charID);
}

/// What the player wears, as their headshot shows it.
boost::json::object Worn(Player& player) {
    const auto* slots = player.Character().if_contains("equipmentSlots");
    return slots && slots->is_object() ? slots->as_object() : boost::json::object();
}

/// The player as teammates see them: their name is their own text, shown as it stands, their headshot
/// wears what they wear, and their power level is the one their own profile shows.
boost::json::object PlayerCard(Player& player) {
    auto& character = player.Character();
    boost::json::object card{{"charID", CharID(player)},
                             {"name", JsonText(character, "name")},
                             {"headshotEquipment", Worn(player)},
                             {"powerLevel", CharacterPowerLevel(player.Content(), character)}};
    // The avatar is left out of the card when the character has no appearance yet.
    if (const auto* appearance = character.if_contains("appearance")) card["avatar"] = *appearance;
    return card;
}

/// Brings the asking player's card up to what they wear now, so that a piece put on in the lobby shows at
/// the next look.
void RefreshOwnCard(CommandContext& context, boost::json::object& record) {
    const auto charID = CharID(context.player);
    for (auto& player : ListOf(record, "activePlayers")) {
        auto& card = player.as_object();
        if (JsonText(card, "charID") != charID) continue;
        const auto power = CharacterPowerLevel(context.player.Content(), context.player.Character());
        auto worn = Worn(context.player);
        const auto* shown = card.if_contains("headshotEquipment");
        // When nothing differs the function returns before touching shared.changed, so merely
        // looking at the lobby does not mark the shared state as altered. A card without
        // "headshotEquipment" counts as different and is filled in.
        if (JsonInt(card, "powerLevel") == power && shown && *shown == worn) return;
        card["powerLevel"] = power;
        card["headshotEquipment"] = std::move(worn);
        context.shared.changed = true;
        return;
    }
}

// Live means that players may still join and that the instance can be listed. A phase outside
// these three, such as Abandoned, ends both, though the record itself stays in the shared state.
bool IsLive(const boost::json::object& record) {
    const auto phase = JsonText(record, "phase");
    return phase == "Lobby" || phase == "Running" || phase == "PostBoss";
}

// Copies the record member by member and replaces "instanceType" with the matching
// "__serializedType". Anything newly added to a record is therefore sent to clients too, unless it
// is skipped here.
boost::json::object StateAnswer(const boost::json::object& record) {
    boost::json::object state{{"__serializedType", JsonText(record, "instanceType") == "Guild"
                                                       ? "GuildInstanceStateData"
                                                       : "GroupInstanceStateData"}};
    for (const auto& [key, value] : record)
        if (key != "instanceType") state[key] = value;
    return state;
}

// Needs a record with "activePlayers" and "completedNodes", since at() throws when a member is
// missing; Summon creates both.
boost::json::object Tile(const boost::json::object& record) {
    const bool guild = JsonText(record, "instanceType") == "Guild";
    // The name comes from the summoner's card, so it stays empty once the summoner has quit a
    // running instance and their card is gone.
    std::string summonerName;
    for (const auto& player : record.at("activePlayers").as_array())
        if (JsonText(player.as_object(), "charID") == JsonText(record, "summonerCharID"))
            summonerName = std::string(JsonText(player.as_object(), "name"));
    return {
        {"__serializedType", guild ? "GuildInstanceTileData" : "GroupInstanceTileData"},
        {"mongoID", JsonText(record, "_id")},
        {"instanceID", JsonText(record, "contentID")},
        {"formationID", ""},
        {"allies", boost::json::array()},
        {"phase", JsonText(record, "phase")},
        {"summonerCharID", JsonText(record, "summonerCharID")},
        {"summonerName", summonerName},
        {"numPlayers", record.at("activePlayers").as_array().size()},
        {"expiration", JsonInt(record, "phaseExpirationDate")},
        {"completable", Contains(record.at("completedNodes").as_array(), JsonText(record, "bossNodeID"))}};
}

// Creates a new lobby without looking for an existing one. The content is fetched first, so an
// unknown ID throws before anything is stored.
boost::json::object& Summon(CommandContext& context, std::string_view type, std::string_view contentID) {
    auto& player = context.player;
    const auto& content = GroupContent(player.Content(), type, contentID);
    const auto id = NewInstanceID(player);
    auto& instances = GroupInstances(context.shared);
    // The record starts with all the members that the other handlers read, including the empty
    // lists. The summoner's card is put in at once, so they count as a member without calling
    // Join.
    Member(instances, id) =
        boost::json::object{{"instanceType", type},
                            {"_id", id},
                            {"summonerCharID", CharID(player)},
                            {"contentID", contentID},
                            {"bossNodeID", JsonText(content.at("instanceMap").as_object(), "bossNode")},
                            {"phase", "Lobby"},
                            {"phaseExpirationDate", player.NowMs() + LOBBY_HOURS * HOUR_MS},
                            {"activePlayers", boost::json::array{PlayerCard(player)}},
                            {"runs", boost::json::object()},
                            {"lootedPlayers", boost::json::array()},
                            {"traveledNodes", boost::json::array()},
                            {"completedNodes", boost::json::array()}};
    context.shared.changed = true;
    // Points into the shared state. Adding another instance can move the entries of a Boost.JSON
    // object, so this reference must not be kept across a further Summon.
    return instances.at(id).as_object();
}

// Guards Start, Disband and Dismiss. It compares the caller with the stored summoner ID and leaves
// the phase for the handler to check.
boost::json::object& RequireSummoner(CommandContext& context, const VarnObject& parameters) {
    auto& record = GroupRecord(context, ReadInstanceReference(parameters));
    if (JsonText(record, "summonerCharID") != CharID(context.player))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "Only the summoner may do that.");
    return record;
}

/// The instance type under "instyp", written by the client as JSON text: "\"Group\"".
std::string ReadType(const VarnObject& parameters) {
    // Only the JSON kind is checked here: a number or an object is refused, but any string passes.
    // Whether the string names a known type is up to the caller.
    const auto json = GetJson(parameters, "instyp");
    if (!json || !json->is_string())
        throw CommandError(ErrorCodes::BAD_REQUEST, "The request lacks \"instyp\".");
    return std::string(json->as_string());
}

VarnObject StateOnly(const boost::json::object& record) {
    VarnObject answer;
    PutJson(answer, "insts", StateAnswer(record));
    return answer;
}

// Asking again for the same node returns the lobby or run the player is already in, and a new
// lobby is summoned only if none fits. An instance whose share the player has taken no longer
// fits, so the next request starts afresh.
VarnObject GetOrSummonFromNode(CommandContext& context, const VarnObject& parameters) {
    const auto id = RequireText(parameters, "inst01");
    // Called only for its check: an unknown ID ends the command here, before the search.
    GroupContent(context.player.Content(), "Group", id);
    const auto charID = CharID(context.player);
    for (auto& [key, value] : GroupInstances(context.shared)) {
        auto& record = value.as_object();
        if (JsonText(record, "contentID") == id && JsonText(record, "instanceType") == "Group" &&
            IsLive(record) && IsActive(record, charID) && !Contains(ListOf(record, "lootedPlayers"), charID))
            return StateOnly(record);
    }
    return StateOnly(Summon(context, "Group", id));
}

VarnObject SummonInstance(CommandContext& context, const VarnObject& parameters) {
    const auto type = ReadType(parameters);
    if (type != "Group" && type != "Guild")
        throw CommandError(ErrorCodes::BAD_REQUEST, "Only group and guild instances are summoned.");
    auto& record = Summon(context, type, RequireText(parameters, "inst01"));
    VarnObject answer = StateOnly(record);
    PutJson(answer, "instyp", boost::json::value(type));
    PutJson(answer, "instils", Tile(record));
    return answer;
}

VarnObject GetInstance(CommandContext& context, const VarnObject& parameters) {
    const auto reference = ReadInstanceReference(parameters);
    auto& record = GroupRecord(context, reference);
    // A dismissed or departed player no longer sees the group.
    if (!IsActive(record, CharID(context.player)))
        throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You are not in this instance.");
    RefreshOwnCard(context, record);
    VarnObject answer = StateOnly(record);
    // The content and the invitations are extras that the client asks for by flag. A flag that is
    // absent counts as false.
    if (parameters.ContainsKey("grpin02") && parameters.GetBool("grpin02")) {
        auto content = ContentOf(context, record);
        PutJson(answer, "inst", content);
    }
    if (parameters.ContainsKey("grpin01") && parameters.GetBool("grpin01"))
        PutJson(answer, "instivtd", context.invites.Of(reference.id));
    return answer;
}

VarnObject Join(CommandContext& context, const VarnObject& parameters) {
    auto& record = GroupRecord(context, ReadInstanceReference(parameters));
    const auto charID = CharID(context.player);
    if (!IsLive(record)) throw CommandError(ErrorCodes::NOT_POSSIBLE, "That instance is over.");
    // Only a newcomer needs a free place. With a maximum of 10, the tenth player is let in at 9
    // cards and the next is refused at 10, while a member who joins again gets through even when
    // the group is full.
    if (!IsActive(record, charID)) {
        const auto& content = ContentOf(context, record);
        if (static_cast<std::int64_t>(ListOf(record, "activePlayers").size()) >=
            JsonInt(content, "maxPlayers"))
            throw CommandError(ErrorCodes::NOT_POSSIBLE, "That instance is full.");
        ListOf(record, "activePlayers").push_back(PlayerCard(context.player));
        context.shared.changed = true;
    } else {
        RefreshOwnCard(context, record);
    }
    return StateOnly(record);
}

VarnObject Start(CommandContext& context, const VarnObject& parameters) {
    auto& record = RequireSummoner(context, parameters);
    if (JsonText(record, "phase") != "Lobby")
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "It has started already.");
    const auto& content = ContentOf(context, record);
    // Leaving the lobby phase also replaces the lobby's deadline. With a timeToRunInHours of 2,
    // the new one is 2 * 3,600,000 = 7,200,000 ms from now.
    Member(record, "phase") = "Running";
    Member(record, "phaseExpirationDate") =
        context.player.NowMs() + JsonInt(content, "timeToRunInHours") * HOUR_MS;
    context.shared.changed = true;
    return StateOnly(record);
}

VarnObject Disband(CommandContext& context, const VarnObject& parameters) {
    auto& record = RequireSummoner(context, parameters);
    if (JsonText(record, "phase") != "Lobby")
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "Only a lobby can be disbanded.");
    // The record is kept and only its phase changes. That is enough for Join to refuse it and for
    // node requests and the active list to pass it over.
    Member(record, "phase") = "Abandoned";
    context.shared.changed = true;
    return {};
}

VarnObject Dismiss(CommandContext& context, const VarnObject& parameters) {
    auto& record = RequireSummoner(context, parameters);
    const auto summoner = CharID(context.player);
    // A request without "charids" yields an empty list and dismisses nobody. The summoner's own ID
    // is skipped, so summoners cannot remove themselves this way.
    for (const auto& charID : parameters.GetUtfStringArray("charids").value_or(std::vector<std::string>{}))
        if (charID != summoner) RemovePlayer(record, charID);
    context.shared.changed = true;
    return {};
}

VarnObject StartRun(CommandContext& context, const VarnObject& parameters) {
    auto& record = GroupRecord(context, ReadInstanceReference(parameters));
    const auto charID = CharID(context.player);
    if (JsonText(record, "phase") != "Running")
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The instance is not running.");
    if (!IsActive(record, charID))
        throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You have not joined it.");
    const auto formationID = RequireText(parameters, "for01");
    // The formation is checked before the run is built and stored, so a refusal leaves the record
    // as it was.
    RequireFreeFormation(context, formationID, JsonText(record, "_id"));
    auto run = NewRun(context.player, ContentOf(context, record), formationID);
    // The node name is copied out of the run, so it does not depend on the run, which is moved
    // into the record below.
    const auto start = run.at("currentNode").as_string();
    auto& traveled = ListOf(record, "traveledNodes");
    if (!Contains(traveled, start)) traveled.emplace_back(start);
    // Runs are keyed by character ID, one for each player. Starting again replaces the player's
    // earlier run, while the nodes the group has already travelled stay.
    Member(ObjectMember(record, "runs"), charID) = std::move(run);
    context.shared.changed = true;
    VarnObject answer = StateOnly(record);
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

VarnObject Poll(CommandContext& context, const VarnObject& parameters) {
    auto& record = GroupRecord(context, ReadInstanceReference(parameters));
    boost::json::object nodes;
    // Maps character IDs to the node where each player stands. Members who have joined but not
    // started a run have no entry, so this can be shorter than "activePlayers".
    for (const auto& [charID, run] : ObjectMember(record, "runs"))
        if (IsActive(record, charID)) nodes[charID] = JsonText(run.as_object(), "currentNode");
    VarnObject answer;
    PutJson(answer, "instspll",
            boost::json::object{{"contentID", Member(record, "contentID")},
                                {"phase", Member(record, "phase")},
                                {"phaseExpirationDate", Member(record, "phaseExpirationDate")},
                                {"activePlayers", Member(record, "activePlayers")},
                                {"activePlayerCurrentNodes", std::move(nodes)},
                                {"traveledNodes", Member(record, "traveledNodes")},
                                {"completedNodes", Member(record, "completedNodes")}});
    return answer;
}

/// A victory needs the boss to have fallen; the boss's loot needs enough nodes of one's own, and a
/// group that completed every node shares the full-completion loot.
VarnObject Complete(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto reference = ReadInstanceReference(parameters);
    auto& record = GroupRecord(context, reference);
    // Throws unless the caller has started a run, so having joined is not enough to take a share.
    auto& run = GroupRunOf(context, reference);
    const auto charID = CharID(player);
    if (Contains(ListOf(record, "lootedPlayers"), charID))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "You have taken your share already.");
    const auto& content = ContentOf(context, record);
    // These are the nodes of the whole group, whereas the run's list of the same name, read below,
    // holds the player's own.
    const auto& completed = ListOf(record, "completedNodes");
    const bool victory = Contains(completed, JsonText(record, "bossNodeID"));
    boost::json::array rewards;
    if (victory) {
        const auto own = static_cast<std::int64_t>(ListOf(run, "completedNodes").size());
        // Boss loot depends on the player's own work. If the minimum is 3 and the player completed
        // 2 nodes, they get none of it, even though the group won.
        if (own >= JsonInt(content, "minNodeCountForBossLoot")) {
            for (auto& item : GiveItems(player, content.at("killBossLoot").as_array()))
                rewards.push_back(item);
            for (auto& item : RollLootPool(player, JsonText(content, "killBossLootPoolID"), reference.id))
                rewards.push_back(item);
        }
        // The start node counts as completed without having to be listed, hence the minus one: on
        // a map of 10 nodes, 9 completed ones are enough. This test stands outside the one above,
        // so a player short of boss loot can still receive this share.
        if (completed.size() >= content.at("instanceMap").at("nodes").as_array().size() - 1)
            for (auto& item : GiveItems(player, content.at("hundredPercentLoot").as_array()))
                rewards.push_back(item);
        // Travel is still allowed in this phase, so teammates can go on to the remaining nodes,
        // but StartRun accepts only Running.
        Member(record, "phase") = "PostBoss";
    }
    // Recorded without a victory as well: completing early gives no rewards, yet it uses up the
    // player's share and takes the instance off their active list.
    ListOf(record, "lootedPlayers").emplace_back(charID);
    // Two separate stores have changed and each has its own mark: the group's record in the shared
    // state, and the player who received the items.
    context.shared.changed = true;
    player.MarkChanged();
    VarnObject answer;
    answer.PutBool("instvic", victory);
    PutJson(answer, "itmr", rewards);
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

VarnObject Quit(CommandContext& context, const VarnObject& parameters) {
    auto& record = GroupRecord(context, ReadInstanceReference(parameters));
    const auto charID = CharID(context.player);
    // A summoner who leaves the lobby closes it for everyone. Once it is running, the others play
    // on without them.
    if (JsonText(record, "summonerCharID") == charID && JsonText(record, "phase") == "Lobby")
        Member(record, "phase") = "Abandoned";
    RemovePlayer(record, charID);
    context.shared.changed = true;
    VarnObject answer;
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

VarnObject ActiveInstances(CommandContext& context, const VarnObject& parameters) {
    const auto type = ReadType(parameters);
    const auto charID = CharID(context.player);
    boost::json::array tiles;
    // "None" asks for instances of every type, so it passes both this test and the one in the
    // group loop. "Solo" finds nothing in that loop, because only Group and Guild records are
    // summoned.
    if (type == "Solo" || type == "None") {
        if (const auto* instances = context.player.State().if_contains("instances"))
            for (const auto& [id, record] : instances->at("solo").as_object()) {
                const auto* run = record.as_object().if_contains("currentRun");
                // A solo instance counts as active only while it has a current run.
                if (!run) continue;
                tiles.push_back(boost::json::object{{"__serializedType", "SoloInstanceTileData"},
                                                    {"mongoID", record.at("_id")},
                                                    {"instanceID", record.at("contentID")},
                                                    {"formationID", run->at("formationID")},
                                                    {"allies", run->at("allies")}});
            }
    }
    for (auto& [id, value] : GroupInstances(context.shared)) {
        auto& record = value.as_object();
        // An instance is listed while it is live, the player is a member and their share is still
        // open, the same conditions that GetOrSummonFromNode uses to find one to return to.
        if ((type == "None" || JsonText(record, "instanceType") == type) && IsLive(record) &&
            IsActive(record, charID) && !Contains(ListOf(record, "lootedPlayers"), charID))
            tiles.push_back(Tile(record));
    }
    VarnObject answer;
    PutJson(answer, "instils", tiles);
    return answer;
}

}  // namespace

// The type must match as well as the ID, so a guild instance asked for as a group one is reported
// as not found. The returned reference is the stored record itself, and a caller that changes it
// must set shared.changed.
boost::json::object& GroupRecord(CommandContext& context, const InstanceReference& reference) {
    auto& instances = GroupInstances(context.shared);
    auto* record = instances.if_contains(reference.id);
    if (!record || !record->is_object() || JsonText(record->as_object(), "instanceType") != reference.type)
        throw CommandError(ErrorCodes::NOT_FOUND, "No such instance.");
    return record->as_object();
}

// Finds the caller's own run. A member who has not started one gets the same error as a stranger.
boost::json::object& GroupRunOf(CommandContext& context, const InstanceReference& reference) {
    auto& record = GroupRecord(context, reference);
    auto* run = ObjectMember(record, "runs").if_contains(CharID(context.player));
    if (!run || !run->is_object())
        throw CommandError(InstanceErrors::NOT_IN_INSTANCE, "You are not in this instance.");
    return run->as_object();
}

VarnObject GroupTravel(CommandContext& context, const InstanceReference& reference,
                       const std::string& nodeID) {
    auto& record = GroupRecord(context, reference);
    auto& run = GroupRunOf(context, reference);
    if (JsonText(record, "phase") != "Running" && JsonText(record, "phase") != "PostBoss")
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The instance is not running.");
    const auto& content = ContentOf(context, record);
    const std::string start(JsonText(content.at("instanceMap").as_object(), "startNode"));
    auto& completed = ListOf(record, "completedNodes");
    // The walk treats nodes finished by any teammate as completed, not just the player's own. The
    // start node always counts, whether or not it is in the list.
    const auto isCompleted = [&](std::string_view node) {
        return node == start || Contains(completed, node);
    };
    const auto resource = reference.type == "Guild" ? "honor" : "stamina";
    // Travel receives the player's run, not the group's lists, so during the walk the test above
    // sees the group's progress as it stood beforehand. The merge has to come afterwards.
    const auto path = Travel(context.player, run, content, nodeID, resource, isCompleted);
    // What the walk completed and travelled, it did so for the whole group.
    auto& traveled = ListOf(record, "traveledNodes");
    // The run's whole list is gone through, not only the new steps, so nodes already known must be
    // skipped. A group list of A, B and a run of B, C give A, B, C.
    for (const auto& node : ListOf(run, "traveledNodes"))
        if (!Contains(traveled, node.as_string())) traveled.push_back(node);
    for (const auto& node : ListOf(run, "completedNodes"))
        if (!Contains(completed, node.as_string())) completed.push_back(node);
    context.shared.changed = true;
    VarnObject answer = StateOnly(record);
    PutJson(answer, "instrt", path);
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

// Ties each command name to its handler. GroupTravel is not among them: it takes a reference and a
// node ID that have already been read, instead of the raw parameters.
void AddGroupInstanceCommands(CommandTable& table) {
    table.Add("grpin_node", GetOrSummonFromNode);
    table.Add("grpin_sum", SummonInstance);
    table.Add("grpin_get", GetInstance);
    table.Add("grpin_join", Join);
    table.Add("grpin_strt", Start);
    table.Add("grpin_disband", Disband);
    table.Add("grpin_dismiss_plyrs", Dismiss);
    table.Add("grpin_run", StartRun);
    table.Add("grpin_poll", Poll);
    table.Add("grpin_fin", Complete);
    table.Add("grpin_quit", Quit);
    table.Add("insts_get_active", ActiveInstances);
}

}  // namespace corvel::standin
