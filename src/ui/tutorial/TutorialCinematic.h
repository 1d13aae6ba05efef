#pragma once

#include <functional>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

/// The pictures that open the game: panels 1 and 2 before the first battle and panel 3 after it, each faded
/// in, held until a tap, and faded or cross-faded out. The caller destroys the cinematic once it ends.
class TutorialCinematic final : public engine::Component {
public:
    static constexpr float MIN_FADE = 0.1f;
    static constexpr float MAX_FADE = 2.0f;

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Panels 1 and 2; onComplete, when given, runs once the second has faded out.
    void ShowFirstCinematic(std::function<void()> onComplete);
    /// Panel 3; onComplete, when given, runs once it has faded out.
    void ShowSecondCinematic(std::function<void()> onComplete);

    /// Fades every graphic under the object, its own included, to the alpha in real time; 0 at once.
    static void StartCrossFadeColor(engine::Node& go, float alpha, float duration);

    float FadeDuration() const;
    engine::Node& Panel(int number) const;

private:
    engine::Routine FirstCinematic(std::function<void()> onComplete);
    engine::Routine SecondCinematic(std::function<void()> onComplete);
    static engine::Routine FadeIn(engine::Node& panel, float duration);

    engine::Widget<engine::Node> panel1{this, "Panel1"};
    engine::Widget<engine::Node> panel2{this, "Panel2"};
    engine::Widget<engine::Node> panel3{this, "Panel3"};
    float fadeDuration = 0.5f;
};

}  // namespace corvel
