/*
 * Turns what happens to a fighter in battle into calls on its figure: health changes and ability
 * uses come in, and a subclass plays the matching Die, Hurt, Heal, Attack or SkipAttack.
 * CreateParticleEffects starts effect flows and keeps them in abilityEffectFlows, the list that
 * WaitUntilAttacksAreDone polls and finally empties. The fighter view supplies the sorting order
 * and the default shape; it may be absent, so both uses check for it first.
 */
#include "battle_view/fighters/FighterRenderer.h"

#include <algorithm>
#include <cmath>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleRoutine.h"
#include "battle/fighters/AbstractFighter.h"
#include "battle/fighters/IFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle/targeting/Targeting.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/scene/BattleDelaySources.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

namespace {

/// The targeting record that names a component's effect art.
const ITargetingData* EffectTargetingRecord(const IAbilityComponent& component) {
    // A TargetedEffects component answers from its own data alone: when that data is null the
    // result is null, and its targeting is not tried.
    if (const auto* effects = dynamic_cast<const TargetedEffects*>(&component))
        return effects->GetData() ? effects->GetData()->targetingData.get() : nullptr;
    // Casting a null Targeting() gives null, so a component without targeting falls through to the
    // end.
    if (const auto* shape = dynamic_cast<const ShapeTargeting*>(component.Targeting()))
        return shape->GetData().get();
    return nullptr;
}

}  // namespace

void FighterRenderer::Awake() {
    BattleDelaySources::Of(engine::Application::Current()).Add(*this, *this);
}

void FighterRenderer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("statusBarElevation", statusBarElevation);
    fields.Optional("particleEffectAttachements", particleEffectAttachements);
}

void FighterRenderer::SetStatusBarElevation(float value) {
    // The new height is stored before the event is raised, so a listener that recalculates the
    // plate's position already reads it.
    statusBarElevation = value;
    OnStatusBarPositionChanged.Raise();
}

void FighterRenderer::ProvideBattleDelays(Battle& battle,
                                          const std::function<void(BattleRoutine)>& addDelay) {
    // Outside this phase no wait is added, even if effects are still running.
    if (battle.GetPhaseIsActive<WaitForAttackToFinishPhase>())
        addDelay(WaitUntilAttacksAreDone(engine::Ref<FighterRenderer>(this)));
}

BattleRoutine FighterRenderer::WaitUntilAttacksAreDone(engine::Ref<FighterRenderer> renderer) {
    // The wait belongs to the battle's phase: it lets go once the figure is gone.
    while (auto* figure = renderer.Get()) {
        // A null flow counts as finished, so it can't hold the turn.
        const bool running = std::ranges::any_of(
            figure->abilityEffectFlows, [](const auto& flow) { return flow && !flow->IsComplete(); });
        if (!running) {
            // The list is emptied only when no flow in it is still running; until then finished
            // flows stay beside the running ones.
            figure->abilityEffectFlows.clear();
            co_return;
        }
        co_yield Pause{};
    }
}

void FighterRenderer::CreateParticleEffects(Ability* ability) {
    if (!ability) return;
    const auto* view = fighterController.Get();
    const int sortingOrder = view ? view->SortingOrder() : 0;
    // Without attachment points no flow starts at all. With 2 points and an ability of 3
    // components, 6 flows start.
    for (const auto& attachmentPoint : particleEffectAttachements) {
        for (const auto& component : ability->Components()) {
            const auto* record = component ? EffectTargetingRecord(*component) : nullptr;
            // A component with no record, or a record with no asset ID, still starts a flow, with
            // an empty ID.
            std::string assetID = record && record->GetAssetID() ? *record->GetAssetID() : std::string();
            auto onCreated = [self = engine::Ref<FighterRenderer>(this),
                              attachmentPoint](engine::Node& spawned) {
                // The effect may appear after the figure has gone.
                auto* figure = self.Get();
                if (!figure) return;
                // Parenting comes before AttachParticle because the attachment may set a local
                // position, which has to be relative to the figure's node.
                spawned.SetParent(&figure->Owner(), false);
                figure->AttachParticle(attachmentPoint, spawned);
            };
            abilityEffectFlows.push_back(AbilityEffectFlow::StartNewFlow(std::move(assetID), {glm::vec3(0)},
                                                                         sortingOrder, std::move(onCreated)));
        }
    }
}

void FighterRenderer::SetFighterController(corvel::FighterController* value) {
    fighterController = engine::Ref<corvel::FighterController>(value);
}

void FighterRenderer::Setup(corvel::FighterController* fighterView) {
    SetFighterController(fighterView);
    Idle(true);
}

// The view found above the node replaces one kept earlier by Setup.
void FighterRenderer::Start() {
    SetFighterController(Owner().GetComponentInParent<corvel::FighterController>());
    Idle(true);
}

float FighterRenderer::RandomFraction() {
    const float value = engine::Application::Current().Rng().Value();
    // The generator may return exactly 1, which is folded to 0 to keep the upper bound out; a
    // caller multiplying by a length then never lands on its very end.
    return value >= 1.f ? 0.f : value;
}

void FighterRenderer::FighterHealthChanged(const AbstractFighter& fighter, const DamageValues& damageValues) {
    // Death is tested before the sign of the change, so a hit of -25 that leaves 0 health plays
    // Die and not Hurt, while one that leaves 30 plays Hurt. A change of 0 on a living fighter
    // plays nothing.
    if (fighter.Health() < 1) {
        Die();
    } else if (damageValues.amountChanged < 0) {
        Hurt();
    } else if (damageValues.amountChanged > 0) {
        Heal();
    }
}

void FighterRenderer::UseAbility(Ability& ability, const Index2&) {
    if (dynamic_cast<INoActionAbility*>(&ability))
        SkipAttack();
    else
        Attack(&ability);
}

glm::vec3 FighterRenderer::FighterStatusBarLocalPosition(const Shape* shape) const {
    // A shape passed in wins over the view's model. When neither exists the error is logged, but a
    // position is still returned, with x at 0.
    if (!shape) {
        const auto* view = fighterController.Get();
        shape = view && view->Model() ? view->Model()->Shape.get() : nullptr;
    }
    if (!shape)
        engine::Log::Error("Could not determine Shape to use to calculate FighterStatusBar.LocalPosition.x");
    return CalcFighterStatusBarLocalPosition(shape, statusBarElevation);
}

glm::vec3 FighterRenderer::DefaultFighterStatusBarLocalPosition(const Shape* shape) {
    return CalcFighterStatusBarLocalPosition(shape, DEFAULT_STATUS_BAR_ELEVATION);
}

// A shape from MinX 0 to MaxX 2 gives x = 1, and one a single cell wide gives 0. The subtraction
// is done in 64 bits so that extreme bounds don't overflow.
glm::vec3 FighterRenderer::CalcFighterStatusBarLocalPosition(const Shape* shape, float elevation) {
    // The width difference in whole cells, halved, puts the plate over the middle of a wide fighter.
    const float x =
        shape ? static_cast<float>(static_cast<std::int64_t>(shape->MaxX()) - shape->MinX()) * 0.5f : 0.f;
    return {x, elevation, -0.1f};
}

BattleRoutine WaitBattleSeconds(float seconds) {
    const auto& clocks = engine::Application::Current().Time();
    // The deadline is fixed once and compared with the scaled clock: started at 10.0 with 0.5
    // seconds, the wait ends on the first check at or after 10.5. Zero or negative seconds end it
    // without a pause.
    const double end = clocks.scaledTime + seconds;
    while (engine::Application::Current().Time().scaledTime < end) co_yield Pause{};
}

}  // namespace corvel
