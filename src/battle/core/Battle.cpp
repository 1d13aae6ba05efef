/*
 * A battle runs as a stack of routines kept in step with a stack of phases. RunBattle yields the
 * waves in order and then the completion routine; pushing a yielded phase puts its routine on top,
 * and popping a phase removes its routine with everything above it. Update steps the top routine
 * until one pauses for the frame or none is left. Deaths, concession and the cheat win steer the
 * battle by pushing or popping phases, not by calling the routines. The result is built from the
 * log and reported once.
 */
#include "battle/core/Battle.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/log/BattleLog.h"
#include "battle/phases/TurnPhases.h"
#include "battle/phases/WavePhases.h"
#include "foundation/util/Collections.h"

namespace corvel {

namespace {

// Shared by all battles outside a wave, so that callers can read the enemy list without a null
// check.
const std::shared_ptr<const EnemyList> noEnemies = std::make_shared<const EnemyList>();

}  // namespace

Battle::Battle(std::shared_ptr<BattleContentData> contentData, std::shared_ptr<BattleStateData> stateData,
               std::shared_ptr<IBattleCompleteStrategy> strategy, bool groupBattle,
               BattleServices battleServices)
    : services(std::move(battleServices)),
      battleCompleteStrategy(std::move(strategy)),
      content(std::move(contentData)),
      state(std::move(stateData)),
      groupBattle(groupBattle),
      board(content && content->board ? *content->board : BoardData{}),
      logger(std::make_shared<corvel::BattleLogger>(services.playerID)) {
    // The board's initializer above accepts null content, so that these checks are reached and can
    // throw.
    if (!content) throw std::invalid_argument("The battle has no content.");
    if (!state) throw std::invalid_argument("The battle has no state.");
    battleID = content->battleID;
    instanceRef = state->instanceRef;
    instanceNodeID = state->instanceNodeID;

    for (const auto& wave : content->waves) {
        // A null wave record becomes an empty wave instead of being skipped.
        auto phase = std::make_shared<WavePhase>(wave ? *wave : BattleWaveData{}, this);
        // The phase stores this handler itself, so it captures a raw pointer; a shared one would
        // keep the phase alive through its own event.
        phase->OnWaveStart.Add(
            [this, raw = phase.get()](const std::shared_ptr<EnemyList>&) { OnWaveStart.Raise(raw); });
        waves.push_back(std::move(phase));
    }
    // The list is fetched at each call, so the board follows the change from one wave to the next.
    board.FightersOnBoard = [this] {
        auto enemies = CurrentEnemies();
        return EnemyList(enemies->begin(), enemies->end());
    };
    battlePlayer = std::make_unique<BattlePlayer>(this, *state);

    stack.OnPushed.Add(token, [this](const BattlePhasePtr& phase) { OnPhasePushed(phase); });
    stack.OnPopped.Add(token, [this](const BattlePhasePtr& phase) { OnPhasePopped(phase); });
    board.SetLocked(true);
    // The bottom entry belongs to no phase. It waits for StartBattle, and the battle is over when
    // it has left the stack.
    routineStack.push_back({nullptr, RunBattle(this)});
    backgroundAssetID = content->assetID;
}

Battle::~Battle() {
    // The routines refer to the phases and fighters; free them first.
    routineStack.clear();
    // Without handlers, a pop during the stack's teardown cannot call back into a battle that is
    // being destroyed.
    stack.OnPushed.Clear();
    stack.OnPopped.Clear();
}

void Battle::OnPhasePushed(const BattlePhasePtr& phase) {
    routineStack.push_back({phase, phase->Routine()});
}

// Removes entries until none belongs to the phase. With run, wave, turn and a helper of the turn
// on the stack, popping the turn takes the helper and the turn and leaves run and wave. If the
// phase has no entry, nothing is removed.
void Battle::OnPhasePopped(const BattlePhasePtr& phase) {
    const auto holds = [&] {
        return std::ranges::any_of(routineStack, [&](const auto& entry) { return entry.phase == phase; });
    };
    while (!routineStack.empty() && holds()) routineStack.pop_back();
}

bool Battle::Update() {
    for (;;) {
        if (routineStack.empty()) return false;
        // A step may take its own routine and phase off the stacks; keep both alive through it.
        const RoutineEntry top = routineStack.back();
        auto routine = top.routine;
        if (routine.Step()) {
            switch (routine.LastYield()) {
                case BattleRoutine::Yielded::Phase:
                    // The push event puts the phase's routine on top, so the next pass steps it
                    // within the same frame.
                    stack.Push(routine.TakePhase());
                    continue;
                case BattleRoutine::Yielded::Routine:
                    routineStack.push_back({nullptr, routine.TakeRoutine()});
                    continue;
                default:
                    // A pause leaves both stacks as they are, and the next call resumes the same
                    // routine.
                    return true;
            }
        }
        // The stepper pops whatever is on top now, which is not always the routine that finished.
        if (routineStack.empty()) return false;
        const RoutineEntry popped = routineStack.back();
        routineStack.pop_back();
        // The phase may already have been popped during the step. If it is still there, the phases
        // above it go first and then the phase itself; its own routine entry is gone by now. An
        // entry without a phase leaves the phase stack alone.
        if (popped.phase && stack.IsInStack(popped.phase)) {
            stack.PopDownTo(popped.phase, false);
            stack.Pop();
        }
        if (routineStack.empty()) return false;
    }
}

void Battle::StartBattle() {
    // RunBattle polls this flag, so the first wave begins with a later Update, not inside this
    // call.
    start = true;
    battleStartTime = services.RealTime();
}

BattleRoutine Battle::RunBattle(Battle* battle) {
    while (!battle->start) co_yield Pause{};
    const auto waves = battle->waves;
    // Resumes when the yielded wave is off the stack, whether its routine finished or a team death
    // popped it. Without waves the battle goes straight to its completion.
    for (const auto& wave : waves) co_yield wave;
    co_yield battle->battleCompleteStrategy->CompleteBattle(*battle, battle->groupBattle);
}

WavePhase* Battle::CurrentWave() const {
    return stack.GetTopmost<WavePhase>();
}
TeamTurnPhase* Battle::CurrentTurn() const {
    return stack.GetTopmost<TeamTurnPhase>();
}
FighterTurnPhase* Battle::CurrentFighterTurn() const {
    return stack.GetTopmost<FighterTurnPhase>();
}
UseAbilityPhase* Battle::CurrentUseAbility() const {
    return stack.GetTopmost<UseAbilityPhase>();
}

IFighter* Battle::CurrentFighter() const {
    const auto* turn = CurrentFighterTurn();
    return turn ? turn->CurrentFighter() : nullptr;
}

const AllyList& Battle::CurrentAllies() const {
    return *battlePlayer->Allies();
}
const std::shared_ptr<const AllyList>& Battle::AlliesList() const {
    return battlePlayer->Allies();
}

std::shared_ptr<const EnemyList> Battle::CurrentEnemies() const {
    const auto* wave = CurrentWave();
    return wave ? std::shared_ptr<const EnemyList>(wave->Enemies()) : noEnemies;
}

std::vector<AbstractFighter*> Battle::CurrentFighters() const {
    std::vector<AbstractFighter*> fighters;
    for (const auto& ally : CurrentAllies()) fighters.push_back(ally.get());
    for (const auto& enemy : *CurrentEnemies()) fighters.push_back(enemy.get());
    return fighters;
}

void Battle::CheckForTeamDeaths() {
    // After the report nothing may end the battle again: a second report would follow. A concession or
    // cheat win waiting for its first step has decided the battle already; popping it would turn it
    // into a win.
    if (resultReported || GetPhaseIsActive<ConcedeBattlePhase>() || GetPhaseIsActive<CheatBattlePhase>())
        return;
    const bool alliesDead = IsTeamDead(FighterTeam(AlliesList()));
    const bool enemiesDead = IsTeamDead(FighterTeam(CurrentEnemies()));
    // The allies are checked first, so the battle is lost when both sides fall together.
    if (alliesDead) {
        stack.Push(std::make_shared<LoseBattlePhase>(this));
    } else if (enemiesDead) {
        // Popping the wave brings RunBattle back on top, which goes on to the next wave or, after
        // the last one, to the completion.
        stack.PopDownTo<WavePhase>(true);
    }
}

std::vector<BattleRoutine> Battle::RequestDelays() {
    std::vector<BattleRoutine> delays;
    // The callback refers to the local list, so a handler must hand in its delays during the event
    // and not keep the callback. Empty routines are dropped.
    OnRequestDelays.Raise(*this, [&delays](BattleRoutine delay) {
        if (delay) delays.push_back(std::move(delay));
    });
    return delays;
}

void Battle::CallOnFighterDeath(AbstractFighter* fighter) {
    OnFighterDeath.Raise(fighter);
}

void Battle::ConcedeBattle() {
    // Once a result is out, a concession could no longer change it.
    if (resultReported) return;
    stack.Push(std::make_shared<ConcedeBattlePhase>(this));
}

void Battle::CheatBattle() {
    if (resultReported) return;
    stack.Push(std::make_shared<CheatBattlePhase>(this));
}

BattleReport Battle::BuildReport(BattleResultType result) const {
    BattleReport report;
    report.result = result;
    const auto logs = logger->Logs();
    report.logs = ToWireRecords(logs);
    std::int64_t dealt = 0;
    std::int64_t received = 0;
    for (const auto& record : logs) {
        if (const auto* hit = dynamic_cast<const BattleLogHit*>(record.get())) {
            // A hit without damage data adds 0 but still counts as an attack when an ally made it.
            // Hits from other kinds of source enter neither sum.
            const std::int64_t changed = hit->Damage() ? hit->Damage()->amountChanged : 0;
            if (dynamic_cast<const AllyFighter*>(hit->Source())) {
                dealt += changed;
                ++report.attacksUsed;
            } else if (dynamic_cast<const EnemyFighter*>(hit->Source())) {
                received += changed;
            }
        } else if (const auto* death = dynamic_cast<const BattleLogDeath*>(record.get())) {
            if (dynamic_cast<const EnemyFighter*>(death->Fighter())) ++report.kills;
        }
    }
    // The sign is dropped after summing: changes of -30 and -12 give 42, while -30 and +10 give
    // 20.
    report.damageDealt = std::llabs(dealt);
    report.damageReceived = std::llabs(received);
    report.durationSeconds = services.RealTime() - battleStartTime;
    report.playerAbilityOrder = battlePlayer->PlayerAbilities().GetAbilityOrder();
    report.allyAbilityOrder = battlePlayer->AllyAbilities().GetAbilityOrder();
    return report;
}

void Battle::SendBattleResultsToServer(BattleResultType result) {
    if (resultReported) return;
    // Other results return before the flag is set, so a later win, loss or quit can still be sent.
    if (result != BattleResultType::Win && result != BattleResultType::Lost &&
        result != BattleResultType::Quit)
        return;
    // Set before sending, so that a call coming back here from the reporter cannot send a second
    // report. It is set even when there is no reporter.
    resultReported = true;
    const auto report = BuildReport(result);
    // The battle must be held by a shared_ptr here, since the reporter is given a shared reference
    // to it.
    if (reporter) reporter->SendBattleResult(shared_from_this(), report, OnBattleWon);
}

// The code and message are not used: any server error aborts the battle, just as a dropped report
// does.
void Battle::HandleServerError(std::int16_t, const std::string&) {
    OnBattleAbort.Raise();
}

void Battle::HandleReportDropped() {
    OnBattleAbort.Raise();
}

// Checks the flag once per step and holds up whatever yielded it until the flag is set from
// outside.
BattleRoutine Battle::WaitUntilServerConfirmsBossDeath(Battle* battle) {
    while (!battle->ServerConfirmedBossDead) co_yield Pause{};
}

std::vector<std::string> Battle::GetEnemyVisuals() const {
    std::vector<std::string> visuals;
    for (const auto& wave : waves) {
        for (const auto& enemy : wave->AllEnemies()) {
            // The avatar stands in for a missing asset; an enemy with neither adds an empty
            // string.
            visuals.push_back(!enemy->AssetID.empty() ? enemy->AssetID : enemy->AvatarID.value_or(""));
        }
    }
    return Distinct(visuals);
}

std::vector<std::string> Battle::GetEnemyTemplateIDs() const {
    std::vector<std::string> ids;
    for (const auto& wave : waves) {
        for (const auto& enemy : wave->AllEnemies()) ids.push_back(enemy->TemplateID);
    }
    return Distinct(ids);
}

// Goes through all waves, so the effects of waves that have not started are included.
std::vector<std::string> Battle::GetEnemyParticleEffects() const {
    std::vector<std::string> ids;
    for (const auto& wave : waves)
        for (const auto& enemy : wave->AllEnemies()) AddTargetingEffects(enemy->Abilities, ids);
    return Distinct(ids);
}

}  // namespace corvel
