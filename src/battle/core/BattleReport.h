#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <functional>

#include "battle/core/BattleRoutine.h"
#include "battle/log/BattleLog.h"
#include "data/battle/BattleRecords.h"

namespace corvel {

class Battle;
class ItemQtyRef;

/// The handlers of a won battle: gained loot, gained rewards.
using BattleWonEvent = engine::Event<const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&>;

/// What a finished battle reports to the server: its result, its whole log, the decks' order and the
/// figures of the battle-complete analytics record.
struct BattleReport {
    BattleResultType result = BattleResultType::None;
    std::vector<BattleLogWireRecord> logs;
    std::vector<std::uint8_t> playerAbilityOrder;
    std::vector<std::uint8_t> allyAbilityOrder;
    std::int64_t damageDealt = 0;
    std::int32_t attacksUsed = 0;
    std::int64_t damageReceived = 0;
    std::int32_t kills = 0;
    double durationSeconds = 0;
};

/// Sends a battle's report to the server and hands the answer back: a win to the won handlers as they
/// stood when the report was made, a loss or concession to `Battle::OnBattleLost`, an error to
/// `Battle::HandleServerError`, and a report lost in transport to `Battle::HandleReportDropped` once the
/// connection is back.
class IBattleReporter {
public:
    virtual ~IBattleReporter() = default;
    virtual void SendBattleResult(const std::shared_ptr<Battle>& battle, const BattleReport& report,
                                  const BattleWonEvent& wonHandlers) = 0;
};

/// Where the view's delays come from: each source adds routines that hold a phase until the view has
/// shown it.
class IBattleDelaySource {
public:
    virtual ~IBattleDelaySource() = default;
    virtual void ProvideBattleDelays(Battle& battle, const std::function<void(BattleRoutine)>& addDelay) = 0;
};

}  // namespace corvel
