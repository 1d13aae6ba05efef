#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/fighters/AbstractFighter.h"
#include "battle/fighters/Board.h"

namespace corvel {

struct BattleServices;

/// An enemy on the board: a footprint anchored at its cell, which pushes and pulls move one cell at a
/// time as long as it stays on the board and overlaps no other living enemy.
class EnemyFighter final : public AbstractFighter {
public:
    EnemyFighter(const IFighterData& data, Board* board, const std::shared_ptr<BattleLogger>& logger,
                 const BattleServices& services);

    engine::Event<Index2> OnMoveTo;
    engine::Event<Index2> OnFailedMoveTo;

    std::shared_ptr<corvel::Shape> Shape;
    std::string AssetID;
    std::optional<std::string> AvatarID;
    CachedFighterType FighterType = CachedFighterType::None;
    Index2 Position;

    std::int32_t StartingCooldown() const { return startingCooldown; }
    /// Whether the footprint anchored at the position would overlap this enemy's, pivots aligned.
    bool Collides(const corvel::Shape& shape, Index2 position) const;
    bool CanMoveTo(Index2 position, EnemyFighter** blocker = nullptr) const;
    void MoveTo(Index2 position);
    void RemoveHandlers() override;
    const Board& GetBoard() const { return *board; }
    std::string ToString() const;

private:
    std::int32_t startingCooldown = 0;
    Board* board;
};

/// The cells of a push or pull, along x first and then along y.
struct MovementPath {
    /// Empty for a zero or missing offset. A path longer than the limit is cut there: no fighter walks
    /// further than across the board, and the server's offset could otherwise ask for billions of cells.
    static std::vector<Index2> EvaluatePathToOffset(
        Index2 source, Index2 offset, std::int64_t maxLength = std::numeric_limits<std::int32_t>::max());
};

/// One enemy's walk through a move effect's path, one cell per step.
class FighterMovementPath {
public:
    FighterMovementPath(EnemyFighter* fighter, Index2 offset);

    EnemyFighter* Fighter() const { return fighter; }
    bool HasMovesRemaining() const { return currentStep < static_cast<std::int64_t>(path.size()); }
    bool CanMove();
    bool StepMove();
    void DoFailedMove();
    EnemyFighter* GetBlockingFighter() const { return currentBlocker; }
    void EvalPath();
    const std::vector<Index2>& Path() const { return path; }
    Index2 Destination() const { return destination; }

private:
    EnemyFighter* fighter;
    Index2 offset;
    Index2 source;
    Index2 destination;
    std::vector<Index2> path;
    std::int64_t currentStep = 0;
    EnemyFighter* currentBlocker = nullptr;
};

}  // namespace corvel
