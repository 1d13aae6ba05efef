/*
 * Packs the messages that start, end or look up a battle and turns their answers into events. Each
 * constructor builds its payload and hands it to the base class with a command name;
 * HandleSuccessfulResponse later reads the answer and raises the request's event. The start and
 * the three endings also pass data to the tracking controller when one exists, after the event's
 * listeners have run. MakeBattleFromAnswer stands apart from the request classes so that other
 * kinds of start can build their battle the same way.
 */
#include "battle/requests/BattleRequests.h"

#include "battle/core/Battle.h"
#include "battle/requests/ServerBattleReporter.h"
#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/world/InstanceContentData.h"
#include "engine/core/Object.h"
#include "engine/scene/Fields.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {

namespace {

constexpr std::string_view START_BATTLE = "btl_st";
constexpr std::string_view WIN_BATTLE = "btl_win";
constexpr std::string_view LOSE_BATTLE = "btl_lose";
constexpr std::string_view QUIT_BATTLE = "btl_qt";
constexpr std::string_view CHECK_INCOMPLETE_BATTLE = "btl_inc";

/// The part of a travelled node's result that a won battle reads: what it gained. The instance folder,
/// above the battle, has the whole record.
struct NodeGains {
    // Both lists are optional, and the win handler skips one that has no value, so a node that
    // gained nothing adds nothing.
    std::optional<std::vector<ItemQtyRef>> gainedLoot;
    std::optional<std::vector<ItemQtyRef>> gainedRewards;

    void Describe(engine::Fields& fields) {
        fields("gainedLoot", gainedLoot);
        fields("gainedRewards", gainedRewards);
    }
};

// No log leaves the key out of the payload, whereas an empty log still writes an array with no
// entries. The two cases therefore look different to the receiver.
std::shared_ptr<VarnObject> LogPayload(const std::optional<std::vector<BattleLogWireRecord>>& battleLogs) {
    auto payload = std::make_shared<VarnObject>();
    if (battleLogs) payload->PutVarnArray(ParameterConstants::BATTLE_STATE_LOGS, ToVarnArray(*battleLogs));
    return payload;
}

// Turns a missing part into an exception that names its key, so the callers can dereference the
// result at once.
std::shared_ptr<VarnObject> RequiredPart(const VarnObject& payload, std::string_view key) {
    auto part = payload.GetVarnObject(key);
    if (!part) throw engine::NullReferenceError("A battle answer lacks " + std::string(key) + ".");
    return part;
}

// Does nothing without a record, which is the default of the requests that end a battle. The list
// is a pointer so that a lost or conceded battle can pass null, distinct from a win that brought
// an empty list.
void ReportBattleEnd(const std::optional<BattleCompleteTracking>& record,
                     const std::vector<ItemQtyRef>* loot) {
    if (!record) return;
    if (auto* tracking = TrackingController::Instance()) tracking->TrackBattleEnd(*record, loot);
}

}  // namespace

std::shared_ptr<const BaseInstanceContentData> InstanceContentForBattle(
    InstanceType instanceType, const std::optional<std::string>& id) {
    // Tested before the switch, since every book lookup dereferences the id.
    if (!id) return nullptr;
    switch (instanceType) {
        case InstanceType::Solo:
            return Codex::SoloInstanceBook().Lookup(*id);
        case InstanceType::Group:
            return Codex::GroupInstanceBook().Lookup(*id);
        case InstanceType::Guild:
            return Codex::GuildInstanceBook().Lookup(*id);
        default:
            return nullptr;
    }
}

