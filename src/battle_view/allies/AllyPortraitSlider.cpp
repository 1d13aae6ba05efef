/*
 * Sizes an ally's picture, parks it below the screen's bottom edge and moves it up and down with
 * scheduled routines. SetUp has to come before Show, because it computes the two end positions and
 * the travel distance that the slides use. Show, Hide and HideAndDestroy each hand one routine to
 * the engine's scheduler, and the movement then advances frame by frame.
 */
#include "battle_view/allies/AllyPortraitSlider.h"

#include <algorithm>

#include "assets/content/AllyAsset.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

void AllyPortraitSlider::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("image", image);
    fields.Optional("desiredMaxHeight", desiredMaxHeight);
    fields.Optional("slideUpSpeed", slideUpSpeed);
    fields.Optional("slideDownSpeed", slideDownSpeed);
}

engine::RectTransform& AllyPortraitSlider::OwnRect() const {
    return *Owner().Rect();
}

void AllyPortraitSlider::SetUp(const std::shared_ptr<AllyAsset>& allyAsset, engine::RectTransform& button) {
    abilityButton = engine::Ref<engine::RectTransform>(&button);
    if (!image.Get()) image = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
    auto* picture = image.Get();
    if (allyAsset && picture) allyAsset->SetFullFrontal(*picture);
    if (picture) {
        const float width = button.Size().x;
        const auto& texture = picture->GetTexture();
        // Keeps the texture's proportions: a button 200 wide with a 512 by 1024 texture gives a
        // picture of 200 by 400. Without a usable texture the picture is square.
        const float aspect = texture && texture->Width() > 0 ? static_cast<float>(texture->Height()) /
                                                                   static_cast<float>(texture->Width())
                                                             : 1.f;
        auto& rect = *picture->Owner().Rect();
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, width * aspect);
    }
    // Needs the final picture size and the button reference, so it comes after both are set.
    SetUpSliderPositions();
    Owner().SetWorldPosition(sliderDownPosition);
}

void AllyPortraitSlider::SetUpSliderPositions() {
    const auto* picture = image.Get();
    const float height = picture ? picture->Owner().Rect()->Size().y : 0.f;
    // A picture 400 high with a cap of 300 travels min(395, 300) = 300. With no picture the inner
    // value is -5, which the outer max raises to 0.
    sliderTravelDistance = std::max(0.f, std::min(height - IMAGE_EDGE_BUFFER, desiredMaxHeight));
    // Over the button, the picture's top just below the bottom edge, in screen pixels: canvas heights
    // grow with the screen as the ability buttons' do.
    const float perUnit =
        static_cast<float>(engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize().y) / 1000.f;
    const float x = abilityButton.Get() ? abilityButton->Owner().WorldPosition().x : 0.f;
    // On a screen 1080 pixels high perUnit is 1.08, so that picture waits at y = -432 and rises by
    // 324 to -108.
    sliderDownPosition = {x, -height * perUnit, 0};
    sliderUpPosition = sliderDownPosition + glm::vec3(0, sliderTravelDistance * perUnit, 0);
}

void AllyPortraitSlider::Show() {
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, TweenSlideUp());
}

void AllyPortraitSlider::Hide() {
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, TweenSlideDown());
}

void AllyPortraitSlider::HideAndDestroy() {
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, TweenSlideDownAndDie());
}

engine::Routine AllyPortraitSlider::TweenSlideUp() {
    if (auto* picture = image.Get()) picture->SetEnabled(true);
    co_yield Slide(sliderUpPosition, slideUpSpeed);
}

engine::Routine AllyPortraitSlider::TweenSlideDown() {
    co_yield Slide(sliderDownPosition, slideDownSpeed);
    // Disabled only after the slide has ended, so the picture stays visible on its way down.
    if (auto* picture = image.Get()) picture->SetEnabled(false);
}

engine::Routine AllyPortraitSlider::TweenSlideDownAndDie() {
    co_yield TweenSlideDown();
    engine::Application::Current().Destroy(Owner());
}

engine::Routine AllyPortraitSlider::Slide(glm::vec3 goal, float speed) {
    auto& node = Owner();
    // Starting from the present position keeps a hide in mid-rise from jumping to the top first.
    const glm::vec3 start = node.WorldPosition();
    // A picture that cannot travel, or no speed, arrives at once.
    const float duration = speed > 0 ? sliderTravelDistance / speed : 0.f;
    float time = 0;
    // Distance and speed are both in canvas units: 300 at 2400 per second takes 0.125 seconds.
    while (duration > 0 && time <= duration) {
        node.SetWorldPosition(start + (goal - start) * (time / duration));
        co_yield engine::NextFrame{};
        time += engine::Application::Current().Time().deltaTime;
    }
    // Frame times rarely add up to the exact duration, so the goal is set outright; with no
    // duration this is the only move.
    node.SetWorldPosition(goal);
}

}  // namespace corvel
