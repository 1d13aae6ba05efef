#pragma once

#include <memory>
#include <string>

#include "battle/core/BattleReport.h"
#include "engine/core/Lifetime.h"

namespace corvel {

struct ServerErrorCode;

/// Sends a battle's result to the game server and turns the answer into the battle's events. A report
/// that a transport failure drops is not sent again: once the player is logged in again, the battle
/// hears it as an abort, so that it does not wait for ever for an answer that will not come.
class ServerBattleReporter final : public IBattleReporter,
                                   public std::enable_shared_from_this<ServerBattleReporter> {
public:
    ServerBattleReporter() = default;
    ~ServerBattleReporter() override;

    void SendBattleResult(const std::shared_ptr<Battle>& battle, const BattleReport& report,
                          const BattleWonEvent& wonHandlers) override;

private:
    void WatchConnection();
    void StopWatching();
    void OnConnectionLost(const ServerErrorCode& code);
    void OnLogin(bool success, const std::string& message);

    std::weak_ptr<Battle> battle;
    bool awaitingAnswer = false;
    bool dropped = false;
    bool isWatching = false;
    /// The connection's loss and log-in are heard from WatchConnection to StopWatching.
    engine::Lifetime watching;
};

}  // namespace corvel
