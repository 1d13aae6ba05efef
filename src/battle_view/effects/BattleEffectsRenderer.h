#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "battle/core/BattleReport.h"
#include "data/battle/Index2.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class Ability;
class AbilityEffectFlow;
class BattleController;
class BattleSceneController;
class BoardController;
class IAbilityComponent;
class AbstractBattlePhase;

}  // namespace corvel

namespace corvel::engine {
class Image;
}  // namespace corvel::engine

namespace corvel {

/// Plays the board-level effects of the abilities that allies use, placed by each component's visual
/// target, and holds the fighter's turn until they have played. Enemies and the hero's own deck are shown
/// by their figures alone.
class BattleEffectsRenderer final : public engine::Component, public IBattleDelaySource {
public:
    static constexpr glm::vec3 DEFAULT_NON_SHAPE_EFFECT_POSITION{2.1f, 0.f, 0.f};

    void Describe(engine::Fields& fields) override;

    /// Follows the battle of the battle controller.
    void Setup();

    void OnUseAbility(Ability* ability, Index2 position, const std::vector<Index2>& enemyPositions);

    std::shared_ptr<AbilityEffectFlow> DisplayScreenAbility(const IAbilityComponent& ac);
    std::shared_ptr<AbilityEffectFlow> DisplayPivotAbility(const IAbilityComponent& ac, Index2 position);
    std::shared_ptr<AbilityEffectFlow> DisplayShapeAbility(const IAbilityComponent& ac, Index2 position,
                                                           const std::vector<Index2>& enemyPositions,
                                                           bool drawEffectOnEmptyTile);
    std::shared_ptr<AbilityEffectFlow> DisplayTargettedTeamAbility(const IAbilityComponent& ac,
                                                                   const std::vector<Index2>& enemyPositions);
    std::shared_ptr<AbilityEffectFlow> DisplayTiledTeamAbility(const IAbilityComponent& ac);
    /// None when the component's targeting names no effect; a flow also for no positions.
    std::shared_ptr<AbilityEffectFlow> CreateParticleAtPositions(const IAbilityComponent& ac,
                                                                 std::vector<glm::vec3> positions);

    void ProvideBattleDelays(Battle& battle, const std::function<void(BattleRoutine)>& addDelay) override;
    BattleRoutine WaitUntilAttacksAreDone();

    const std::vector<std::shared_ptr<AbilityEffectFlow>>& AbilityEffectFlows() const {
        return abilityEffectFlows;
    }
    glm::vec3 NonShapeEffectPosition() const { return nonShapeEffectPosition; }

    engine::Event<> OnFinalCleanup;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBattleControllerSetupComplete();
    void OnEnterPhase(const std::shared_ptr<AbstractBattlePhase>& phase);
    std::shared_ptr<AbilityEffectFlow> Display(const IAbilityComponent& ac, Index2 position,
                                               const std::vector<Index2>& enemyPositions);
    /// The world point of the tile at the cell, the ring around the board included; none without a tile.
    std::optional<glm::vec3> TilePosition(Index2 cell) const;
    std::vector<glm::vec3> ScanBoard(const std::vector<Index2>* onlyCells) const;

    engine::Ref<BattleSceneController> battleSceneController;
    engine::Ref<BattleController> battleController;
    engine::Ref<BoardController> boardController;
    glm::vec3 nonShapeEffectPosition = DEFAULT_NON_SHAPE_EFFECT_POSITION;
    std::vector<std::shared_ptr<AbilityEffectFlow>> abilityEffectFlows;
};

/// The red flash over the whole screen when an ally is hurt, fading over fadeDuration of game time.
class FullScreenHurtEffect final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void OnHurt();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Image> image;
    float maxAlpha = 0.5f;
    float fadeDuration = 0.5f;
};

}  // namespace corvel
