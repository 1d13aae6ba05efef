/*
 * Draws health as a fill, a colour and a text, and sprays blood at the edge of the fill when it
 * drops. New values become a goal fill, reached at once or by a routine that Update advances, and
 * both ways end in Set, which compares with the last fill drawn to tell a loss from a gain. The
 * fighter's bar feeds this from health events. The texture controller separately fits a repeating
 * texture to its rect.
 */
#include "battle_view/hud/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/fighters/AbstractFighter.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "foundation/util/ColorUtil.h"

namespace corvel {

namespace {
/// A health cut toward zero to a whole number; values past the 64-bit range stop at its ends.
std::string WholeNumber(float value) {
    // NaN passes through clamp unchanged and has no valid integer conversion, so it is caught
    // first. Otherwise 99.9 gives "99".
    if (std::isnan(value)) return "0";
    // Just below 2^63, about 9.223e18, so the cast stays in range.
    constexpr double LIMIT = 9.2e18;
    const double cut = std::trunc(std::clamp(static_cast<double>(value), -LIMIT, LIMIT));
    return std::to_string(static_cast<long long>(cut));
}

// The search resumes behind the inserted value, so a value containing the key is not replaced
// again. The key must not be empty: it would be found at every position and the loop would not
// end.
std::string ReplaceAll(std::string text, std::string_view key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}
}  // namespace

void HealthBar::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("colorizedImages", colorizedImages);
    fields("bar", bar);
    fields.Optional("tweenDuration", tweenDuration);
    fields.Optional("text", text);
    fields.Optional("textFormat", textFormat);
    fields.Optional("BloodParticleEffect", BloodParticleEffect);
    fields.Optional("barMinColor", barMinColor);
    fields.Optional("barMaxColor", barMaxColor);
}

void HealthBar::Setup(float initialHealth, float initialMaxHealth) {
    SetHealthValues(initialHealth, initialMaxHealth, false);
    // Set moves the emitter only when the fill changes, so it is placed here in case the fill
    // stayed the same.
    if (BloodParticleEffect) UpdateDamageEffect(false);
}

void HealthBar::SetHealthValues(float current, float total, bool animate) {
    currentHealth = current;
    totalHealth = total;
    UpdateText();
    // A total of none leaves nothing to show: the bar is empty rather than undefined.
    const float fraction = total > 0 ? current / total : 0.f;
    // 30 of 120 gives 0.25, and 150 of 120 is held at 1 while the text still says 150.
    goalFillAmount = std::isnan(fraction) ? 0.f : std::clamp(fraction, 0.f, 1.f);
    if (animate) {
        StartAnimation();
    } else {
        Set(goalFillAmount, 1);
        // Without this, a running animation would go on moving the fill at the next Update.
        healthBarAnimation.reset();
    }
}

// Leaves the stored health and the text alone and does not clamp, so the caller passes a fraction
// from 0 to 1.
void HealthBar::SetGoalFillAmount(float fillAmount) {
    goalFillAmount = fillAmount;
    StartAnimation();
}

void HealthBar::ForceSetFillAmount(float fillAmount) {
    goalFillAmount = fillAmount;
    Set(fillAmount, 1);
    healthBarAnimation.reset();
}

void HealthBar::StartAnimation() {
    // Replaces any running animation; the new one starts from currentFill, so the bar turns toward
    // its new goal without a jump.
    healthBarAnimation.emplace(AnimateHealthBar());
}

std::string HealthBar::FormatText(float current, float total) const {
    return ReplaceAll(ReplaceAll(textFormat, "{0}", WholeNumber(current)), "{1}", WholeNumber(total));
}

void HealthBar::UpdateText() {
    if (auto* label = text.Get()) label->SetText(FormatText(currentHealth, totalHealth));
}

// A gain starts at barMaxColor and a loss at barMinColor, each blending into the colour proper to
// the fill as progress reaches 1. The fill is set first because UpdateDamageEffect reads it, and
// currentFill last because the comparisons need the previous value.
void HealthBar::Set(float percent, float animationProgress) {
    if (auto* fill = bar.Get()) fill->SetFillAmount(percent);
    const engine::Color base = ColorUtil::HSVLerp(barMinColor, barMaxColor, percent);
    engine::Color colour = base;
    if (percent > currentFill) {
        colour = ColorUtil::HSVLerp(barMaxColor, base, animationProgress);
        UpdateDamageEffect(false);
    } else if (percent < currentFill) {
        colour = ColorUtil::HSVLerp(barMinColor, base, animationProgress);
        UpdateDamageEffect(true);
    }
    for (auto& image : colorizedImages)
        if (auto* live = image.Get()) live->SetColor(colour);
    currentFill = percent;
}

