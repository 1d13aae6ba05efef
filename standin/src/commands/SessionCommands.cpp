// The commands of a session: the start bundle, the clock and the tracking counters.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"

namespace corvel::standin {

namespace {

/// The parts of the start bundle, each the answer its own command would give. The client handles
/// content, profile, quests and guild first, whatever the order here.
constexpr std::string_view START_BUNDLE[] = {"content",        "profile",   "get_quests",  "guild_gt",
                                             "tut_get",        "terr_open", "inv_getlist", "trk_get",
                                             "get_conv_state", "btl_inc",   "shp_cal"};

// Runs each part's handler with empty parameters, so a command in the bundle must be able to
// answer without any. The bundle must not name "start" itself, or this would call itself without
// end.
VarnObject Start(CommandContext& context, const VarnObject&) {
    VarnObject bundle;
    const VarnObject none;
    for (const auto command : START_BUNDLE) {
        const auto* handler = context.commands.Find(command);
        // Thrown outside the try block and not a CommandError, so a missing handler aborts the
        // whole start instead of becoming an error part.
        if (!handler) throw std::logic_error("the start bundle names a command nobody answers");
        std::shared_ptr<VarnObject> part;
        try {
            part = std::make_shared<VarnObject>((*handler)(context, none));
        } catch (const CommandError& error) {
            // A refused command still fills its place in the bundle, with code and message, and
            // the remaining parts are still built. Other exceptions are not caught here.
            part = std::make_shared<VarnObject>();
            part->PutObj("err01", error.code, VarnDataType::Short);
            part->PutUtfString("err02", error.what());
        }
        bundle.PutVarnObject(command, std::move(part));
    }
    auto& character = context.player.Character();
    // Written after the loop, so the parts were built while the character still held the previous
    // login time.
    character["lastLogin"] = context.player.NowMs();
    context.player.MarkChanged();
    return bundle;
}

VarnObject Time(CommandContext& context, const VarnObject& parameters) {
    VarnObject answer;
    float clientTime = 0;
    // Only a value held as Float is echoed; a missing one or one of another type is answered with
    // 0.
    if (const auto* sent = parameters.Find("cli0"); sent && sent->HeldType() == VarnDataType::Float)
        clientTime = parameters.GetFloat("cli0");
    answer.PutFloat("cli0", clientTime);
    answer.PutLong("serv0", context.player.NowMs());
    return answer;
}

// Returns the stored counters themselves, setting defaults when there is no usable object yet.
// Writes through the reference change the player's state, but the caller has to call MarkChanged.
boost::json::object& Tracking(Player& player) {
    auto& tracking = player.State()["tracking"];
    if (!tracking.is_object())
        tracking = boost::json::object{
            {"firstRun", false}, {"sessionCount", 0}, {"battlesCompleted", 0}, {"instancesCompleted", 0}};
    return tracking.as_object();
}

VarnObject GetTracking(CommandContext& context, const VarnObject&) {
    // A copy on purpose: charID is added to the answer only and does not end up in the stored
    // counters.
    auto state = Tracking(context.player);
    state["charID"] = JsonText(context.player.Character(), "_id");
    VarnObject answer;
    PutJson(answer, "trk_state", state);
    return answer;
}

/// The counter that an update names, by number or by name.
std::string_view CounterOf(const boost::json::value& type) {
    // Both tables share one index, so 2 and "SessionCount" each give "sessionCount". A new counter
    // needs an entry at the same position in both, and the bound 5 raised in both checks below.
    static constexpr std::string_view COUNTERS[] = {"", "firstRun", "sessionCount", "battlesCompleted",
                                                    "instancesCompleted"};
    static constexpr std::string_view NAMES[] = {"None", "FirstRun", "SessionCount", "BattlesCompleted",
                                                 "InstancesCompleted"};
    if (type.is_int64() && type.as_int64() > 0 && type.as_int64() < 5) return COUNTERS[type.as_int64()];
    if (type.is_string())
        for (int i = 1; i < 5; ++i)
            if (type.as_string() == NAMES[i]) return COUNTERS[i];
    // Number 0, "None", unknown names and other JSON types end here; the empty view tells the
    // caller to refuse.
    return {};
}

VarnObject UpdateTracking(CommandContext& context, const VarnObject& parameters) {
    const auto update = GetJson(parameters, "trk_data");
    if (!update || !update->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No counter update.");
    const auto* type = update->as_object().if_contains("infoType");
    const auto counter = type ? CounterOf(*type) : std::string_view();
    if (counter.empty()) throw CommandError(ErrorCodes::BAD_REQUEST, "Unknown counter.");
    auto& tracking = Tracking(context.player);
    const auto* data = update->as_object().if_contains("data");
    // A flag rather than a count: it is set to true whatever data holds, and nothing here sets it
    // back.
    if (counter == "firstRun") {
        tracking["firstRun"] = true;
    } else {
        // The client sends increments, never totals.
        const auto increment = JsonInt(data);
        // Both ends are allowed, so 0 is accepted and changes nothing, while 1001 is refused
        // before the counter is touched. A stored 5 with increment 3 becomes 8.
        if (increment < 0 || increment > 1000) throw CommandError(ErrorCodes::BAD_REQUEST, "Bad increment.");
        tracking[counter] = JsonInt(tracking, counter) + increment;
    }
    context.player.MarkChanged();
    VarnObject answer;
    answer.PutBool("suc", true);
    return answer;
}

// Without a stored tutorial the answer is empty rather than an error, and no state is created.
VarnObject GetTutorial(CommandContext& context, const VarnObject&) {
    VarnObject answer;
    if (const auto* tutorial = context.player.State().if_contains("tutorial"))
        PutJson(answer, "tut_state", *tutorial);
    return answer;
}

}  // namespace

// Start looks its parts up by name when it runs, so the groups of commands may be added in any
// order, provided all bundle names are present before the first start.
void AddSessionCommands(CommandTable& table) {
    table.Add("start", Start);
    table.Add("time", Time);
    table.Add("trk_get", GetTracking);
    table.Add("trk_up", UpdateTracking);
    table.Add("tut_get", GetTutorial);
}

}  // namespace corvel::standin
