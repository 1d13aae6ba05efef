#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "battle/phases/BattlePhase.h"
#include "battle/phases/EndPhases.h"
#include "battle_view/scene/BattleUpdateStrategies.h"
#include "engine/core/Ref.h"
#include "ui/tutorial/TutorialPointer.h"

namespace corvel {

class AbilityButtonGroup;
class BattleController;
class BattleUICanvas;
class FighterController;
class FTUETutorialAsset;
class TutorialAsset;
class TutorialText;

/// The first battle's end in place of the victory: the running effects are ended and the red dragon
/// closes the battle.
class TutorialBattleCompleteStrategy final : public IBattleCompleteStrategy {
public:
    std::shared_ptr<AbstractBattlePhase> CompleteBattle(corvel::Battle& battle, bool groupBattle) override;
};

/// A red dragon rises over the board and breathes fire, the HUD fades out, and the guided tutorial's
/// battle step is reported, which starts the next step. The phase never ends: the next step's scenes
/// replace the battle's.
class CompleteTutorialBattlePhase final : public AbstractBattlePhase {
public:
    static constexpr float FIRE_SECONDS = 2.f;
    static constexpr std::string_view FIRE_EVENT = "fire_fx";

    /// Takes the first-time asset, loaded by start-up; throws TaskDidNotProvideImmediateResultException
    /// when it is not in yet.
    explicit CompleteTutorialBattlePhase(corvel::Battle* battle);
    CompleteTutorialBattlePhase(corvel::Battle* battle, std::shared_ptr<FTUETutorialAsset> ftueTutorialAsset)
        : AbstractBattlePhase(battle), ftueTutorialAsset(std::move(ftueTutorialAsset)) {}

private:
    BattleRoutine OnRun() override;

    std::shared_ptr<FTUETutorialAsset> ftueTutorialAsset;
};

/// The first battle's script, run beside it for as long as its scene is shown: every control of the HUD
/// is off until the first cinematic has ended, then three abilities are shown one at a time, each with a
/// hand that glides from its card to where it goes and the only card that takes a drag.
class TutorialBattleControllerUpdateStrategy final
    : public IBattleControllerUpdateStrategy,
      public std::enable_shared_from_this<TutorialBattleControllerUpdateStrategy> {
public:
    static constexpr std::string_view ABILITY_1 = "ability_tutorial_attack1";
    static constexpr std::string_view ABILITY_2 = "ability_tutorial_defend2";
    static constexpr std::string_view ABILITY_3 = "ability_tutorial_wipe3";
    static constexpr std::string_view FIGHTER_1 = "fighter_dragoncommander";
    static constexpr std::string_view COUNTDOWN_TEXT =
        "Enemy turns count down as you play. When this number reaches 0 they will attack after you.";
    static constexpr std::string_view DEFEND_TEXT = "Play a defensive ability to guard yourself.";

    /// Takes the tutorial asset, loaded by start-up; throws TaskDidNotProvideImmediateResultException when
    /// it is not in yet.
    TutorialBattleControllerUpdateStrategy();

    engine::Routine BattleUpdate(BattleController* battleController, BattleUICanvas* ui,
                                 AbilityButtonGroup* allyAbilityButtonGroup) override;

    /// Set when the first cinematic has ended: the script waits for it.
    bool Start = false;

    static void DisableAllyButtons(BattleUICanvas* battleUI);
    static void EnableAbilityButton(AbilityButtonGroup* allyAbilities, std::string_view contentID,
                                    bool enabled);
    /// The enemy of that template in the first shown wave; none when either is missing.
    static FighterController* GetFighterController(BattleController* battleController,
                                                   std::string_view contentID);
    /// Screen pixels, origin at the bottom left, at the middle of where the target is laid out now; none
    /// when the enemy or the button is missing.
    static std::optional<glm::vec2> GetCooldownCounterPosition(BattleController* battleController,
                                                               std::string_view contentID);
    static std::optional<glm::vec2> GetBoardPosition(BattleController* battleController,
                                                     std::string_view contentID);
    static std::optional<glm::vec2> GetAbilityButtonPosition(AbilityButtonGroup* allyAbilities,
                                                             std::string_view contentID);

private:
    /// The same places for a hand, asked again every frame: a hand follows its card, cell or counter when
    /// the screen changes shape, and stays where it was when the target goes; (0, 0) for a target never
    /// found.
    static TutorialPointer::Place AbilityButtonPlace(engine::Ref<AbilityButtonGroup> allyAbilities,
                                                     std::string_view contentID);
    static TutorialPointer::Place BoardPlace(engine::Ref<BattleController> battleController,
                                             std::string_view contentID);
    static TutorialPointer::Place CooldownCounterPlace(engine::Ref<BattleController> battleController,
                                                       std::string_view contentID, glm::vec2 offset = {0, 0});
    static TutorialPointer::Place ScreenCentrePlace();

    TutorialText& CreateTutorialText(std::string_view text, bool destroyWhenDone) const;
    static engine::Routine WaitForPointer(TutorialPointer* pointer, TutorialPointer::Place startPos,
                                          TutorialPointer::Place endPos, bool canDismiss, bool createTrail,
                                          int repeatCount);
    engine::Routine DemonstrateDefence(BattleController* battleController, AbilityButtonGroup* allyAbilities);

    std::shared_ptr<TutorialAsset> tutorialAsset;
};

}  // namespace corvel