engine::Routine HealthBar::AnimateHealthBar() {
    const float startingFill = currentFill;
    float t = 1;
    for (;;) {
        if (t <= 0) {
            Set(goalFillAmount, 1);
            co_return;
        }
        Set(glm::mix(goalFillAmount, startingFill, std::clamp(t, 0.f, 1.f)), 1 - t);
        t -= tweenDuration > 0 ? engine::Application::Current().Time().deltaTime / tweenDuration : 1.f;
        co_yield engine::NextFrame{};
    }
}

void HealthBar::Update() {
    if (healthBarAnimation && !healthBarAnimation->Update()) healthBarAnimation.reset();
}

void HealthBar::UpdateDamageEffect(bool emit) {
    auto* blood = BloodParticleEffect.Get();
    auto* fill = bar.Get();
    if (!blood || !fill || !fill->Owner().Rect()) return;
    engine::Node& emitter = blood->Owner();
    const glm::vec3 oldPosition = emitter.WorldPosition();
    const auto corners = UIRectExtensions::GetWorldCorners(*fill->Owner().Rect());
    glm::vec3 position = corners.GetAnchorPosition({fill->FillAmount(), 0.5f});
    if (const auto* camera = engine::CameraComponent::Main()) {
        const glm::vec3 toCamera = camera->Owner().WorldPosition() - position;
        // Moves the spray one unit toward the camera, in front of the bar. The length test avoids
        // normalizing a zero vector.
        if (glm::length(toCamera) > 0) position += glm::normalize(toCamera);
    }
    // The emitter moves even when nothing is emitted, so a later loss measures its distance from
    // the latest edge and not from an old one.
    emitter.SetWorldPosition(position);
    if (!emit || !emitter.ActiveInHierarchy()) return;
    const float distance = glm::distance(oldPosition, position);
    const float rate = blood->RateOverDistance().Evaluate(blood->Time());
    // The random term lets small losses spray now and then: a product of 0.5 with a draw of 0.8
    // gives 1.22, so one particle, while a draw of 0.2 gives 0.68 and none.
    const double count = std::floor(distance * rate + engine::Application::Current().Rng().Value() * 0.9);
    // Far jumps (a bar that moved across the screen) throw no more than a handful of sprays at once.
    constexpr double MOST = 1000;
    if (count >= 1) blood->Emit(static_cast<int>(std::min(count, MOST)));
}

void FighterHealthBar::Setup(AbstractFighter* value) {
    OnCleanup.Raise();
    OnCleanup.Clear();
    OnCleanup.Add([] {});
    // A heal noted for the former fighter must not animate the bar of the new one.
    healPending = false;
    if (!value) {
        fighter.reset();
        return;
    }
    HealthBar::Setup(static_cast<float>(value->Health()), static_cast<float>(value->TotalHealth()));
    fighter = value->weak_from_this();
    value->OnFighterHealthChanged.Add(this, &FighterHealthBar::OnFighterHealthChanged, following);
    value->OnBossHealthChanged.Add(this, &FighterHealthBar::OnBossHealthChanged, following);
    value->OnHeal.Add(this, &FighterHealthBar::OnFighterHealed, following);
    OnCleanup.Add([this] { following.Renew(); });
}

void FighterHealthBar::ShowFighterHealth(bool animate) {
    if (const auto held = fighter.lock())
        SetHealthValues(static_cast<float>(held->Health()), static_cast<float>(held->TotalHealth()), animate);
}

void FighterHealthBar::OnFighterHealthChanged(AbstractFighter*, const std::shared_ptr<DamageValues>&) {
    ShowFighterHealth(true);
}

void FighterHealthBar::OnBossHealthChanged(AbstractFighter*) {
    ShowFighterHealth(false);
}

// Only notes the heal. The next Update reads the health as it then stands, so several heals in one
// frame make one animation.
void FighterHealthBar::OnFighterHealed(IAbilitySource*, AbstractFighter*, std::int32_t) {
    healPending = true;
}

void FighterHealthBar::Update() {
    if (healPending) {
        healPending = false;
        ShowFighterHealth(true);
    }
    // Comes after the heal check, so an animation begun there takes its first step in the same
    // frame.
    HealthBar::Update();
}

void HealthBarTextureController::OnEnable() {
    auto* image = GetComponent<engine::RawImage>();
    auto* rect = Owner().Rect();
    if (!image || !rect) return;
    const glm::vec2 size = rect->Size();
    float repeats = 1;
    const auto& texture = image->GetTexture();
    if (size.y != 0 && texture && texture->Width() > 0 && texture->Height() > 0)
        repeats = (size.x / size.y) /
                  (static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
    glm::vec4 uv = image->UvRect();
    uv.z = repeats;
    image->SetUvRect(uv);
}

}  // namespace corvel
