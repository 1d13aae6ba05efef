#pragma once

#include <memory>

#include "engine/async/Routine.h"

namespace corvel {

class AbilityButtonGroup;
class Battle;
class BattleController;
class BattleUICanvas;

/// Supplies the routine that runs beside a battle for as long as its scene is shown: the ordinary one
/// shows the battle's screen tutorials when they are due; a scripted battle drives its own story.
class IBattleControllerUpdateStrategy {
public:
    virtual ~IBattleControllerUpdateStrategy() = default;
    virtual engine::Routine BattleUpdate(BattleController* battleController, BattleUICanvas* ui,
                                         AbilityButtonGroup* allyAbilityButtonGroup) = 0;
};

/// The routine of every battle but the tutorial's: the ability-details pop-up, then the hero's-ability
/// pop-up, each at the player's first turn after it falls due and held until that turn is over.
class NormalBattleControllerUpdateStrategy final
    : public IBattleControllerUpdateStrategy,
      public std::enable_shared_from_this<NormalBattleControllerUpdateStrategy> {
public:
    engine::Routine BattleUpdate(BattleController* battleController, BattleUICanvas* ui,
                                 AbilityButtonGroup* allyAbilityButtonGroup) override;
};

}  // namespace corvel
