/*
 * Turns what happens in the game into analytics events and keeps the account's counters in step
 * with the game server. A report takes the snapshot of CreateDefaultProperties, appends its own
 * values and ends in TrackEvent, which hands it to the current AnalyticsClients. TrackEvent drops
 * everything until SetInfo has named the player, so the working order is Install, Init, SetInfo,
 * the answer to GetTrackingInfoRequest, then StartTracking. Counters in stateData rise locally at
 * once, while UpdateEventState sends the server only the change.
 */
#include "client/tracking/TrackingController.h"

#include <fmt/format.h>

#include "client/platform/PlayerPlatform.h"
#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/root/AppInfo.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/battle/BattleRecords.h"
#include "data/character/Character.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/formulas/Level.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemQtyRef.h"
#include "data/quests/QuestRecords.h"
#include "data/rules/RuleContentData.h"
#include "data/shop/ShopContent.h"
#include "data/social/SocialContent.h"
#include "data/world/InstanceContentData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Fields.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/Arithmetic.h"

namespace corvel {

namespace {

// Holds the clients in use as an application service. It starts with the in-memory base class and
// Install refuses null, so Current can dereference the pointer without a check.
struct AnalyticsSlot {
    std::shared_ptr<AnalyticsClients> clients = std::make_shared<AnalyticsClients>();
};

float RealSeconds() {
    return static_cast<float>(engine::Application::Current().Time().realTime);
}

// An item the player does not hold may come as null and counts as a balance of 0.
std::int64_t HeldQuantity(const std::shared_ptr<Item>& item) {
    return item ? item->Quantity() : 0;
}

// Built on first use and then shared, so the lookup does not depend on the order in which static
// objects of other sources are initialised.
const ItemContentRef& GoldLookup() {
    static const ItemContentRef GOLD_LOOKUP(ItemType::Currency, "gold");
    return GOLD_LOOKUP;
}

const ItemContentRef& XpLookup() {
    static const ItemContentRef XP_LOOKUP(ItemType::Currency, "exp");
    return XP_LOOKUP;
}

/// A shown price as a number: the currency symbol, group separators and spaces are skipped, a leading
/// sign counts. Text without digits reads as 0.
double ParseCurrencyAmount(std::string_view text) {
    // Only the first point is kept, as the decimal point, and a minus counts only before the first
    // digit or point. "$1,299.99" collects "1299.99" and gives 1299.99; "-$5" sets negative,
    // collects "5" and gives -5.
    std::string number;
    bool negative = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            number += c;
        else if (c == '.' && number.find('.') == std::string::npos)
            number += c;
        else if (c == '-' && number.empty())
            negative = true;
    }
    // std::stod throws on text without a digit, so an empty or point-only result has to leave
    // here.
    if (number.empty() || number == ".") return 0;
    const double value = std::stod(number);
    return negative ? -value : value;
}

// A missing record gives an empty name, which lets the battle events go out without one.
std::string InstanceName(const BaseInstanceContentData* contentData) {
    return contentData ? contentData->instanceMapData.displayName : std::string();
}

}  // namespace

// The name only labels the log line and may differ from the event sent: a "gems_payment" is logged
// as "virtual_payment". Exceptions not derived from std::exception still reach the caller, and
// events tracked before the throw stay tracked.
template <class Report>
void TrackingController::Safely(std::string_view eventName, Report&& report) {
    try {
        report();
    } catch (const std::exception& error) {
        engine::Log::Warning("The analytics event \"{}\" was not sent: {}", eventName, error.what());
    }
}

namespace {}  // namespace

// firstRun is true once the first run has been reported, not while it is going on. charID is the
// one field that may be absent.
void TrackingInfoStateData::Describe(engine::Fields& fields) {
    fields("firstRun", firstRun);
    fields("sessionCount", sessionCount);
    fields("battlesCompleted", battlesCompleted);
    fields("instancesCompleted", instancesCompleted);
    fields.Optional("charID", charID);
}

// A bool is written as a bare JSON word and a count as a number, so FirstRun with true gives
// {"infoType":1,"data":true}. The doubled braces in the format are fmt's escape for literal ones.
std::string TrackingDataHolder::ToJson() const {
    const auto value = std::holds_alternative<bool>(data)
                           ? std::string(std::get<bool>(data) ? "true" : "false")
                           : std::to_string(std::get<std::int32_t>(data));
    return fmt::format(R"({{"infoType":{},"data":{}}})", static_cast<std::int32_t>(infoType), value);
}

