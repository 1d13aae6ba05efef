#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/log/BattleLog.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/tracking/ItemRewardTracking.h"
#include "client/tracking/TrackingController.h"
#include "data/items/ItemQtyRef.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"

namespace corvel {

class Battle;
class BaseInstanceContentData;

/// The content record of the instance a battle belongs to, from the book of its type; none for other
/// types or without an id.
std::shared_ptr<const BaseInstanceContentData> InstanceContentForBattle(InstanceType instanceType,
                                                                        const std::optional<std::string>& id);

/// "btl_st": starts the battle of an instance node. The answer carries the battle's content and the
/// player's side, from which the battle is built.
class StartBattleRequest final : public ClientRequestWithResponseHandler {
public:
    StartBattleRequest(InstanceRef instanceRef, std::string instanceNodeID);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const InstanceRef& instanceRef,
                                                                  const std::string& instanceNodeID);

    /// The battle, ready to start, reporting its result to the game server.
    engine::Event<const std::shared_ptr<Battle>&> OnStartBattle;

    const InstanceRef& InstanceReference() const { return instanceRef; }
    const std::string& InstanceNodeID() const { return instanceNodeID; }

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    InstanceRef instanceRef;
    std::string instanceNodeID;
};

/// "btl_win": reports a won battle with its log and the decks' order; the answer brings the loot.
class WinCurrentBattleRequest final : public ClientRequestWithResponseHandler {
public:
    WinCurrentBattleRequest(const std::vector<BattleLogWireRecord>& battleLogs,
                            std::vector<std::uint8_t> playerAbilityOrder,
                            std::vector<std::uint8_t> allyAbilityOrder, ItemRewardTracking itemRewardTracking,
                            std::optional<BattleCompleteTracking> battleCompleteTracking = std::nullopt);
    /// "bts02" the log, then "bts05" the two deck orders, the hero's first.
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(
        const std::vector<BattleLogWireRecord>& battleLogs, std::vector<std::uint8_t> playerAbilityOrder,
        std::vector<std::uint8_t> allyAbilityOrder);

    /// Gained loot, then gained rewards, over the answer's node results in order.
    engine::Event<const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&> OnCompleteBattle;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    ItemRewardTracking itemRewardTracking;
    std::optional<BattleCompleteTracking> battleCompleteTracking;
};

/// "btl_lose": reports a lost battle with its log.
class LoseCurrentBattleRequest final : public ClientRequestWithResponseHandler {
public:
    explicit LoseCurrentBattleRequest(
        const std::optional<std::vector<BattleLogWireRecord>>& battleLogs,
        std::optional<BattleCompleteTracking> battleCompleteTracking = std::nullopt);
    /// "bts02" the log, only when there is one.
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(
        const std::optional<std::vector<BattleLogWireRecord>>& battleLogs);

    engine::Event<> OnLoseBattle;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::optional<BattleCompleteTracking> battleCompleteTracking;
};

/// "btl_qt": reports a conceded battle with its log.
class QuitCurrentBattleRequest final : public ClientRequestWithResponseHandler {
public:
    explicit QuitCurrentBattleRequest(
        const std::optional<std::vector<BattleLogWireRecord>>& battleLogs,
        std::optional<BattleCompleteTracking> battleCompleteTracking = std::nullopt);

    engine::Event<> OnQuitBattle;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::optional<BattleCompleteTracking> battleCompleteTracking;
};

/// "btl_inc": whether a battle was left unfinished. The client never sends it; the start bundle's part
/// is read as its answer.
class CheckIncompleteBattleRequest final : public ClientRequestWithResponseHandler {
public:
    CheckIncompleteBattleRequest();

    engine::Event<> OnIncompleteBattleNotFound;
    /// The instance and the instance content id of the battle left behind, which counts as lost.
    engine::Event<const InstanceRef&, const std::string&> OnIncompleteBattleFound;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// Builds a battle from a start answer's "bt" and "bts", reporting to the game server and followed by
/// the quests. Throws engine::NullReferenceError when either is missing.
std::shared_ptr<Battle> MakeBattleFromAnswer(const VarnObject& payload, bool groupBattle);

}  // namespace corvel
