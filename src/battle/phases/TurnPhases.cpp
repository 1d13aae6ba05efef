/*
 * Plays one side's turn as nested phases, each yielded by a parent that resumes once the child has
 * finished. A team turn runs the buffs, then team actions until TurnConsumed stays true, then the
 * end-of-turn upkeep. The player's action is the one held by the player's AI object, while the
 * enemies' action is a turn for each living member. Both can reach FighterTurnPhase, which yields
 * a UseAbilityPhase per chosen ability, or a skip. WaitToChooseAttackPhase can clear TurnConsumed
 * to grant another action.
 */
#include "battle/phases/TurnPhases.h"

#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AbstractFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/FighterAI.h"
#include "battle/log/BattleLog.h"

namespace corvel {

namespace {

AbstractFighter& AsBoardFighter(AbstractFighter* fighter) {
    if (!fighter) throw std::bad_cast();
    return *fighter;
}

}  // namespace

// ---- Team turn ----

TeamTurnPhase::TeamTurnPhase(TeamType type, FighterTeam currentTeam, FighterTeam otherTeam,
                             corvel::Battle* battle)
    : AbstractBattlePhase(battle),
      turnType(type),
      currentTeam(std::move(currentTeam)),
      otherTeam(std::move(otherTeam)) {}

std::string TeamTurnPhase::ToString() const {
    return PhaseTypeName(*this) + " turnType: " + engine::EnumName(turnType);
}

BattleRoutine TeamTurnPhase::OnRun() {
    co_yield std::make_shared<ApplyDotsAndHotsPhase>(currentTeam, battle);
    battle->CheckForTeamDeaths();
    while (!TurnConsumed) {
        // Set before the action, since WaitToChooseAttackPhase may put it back to false while the
        // action runs, which sends the loop round again.
        TurnConsumed = true;
        co_yield DoTeamAction();
    }
    EndOfTurn();
}

void TeamTurnPhase::EndOfTurn() {
    battle->CheckForTeamDeaths();
    const auto members = currentTeam.Members();
    for (auto* fighter : battle->CurrentFighters()) {
        auto& boardFighter = AsBoardFighter(fighter);
        // Durations drop before pending buffs are applied, so this pass does not shorten the new
        // ones.
        for (auto* member : members) boardFighter.Buffs.RemoveDuration(1, member);
        boardFighter.Buffs.ApplyPendingBuffs();
    }
    for (auto* member : members) {
        auto& boardFighter = AsBoardFighter(member);
        if (boardFighter.IsStunned()) continue;
        for (const auto& ability : boardFighter.Abilities) {
            const auto remaining = ability->CoolDownRemaining();
            // With a maximum of 2 the counter runs 2, 1, 0 and then back to 2; a stunned member's
            // counters stand still.
            ability->SetCoolDownRemaining(remaining != 0 ? remaining - 1 : ability->CoolDownMax());
        }
    }
}

BattleRoutine PlayerTeamTurnPhase::DoTeamAction() {
    auto& player = battle->Player();
    auto& ai = player.AI();
    player.ChooseSkipTurnIfNeeded();
    if (!ai.GetChosenAction()) {
        // With no living opponent the turn becomes a skip instead of a wait for the player's
        // choice.
        if (OtherTeam().AnyAlive()) {
            co_yield std::make_shared<WaitToChooseAttackPhase>(battle);
        } else {
            ai.ChooseAction(std::make_shared<ChosenActionSkipTurn>());
        }
    }
    const auto action = ai.GetChosenAction();
    // A missing action maps to -1, which matches no case, so no action phase is yielded.
    switch (action ? action->ActionType() : static_cast<ChosenAction>(-1)) {
        case ChosenAction::DiscardAbility:
            co_yield std::make_shared<DiscardAbilityPhase>(
                std::static_pointer_cast<ChosenActionDiscardAbility>(action), battle);
            break;
        case ChosenAction::UseAbility: {
            auto* ability = static_cast<ChosenActionUseAbility&>(*action).Ability();
            IFighter* fighter = nullptr;
            // A player ability is performed by the player's own fighter, any other by its source,
            // which must be an IFighter.
            if (ability->IsPlayerAbility()) {
                fighter = &player.GetPlayerFighter();
            } else {
                fighter = dynamic_cast<IFighter*>(ability->Source());
                if (!fighter) throw std::bad_cast();
            }
            co_yield std::make_shared<FighterTurnPhase>(fighter, battle);
            break;
        }
        case ChosenAction::SkipTurn:
            co_yield std::make_shared<SkipTurnPhase>(&player.GetPlayerFighter(), battle);
            break;
        default:
            break;
    }
    ai.CleanupTarget();
}

BattleRoutine EnemyTeamTurnPhase::DoTeamAction() {
    const auto team = CurrentTeam();
    for (std::size_t i = 0; i < team.Size(); ++i) {
        auto* member = team.At(i);
        // Life is checked when the member's turn comes, so one that fell during an earlier
        // member's turn is passed over.
        if (member && member->IsAlive()) co_yield std::make_shared<FighterTurnPhase>(member, battle);
    }
}

// ---- Action phases ----

BattleRoutine ApplyDotsAndHotsPhase::OnRun() {
    std::vector<std::shared_ptr<Buff>> setAside;
    for (auto* fighter : battle->CurrentFighters()) {
        auto& boardFighter = AsBoardFighter(fighter);
        // A copy, so the loop stays valid even if running a buff changes the fighter's own list.
        const auto buffs = boardFighter.Buffs.Buffs();
        for (const auto& buff : buffs) {
            auto* caster = dynamic_cast<IFighter*>(buff->GetSource());
            if (!caster || !currentTeam.Contains(caster)) continue;
            if (buff->Type() == BuffType::Heal) {
                buff->ExecuteBuff(*battle);
            } else {
                setAside.push_back(buff);
            }
        }
    }
    for (const auto& buff : setAside) buff->ExecuteBuff(*battle);
    co_return;
}

BattleRoutine WaitToChooseAttackPhase::OnRun() {
    auto& player = battle->Player();
    while (!player.AI().GetChosenAction()) {
        battle->Board().SetLocked(false);
        co_yield Pause{};
    }
    const auto* use = dynamic_cast<const ChosenActionUseAbility*>(player.AI().GetChosenAction().get());
    if (use && use->Ability() && use->Ability()->IsPlayerAbility()) {
        if (auto* turn = battle->CurrentTurn()) {
            // The first player ability finds the flag false, sets it and clears TurnConsumed, so
            // the team acts again. While the flag stays set, the next one leaves TurnConsumed true
            // and ends the turn.
            if (player.FreePlayerAbilityUsed) {
                turn->TurnConsumed = true;
            } else {
                player.FreePlayerAbilityUsed = true;
                turn->TurnConsumed = false;
            }
        }
    }
}

BattleRoutine FighterTurnPhase::OnRun() {
    auto& logger = battle->BattleLogger();
    logger.LogStartTurn(fighter);
    std::vector<Ability*> chosen;
    Index2 position = Index2::NONE;
    fighter->AI().ChooseAttack(fighter, *battle, chosen, position);
    if (chosen.empty()) {
        co_yield std::make_shared<SkipTurnPhase>(fighter, battle);
    } else {
        for (auto* ability : chosen) {
            if (ability) co_yield std::make_shared<UseAbilityPhase>(fighter, ability, position, battle);
        }
        co_yield std::make_shared<WaitForAttackToFinishPhase>(battle);
    }
    logger.LogEndTurn(fighter);
}

BattleRoutine UseAbilityPhase::OnRun() {
    currentFighter->Attack(*battle, *ability, position);
    co_return;
}

BattleRoutine WaitForAttackToFinishPhase::OnRun() {
    // The hold comes from AbstractBattlePhase::Run, which steps the view's delays after this empty
    // body.
    co_return;
}

BattleRoutine SkipTurnPhase::OnRun() {
    battle->BattleLogger().LogSkipTurn(fighter);
    co_return;
}

BattleRoutine DiscardAbilityPhase::OnRun() {
    battle->Player().DiscardHandAbility(playerAction->Ability());
    co_return;
}

}  // namespace corvel
