#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/BattleReport.h"
#include "battle/core/BattleRoutine.h"
#include "battle/core/BattleServices.h"
#include "battle/core/FighterTeam.h"
#include "battle/core/PhaseStack.h"
#include "battle/fighters/Board.h"
#include "battle/phases/EndPhases.h"
#include "data/battle/BattleRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class AbstractFighter;
class BattlePlayer;
class FighterTurnPhase;
class IFighter;
class ItemQtyRef;
class TeamTurnPhase;
class UseAbilityPhase;
class WavePhase;

/// One turn-based battle on the board, from the server's start answer until its scene is left. Every
/// rule is a phase on its phase stack; Update, called once a frame, steps them until one waits for the
/// next frame. The battle draws nothing: the view watches its events and slows it through its delays.
class Battle : public std::enable_shared_from_this<Battle> {
public:
    using DelayRequestHandler = std::function<void(Battle&, const std::function<void(BattleRoutine)>&)>;

    Battle(std::shared_ptr<BattleContentData> content, std::shared_ptr<BattleStateData> state,
           std::shared_ptr<IBattleCompleteStrategy> strategy, bool groupBattle, BattleServices services);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    BattleWonEvent OnBattleWon;
    engine::Event<BattleResultType> OnBattleLost;
    engine::Event<> OnBattleAbort;
    engine::Event<AbstractFighter*> OnFighterDeath;
    engine::Event<WavePhase*> OnWaveStart;
    engine::Event<Battle&, const std::function<void(BattleRoutine)>&> OnRequestDelays;
    engine::Event<const BattlePhasePtr&>& OnEnterPhase() { return stack.OnPushed; }
    engine::Event<const BattlePhasePtr&>& OnExitPhase() { return stack.OnPopped; }

    /// Ignored by the battle, as by the server; the view may slow its own animations with it.
    float BattleSpeed = 1.f;
    bool ServerConfirmedBossDead = false;
    std::shared_ptr<IBattleReporter> reporter;

    const std::optional<std::string>& BattleID() const { return battleID; }
    const std::optional<std::string>& BackgroundAssetID() const { return backgroundAssetID; }
    const std::optional<std::string>& InstanceNodeID() const { return instanceNodeID; }
    /// The live instance in which the battle is fought.
    const std::optional<corvel::InstanceRef>& InstanceRef() const { return instanceRef; }
    bool IsGroupBattle() const { return groupBattle; }
    const BattleContentData& Content() const { return *content; }
    const BattleServices& Services() const { return services; }
    corvel::Board& Board() { return board; }
    corvel::BattleLogger& BattleLogger() { return *logger; }
    const std::shared_ptr<corvel::BattleLogger>& LoggerPtr() const { return logger; }
    BattlePlayer& Player() { return *battlePlayer; }
    const std::vector<std::shared_ptr<WavePhase>>& Waves() const { return waves; }
    PhaseStack& Stack() { return stack; }

    /// Steps the routines until one waits: true while the battle goes on, false once nothing is left.
    bool Update();
    void StartBattle();
    bool IsStarted() const { return start; }

    WavePhase* CurrentWave() const;
    TeamTurnPhase* CurrentTurn() const;
    FighterTurnPhase* CurrentFighterTurn() const;
    UseAbilityPhase* CurrentUseAbility() const;
    IFighter* CurrentFighter() const;
    const AllyList& CurrentAllies() const;
    const std::shared_ptr<const AllyList>& AlliesList() const;
    /// The current wave's enemy list, dead ones included; an empty list outside a wave.
    std::shared_ptr<const EnemyList> CurrentEnemies() const;
    /// Every ally, then every enemy of the current wave.
    std::vector<AbstractFighter*> CurrentFighters() const;
    std::vector<BattlePhasePtr> ActivePhases() const { return stack.Stack(); }
    template <class T>
    T* GetActivePhase() const {
        return stack.GetTopmost<T>();
    }
    template <class T>
    bool GetPhaseIsActive() const {
        return stack.GetTopmost<T>() != nullptr;
    }

    static bool IsTeamDead(const FighterTeam& team) { return !team.AnyAlive(); }
    /// Pushes a lose phase when the allies are dead, else ends the wave when its enemies are. After the
    /// result has been reported, a check from outside changes nothing.
    void CheckForTeamDeaths();
    std::vector<BattleRoutine> RequestDelays();
    void CallOnFighterDeath(AbstractFighter* fighter);
    void ConcedeBattle();
    /// Reports a win without fighting; for development only.
    void CheatBattle();
    /// Sends the result once per battle; later calls do nothing.
    void SendBattleResultsToServer(BattleResultType result);
    bool ResultReported() const { return resultReported; }
    void HandleServerError(std::int16_t code, const std::string& message);
    /// The report never reached the server: the battle is over without an answer.
    void HandleReportDropped();
    static BattleRoutine WaitUntilServerConfirmsBossDeath(Battle* battle);

    std::vector<std::string> GetEnemyVisuals() const;
    std::vector<std::string> GetEnemyTemplateIDs() const;
    std::vector<std::string> GetEnemyParticleEffects() const;

    /// The report of the battle's log so far, as it would be sent with the result.
    BattleReport BuildReport(BattleResultType result) const;

private:
    struct RoutineEntry {
        BattlePhasePtr phase;
        BattleRoutine routine;
    };

    static BattleRoutine RunBattle(Battle* battle);
    void OnPhasePushed(const BattlePhasePtr& phase);
    void OnPhasePopped(const BattlePhasePtr& phase);

    BattleServices services;
    std::shared_ptr<IBattleCompleteStrategy> battleCompleteStrategy;
    std::shared_ptr<BattleContentData> content;
    std::shared_ptr<BattleStateData> state;
    std::optional<std::string> battleID;
    std::optional<std::string> backgroundAssetID;
    std::optional<corvel::InstanceRef> instanceRef;
    std::optional<std::string> instanceNodeID;
    bool groupBattle;
    corvel::Board board;
    std::shared_ptr<corvel::BattleLogger> logger;
    std::vector<std::shared_ptr<WavePhase>> waves;
    std::unique_ptr<BattlePlayer> battlePlayer;
    PhaseStack stack;
    std::vector<RoutineEntry> routineStack;
    double battleStartTime = 0;
    bool start = false;
    bool resultReported = false;
    engine::Lifetime token;
};

}  // namespace corvel