void AnalyticsClients::StartAnalytics(const std::string&, const std::string&) {}

// The reference is good only while the slot keeps these clients. Install may release them, so
// fetch them anew for each use rather than storing the reference.
AnalyticsClients& AnalyticsClients::Current() {
    return *engine::Application::Current().Service<AnalyticsSlot>().clients;
}

// Takes effect for later calls of Current only. Clients installed after Init or SetInfo have
// missed the session start or the player's identity, so install them before both.
void AnalyticsClients::Install(std::shared_ptr<AnalyticsClients> clients) {
    if (clients) engine::Application::Current().Service<AnalyticsSlot>().clients = std::move(clients);
}

// Starts the clients but leaves analyticsStarted false: events are still dropped until SetInfo.
void TrackingController::Init() {
    auto& clients = AnalyticsClients::Current();
    if (PlayerPlatform::IsFacebookCompatable()) clients.ActivateSocialApp();
    clients.StartAnalytics({}, BuildInfo::Version);
    clients.StartSession();
    clients.StartAttribution({}, "corvel");
}

// The player is made known to both analytics and attribution before the flag opens TrackEvent, so
// no event goes through it without an identity.
void TrackingController::SetInfo(const std::string& playerID) {
    auto& clients = AnalyticsClients::Current();
    clients.Identify(playerID);
    clients.SetCustomerUserID(playerID);
    analyticsStarted = true;
}

// Expects the server's record in stateData already, because a later SetData would replace the
// raised count. The count rises before the events are built, so session_number includes this
// session: a stored 4 is reported as 5. SetInfo must have run too, or both events are dropped
// while the first run is still marked as reported.
void TrackingController::StartTracking() {
    stateData.sessionCount += 1;
    UpdateEventState(TrackingInfoType::SessionCount, 1);
    TrackFirstRun();
    TrackSessionStartStats();
}

// Events that come too early are discarded, not queued.
void TrackingController::TrackEvent(const std::string& eventName, const TrackingProperties& properties) {
    if (analyticsStarted) AnalyticsClients::Current().Track(eventName, properties);
}

// Reads the root's character and inventory at the moment of the call, so a report made after a
// change carries the new balances. The result is a fresh vector that callers extend; it does not
// check for repeated keys, so new properties need names not used here.
TrackingProperties TrackingController::CreateDefaultProperties() const {
    auto& root = Corvel2::Instance();
    const auto& character = root.character();
    const auto& inventory = root.inventory();
    const auto* services = engine::Application::Current().FindService<engine::PlatformServices>();
    // Without platform services or a device a default DeviceInfo fills the fields, so the event
    // keeps the same set of properties.
    const engine::DeviceInfo device = services && services->device ? *services->device : engine::DeviceInfo{};
    const auto level = character.Level();
    // The value's type decides which alternative of TrackingValue is stored, hence the explicit
    // std::int64_t and double. session_duration runs from the last resume, or from zero on the
    // clock before the first one. xp_next_level is what is still missing: with 1500 required and
    // 1200 gained it is 300.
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

// Adds to the local total and sends the same count as an increment. From 7 with a count of 2,
// stateData holds 9 and the server is sent 2, so sending the total here would count battles twice.
void TrackingController::UpdateBattlesCompleted(std::int32_t count) {
    stateData.battlesCompleted += count;
    UpdateEventState(TrackingInfoType::BattlesCompleted, count);
}

void TrackingController::UpdateInstancesCompleted(std::int32_t count) {
    stateData.instancesCompleted += count;
    UpdateEventState(TrackingInfoType::InstancesCompleted, count);
}

// Without a server the change stays local and is not kept for later sending. The variant must hold
// a bool for FirstRun and an integer for the counters, since ToJson writes whichever it finds.
void TrackingController::UpdateEventState(TrackingInfoType infoType, std::variant<std::int32_t, bool> value) {
    if (auto* server = Server::Instance())
        server->SendRequest(std::make_shared<UpdateTrackingInfoRequest>(TrackingDataHolder{infoType, value}));
}

// The flag is set and sent after the event, so if building the properties throws, the first run
// stays unreported and can be tried again.
void TrackingController::TrackFirstRun() {
    if (stateData.firstRun) return;
    TrackEvent("first_run", CreateDefaultProperties());
    stateData.firstRun = true;
    UpdateEventState(TrackingInfoType::FirstRun, true);
}

void TrackingController::TrackSessionStartStats() {
    auto properties = CreateDefaultProperties();
    // This is the clock's plain reading, not a measured span, so the value grows with how late
    // StartTracking is called.
    properties.emplace_back("loading_time", static_cast<double>(RealSeconds()));
    TrackEvent("session_start_stats", properties);
}

void TrackingController::TrackQuestInteraction(const QuestStateData& questState) {
    Safely("quest_interaction", [&] {
        // An unknown quest still sends the event, with an empty name and rewards of 0, because
        // GetQuantityReceived accepts a null list.
        const auto quest = Codex::QuestBook().Lookup(questState.questID);
        const auto* rewards = quest ? &quest->rewards : nullptr;
        auto properties = CreateDefaultProperties();
        properties.emplace_back("action_type", engine::EnumName(questState.phase));
        properties.emplace_back("quest_name", quest ? quest->displayName : std::string());
        properties.emplace_back("gold_reward", GetQuantityReceived(rewards, GoldLookup()));
        properties.emplace_back("xp_reward", GetQuantityReceived(rewards, XpLookup()));
        TrackEvent("quest_interaction", properties);
    });
}

void TrackingController::TrackTutorialStep(const std::string& tutorialType, std::int32_t stepNumber,
                                           const std::string& stepName) {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("tutorial_type", tutorialType);
    properties.emplace_back("step_number", std::int64_t{stepNumber});
    properties.emplace_back("step_name", stepName);
    TrackEvent("tutorial_step", properties);
}

// Entries naming the same item add up: gold 50, exp 20 and gold 30 give 80 for gold. SaturatingAdd
// stands in for a plain sum because signed overflow is undefined.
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

// A shop opened without an earlier tab reports the text "None", so old_tab is present in either
// case.
void TrackingController::TrackShopOpened(const std::string& newTab,
                                         const std::optional<std::string>& oldTab) {
    auto properties = CreateDefaultProperties();
    properties.emplace_back("new_tab", newTab);
    properties.emplace_back("old_tab", oldTab.value_or("None"));
    TrackEvent("shop_opened", properties);
}

// The shared end of the package, guild and ally payments. "premium" selects "gems_payment" and
// leaves out the currency property, which that event name already implies; other currencies are
// named in a "virtual_payment". Price and quantity are passed on separately and not multiplied:
// price 50 with quantity 3 is sent as price 50, amount 3.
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
    Safely("reward", [&] { SendRewards(cause, items); });
}

