#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Canvas;
class Image;
class Node;
}  // namespace corvel::engine

namespace corvel {

/// The pointing hand of the tutorials: it glides again and again from a start to an end point, optionally
/// leaving fading copies of itself behind, on the screen overlay, beside a UI element, or on a map. A
/// dismissable hand goes at the next tap anywhere on the screen.
class TutorialPointer final : public engine::Component {
public:
    static constexpr float TRAIL_DELAY = 0.05f;
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float REPEAT_DELAY = 0.5f;
    static constexpr float Speed = 300;

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Where a pass starts or ends, asked anew every frame, so that a hand on a target follows it when the
    /// screen changes shape or the target moves.
    using Place = std::function<glm::vec3()>;

    /// Start and end in screen units; the pointer's canvas becomes a screen overlay.
    void SetupAsScreenSpaceOverlay(glm::vec3 startPos, glm::vec3 endPos, bool canDismiss, bool createTrail);
    /// The same with places that are asked again every frame, in screen units.
    void SetupAsScreenSpaceOverlay(Place startPos, Place endPos, bool canDismiss, bool createTrail);
    /// Start and end in the local space of a UI element of an overlay canvas.
    void SetupAsLocalScreenSpaceOverlay(glm::vec3 startPos, glm::vec3 endPos, bool canDismiss,
                                        bool createTrail, engine::Node* parent);
    /// Start and end in the local space of a map object; the hand keeps its size on the screen while the
    /// camera zooms.
    void SetupInLocalWorldSpace(glm::vec3 startPos, glm::vec3 endPos, bool canDismiss, bool createTrail,
                                engine::Node* parent);
    void Setup(glm::vec3 startPos, glm::vec3 endPos, std::function<float()> getCurrentScale, bool canDismiss,
               bool createTrail, engine::Node* parent);
    void Setup(Place startPos, Place endPos, std::function<float()> getCurrentScale, bool canDismiss,
               bool createTrail, engine::Node* parent);

    /// The hand's scale on a map: world units per screen unit of the main camera, 1 without one.
    static float CalcOthroCameraWorldSpaceToUIScreenSpaceScaler();

    /// A dismissable pointer was tapped; it is gone by the end of the frame.
    engine::Event<> OnClick;
    /// Raised after every pass from start to end.
    engine::Event<> OnComplete;

    bool CanDismiss() const { return canDismiss; }
    /// The trail copies alive now.
    const std::vector<std::shared_ptr<engine::Node>>& Trail() const { return trail; }
    engine::Node& Gauntlet() const;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine MoveAction();
    engine::Routine TrailAction();
    engine::Routine FadeTrail(std::shared_ptr<engine::Node> copy);
    void Lerp(float time);
    /// Takes the start and the end from their places.
    void Refresh();
    void CreateTrail();
    float CurrentScale() const { return GetCurrentScale ? GetCurrentScale() : 1.0f; }

    engine::Widget<engine::Canvas> canvas{this, "."};
    engine::Widget<engine::Image> gauntlet{this, "Gauntlet"};

    bool canDismiss = false;
    bool createTrail = false;
    std::vector<std::shared_ptr<engine::Node>> trail;
    engine::Node* parent = nullptr;
    std::weak_ptr<engine::Node> parentLife;
    Place startPlace;
    Place endPlace;
    glm::vec3 startPos{0};
    glm::vec3 endPos{0};
    std::function<float()> GetCurrentScale;
    bool set = false;
    /// The share of the pass at which the hand was last placed.
    float shownAt = 0;
};

}  // namespace corvel
