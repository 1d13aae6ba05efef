#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "battle/core/BattleRoutine.h"
#include "battle/core/FighterTeam.h"
#include "battle/phases/BattlePhase.h"
#include "battle/requests/GroupBattleRequests.h"
#include "battle_view/battle/BattleVisualSorter.h"
#include "battle_view/scene/BattleScene.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class AbilityButtonGroup;
class AbstractFighter;
class AlliesPanel;
class AllyAssetCollectionController;
class BattleEffectsRenderer;
class BattleUICanvas;
class FullScreenHurtEffect;
class BattleAssetCollection;
class BattleController;
class BoardController;
class MonsterAssetCollectionController;
struct DamageValues;

/// The root of the battle scene. Once the scene is bound to its battle it connects the battle to every
/// view in a fixed order, answers the battle's requests for view delays, runs the battle's display
/// routine, and in a co-operative boss battle keeps the bosses' health in step with the server.
class BattleSceneController final : public UIAssetRoot<BattleScene> {
public:
    /// Seconds without a damage report after which the once-a-second tick sends one.
    static constexpr double UPDATE_TIME = 5.0;

    void Describe(engine::Fields& fields) override;
    using UIAssetRoot::Setup;

    /// Binds everything to the battle. Boss healths make it a co-operative boss battle.
    void Setup(std::shared_ptr<corvel::Battle> battle, std::shared_ptr<BattleAssetCollection> assetCollection,
               std::optional<BossValues> bossHealths = std::nullopt);
    /// Hands the request on to every active delay source at or below the scene's root.
    void ProvideBattleDelays(corvel::Battle& battle, const std::function<void(BattleRoutine)>& addDelay);

    const std::shared_ptr<corvel::Battle>& Battle() const { return battle; }
    BoardController* Board() const { return board.Get(); }
    corvel::BattleController* BattleController() const { return battleController.Get(); }
    const BattleVisualSorter& VisualSorter() const { return visualSorter; }
    engine::Node* Background() const { return background.Get(); }
    const BossValues& DamagesDealt() const { return damagesDealt; }

    /// Raised once, when the controller is destroyed with its scene.
    engine::Event<> OnFinalCleanup;

protected:
    void OnSetup() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BindArtLookups();
    void PlaceBackground();
    /// Grows the backdrop about its pivot, from its own scale, until it covers the whole screen as the
    /// camera that the screen's shape placed sees it: a narrow screen's camera stands back far enough to
    /// see past the picture's edges.
    void CoverTheScreenWithBackground();
    /// Deals the allies' and the hero's decks to their cards; they are dealt again at each choice.
    void SetupAbilityButtonGroups();
    /// Redecorates the cards when the player's team must choose.
    void DecorateAbilityButtons(const BattlePhasePtr& phase);
    void SetupAlliesPanel();
    void OnEnterPhase(const BattlePhasePtr& phase);
    void OnAllyHealthChanged(AbstractFighter* fighter, const std::shared_ptr<DamageValues>& damageValues);
    /// The display routine of the scene's strategy; none without a scene.
    std::optional<engine::Routine> BattleUpdate();
    void Cleanup();

    void StartBossDamageSync();
    void OnWaveStart(const std::shared_ptr<EnemyList>& enemies);
    void OnEnemyHealthChanged(AbstractFighter* fighter, const std::shared_ptr<DamageValues>& damageValues);
    void SendGroupBossBattleDamage();
    void OnEachSecond();
    void OnDoDamage(const std::optional<BossValues>& healths);
    void StopBossDamageSync();

    engine::Ref<corvel::BattleController> battleController;
    engine::Ref<AllyAssetCollectionController> allyAssetCollectionController;
    engine::Ref<MonsterAssetCollectionController> monsterAssetCollectionController;
    engine::Ref<BoardController> board;
    engine::Ref<engine::Node> background;
    /// The backdrop's own scale, and where the camera stood and the screen's size when it was last fitted.
    glm::vec3 backgroundScale{1};
    glm::vec3 fittedCameraAt{0};
    glm::vec2 fittedScreen{0};
    engine::Ref<AbilityButtonGroup> allyAbilityButtonGroup;
    engine::Ref<AbilityButtonGroup> playerAbilityButtonGroup;
    engine::Ref<BattleUICanvas> battleUI;
    engine::Ref<BattleEffectsRenderer> battleEffectsRenderer;
    engine::Ref<AlliesPanel> alliesPanel;
    engine::Ref<FullScreenHurtEffect> allyHurtFullScreenEffect;

    BattleVisualSorter visualSorter;
    std::shared_ptr<corvel::Battle> battle;
    std::shared_ptr<BattleAssetCollection> assetCollection;
    std::optional<BossValues> bossHealths;
    engine::Ref<engine::Node> sceneRoot;
    BossValues damagesDealt;
    /// A copy of the wave's list: the wave clears and replaces its own as the battle goes on.
    std::optional<EnemyList> currentWaveEnemies;
    /// Every enemy whose health this controller follows, so that it can let go of each at the end.
    EnemyList followedEnemies;
    double lastUpdated = 0;
    bool cleanedUp = false;
};

}  // namespace corvel