// Each entry gets its own event and its own default properties; an empty list sends nothing. Since
// TrackReward wraps the whole loop, a throw at the third entry leaves two events sent and skips
// the rest.
void TrackingController::SendRewards(const ItemRewardTracking& cause, const std::vector<ItemQtyRef>& items) {
    for (const auto& item : items) {
        auto properties = CreateDefaultProperties();
        properties.emplace_back("type", engine::EnumName(item.Item.itemType));
        properties.emplace_back("amount", item.quantity);
        properties.emplace_back("source_type", cause.type);
        properties.emplace_back("source_id", cause.source);
        // An item without a content record is still reported, with an empty name.
        const auto content = item.AsItemContentData();
        properties.emplace_back("name", content ? content->displayName : std::string());
        TrackEvent("reward", properties);
    }
}

// ---- Payments ----

std::optional<IAPPaymentInfo> TrackingController::GetIAPInfo(const std::string& productID) {
    // The product must have an entry in the rule book on every platform; without the rule or the
    // entry there is no result.
    const auto rule = Codex::RuleBook().IAPInfo.GetContentData();
    const auto* entry = rule ? rule->GetEntry(productID) : nullptr;
    if (!entry) return std::nullopt;
    IAPPaymentInfo info;
    info.offerName = entry->name;
    const auto platform = PlayerPlatform::Current();
    // On mobile the amount and currency come from the store, while baseCost stays the rule book's
    // price text, so the two can be in different currencies. No catalog service or no such product
    // means no result.
    if (PlayerPlatform::IsMobile(platform)) {
        const auto* catalog = engine::Application::Current().FindService<StoreProductCatalog>();
        const auto product = catalog ? catalog->FindProduct(productID) : std::nullopt;
        if (!product) return std::nullopt;
        info.baseCost = entry->price;
        info.amount = product->localizedPrice;
        info.currency = product->isoCurrencyCode;
    } else if (platform == PlayerPlatform::Platform::Palvane) {
        info.baseCost = "0";
        info.amount = entry->palvPrice;
        info.currency = "Brasks";
    } else if (PlayerPlatform::IsWeb(platform) || PlayerPlatform::IsDesktop(platform)) {
        // The price text serves twice: "$4.99" stays as baseCost and is parsed to 4.99 for the
        // amount. A platform matching no branch returns just the offer name, with amount 0 and
        // empty texts.
        info.baseCost = entry->price;
        info.amount = ParseCurrencyAmount(entry->price);
        info.currency = "USD";
    }
    return info;
}

