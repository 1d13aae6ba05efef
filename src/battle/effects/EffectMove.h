#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/effects/Effect.h"
#include "battle/fighters/EnemyFighter.h"

namespace corvel {

/// Pushes or pulls the enemies that an ability's shape covers: each by the offset of the first of its
/// cells that lies on a move source, all of them one cell per pass, so that they block one another.
class EffectMove final : public Effect {
public:
    const std::vector<MoveIndex2>& GetMoves() const { return moves; }
    void SetMoves(std::vector<MoveIndex2> value);

    bool CanExecuteEffect(IAbilitySource* source, Index2 position,
                          const std::vector<AbstractFighter*>& targets);
    std::vector<std::shared_ptr<FighterMovementPath>> EvaluatePaths(
        IAbilitySource* source, Index2 position, const std::vector<AbstractFighter*>& targets);
    /// Logs the use on each target, moves them as aimed at `position`, then logs each enemy's cell. The
    /// paths of the last evaluation are reused when it was made for the same source, cell and targets.
    void Apply(Battle& battle, IAbilitySource* source, Index2 position,
               const std::vector<AbstractFighter*>& targets);
    /// Names the cell that the owning component was aimed at, for a move applied one target at a time
    /// through the common effect path, which hands each effect only its target.
    void AimAt(Index2 position) { cachedCenterPoint = position; }
    void ExecuteEffect(IAbilitySource* source, Index2 position, const std::vector<AbstractFighter*>& targets);
    void ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) override;
    using Effect::Apply;

    bool TestCacheMatch(IAbilitySource* source, Index2 position,
                        const std::vector<AbstractFighter*>& targets) const;
    static void ProcessFighterPaths(std::vector<std::shared_ptr<FighterMovementPath>> paths);
    Index2 EvaluatePivot() const;
    Index2 EvaluateOffsetForFighter(Index2 centerPoint, Index2 pivot, const EnemyFighter& fighter);

protected:
    void SetUpFromData(int depth) override;

private:
    void InitMoveHash();
    static std::vector<EnemyFighter*> EnemiesAmong(const std::vector<AbstractFighter*>& targets);

    std::vector<MoveIndex2> moves;
    std::unordered_map<Index2, Index2> moveMap;
    IAbilitySource* cachedSource = nullptr;
    std::vector<EnemyFighter*> cachedTargets;
    Index2 cachedCenterPoint;
    std::vector<std::shared_ptr<FighterMovementPath>> cachedPaths;
};

}  // namespace corvel
