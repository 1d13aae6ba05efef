#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class RawImage;
class RectTransform;
}  // namespace corvel::engine

namespace corvel {

class AllyAsset;

/// The large picture of an ally that rises from below the screen's bottom edge while one of its abilities
/// is armed, over the button that holds it. It lives on the HUD canvas; its heights are canvas units and
/// its places on the screen grow with the screen's height.
class AllyPortraitSlider final : public engine::Component {
public:
    static constexpr float IMAGE_EDGE_BUFFER = 5.f;

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Shows the ally's picture at the button's width and puts it below the edge, under the button.
    void SetUp(const std::shared_ptr<AllyAsset>& allyAsset, engine::RectTransform& abilityButton);
    void SetMaxHeight(float maxHeight) { desiredMaxHeight = maxHeight; }
    void Show();
    void Hide();
    void HideAndDestroy();

    engine::Routine TweenSlideUp();
    engine::Routine TweenSlideDown();
    engine::Routine TweenSlideDownAndDie();

    float SliderTravelDistance() const { return sliderTravelDistance; }
    float DesiredMaxHeight() const { return desiredMaxHeight; }
    /// World positions, in screen pixels.
    glm::vec3 SliderDownPosition() const { return sliderDownPosition; }
    glm::vec3 SliderUpPosition() const { return sliderUpPosition; }

private:
    void SetUpSliderPositions();
    engine::Routine Slide(glm::vec3 goal, float speed);
    engine::RectTransform& OwnRect() const;

    engine::Ref<engine::RawImage> image;
    float desiredMaxHeight = 300;
    float slideUpSpeed = 2400;
    float slideDownSpeed = 1800;
    engine::Ref<engine::RectTransform> abilityButton;
    glm::vec3 sliderDownPosition{0};
    glm::vec3 sliderUpPosition{0};
    float sliderTravelDistance = 0;
};

}  // namespace corvel