void TrackingController::TrackIAPPayment(const ShopPackageContentData& shopPackageContentData) {
    Safely("payment", [&] {
        // The cast gives null both for a package without a cost and for one with another kind of
        // cost, so packages bought for game currency end here. The returns leave only the lambda.
        const auto* cost = dynamic_cast<const CostInAppPurchase*>(shopPackageContentData.cost.get());
        if (!cost) return;
        const auto& productID = cost->productID;
        // The type is read from the product's identifier, with case respected: one containing
        // "gems" is "Gems", any other a "Bundle".
        const std::string type = productID.find("gems") != std::string::npos ? "Gems" : "Bundle";
        const auto info = GetIAPInfo(productID);
        if (!info) return;
        auto properties = CreateDefaultProperties();
        properties.emplace_back("type", type);
        properties.emplace_back("productId", productID);
        properties.emplace_back("base_cost", info->baseCost);
        // Palvane amounts go out as whole numbers under their own key, the fraction cut off; other
        // platforms send gross_amount as a double.
        if (PlayerPlatform::Current() == PlayerPlatform::Platform::Palvane)
            properties.emplace_back("brask_price", static_cast<std::int64_t>(info->amount));
        else
            properties.emplace_back("gross_amount", info->amount);
        properties.emplace_back("currency", info->currency);
        properties.emplace_back("offer_name", info->offerName);
        TrackEvent("payment", properties);
        // Attribution takes text values only, so the amount is formatted: 4.99 becomes "4.99".
        // This call goes straight to the clients and does not depend on analyticsStarted.
        AnalyticsClients::Current().AttributionEvent("af_purchase",
                                                     {{"af_content_id", info->offerName},
                                                      {"af_content_type", type},
                                                      {"af_revenue", fmt::format("{}", info->amount)},
                                                      {"af_currency", info->currency}});
    });
}

// The counterpart of TrackIAPPayment for CostInGameCurrency; a package with another cost sends
// nothing. The cost's item identifier becomes the currency, so "premium" there leads to a
// "gems_payment".
void TrackingController::TrackVirtualPayment(const ShopPackageContentData& shopPackageContentData,
                                             const ITracking& trackingData, std::int32_t quantity) {
    Safely("virtual_payment", [&] {
        const auto* cost = dynamic_cast<const CostInGameCurrency*>(shopPackageContentData.cost.get());
        if (!cost) return;
        TrackVirtualPayment(trackingData.TrackingCause(), cost->item.itemID.value_or(std::string()),
                            cost->quantity, quantity, shopPackageContentData.title,
                            trackingData.TrackingLocation());
    });
}

// The price is looked up in the guild settings rather than passed in; without settings the payment
// is still reported, at price 0.
void TrackingController::TrackGuildCreatePayment() {
    Safely("virtual_payment", [&] {
        const auto settings = Codex::GuildSettings().Content();
        const std::int64_t price = settings ? settings->creationCost : 0;
        TrackVirtualPayment("Guild", "gold", price, 1, "Guild Create", "None");
    });
}

void TrackingController::TrackAllyExperiencePayment(const AllyItem& ally, bool alreadyLeveled) {
    Safely("virtual_payment", [&] {
        const auto rule = Codex::RuleBook().AllyLevel.GetContentData();
        // The cost belongs to the level the ally had before paying. An ally now at 6 with
        // alreadyLeveled true is priced for level 5, the same as one at 5 whose level-up is still
        // to come.
        const std::int64_t level = alreadyLeveled ? ally.Level() - 1 : ally.Level();
        const std::int64_t price = rule ? rule->CalcGoldCostForNextLevel(level) : 0;
        TrackVirtualPayment("AllyExp", "gold", price, 1, ally.ItemRef().itemID.value_or(std::string()),
                            "None");
    });
}

// ---- Instances and battles ----

void TrackingController::TrackInstanceStart(InstanceType instanceType,
                                            const BaseInstanceContentData* contentData) {
    if (!contentData) return;
    Safely("instance_start", [&] {
        auto properties = CreateDefaultProperties();
        properties.emplace_back("instance_name", InstanceName(contentData));
        properties.emplace_back("instance_type", engine::EnumName(instanceType));
        TrackEvent("instance_start", properties);
    });
}

