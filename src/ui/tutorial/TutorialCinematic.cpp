/*
 * Plays full-screen pictures as coroutines: a public call starts a routine on the scheduler, and
 * that routine fades a panel in, waits for a tap, fades it out and then calls back. Cross-fades
 * return at once, so the routine itself waits as long as the fade lasts before it goes on. Both
 * the fades and the waits run in real time, which keeps them in step when game time is slowed or
 * paused.
 */
#include "ui/tutorial/TutorialCinematic.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Graphic.h"

namespace corvel {

namespace {

engine::WaitCondition UntilTap() {
    return engine::WaitUntil([] {
        auto& app = engine::Application::Current();
        return engine::EventSystem::Of(app).GetInput().PrimaryPressedThisFrame();
    });
}

}  // namespace

void TutorialCinematic::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("fadeDuration", fadeDuration);
}

float TutorialCinematic::FadeDuration() const {
    // A described duration is limited here at each use: 0 becomes 0.1 seconds and 5 becomes 2.
    return std::clamp(fadeDuration, MIN_FADE, MAX_FADE);
}

engine::Node& TutorialCinematic::Panel(int number) const {
    // Any number other than 1 or 2 gives panel 3.
    return number == 1 ? *panel1 : number == 2 ? *panel2 : *panel3;
}

void TutorialCinematic::StartCrossFadeColor(engine::Node& go, float alpha, float duration) {
    if (auto* own = go.GetComponent<engine::Graphic>()) own->CrossFadeAlpha(alpha, duration, true);
    // The object's own graphic was faded above, so the loop passes over it. Inactive children are
    // included, so one that is switched on later already has the right alpha.
    for (auto* graphic : go.GetComponentsInChildren<engine::Graphic>(engine::Search::IncludeInactive))
        if (&graphic->Owner() != &go) graphic->CrossFadeAlpha(alpha, duration, true);
}

void TutorialCinematic::ShowFirstCinematic(std::function<void()> onComplete) {
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, FirstCinematic(std::move(onComplete)));
}

void TutorialCinematic::ShowSecondCinematic(std::function<void()> onComplete) {
    engine::Scheduler::Of(engine::Application::Current())
        .Start(*this, SecondCinematic(std::move(onComplete)));
}

engine::Routine TutorialCinematic::FadeIn(engine::Node& panel, float duration) {
    panel.SetActive(true);
    // The fade of length 0 sets the starting alpha; without it a panel that is already opaque
    // would have nothing to fade in from.
    StartCrossFadeColor(panel, 0, 0);
    StartCrossFadeColor(panel, 1, duration);
    co_yield engine::WaitForSecondsRealtime{duration};
}

// Taps during a fade do not count: each wait for a tap begins once the fade's wait is over.
engine::Routine TutorialCinematic::FirstCinematic(std::function<void()> onComplete) {
    const float fade = FadeDuration();
    panel2->SetActive(true);
    // Panel 2 is active but invisible from the start, so the later cross-fade has only its alpha
    // to change.
    StartCrossFadeColor(*panel2, 0, 0);
    co_yield FadeIn(*panel1, fade);
    co_yield UntilTap();
    StartCrossFadeColor(*panel1, 0, fade);
    StartCrossFadeColor(*panel2, 1, fade);
    co_yield engine::WaitForSecondsRealtime{fade};
    co_yield UntilTap();
    StartCrossFadeColor(*panel2, 0, fade);
    co_yield engine::WaitForSecondsRealtime{fade};
    if (onComplete) onComplete();
}

engine::Routine TutorialCinematic::SecondCinematic(std::function<void()> onComplete) {
    const float fade = FadeDuration();
    co_yield FadeIn(*panel3, fade);
    co_yield UntilTap();
    StartCrossFadeColor(*panel3, 0, fade);
    co_yield engine::WaitForSecondsRealtime{fade};
    if (onComplete) onComplete();
}

}  // namespace corvel
