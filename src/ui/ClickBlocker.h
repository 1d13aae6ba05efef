#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphics/Image.h"

namespace corvel::engine {
class Canvas;
}

namespace corvel {

/// The touch-catching layer behind a window: while active, its catchers take every touch that reaches
/// them, so that what lies below the window cannot be used. The UIManager switches on only the blocker of
/// the topmost window that asks for one.
/// Scales a root canvas so that the interface is laid out for a screen 720 units high on every device:
/// the scale is the screen's height over 720, applied when it changes.
class Corvel2CanvasScaler final : public engine::Component {
public:
    static constexpr float referenceResolutionY = 720.0f;
    static constexpr float referencePixelsPerUnit = 100.0f;

    bool NeedsRect() const override { return true; }
    /// Screen height over 720.
    static float ScaleFactor();
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);
    void Handle();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Handle(); }

private:
    engine::Ref<engine::Canvas> canvas;
    float previousScaleFactor = 1;
    float previousReferencePixelsPerUnit = 100;
};

class ClickBlocker final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    bool Active() const { return active; }
    /// Enables or disables every catcher, then stores the flag.
    void SetActive(bool value);

    /// A switched-off copy of the UIManager's template placed first (behind everything) in the first
    /// canvas under the node; none when there is no canvas or no template.
    static ClickBlocker* MakeInCanvasOf(engine::Node& node);
    /// As MakeInCanvasOf, from a given template.
    static ClickBlocker* MakeInCanvasOf(engine::Node& node, const ClickBlocker* blockerTemplate);

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::Image>> images;
    bool active = false;
};

}  // namespace corvel
