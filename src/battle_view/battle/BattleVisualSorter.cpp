/*
 * Finds the backdrop's highest sprite order and puts the fighter views one above it. The layer is
 * stored before the views are updated, because the update reads it; run alone, the update uses the
 * layer of the last sort.
 */
#include "battle_view/battle/BattleVisualSorter.h"

#include <algorithm>
#include <optional>

#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/fighters/FighterController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace corvel {

void BattleVisualSorter::SortBattleVisuals(const BattleController& battleController,
                                           const engine::Node* background) {
    // Without a backdrop the layer falls back to 0 and the fighters draw at 1.
    backgroundLayer = background ? CalculateMaxLayer(*background) : 0;
    UpdateEnemySortingOrder(battleController);
}

int BattleVisualSorter::CalculateMaxLayer(const engine::Node& node) {
    // Starts empty rather than at 0 so that negative orders count: -5 and -3 give -3.
    std::optional<int> highest;
    for (const auto* sprite : node.GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!sprite->Enabled()) continue;
        highest = std::max(highest.value_or(sprite->SortingOrder()), sprite->SortingOrder());
    }
    return highest.value_or(0);
}

void BattleVisualSorter::UpdateEnemySortingOrder(const BattleController& battleController) const {
    for (const auto& wave : battleController.WaveControllers()) {
        if (!wave) continue;
        for (const auto& enemy : wave->Enemies())
            if (auto* view = enemy.Get()) view->SetSortingOrder(backgroundLayer + 1);
    }
}

}  // namespace corvel
