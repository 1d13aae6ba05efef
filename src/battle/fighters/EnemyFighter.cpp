/*
 * Sets up an enemy from its data and moves it over the board by forced steps. The constructor
 * fills in looks and races from a template or an ally record and picks the AI. FighterMovementPath
 * lists the cells of a push or pull once, then tries them one at a time through CanMoveTo and
 * MoveTo. The board supplies the other enemies, so each step is checked against where they stand
 * at that moment.
 */
#include "battle/fighters/EnemyFighter.h"

#include <cstdlib>

#include "battle/abilities/Ability.h"
#include "battle/core/BattleServices.h"
#include "battle/fighters/FighterAI.h"
#include "engine/core/Object.h"

namespace corvel {

EnemyFighter::EnemyFighter(const IFighterData& data, Board* board,
                           const std::shared_ptr<BattleLogger>& logger, const BattleServices& services)
    : AbstractFighter(data, logger), board(board) {
    if (!board) throw engine::NullReferenceError("Board cannot be null.");
    Shape = data.Shape();
    // Without a shape the enemy gets an empty one, so that Collides and CanMoveTo can dereference
    // Shape without a check.
    if (!Shape) Shape = std::make_shared<corvel::Shape>();
    Position = data.Position();
    startingCooldown = data.StartingCooldown();
    FighterType = data.FighterType();

    if (FighterType == CachedFighterType::Fighter) {
        AssetID.clear();
        std::shared_ptr<FighterTemplateData> fighterTemplate;
        // A template already attached to the data wins; the lookup by TemplateID is made only
        // without one. If neither gives a template, AssetID stays empty.
        if (const auto* content = dynamic_cast<const ContentFighterData*>(&data);
            content && content->CachedTemplate()) {
            fighterTemplate = content->CachedTemplate();
        } else if (!TemplateID.empty() && services.findFighterTemplate) {
            fighterTemplate = services.findFighterTemplate(TemplateID);
        }
        if (fighterTemplate) {
            AssetID = fighterTemplate->assetID.value_or("");
            AvatarID = fighterTemplate->avatarID;
            Races = fighterTemplate->races.value_or(FighterRaces{});
        }
    } else if (FighterType == CachedFighterType::Ally && services.findAlly) {
        // For an ally fighting as an enemy, TemplateID is used as the ally's id, and the name and
        // race come from that ally's content.
        if (const auto ally = services.findAlly(TemplateID)) {
            DisplayName = ally->displayName.value_or("");
            Races = {ally->race};
        }
    }

    // The cooldown applies to all the enemy's abilities alike, and must be read from the data
    // before this loop.
    for (const auto& ability : Abilities) ability->SetStartingCoolDown(startingCooldown);
    // With no abilities there is nothing to choose, so the AI that returns an empty choice is
    // used.
    if (Abilities.empty()) {
        ownAI = std::make_unique<NullFighterAI>();
    } else {
        ownAI = std::make_unique<MonsterFighterAI>(this);
    }
    ai = ownAI.get();
}

// Shifts the other footprint into this enemy's own frame: with this enemy at (1,1) and the tested
// position (3,1), the offset is (2,0).
bool EnemyFighter::Collides(const corvel::Shape& shape, Index2 position) const {
    return Shape->Intersects(shape, position - Position);
}

bool EnemyFighter::CanMoveTo(Index2 position, EnemyFighter** blocker) const {
    // Cleared first, so a false result with a null blocker means the board's edge stopped the move
    // and not another enemy.
    if (blocker) *blocker = nullptr;
    if (!board->IsInBounds(*Shape, position)) return false;
    for (const auto& other : board->FightersOnBoard()) {
        // The enemy's own cells and those of dead enemies don't block, so it can step onto cells
        // its own footprint covers now.
        if (!other || other.get() == this || !other->IsAlive()) continue;
        if (other->Collides(*Shape, position)) {
            if (blocker) *blocker = other.get();
            return false;
        }
    }
    return true;
}

// Position is already updated when OnMoveTo is raised. On failure it stays as it was, and
// OnFailedMoveTo carries the cell that was refused.
void EnemyFighter::MoveTo(Index2 position) {
    if (CanMoveTo(position)) {
        Position = position;
        OnMoveTo.Raise(position);
    } else {
        OnFailedMoveTo.Raise(position);
    }
}

void EnemyFighter::RemoveHandlers() {
    AbstractFighter::RemoveHandlers();
    OnMoveTo.Clear();
    OnFailedMoveTo.Clear();
}

std::string EnemyFighter::ToString() const {
    return "(Fighter  id + " + FighterID + ", name = " + DisplayName + " )";
}

// Lists the cells after the source, up to and including the last one. From (2,2) with offset
// (2,-1) the path is (3,2), (4,2), (4,1); a limit of 2 would drop (4,1).
std::vector<Index2> MovementPath::EvaluatePathToOffset(Index2 source, Index2 offset, std::int64_t maxLength) {
    std::vector<Index2> path;
    if (offset == Index2::NONE || offset == Index2::ZERO) return path;
    // Widened before taking the absolute value, because the smallest 32-bit number has no positive
    // 32-bit counterpart.
    const std::int64_t xLeg = std::llabs(static_cast<std::int64_t>(offset.x));
    const std::int64_t yLeg = std::llabs(static_cast<std::int64_t>(offset.y));
    const std::int64_t length = std::min(xLeg + yLeg, std::max<std::int64_t>(maxLength, 0));
    path.reserve(static_cast<std::size_t>(length));
    Index2 cell = source;
    const Index2 stepX{Sign(offset.x), 0};
    const Index2 stepY{0, Sign(offset.y)};
    for (std::int64_t i = 0; i < xLeg && static_cast<std::int64_t>(path.size()) < length; ++i) {
        cell = cell + stepX;
        path.push_back(cell);
    }
    for (std::int64_t i = 0; i < yLeg && static_cast<std::int64_t>(path.size()) < length; ++i) {
        cell = cell + stepY;
        path.push_back(cell);
    }
    return path;
}

// The source is fixed here, so the path doesn't follow later moves made outside it. The
// destination is the full offset, which a blocked or cut walk may not reach.
FighterMovementPath::FighterMovementPath(EnemyFighter* fighter, Index2 offset)
    : fighter(fighter), offset(offset), source(fighter->Position), destination(fighter->Position + offset) {
    EvalPath();
}

void FighterMovementPath::EvalPath() {
    const auto& board = fighter->GetBoard();
    // Past the board's width and height every cell is off the board, where the walk stops anyway.
    const std::int64_t limit = static_cast<std::int64_t>(board.Width()) + board.Height() + 2;
    path = MovementPath::EvaluatePathToOffset(source, offset, limit);
}

// Checks the next cell without moving, and records who blocks it for GetBlockingFighter.
bool FighterMovementPath::CanMove() {
    if (!HasMovesRemaining()) return false;
    return fighter->CanMoveTo(path[static_cast<std::size_t>(currentStep)], &currentBlocker);
}

// Advances only after a successful check, so a blocked step can be tried again on the same cell.
bool FighterMovementPath::StepMove() {
    if (!HasMovesRemaining() || !CanMove()) return false;
    fighter->MoveTo(path[static_cast<std::size_t>(currentStep)]);
    ++currentStep;
    return true;
}

// Sends the blocked cell through MoveTo so that OnFailedMoveTo is raised. The step counter is left
// alone.
void FighterMovementPath::DoFailedMove() {
    if (!HasMovesRemaining()) return;
    fighter->MoveTo(path[static_cast<std::size_t>(currentStep)]);
}

}  // namespace corvel
