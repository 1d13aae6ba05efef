#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/effects/Effect.h"
#include "engine/async/CoroutineRules.h"
#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
class Image;
class ParticleEmitter;
class RawImage;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AbstractFighter;

/// A filled bar with a label of current and total health. A new value slides the fill there in half a
/// second; the colour runs from red when empty to green when full, flashes red on a loss and green on a
/// gain, and a loss can throw blood from the end of the fill.
class HealthBar : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Setup(float initialHealth, float initialMaxHealth);
    /// A full bar, for previews.
    void PreviewSetup() { Setup(1, 1); }
    void SetHealthValues(float currentHealth, float totalHealth, bool animate);
    void SetGoalFillAmount(float fillAmount);
    void ForceSetFillAmount(float fillAmount);
    /// Draws one state of the bar.
    void Set(float percent, float animationProgress);
    void UpdateText();
    void UpdateDamageEffect(bool emit);

    float CurrentFill() const { return currentFill; }
    float GoalFillAmount() const { return goalFillAmount; }
    bool IsAnimating() const { return healthBarAnimation.has_value(); }
    /// The label's text for a health of a total, in the bar's format.
    std::string FormatText(float current, float total) const;

protected:
    void Update() override;

private:
    engine::Routine AnimateHealthBar();
    void StartAnimation();

    std::vector<engine::Ref<engine::Image>> colorizedImages;
    engine::Ref<engine::Image> bar;
    float tweenDuration = 0.5f;
    engine::Ref<engine::Text> text;
    std::string textFormat = "{0}/{1}";
    engine::Ref<engine::ParticleEmitter> BloodParticleEffect;
    float currentHealth = 0;
    float totalHealth = 0;
    float goalFillAmount = 1;
    std::optional<engine::Routine> healthBarAnimation;
    engine::Color barMinColor{1, 0, 0, 1};
    engine::Color barMaxColor{0, 1, 0, 1};
    float currentFill = 0;

public:
    // The bar steps its own animation routine.
    using OwnsItsCoroutineFrames = void;
};

/// A health bar bound to one battle fighter: it follows the fighter's hits, heals and the health that
/// the server sets for a co-operative boss.
class FighterHealthBar final : public HealthBar {
public:
    engine::Event<> OnCleanup;

    FighterHealthBar() {
        OnCleanup.Add([] {});
    }
    /// Binds the bar to a fighter; with none it only shows the values once.
    void Setup(AbstractFighter* fighter);
    void OnFighterHealthChanged(AbstractFighter* fighter, const std::shared_ptr<DamageValues>& damageValues);
    void OnBossHealthChanged(AbstractFighter* fighter);
    AbstractFighter* Fighter() const { return fighter.lock().get(); }

protected:
    void Update() override;

private:
    void OnFighterHealed(IAbilitySource* source, AbstractFighter* target, std::int32_t amount);
    void ShowFighterHealth(bool animate);

    /// What the bar follows now; OnCleanup renews it.
    engine::Lifetime following;
    std::weak_ptr<AbstractFighter> fighter;
    /// A heal is announced before it is applied, so the bar reads the new health at its next update.
    bool healPending = false;
};

/// Keeps a tiled bar texture from stretching: sets the horizontal repeat of its raw image from the
/// image's and the texture's proportions.
class HealthBarTextureController final : public engine::Component {
public:
    bool NeedsRect() const override { return true; }

protected:
    void OnEnable() override;
};

}  // namespace corvel
