#include "client/tracking/TrackingController.h"

#include <fmt/format.h>

#include "client/platform/PlayerPlatform.h"
#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/root/AppInfo.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/formulas/Level.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemQtyRef.h"
#include "data/quests/QuestRecords.h"
#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Fields.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/Arithmetic.h"

namespace corvel {

namespace {

struct AnalyticsSlot {
    std::shared_ptr<AnalyticsClients> clients = std::make_shared<AnalyticsClients>();
};

float RealSeconds() {
    return static_cast<float>(engine::Application::Current().Time().realTime);
}

std::int64_t HeldQuantity(const std::shared_ptr<Item>& item) {
    return item ? item->Quantity() : 0;
}

}  // namespace

void TrackingInfoStateData::Describe(engine::Fields& fields) {
    fields("firstRun", firstRun);
    fields("sessionCount", sessionCount);
    fields("battlesCompleted", battlesCompleted);
    fields("instancesCompleted", instancesCompleted);
    fields.Optional("charID", charID);
}

std::string TrackingDataHolder::ToJson() const {
    const auto value = std::holds_alternative<bool>(data)
                           ? std::string(std::get<bool>(data) ? "true" : "false")
                           : std::to_string(std::get<std::int32_t>(data));
    return fmt::format(R"({{"infoType":{},"data":{}}})", static_cast<std::int32_t>(infoType), value);
}

void AnalyticsClients::StartAnalytics(const std::string&, const std::string&) {}

AnalyticsClients& AnalyticsClients::Current() {
    return *engine::Application::Current().Service<AnalyticsSlot>().clients;
}

void TrackingController::Init() {
    auto& clients = AnalyticsClients::Current();
    if (PlayerPlatform::IsFacebookCompatable()) clients.ActivateSocialApp();
    clients.StartAnalytics({}, BuildInfo::Version);
    clients.StartSession();
    clients.StartAttribution({}, "corvel");
}

void TrackingController::SetInfo(const std::string& playerID) {
    auto& clients = AnalyticsClients::Current();
    clients.Identify(playerID);
    clients.SetCustomerUserID(playerID);
    analyticsStarted = true;
}

void TrackingController::StartTracking() {
    stateData.sessionCount += 1;
    UpdateEventState(TrackingInfoType::SessionCount, 1);
    TrackFirstRun();
    TrackSessionStartStats();
}

void TrackingController::TrackEvent(const std::string& eventName, const TrackingProperties& properties) {
    if (analyticsStarted) AnalyticsClients::Current().Track(eventName, properties);
}

TrackingProperties TrackingController::CreateDefaultProperties() const {
    auto& root = Corvel2::Instance();
    const auto& character = root.character();
    const auto& inventory = root.inventory();
    const auto* services = engine::Application::Current().FindService<engine::PlatformServices>();
    const engine::DeviceInfo device = services && services->device ? *services->device : engine::DeviceInfo{};
    const auto level = character.Level();
    return {
        {"game_version", BuildInfo::Version},
        {"session_duration", static_cast<double>(RealSeconds() - sessionStartTime)},
        {"session_number", std::int64_t{stateData.sessionCount}},
        {"os_version", device.osName},
        {"platform", engine::EnumName(PlayerPlatform::Current())},
        {"cpu", std::to_string(device.cpuMHz)},
        {"ram", std::to_string(device.ramMB)},
        {"cores", std::to_string(device.cores)},
        {"vyr_uid", character.ID.value_or(std::string())},
        {"gold_balance", inventory.GetCurrency("gold")},
        {"gems_balance", inventory.GetCurrency("premium")},
        {"stamina_balance", HeldQuantity(inventory.GetResource("stamina"))},
        {"honor_balance", HeldQuantity(inventory.GetResource("honor"))},
        {"user_level", std::int64_t{level}},
        {"battles_completed", std::int64_t{stateData.battlesCompleted}},
        {"instances_completed", std::int64_t{stateData.instancesCompleted}},
        {"xp_overall", character.Experience},
        {"xp_next_level", Level::CalcPlayerExperienceRequiredForNextLevel(level) - character.Experience},
    };
}

void TrackingController::UpdateBattlesCompleted(std::int32_t count) {
    stateData.battlesCompleted += count;
    UpdateEventState(TrackingInfoType::BattlesCompleted, count);
}

void TrackingController::UpdateInstancesCompleted(std::int32_t count) {
    stateData.instancesCompleted += count;
    UpdateEventState(TrackingInfoType::InstancesCompleted, count);
}

void TrackingController::UpdateEventState(TrackingInfoType infoType, std::variant<std::int32_t, bool> value) {
    if (auto* server = Server::Instance())
        server->SendRequest(std::make_shared<UpdateTrackingInfoRequest>(TrackingDataHolder{infoType, value}));
}

void TrackingController::TrackFirstRun() {
    if (stateData.firstRun) return;
    TrackEvent("first_run", CreateDefaultProperties());
    stateData.firstRun = true;
    UpdateEventState(TrackingInfoType::FirstRun, true);
}

void TrackingController::TrackSessionStartStats() {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("loading_time", static_cast<double>(RealSeconds()));
    TrackEvent("session_start_stats", properties);
}

void TrackingController::TrackQuestInteraction(const QuestStateData& questState) {
    static const ItemContentRef GOLD_LOOKUP(ItemType::Currency, "gold");
    static const ItemContentRef XP_LOOKUP(ItemType::Currency, "exp");
    const auto quest = Codex::QuestBook().Lookup(questState.questID);
    const auto* rewards = quest ? &quest->rewards : nullptr;
    auto properties = CreateDefaultProperties();
    properties.emplace_back("action_type", engine::EnumName(questState.phase));
    properties.emplace_back("quest_name", quest ? quest->displayName : std::string());
    properties.emplace_back("gold_reward", GetQuantityReceived(rewards, GOLD_LOOKUP));
    properties.emplace_back("xp_reward", GetQuantityReceived(rewards, XP_LOOKUP));
    TrackEvent("quest_interaction", properties);
}

void TrackingController::TrackTutorialStep(const std::string& tutorialType, std::int32_t stepNumber,
                                           const std::string& stepName) {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("tutorial_type", tutorialType);
    properties.emplace_back("step_number", std::int64_t{stepNumber});
    properties.emplace_back("step_name", stepName);
    TrackEvent("tutorial_step", properties);
}

std::int64_t TrackingController::GetQuantityReceived(const std::vector<ItemQtyRef>* loot,
                                                     const ItemContentRef& item) {
    if (!loot) return 0;
    std::int64_t total = 0;
    for (const auto& entry : *loot)
        if (entry.Item == item) total = SaturatingAdd(total, entry.quantity);
    return total;
}

void TrackingController::TrackLevelUp(std::int32_t level) {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("new_rank", std::int64_t{level});
    TrackEvent("level_up", properties);
}

void TrackingController::TrackShopOpened(const std::string& newTab,
                                         const std::optional<std::string>& oldTab) {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("new_tab", newTab);
    properties.emplace_back("old_tab", oldTab.value_or("None"));
    TrackEvent("shop_opened", properties);
}

void TrackingController::TrackVirtualPayment(const std::string& cause, const std::string& currency,
                                             std::int64_t price, std::int32_t quantity,
                                             const std::string& purchasedItem, const std::string& location) {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("cause", cause);
    const bool premium = currency == "premium";
    if (!premium) properties.emplace_back("currency", currency);
    properties.emplace_back("price", price);
    properties.emplace_back("amount", std::int64_t{quantity});
    properties.emplace_back("purchased_item", purchasedItem);
    properties.emplace_back("location", location);
    TrackEvent(premium ? "gems_payment" : "virtual_payment", properties);
}

void TrackingController::TrackReward(const ItemRewardTracking& cause, const std::vector<ItemQtyRef>& items) {
    for (const auto& item : items) {
        auto properties = CreateDefaultProperties();
        properties.emplace_back("type", engine::EnumName(item.Item.itemType));
        properties.emplace_back("amount", item.quantity);
        properties.emplace_back("source_type", cause.type);
        properties.emplace_back("source_id", cause.source);
        const auto content = item.AsItemContentData();
        properties.emplace_back("name", content ? content->displayName : std::string());
        TrackEvent("reward", properties);
    }
}

void TrackingController::OnApplicationPause(bool paused) {
    if (!paused) sessionStartTime = RealSeconds();
    if (analyticsStarted) AnalyticsClients::Current().SessionStatus(paused, CreateDefaultProperties());
    if (!paused && PlayerPlatform::IsFacebookCompatable()) AnalyticsClients::Current().ActivateSocialApp();
}

GetTrackingInfoRequest::GetTrackingInfoRequest()
    : ClientRequestWithResponseHandler(std::string(RequestConstants::GET_TRACKING_INFO),
                                       std::make_shared<VarnObject>()) {}

void GetTrackingInfoRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // Without a record the controller keeps the fresh one it has.
    const auto text = VarnObjectExtensions::GetJsonText(payload, ParameterConstants::TRACKING_STATE);
    if (!text) return;
    const auto state = JsonUtilFacade::ReadFromJson<TrackingInfoStateData>(*text);
    if (auto* controller = TrackingController::Instance()) controller->SetData(state);
    OnTrackingState.Raise(state);
}

UpdateTrackingInfoRequest::UpdateTrackingInfoRequest(const TrackingDataHolder& dataHolder)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::UPDATE_TRACKING_INFO),
                                       AssembleRequestPayloadVarn(dataHolder)) {}

std::shared_ptr<VarnObject> UpdateTrackingInfoRequest::AssembleRequestPayloadVarn(
    const TrackingDataHolder& dataHolder) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*payload, ParameterConstants::TRACKING_DATA, dataHolder.ToJson());
    return payload;
}

void UpdateTrackingInfoRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnUpdateTrackingState.Raise(payload.GetBool(ParameterConstants::SUCCESS));
}

}  // namespace corvel
