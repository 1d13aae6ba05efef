#include "battle_view/allies/AllyPortraitSlider.h"

#include <algorithm>

#include "assets/content/AllyAsset.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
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
        const float aspect = texture && texture->Width() > 0 ? static_cast<float>(texture->Height()) /
                                                                   static_cast<float>(texture->Width())
                                                             : 1.f;
        auto& rect = *picture->Owner().Rect();
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, width * aspect);
    }
    SetUpSliderPositions();
    OwnRect().SetAnchoredPosition(sliderDownPosition);
}

void AllyPortraitSlider::SetUpSliderPositions() {
    const auto* picture = image.Get();
    const float height = picture ? picture->Owner().Rect()->Size().y : 0.f;
    sliderTravelDistance = std::max(0.f, std::min(height - IMAGE_EDGE_BUFFER, desiredMaxHeight));
    // Over the button, the picture's top just below the bottom edge.
    auto& own = OwnRect();
    const glm::vec3 buttonWorld = abilityButton.Get() ? abilityButton->Owner().WorldPosition() : glm::vec3(0);
    own.Owner().SetWorldPosition(
        {buttonWorld.x, own.Owner().WorldPosition().y, own.Owner().WorldPosition().z});
    const float x = own.AnchoredPosition().x;
    sliderDownPosition = {x, -height};
    sliderUpPosition = {x, -height + sliderTravelDistance};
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
    if (auto* picture = image.Get()) picture->SetEnabled(false);
}

engine::Routine AllyPortraitSlider::TweenSlideDownAndDie() {
    co_yield TweenSlideDown();
    engine::Application::Current().Destroy(Owner());
}

engine::Routine AllyPortraitSlider::Slide(glm::vec2 goal, float speed) {
    auto& rect = OwnRect();
    const glm::vec2 start = rect.AnchoredPosition();
    // A picture that cannot travel, or no speed, arrives at once.
    const float duration = speed > 0 ? sliderTravelDistance / speed : 0.f;
    float time = 0;
    while (duration > 0 && time <= duration) {
        rect.SetAnchoredPosition(start + (goal - start) * (time / duration));
        co_yield engine::NextFrame{};
        time += engine::Application::Current().Time().deltaTime;
    }
    rect.SetAnchoredPosition(goal);
}

}  // namespace corvel
