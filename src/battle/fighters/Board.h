#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/core/FighterTeam.h"
#include "data/battle/BattleRecords.h"
#include "data/battle/Index2.h"
#include "data/battle/Shape.h"

namespace corvel {

/// The battle's board of cells: its size, the enemies standing on it and whether the HUD may select.
class Board {
public:
    /// The ring of out-of-bounds tiles that the board's view draws around it.
    static constexpr std::int32_t OoB_BORDER = 1;

    explicit Board(const BoardData& data) : width(data.width), height(data.height) {}
    Board(std::int32_t width, std::int32_t height) : width(width), height(height) {}

    /// The enemies on the board now; empty until the battle supplies the current wave's.
    std::function<EnemyList()> FightersOnBoard = [] { return EnemyList(); };

    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    bool Locked() const { return selectionLocked; }
    void SetLocked(bool locked) { selectionLocked = locked; }

    bool IsInBounds(std::int32_t x, std::int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
    bool IsInBounds(Index2 cell) const { return IsInBounds(cell.x, cell.y); }
    /// Every cell of the shape added to the pivot is on the board; the shape's own pivot is not used.
    bool IsInBounds(const Shape& shape, Index2 pivot) const;

private:
    std::int32_t width;
    std::int32_t height;
    bool selectionLocked = false;
};

}  // namespace corvel
