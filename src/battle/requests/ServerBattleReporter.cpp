/*
 * Turns a finished battle's report into a win, lose or quit request and passes the answer back to
 * the battle as events. While an answer is awaited, the reporter also listens to the server
 * connection. A lost connection marks the report as dropped, and the next successful log-in tells
 * the battle so. Any answer, good or bad, ends the watch. The flags awaitingAnswer and dropped
 * carry this state between the callbacks.
 */
#include "battle/requests/ServerBattleReporter.h"

#include "battle/core/Battle.h"
#include "battle/requests/BattleRequests.h"
#include "client/server/Server.h"

namespace corvel {

namespace {

/// The analytics record of the reported battle.
BattleCompleteTracking CompleteTracking(const std::shared_ptr<Battle>& battle, const BattleReport& report) {
    BattleCompleteTracking record;
    const auto& instanceRef = battle->InstanceRef();
    // A battle without an instance reference is recorded with type None, and the content lookup
    // below uses that same type.
    record.instanceType = instanceRef ? instanceRef->instanceType : InstanceType::None;
    // The record shares the battle's ownership, so that its content outlives the battle if need be.
    record.battleContent = std::shared_ptr<const BattleContentData>(battle, &battle->Content());
    record.instanceContentData = InstanceContentForBattle(record.instanceType, battle->Content().instanceID);
    record.nodeID = battle->InstanceNodeID().value_or(std::string());
    record.duration = static_cast<float>(report.durationSeconds);
    record.kills = report.kills;
    record.attacksUsed = report.attacksUsed;
    record.damageDealt = report.damageDealt;
    record.damageReceived = report.damageReceived;
    record.result = report.result;
    return record;
}

}  // namespace

ServerBattleReporter::~ServerBattleReporter() {
    StopWatching();
}

void ServerBattleReporter::SendBattleResult(const std::shared_ptr<Battle>& reported,
                                            const BattleReport& report, const BattleWonEvent& wonHandlers) {
    battle = reported;
    std::shared_ptr<ClientRequestWithResponseHandler> request;
    // The handlers below hold the battle weakly and do nothing if it is gone when the answer
    // comes.
    const std::weak_ptr<Battle> weakBattle = reported;
    switch (report.result) {
        case BattleResultType::Win: {
            auto win = std::make_shared<WinCurrentBattleRequest>(
                report.logs, report.playerAbilityOrder, report.allyAbilityOrder,
                ItemRewardTracking::BATTLE_WIN, CompleteTracking(reported, report));
            // The handlers as they stand now: one subscribed after the report hears nothing of it.
            win->OnCompleteBattle.Add([handlers = wonHandlers](const std::vector<ItemQtyRef>& loot,
                                                               const std::vector<ItemQtyRef>& rewards) {
                handlers.Raise(loot, rewards);
            });
            request = std::move(win);
            break;
        }
        case BattleResultType::Lost: {
            auto lose =
                std::make_shared<LoseCurrentBattleRequest>(report.logs, CompleteTracking(reported, report));
            lose->OnLoseBattle.Add([weakBattle] {
                if (const auto target = weakBattle.lock()) target->OnBattleLost.Raise(BattleResultType::Lost);
            });
            request = std::move(lose);
            break;
        }
        case BattleResultType::Quit: {
            auto quit =
                std::make_shared<QuitCurrentBattleRequest>(report.logs, CompleteTracking(reported, report));
            quit->OnQuitBattle.Add([weakBattle] {
                if (const auto target = weakBattle.lock()) target->OnBattleLost.Raise(BattleResultType::Quit);
            });
            request = std::move(quit);
            break;
        }
        // Other results send nothing, and the function returns before the waiting flags are
        // touched or the connection is watched.
        default:
            return;
    }
    request->OnError.Add(
        [weakBattle](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            if (const auto target = weakBattle.lock()) target->HandleServerError(code, reason.value_or(""));
        });
    // The request can outlive the reporter, so its handler must not hold a plain this.
    // weak_from_this only works while a shared_ptr owns the reporter; otherwise the lock fails and
    // an answer would not end the waiting.
    const std::weak_ptr<ServerBattleReporter> self = weak_from_this();
    request->OnAnyResponse.Add([self] {
        if (const auto reporter = self.lock()) {
            reporter->awaitingAnswer = false;
            reporter->StopWatching();
        }
    });
    // The state is set before the request is handed over, so that a callback raised during sending
    // already finds it. Clearing dropped forgets the fate of an earlier report.
    awaitingAnswer = true;
    dropped = false;
    WatchConnection();
    if (auto* server = Server::Instance()) server->SendRequest(std::move(request));
}

void ServerBattleReporter::WatchConnection() {
    auto* server = Server::Instance();
    // The guard keeps a second report, sent while the first is still watched, from subscribing
    // twice.
    if (isWatching || !server) return;
    server->OnConnectionLostEvent.Add(this, &ServerBattleReporter::OnConnectionLost, watching);
    server->OnLoginEvent.Add(this, &ServerBattleReporter::OnLogin, watching);
    isWatching = true;
}

void ServerBattleReporter::StopWatching() {
    isWatching = false;
    watching.Renew();
}

void ServerBattleReporter::OnConnectionLost(const ServerErrorCode&) {
    // The lost connection took the queue, and the report in it, with it.
    if (awaitingAnswer) dropped = true;
}

void ServerBattleReporter::OnLogin(bool success, const std::string&) {
    // A failed log-in leaves dropped set, so a later successful one still informs the battle. A
    // log-in without a dropped report changes nothing.
    if (!success || !dropped) return;
    // All state is cleared before the battle is told. If the battle reports again from within
    // HandleReportDropped, the flags and subscriptions of the new report are therefore not wiped
    // afterwards.
    dropped = false;
    awaitingAnswer = false;
    StopWatching();
    if (const auto target = battle.lock()) target->HandleReportDropped();
}

}  // namespace corvel
