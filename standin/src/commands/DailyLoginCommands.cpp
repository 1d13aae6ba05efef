// Daily log-in rewards: one a server day, following the world's calendar, with the event's rewards beside it.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/InstanceRuns.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

constexpr std::int64_t DAY_MS = 24 * 60 * 60 * 1000;
/// The days of the calendar that the answer shows: the one given today and those that follow it.
constexpr std::size_t DAYS_SHOWN = 4;

const boost::json::array& ListOf(const boost::json::object& object, std::string_view key) {
    static const boost::json::array NONE;
    const auto* list = object.if_contains(key);
    return list && list->is_array() ? list->as_array() : NONE;
}

/// The position in the calendar of the last day given, 0 before the first.
boost::json::object& DailyLoginState(Player& player) {
    auto& state = player.State()["dailyLogin"];
    if (!state.is_object()) state = boost::json::object{{"day", 0}};
    return state.as_object();
}

VarnObject GetLoginRewards(CommandContext& context, const VarnObject&) {
    auto& player = context.player;
    const auto& calendar = player.Content().DailyLogin();
    const auto& days = ListOf(calendar, "days");
    if (days.empty())
        throw CommandError(ErrorCodes::OUT_OF_LOGIN_REWARDS, "There are no log-in rewards to collect.");
    auto& character = player.Character();
    const auto count = JsonInt(character, "dailyLoginCount");
    const auto today = player.NowMs() / DAY_MS;
    if (count > 0 && JsonInt(character, "lastLoginRewards") / DAY_MS == today)
        throw CommandError(ErrorCodes::OUT_OF_LOGIN_REWARDS, "Today's log-in reward is already collected.");

    auto& state = DailyLoginState(player);
    const auto size = static_cast<std::int64_t>(days.size());
    // After the last day the calendar begins again.
    const auto position = (std::max<std::int64_t>(0, JsonInt(state, "day")) % size) + 1;
    const auto& day = days[static_cast<std::size_t>(position - 1)].as_object();
    auto received = GiveItems(player, ListOf(day, "items"));
    for (auto& item : RollLootPool(player, JsonText(day, "lootPoolID"), "daily" + std::to_string(count)))
        received.push_back(std::move(item));
    const auto eventReceived = GiveItems(player, ListOf(calendar, "eventRewards"));

    character["dailyLoginCount"] = count + 1;
    character["lastLoginRewards"] = player.NowMs();
    state["day"] = position;
    player.MarkChanged();

    boost::json::array shown;
    for (std::size_t i = 0; i < std::min<std::size_t>(DAYS_SHOWN, days.size()); ++i)
        shown.push_back(days[(static_cast<std::size_t>(position) - 1 + i) % days.size()]);
    VarnObject answer;
    PutJson(answer, "dlyrl", shown);
    PutJson(answer, "dlyrr", received);
    PutJson(answer, "evtrr", eventReceived);
    PutJson(answer, "invsr", player.SaveResult());
    return answer;
}

}  // namespace

void AddDailyLoginCommands(CommandTable& table) {
    table.Add("lgn_rw_get", GetLoginRewards);
}

}  // namespace corvel::standin
