/*
 * Turns an aimed cell into paths for the enemies among the targets and walks those paths step by
 * step. The record's moves become a map from source cell to offset; an evaluation looks each enemy
 * up in it, builds a path and remembers the paths with their source, cell and enemies. An
 * execution that matches the remembered values reuses the paths, otherwise it evaluates again.
 * Targets that are not enemies are logged but not moved.
 */
#include "battle/effects/EffectMove.h"

#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "engine/core/Log.h"

namespace corvel {

void EffectMove::SetUpFromData(int) {
    const auto* record = dynamic_cast<const MoveEffectData*>(data.get());
    // A null record ends up here too, since the cast of a null pointer gives null.
    if (!record) throw std::invalid_argument("The record of a move effect is of another kind.");
    SetMoves(record->moves);
}

void EffectMove::SetMoves(std::vector<MoveIndex2> value) {
    moves = std::move(value);
    InitMoveHash();
}

void EffectMove::InitMoveHash() {
    moveMap.clear();
    for (const auto& move : moves) {
        // try_emplace keeps the first entry: of two moves with source (1,0), the earlier offset
        // stays and the later one is dropped.
        if (!moveMap.try_emplace(move.source, move.offset).second) {
            engine::Log::Warning("Duplicate source index found in Move effect : {}", move.source.ToString());
        }
    }
}

Index2 EffectMove::EvaluatePivot() const {
    if (!parent) return Index2::ZERO;
    if (const auto* shape = dynamic_cast<const ShapeTargeting*>(parent->Targeting());
        shape && shape->GetShapeData()) {
        return shape->GetShapeData()->pivot;
    }
    return Index2::ZERO;
}

Index2 EffectMove::EvaluateOffsetForFighter(Index2 centerPoint, Index2 pivot, const EnemyFighter& fighter) {
    if (moveMap.empty()) InitMoveHash();
    for (const Index2 cell : fighter.Shape->indexes) {
        // Converts a board cell to the coordinates of the move sources: position (4,3), cell
        // (0,0), pivot (1,1) and centre (4,4) give the key (1,0). No hit on any cell means a zero
        // offset.
        const Index2 key = fighter.Position + cell + pivot - centerPoint;
        if (const auto it = moveMap.find(key); it != moveMap.end()) return it->second;
    }
    return Index2::ZERO;
}

std::vector<EnemyFighter*> EffectMove::EnemiesAmong(const std::vector<AbstractFighter*>& targets) {
    std::vector<EnemyFighter*> enemies;
    for (auto* target : targets) {
        if (auto* enemy = dynamic_cast<EnemyFighter*>(target)) enemies.push_back(enemy);
    }
    return enemies;
}

std::vector<std::shared_ptr<FighterMovementPath>> EffectMove::EvaluatePaths(
    IAbilitySource* source, Index2 position, const std::vector<AbstractFighter*>& targets) {
    const Index2 pivot = EvaluatePivot();
    cachedSource = source;
    cachedTargets = EnemiesAmong(targets);
    std::vector<std::shared_ptr<FighterMovementPath>> paths;
    for (auto* enemy : cachedTargets) {
        paths.push_back(
            std::make_shared<FighterMovementPath>(enemy, EvaluateOffsetForFighter(position, pivot, *enemy)));
    }
    cachedCenterPoint = position;
    cachedPaths = paths;
    return paths;
}

// The evaluation also fills the cache, so an execution with the same arguments need not build the
// paths again. Without an enemy among the targets the answer is false.
bool EffectMove::CanExecuteEffect(IAbilitySource* source, Index2 position,
                                  const std::vector<AbstractFighter*>& targets) {
    for (const auto& path : EvaluatePaths(source, position, targets)) {
        if (path->CanMove()) return true;
    }
    return false;
}

// Enemies are compared in order, so the same ones listed differently count as a mismatch.
bool EffectMove::TestCacheMatch(IAbilitySource* source, Index2 position,
                                const std::vector<AbstractFighter*>& targets) const {
    return source == cachedSource && position == cachedCenterPoint && EnemiesAmong(targets) == cachedTargets;
}

void EffectMove::ExecuteEffect(IAbilitySource* source, Index2 position,
                               const std::vector<AbstractFighter*>& targets) {
    if (TestCacheMatch(source, position, targets)) {
        ProcessFighterPaths(cachedPaths);
    } else {
        ProcessFighterPaths(EvaluatePaths(source, position, targets));
    }
}

void EffectMove::ExecuteEffect(Battle&, IAbilitySource* source, AbstractFighter& target) {
    // The cell comes from AimAt or the last evaluation, one of which must come first.
    ExecuteEffect(source, cachedCenterPoint, {&target});
}

void EffectMove::Apply(Battle& battle, IAbilitySource* source, Index2 position,
                       const std::vector<AbstractFighter*>& targets) {
    auto& logger = battle.BattleLogger();
    for (auto* target : targets) logger.LogAbility(source, target, Ability());
    ExecuteEffect(source, position, targets);
    // A second loop, because the position must be read after the moves.
    for (auto* target : targets) {
        if (auto* enemy = dynamic_cast<EnemyFighter*>(target))
            logger.LogAbilityMove(source, enemy, enemy->Position);
    }
}

// The list is taken by value because the loop erases from it; the path objects stay shared with
// the caller.
void EffectMove::ProcessFighterPaths(std::vector<std::shared_ptr<FighterMovementPath>> paths) {
    while (!paths.empty()) {
        std::vector<std::shared_ptr<FighterMovementPath>> setAside;
        for (const auto& path : paths) {
            if (!path->HasMovesRemaining() || !path->StepMove()) setAside.push_back(path);
        }
        // Failed moves wait until the whole pass has stepped. A path of two cells that is stopped
        // at the second steps in pass one, then gets DoFailedMove in pass two and drops out.
        for (const auto& path : setAside) {
            if (path->HasMovesRemaining()) path->DoFailedMove();
        }
        std::erase_if(paths,
                      [&](const auto& path) { return std::ranges::find(setAside, path) != setAside.end(); });
    }
}

}  // namespace corvel
