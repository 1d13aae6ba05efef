/*
 * Fetches the daily login reward, books it into the inventory and the character, then passes it to
 * the views. The timer and the tutorial check both go through OpenDailyLoginWindow, which compares
 * the character's last reward date with the server's date before it sends a request. A successful
 * answer writes a new date and count into the character data, then raises the event that shows the
 * window.
 */
#include "quests/daily/DailyLogin.h"

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/character/Character.h"
#include "data/core/ErrorCode.h"
#include "data/inventory/Inventory.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "quests/QuestController.h"
#include "quests/QuestViews.h"

namespace corvel {

void LoginRewards::Describe(engine::Fields& fields) {
    fields("items", items);
    fields("lootPoolID", lootPoolID);
}

void DailyLoginRewards::Describe(engine::Fields& fields) {
    LoginRewards::Describe(fields);
    fields("dayNumber", dayNumber);
}

std::string DailyLoginRewards::ToString() const {
    std::string list;
    for (const auto& item : items) list += item.ToString() + " ";
    return fmt::format("DailyLoginRewards [ dayNumber={} items=[ {}] lootPoolID={} ] ", dayNumber, list,
                       lootPoolID.value_or(std::string()));
}

GetDailyLoginRewardRequest::GetDailyLoginRewardRequest()
    : ClientRequestWithResponseHandler(std::string(COMMAND), std::make_shared<VarnObject>()) {}

void GetDailyLoginRewardRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    using VarnObjectExtensions::GetDeserializedObject;
    const auto calendar =
        GetDeserializedObject<DailyCalendar>(payload, ParameterConstants::DAILY_REWARDS_LIST);
    const auto daily =
        GetDeserializedObject<std::vector<ItemQtyRef>>(payload, ParameterConstants::DAILY_REWARDS_RECEIVED);
    const auto events =
        GetDeserializedObject<std::vector<ItemQtyRef>>(payload, ParameterConstants::EVENT_REWARDS_RECEIVED);
    auto& root = Corvel2::Instance();
    // The save result is optional: without it the inventory stays as it is, but the day is still
    // counted and the event still raised.
    if (const auto text =
            VarnObjectExtensions::GetJsonText(payload, ParameterConstants::INVENTORY_SAVE_RESULT)) {
        const auto result = JsonUtilFacade::ReadFromJson<InventorySaveResult>(*text);
        InventoryUtil::UpdateInventoryStateAndReturnRewards(root.inventory(), result,
                                                            &ItemRewardTracking::DAILY_REWARD);
    }
    // GetData's value is copied, changed and handed back whole, so both fields reach the character
    // in one SetData.
    auto character = root.character().GetData();
    ++character.dailyLoginCount;
    character.lastLoginRewards = ServerTime::Now();
    root.character().SetData(std::move(character));
    // Raised last, so listeners find the inventory and character already updated.
    OnDailyRewardsReceived.Raise(calendar, daily, events);
}

ChangeDailyLoginCountRequest::ChangeDailyLoginCountRequest(std::int32_t count)
    : ClientRequestWithResponseHandler(std::string(COMMAND), std::make_shared<VarnObject>()) {
    varnObject->PutInt(ParameterConstants::DAILY_LOGIN_COUNT, count);
}

// The payload is not read, and the character's own count is not changed here; listeners only learn
// that the request succeeded.
void ChangeDailyLoginCountRequest::HandleSuccessfulResponse(const VarnObject&) {
    OnChangeDailyLoginCount.Raise();
}

void DailyLoginController::OpenDailyLoginWindow() {
    auto& root = Corvel2::Instance();
    // Only the dates count, not the hours between: a reward taken at 23:59 does not block a
    // request at 00:01, while one taken at 00:01 blocks the rest of that day.
    if (root.character().LastLoginRewards.Date() == ServerTime::Now().Date()) return;
    auto request = std::make_shared<GetDailyLoginRewardRequest>();
    request->OnDailyRewardsReceived.Add([](const DailyCalendar& calendar,
                                           const std::vector<ItemQtyRef>& daily,
                                           const std::vector<ItemQtyRef>& events) {
        QuestViews::Current().ShowDailyLogin(calendar, daily, events);
    });
    request->OnError.Add(
        [](std::int16_t code, const std::optional<std::string>& reason) { ShowAsError(code, reason); });
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

void DailyLoginController::OpenDailyLoginWindowAfterTutorial() {
    if (const auto quests = QuestController::Current()) {
        quests->OnQuestUpdatesReceived.Listen(this, &DailyLoginController::OpenIfTutorialLooted);
    }
}

void DailyLoginController::OpenIfTutorialLooted(const std::vector<QuestStateData>& quests) {
    for (const auto& state : quests) {
        if (state.phase != QuestProgressionPhase::Looted || state.questID != TUTORIAL_QUEST_ID) continue;
        // The date check inside still applies, so this may send nothing; the listener is removed
        // either way.
        OpenDailyLoginWindow();
        // Heard only until the tutorial's quest is looted.
        if (const auto controller = QuestController::Current())
            controller->OnQuestUpdatesReceived.Remove(this, &DailyLoginController::OpenIfTutorialLooted);
        return;
    }
}

void DailyLoginController::ShowAsError(std::int16_t code, const std::optional<std::string>& reason) {
    if (code == ErrorCode::OUT_OF_LOGIN_REWARDS) return;
    // A missing reason leaves only the code in the text, such as " (code: 12)".
    ClientViews::Current().ShowMessageBoxAsError(
        "Error", fmt::format("{} (code: {})", reason.value_or(""), code), "OK", nullptr);
}

DateTime DailyLoginTimer::NextMidnight() {
    const int seconds = engine::Application::Current().Rng().Range(1, 5);
    // On the 5th at 18:20, with 3 seconds drawn, this gives the 6th at 00:00:03. The random part
    // spreads the clients' requests after midnight.
    return ServerTime::Now().Date().AddDays(1).AddSeconds(seconds);
}

void DailyLoginTimer::Update() {
    // The first update only sets the target, so the default value of NextDailyLoginRefresh is
    // never compared with the clock.
    if (!armed) {
        armed = true;
        NextDailyLoginRefresh = NextMidnight();
        return;
    }
    if (!(ServerTime::Now() > NextDailyLoginRefresh)) return;
    if (Corvel2::Instance().character().DailyLoginCount > 0)
        if (auto* controller = DailyLoginController::Instance()) controller->OpenDailyLoginWindow();
    // Moved on even when the count is zero or no controller exists; otherwise the check above
    // would pass again on every later update.
    NextDailyLoginRefresh = NextMidnight();
}

}  // namespace corvel