std::shared_ptr<Battle> MakeBattleFromAnswer(const VarnObject& payload, bool groupBattle) {
    // The state is read before the content, so an answer lacking both is reported by the state's
    // key. Either failure throws before a battle exists or the quests hear of one.
    auto state = BattleStateData::FromVarnObject(*RequiredPart(payload, ParameterConstants::BATTLE_STATE));
    auto content = BattleContentData::FromVarnObject(*RequiredPart(payload, ParameterConstants::BATTLE));
    auto battle = std::make_shared<Battle>(std::move(content), std::move(state),
                                           std::make_shared<NormalBattleCompleteStrategy>(), groupBattle,
                                           BattleServices::ForProgram());
    // The reporter is in place before the quests or the caller receive the battle, so neither can
    // start it without one.
    battle->reporter = std::make_shared<ServerBattleReporter>();
    // The quests follow every battle of the player's, to count its win.
    if (Corvel2::InstanceExists())
        if (const auto& quests = Corvel2::Instance().questEvents) quests->BattleCreated(battle);
    return battle;
}

// The base class is initialised before the members, so the payload is assembled from the
// parameters while they are still whole; only then are they moved into the members, which the
// success handler needs for tracking.
StartBattleRequest::StartBattleRequest(InstanceRef instanceRef, std::string instanceNodeID)
    : ClientRequestWithResponseHandler(std::string(START_BATTLE),
                                       AssembleRequestPayloadVarn(instanceRef, instanceNodeID)),
      instanceRef(std::move(instanceRef)),
      instanceNodeID(std::move(instanceNodeID)) {}

std::shared_ptr<VarnObject> StartBattleRequest::AssembleRequestPayloadVarn(
    const InstanceRef& instanceRef, const std::string& instanceNodeID) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::INSTANCE_REF, instanceRef);
    payload->PutUtfString(ParameterConstants::INSTANCE_NODE_ID, instanceNodeID);
    return payload;
}

void StartBattleRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto battle = MakeBattleFromAnswer(payload, false);
    // A missing part has thrown by now, so listeners get a complete battle. They run before the
    // start is tracked.
    OnStartBattle.Raise(battle);
    if (auto* tracking = TrackingController::Instance()) {
        const auto& content = battle->Content();
        // The type comes from the request and the id from the battle's content. The result can be
        // null, for instance when the content has no instance id, and is passed on as a plain
        // pointer.
        const auto instance = InstanceContentForBattle(instanceRef.instanceType, content.instanceID);
        tracking->TrackBattleStart(instanceRef.instanceType, instance.get(), &content, instanceNodeID);
    }
}

WinCurrentBattleRequest::WinCurrentBattleRequest(const std::vector<BattleLogWireRecord>& battleLogs,
                                                 std::vector<std::uint8_t> playerAbilityOrder,
                                                 std::vector<std::uint8_t> allyAbilityOrder,
                                                 ItemRewardTracking itemRewardTracking,
                                                 std::optional<BattleCompleteTracking> battleCompleteTracking)
    : ClientRequestWithResponseHandler(
          std::string(WIN_BATTLE),
          AssembleRequestPayloadVarn(battleLogs, std::move(playerAbilityOrder), std::move(allyAbilityOrder))),
      itemRewardTracking(std::move(itemRewardTracking)),
      battleCompleteTracking(std::move(battleCompleteTracking)) {}

std::shared_ptr<VarnObject> WinCurrentBattleRequest::AssembleRequestPayloadVarn(
    const std::vector<BattleLogWireRecord>& battleLogs, std::vector<std::uint8_t> playerAbilityOrder,
    std::vector<std::uint8_t> allyAbilityOrder) {
    // The conversion to an optional always holds a value, so a win writes the log key even when
    // the log is empty, unlike a loss or a concession without a log.
    auto payload = LogPayload(battleLogs);
    auto orders = std::make_shared<VarnArray>();
    // The orders carry no keys and are told apart by position alone. An empty order must still be
    // added, or the second would slide into the first one's place.
    orders->AddByteArray(std::move(playerAbilityOrder));
    orders->AddByteArray(std::move(allyAbilityOrder));
    payload->PutVarnArray(ParameterConstants::BATTLE_STATE_ABILITIES, std::move(orders));
    return payload;
}

void WinCurrentBattleRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // Counted once for each successful answer, before anything in the payload is read.
    if (auto* tracking = TrackingController::Instance()) tracking->UpdateBattlesCompleted(1);
    std::vector<ItemQtyRef> loot;
    std::vector<ItemQtyRef> rewards;
    const auto results = VarnObjectExtensions::GetDeserializedObject<std::vector<NodeGains>>(
        payload, ParameterConstants::INSTANCE_RUN_TRAVELLED_NODES);
    // Flattens the nodes into two lists in answer order and keeps duplicates: nodes with loot A
    // and then B, A give A, B, A. Nothing is merged by item.
    for (const auto& result : results) {
        if (result.gainedLoot) loot.insert(loot.end(), result.gainedLoot->begin(), result.gainedLoot->end());
        if (result.gainedRewards)
            rewards.insert(rewards.end(), result.gainedRewards->begin(), result.gainedRewards->end());
    }
    const auto inventory = VarnObjectExtensions::GetDeserializedObject<std::optional<InventorySaveResult>>(
        payload, ParameterConstants::INVENTORY_SAVE_RESULT);
    if (inventory) {
        // The inventory is brought up to date before the event, so listeners that look at it
        // already see the result of the win.
        InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *inventory,
                                                            &itemRewardTracking);
    }
    OnCompleteBattle.Raise(loot, rewards);
    ReportBattleEnd(battleCompleteTracking, &rewards);
}

// The log is optional here, so a loss can be reported without one; the payload is then an empty
// object.
LoseCurrentBattleRequest::LoseCurrentBattleRequest(
    const std::optional<std::vector<BattleLogWireRecord>>& battleLogs,
    std::optional<BattleCompleteTracking> battleCompleteTracking)
    : ClientRequestWithResponseHandler(std::string(LOSE_BATTLE), AssembleRequestPayloadVarn(battleLogs)),
      battleCompleteTracking(std::move(battleCompleteTracking)) {}

std::shared_ptr<VarnObject> LoseCurrentBattleRequest::AssembleRequestPayloadVarn(
    const std::optional<std::vector<BattleLogWireRecord>>& battleLogs) {
    return LogPayload(battleLogs);
}

// The content of the answer is not used: its success alone confirms the loss. Null tells tracking
// that there is no item list.
void LoseCurrentBattleRequest::HandleSuccessfulResponse(const VarnObject&) {
    OnLoseBattle.Raise();
    ReportBattleEnd(battleCompleteTracking, nullptr);
}

// Sends the same payload as a loss; only the command name tells the receiver that the battle was
// conceded.
QuitCurrentBattleRequest::QuitCurrentBattleRequest(
    const std::optional<std::vector<BattleLogWireRecord>>& battleLogs,
    std::optional<BattleCompleteTracking> battleCompleteTracking)
    : ClientRequestWithResponseHandler(std::string(QUIT_BATTLE), LogPayload(battleLogs)),
      battleCompleteTracking(std::move(battleCompleteTracking)) {}

void QuitCurrentBattleRequest::HandleSuccessfulResponse(const VarnObject&) {
    OnQuitBattle.Raise();
    ReportBattleEnd(battleCompleteTracking, nullptr);
}

CheckIncompleteBattleRequest::CheckIncompleteBattleRequest()
    : ClientRequestWithResponseHandler(std::string(CHECK_INCOMPLETE_BATTLE), std::make_shared<VarnObject>()) {
}

void CheckIncompleteBattleRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // The presence of the instance reference is the whole yes or no of the answer; without it
    // nothing else is read.
    if (!payload.ContainsKey(ParameterConstants::INSTANCE_REF)) {
        OnIncompleteBattleNotFound.Raise();
        return;
    }
    const auto instanceRef =
        VarnObjectExtensions::GetDeserializedObject<InstanceRef>(payload, ParameterConstants::INSTANCE_REF);
    // A missing content id becomes an empty string, so listeners must be ready for one.
    const auto contentID = payload.GetUtfString(ParameterConstants::INSTANCE_CONTENT_ID).value_or("");
    OnIncompleteBattleFound.Raise(instanceRef, contentID);
    // The response table hears of the battle after the request's own listeners, with the same two
    // values, and is skipped when there is none.
    if (auto* table = Server::Response()) table->CallFoundIncompleteBattle(instanceRef, contentID);
}

}  // namespace corvel
