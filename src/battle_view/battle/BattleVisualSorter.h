#pragma once

namespace corvel::engine {
class Node;
}

namespace corvel {

class BattleController;

/// Puts the enemies in front of the battle's backdrop: every fighter view draws just above the highest
/// order that the backdrop's sprites use, and the ability effects start from the same base.
class BattleVisualSorter {
public:
    /// The highest sorting order found in the backdrop; 0 until sorted, and without sprites.
    int BackgroundLayer() const { return backgroundLayer; }

    void SortBattleVisuals(const BattleController& battleController, const engine::Node* background);
    /// The highest order of the active sprites at and below the node; 0 when it has none.
    static int CalculateMaxLayer(const engine::Node& node);
    /// Every wave's fighter views, the waves not yet shown included, get BackgroundLayer + 1.
    void UpdateEnemySortingOrder(const BattleController& battleController) const;

private:
    int backgroundLayer = 0;
};

}  // namespace corvel
