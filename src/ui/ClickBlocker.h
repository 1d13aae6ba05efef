#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

/// The touch-catching layer behind a window: while active, its catchers take every touch that reaches
/// them, so that what lies below the window cannot be used. The UIManager switches on only the blocker of
/// the topmost window that asks for one.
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

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::Component>> images;
    bool active = false;
};

}  // namespace corvel
