#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "battle/core/BattleReport.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class AbilityEffectFlow;

class AbstractFighter;
class Ability;
class Battle;
class BattleRoutine;
class FighterController;
class Shape;
struct DamageValues;
struct Index2;

/// Draws one fighter's figure and plays its animations. The fighter view forwards its enemy's health
/// changes and ability uses here; the battle asks every renderer for the delays that let the turn wait
/// until the figures have finished moving.
class FighterRenderer : public engine::Component, public IBattleDelaySource {
public:
    static constexpr std::string_view EFFECT_EVENT = "effect";
    static constexpr float DEFAULT_STATUS_BAR_ELEVATION = 1.65f;

    /// Raised once the death animation has finished and the figure is hidden.
    engine::Event<> OnDeathAnimationComplete;
    /// Raised when the name plate's height above the figure changes.
    engine::Event<> OnStatusBarPositionChanged;

    void Describe(engine::Fields& fields) override;

    float StatusBarElevation() const { return statusBarElevation; }
    void SetStatusBarElevation(float value);
    const std::vector<std::string>& ParticleEffectAttachements() const { return particleEffectAttachements; }

    void ProvideBattleDelays(Battle& battle, const std::function<void(BattleRoutine)>& addDelay) override;

    /// The node that carries the figure, which the monster viewer scales and moves.
    virtual engine::Node& RendererTransform() = 0;
    virtual void OnBattleSpeedChange(float battleSpeed) {}
    /// Puts the figure at a sorting order and answers the highest order it now uses.
    virtual int SetSortingOrder(int sortingOrder) = 0;
    virtual void Idle(bool randomFrame) = 0;
    virtual void Attack(Ability* ability) = 0;
    virtual void SkipAttack() = 0;
    virtual void Die() = 0;
    virtual void Hurt() = 0;
    virtual void Heal() = 0;
    virtual void AttachParticle(const std::string& attachmentPoint, engine::Node& particle) = 0;

    /// The fighter view above the figure; none outside a battle.
    corvel::FighterController* FighterController() const { return fighterController.Get(); }
    void SetFighterController(corvel::FighterController* value);
    /// Keeps the fighter view and starts the idle loop at a random point, for a renderer set up by hand.
    void Setup(corvel::FighterController* fighterView);
    void FighterHealthChanged(const AbstractFighter& fighter, const DamageValues& damageValues);
    void UseAbility(Ability& ability, const Index2& position);
    /// Starts the attack's effects at each attachment point of the figure: one flow per point and per
    /// component of the ability.
    void CreateParticleEffects(Ability* ability);
    /// Holds the turn until every effect that the attacks started has played out.
    static BattleRoutine WaitUntilAttacksAreDone(engine::Ref<FighterRenderer> renderer);
    const std::vector<std::shared_ptr<AbilityEffectFlow>>& AbilityEffectFlows() const {
        return abilityEffectFlows;
    }

    /// Where the name plate sits, from the fighter's shape (the fighter view's enemy's when none is
    /// given): centred over its width.
    glm::vec3 FighterStatusBarLocalPosition(const Shape* shape) const;
    static glm::vec3 DefaultFighterStatusBarLocalPosition(const Shape* shape);
    static glm::vec3 CalcFighterStatusBarLocalPosition(const Shape* shape, float elevation);

protected:
    /// Lists the renderer among the battle's delay sources; a subclass's Awake calls it first.
    void Awake() override;
    void Start() override;
    /// A uniform float in [0, 1) from the application's generator.
    static float RandomFraction();

private:
    engine::Ref<corvel::FighterController> fighterController;
    float statusBarElevation = DEFAULT_STATUS_BAR_ELEVATION;
    std::vector<std::string> particleEffectAttachements;
    std::vector<std::shared_ptr<AbilityEffectFlow>> abilityEffectFlows;
};

/// Waits a time of game time inside the battle, whatever the frame rate. Refers to no renderer, so it
/// may outlive the figure that asked for it.
BattleRoutine WaitBattleSeconds(float seconds);

}  // namespace corvel