// Only reports: the instances_completed property shows the counter as it stands, so whether it
// includes this instance depends on whether UpdateInstancesCompleted was called before.
void TrackingController::TrackInstanceCompleted(InstanceType instanceType,
                                                TrackingInstanceComplete instanceComplete,
                                                const BaseInstanceContentData* contentData) {
    if (!contentData) return;
    Safely("instance_completed", [&] {
        auto properties = CreateDefaultProperties();
        properties.emplace_back("instance_name", InstanceName(contentData));
        properties.emplace_back("instance_type", engine::EnumName(instanceType));
        properties.emplace_back("result", engine::EnumName(instanceComplete));
        TrackEvent("instance_completed", properties);
    });
}

// Unlike the instance events, this one goes out without content records, with an empty instance
// name and an enemy count of 0. battle_number carries the node's identifier as text.
void TrackingController::TrackBattleStart(InstanceType instanceType,
                                          const BaseInstanceContentData* instanceContentData,
                                          const BattleContentData* battleContent, const std::string& nodeID) {
    Safely("battle_start", [&] {
        auto properties = CreateDefaultProperties();
        properties.emplace_back("instance_name", InstanceName(instanceContentData));
        properties.emplace_back("instance_type", engine::EnumName(instanceType));
        properties.emplace_back("battle_number", nodeID);
        properties.emplace_back("enemy_count", std::int64_t{battleContent ? battleContent->NumEnemies() : 0});
        TrackEvent("battle_start", properties);
    });
}

// The counter is not raised here, so battles_completed includes this battle only if
// UpdateBattlesCompleted ran first. A null loot reports 0 for both experience and gold.
void TrackingController::TrackBattleEnd(const BattleCompleteTracking& completeTracking,
                                        const std::vector<ItemQtyRef>* loot) {
    Safely("battle_end", [&] {
        const auto& battle = completeTracking;
        auto properties = CreateDefaultProperties();
        properties.emplace_back("instance_name", InstanceName(battle.instanceContentData.get()));
        properties.emplace_back("instance_type", engine::EnumName(battle.instanceType));
        properties.emplace_back("battle_number", battle.nodeID);
        properties.emplace_back("enemy_count",
                                std::int64_t{battle.battleContent ? battle.battleContent->NumEnemies() : 0});
        properties.emplace_back("battle_duration", static_cast<double>(battle.duration));
        properties.emplace_back("kills", std::int64_t{battle.kills});
        properties.emplace_back("attacks_used", std::int64_t{battle.attacksUsed});
        properties.emplace_back("result", engine::EnumName(battle.result));
        properties.emplace_back("damage_dealt", battle.damageDealt);
        properties.emplace_back("damage_received", battle.damageReceived);
        properties.emplace_back("xp_recieved", GetQuantityReceived(loot, XpLookup()));
        properties.emplace_back("gold_recieved", GetQuantityReceived(loot, GoldLookup()));
        TrackEvent("battle_end", properties);
    });
}

// On resume the start time is reset before the properties are built, so that report shows a
// duration near 0. Resumed at 100 and paused at 160, the pause reports 60; the time spent paused
// is not counted.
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
    // OnTrackingState stays silent in this case as well, so a listener cannot take it as a sign
    // that the answer has come.
    if (!text) return;
    const auto state = JsonUtilFacade::ReadFromJson<TrackingInfoStateData>(*text);
    // The controller is filled before the event, so listeners that ask it see the new record.
    // SetData replaces the whole record, including counts raised locally before this answer.
    if (auto* controller = TrackingController::Instance()) controller->SetData(state);
    OnTrackingState.Raise(state);
}

// The payload is made while the base class is being constructed, which is why
// AssembleRequestPayloadVarn is static. The holder is turned into text here and need not outlive
// the call.
UpdateTrackingInfoRequest::UpdateTrackingInfoRequest(const TrackingDataHolder& dataHolder)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::UPDATE_TRACKING_INFO),
                                       AssembleRequestPayloadVarn(dataHolder)) {}

std::shared_ptr<VarnObject> UpdateTrackingInfoRequest::AssembleRequestPayloadVarn(
    const TrackingDataHolder& dataHolder) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*payload, ParameterConstants::TRACKING_DATA, dataHolder.ToJson());
    return payload;
}

// Passes on the success flag from the answer and nothing more: a false does not take back the
// count already added to stateData.
void UpdateTrackingInfoRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnUpdateTrackingState.Raise(payload.GetBool(ParameterConstants::SUCCESS));
}

}  // namespace corvel
