/*
 * Moves a hand image from a start to an end over and over, optionally shedding fading copies. The
 * Setup overloads all end in the one that takes places, which stores its arguments and restarts
 * the movement routine. That routine tweens a share from 0 to 1 through Lerp, which asks the
 * places for their current points and puts the hand between them; LateUpdate repeats the last
 * share so that the hand follows moving targets. Trail copies each fade in a routine of their own
 * and are listed in trail until they go. Update keeps the scale current and handles the dismissing
 * tap.
 */
#include "ui/tutorial/TutorialPointer.h"

#include <cmath>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "ui/CameraManager.h"
#include "ui/widgets/TweenUtil.h"

namespace corvel {

namespace {

bool TappedThisFrame() {
    auto& app = engine::Application::Current();
    return engine::EventSystem::Of(app).GetInput().PrimaryPressedThisFrame();
}

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 stays 0.5, and the ends stay 0 and 1.
    return t * t * (3 - 2 * t);
}

}  // namespace

void TutorialPointer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

engine::Node& TutorialPointer::Gauntlet() const {
    return gauntlet->Owner();
}

void TutorialPointer::SetupAsScreenSpaceOverlay(glm::vec3 startPos, glm::vec3 endPos, bool canDismiss,
                                                bool createTrail) {
    canvas->SetMode(engine::CanvasMode::ScreenSpaceOverlay);
    Setup({startPos.x, startPos.y, 0}, {endPos.x, endPos.y, 0}, nullptr, canDismiss, createTrail, nullptr);
}

void TutorialPointer::SetupAsScreenSpaceOverlay(Place startPos, Place endPos, bool canDismiss,
                                                bool createTrail) {
    canvas->SetMode(engine::CanvasMode::ScreenSpaceOverlay);
    // Drops the depth of each answer. An empty place becomes one that answers the origin, whereas
    // an empty place given straight to Setup leaves the last point unchanged in Refresh.
    const auto flat = [](Place place) -> Place {
        return [place = std::move(place)] {
            const glm::vec3 point = place ? place() : glm::vec3(0);
            return glm::vec3(point.x, point.y, 0);
        };
    };
    Setup(flat(std::move(startPos)), flat(std::move(endPos)), nullptr, canDismiss, createTrail, nullptr);
}

void TutorialPointer::SetupAsLocalScreenSpaceOverlay(glm::vec3 startPos, glm::vec3 endPos, bool canDismiss,
                                                     bool createTrail, engine::Node* parent) {
    canvas->SetMode(engine::CanvasMode::ScreenSpaceOverlay);
    Setup({startPos.x, startPos.y, 0}, {endPos.x, endPos.y, 0}, nullptr, canDismiss, createTrail, parent);
}

void TutorialPointer::SetupInLocalWorldSpace(glm::vec3 startPos, glm::vec3 endPos, bool canDismiss,
                                             bool createTrail, engine::Node* parent) {
    // The canvas mode is left as it is here; only the scale function differs from the overlay
    // setups, which pass none and so get a scale of 1.
    Setup(startPos, endPos, &TutorialPointer::CalcOthroCameraWorldSpaceToUIScreenSpaceScaler, canDismiss,
          createTrail, parent);
}

void TutorialPointer::Setup(glm::vec3 startPos, glm::vec3 endPos, std::function<float()> getCurrentScale,
                            bool canDismiss, bool createTrail, engine::Node* parent) {
    // Fixed points become places that give the same answer each time, so the rest of the class
    // knows only places.
    Setup([startPos] { return startPos; }, [endPos] { return endPos; }, std::move(getCurrentScale),
          canDismiss, createTrail, parent);
}

void TutorialPointer::Setup(Place startPos, Place endPos, std::function<float()> getCurrentScale,
                            bool canDismiss, bool createTrail, engine::Node* parent) {
    startPlace = std::move(startPos);
    endPlace = std::move(endPos);
    Refresh();
    GetCurrentScale = std::move(getCurrentScale);
    this->canDismiss = canDismiss;
    this->createTrail = createTrail;
    this->parent = parent;
    // The raw parent pointer may be followed only while this weak reference is alive; Lerp checks
    // it first. shared_from_this needs a parent that is owned by a shared_ptr.
    parentLife = parent ? std::static_pointer_cast<engine::Node>(parent->shared_from_this())
                        : std::weak_ptr<engine::Node>();
    set = true;
    Gauntlet().SetLocalScale(glm::vec3(CurrentScale()));
    trail.clear();
    // The hand stays hidden until MoveAction has placed it, or it would show for a moment where it
    // last stood.
    Gauntlet().SetActive(false);
    auto& scheduler = engine::Scheduler::Of(engine::Application::Current());
    // A repeated Setup would otherwise leave the earlier movement loop running, and two loops
    // would place the same hand.
    scheduler.StopAll(*this);
    scheduler.Start(*this, MoveAction());
}

float TutorialPointer::CalcOthroCameraWorldSpaceToUIScreenSpaceScaler() {
    const auto* camera = CameraManager::Main();
    if (!camera) return 1.0f;
    // The scale grows with the visible area: an orthographic size of 5 gives 0.02 and 10 gives
    // 0.04.
    return camera->OrthographicSize() / 2.5f / 100.0f;
}

void TutorialPointer::Refresh() {
    if (startPlace) startPos = startPlace();
    if (endPlace) endPos = endPlace();
}

void TutorialPointer::Lerp(float time) {
    // Remembered so that LateUpdate can place the hand again at the same share once the targets
    // have moved.
    shownAt = time;
    Refresh();
    glm::vec3 point = startPos + (endPos - startPos) * SmoothStep(time);
    if (parent) {
        // With the parent gone its space is gone too, so the hand stays where it last was.
        if (parentLife.expired()) return;
        point = parent->TransformPoint(point);
    }
    Gauntlet().SetWorldPosition(point);
}

engine::Routine TutorialPointer::MoveAction() {
    // The hand waits for the layout of its first frames, so that a parent's place is settled.
    co_yield engine::NextFrame{};
    co_yield engine::NextFrame{};
    Lerp(0);
    Gauntlet().SetActive(true);
    auto& scheduler = engine::Scheduler::Of(engine::Application::Current());
    for (;;) {
        Refresh();
        const float distance = glm::length(glm::vec2(endPos - startPos));
        // Dividing by the scale gives the same pace on the screen at any zoom: 600 units at scale
        // 1 and 12 units at scale 0.02 both take 2 seconds. The duration is fixed for the pass, so
        // a target that moves meanwhile changes the hand's speed and not its arrival time.
        const float duration = distance / (CurrentScale() * Speed);
        engine::RoutineHandle trailing;
        if (createTrail) trailing = scheduler.Start(*this, TrailAction());
        // When start and end coincide there is nothing to tween; the hand is put at the end and
        // the pass still counts as complete.
        if (duration > 0)
            co_yield TweenUtil::Tween([this](float time) { Lerp(time); }, duration);
        else
            Lerp(1);
        // No new copies appear during the pause between passes, while those already left go on
        // fading.
        trailing.Stop();
        OnComplete.Raise();
        co_yield engine::WaitForSeconds{REPEAT_DELAY};
    }
}

engine::Routine TutorialPointer::TrailAction() {
    for (;;) {
        CreateTrail();
        // With a copy every 0.05 seconds and a fade of 1 second, up to about twenty copies are
        // alive at once.
        co_yield engine::WaitForSeconds{TRAIL_DELAY};
    }
}

void TutorialPointer::CreateTrail() {
    engine::Node& hand = Gauntlet();
    if (!hand.ActiveSelf()) return;
    auto copy = engine::Instantiate(hand, hand.Parent());
    copy->SetName(hand.Name() + " Trail");
    trail.push_back(copy);
    // The copy was added under the same parent, so the hand moves back to the end to be drawn over
    // it.
    hand.SetAsLastSibling();
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, FadeTrail(copy));
}

// The pointer is taken by value because the routine outlives the call; its own copy keeps the
// node's memory valid across the waits.
engine::Routine TutorialPointer::FadeTrail(std::shared_ptr<engine::Node> copy) {
    auto* image = copy->GetComponent<engine::Image>();
    co_yield TweenUtil::Tween(
        [image](float time) {
            // Most of the fade happens early, so the copies read as a short streak.
            const float share = 1 - std::pow(1 - time, 8.0f);
            // The alpha is 0.2 * (1 - time)^8: 0.2 at the start, about 0.02 after a quarter of the
            // fade and under 0.001 at half.
            if (image) image->SetColor({1, 1, 1, 0.2f * (1 - share)});
        },
        FADE_TIME);
    std::erase(trail, copy);
    engine::Application::Current().Destroy(*copy);
}

void TutorialPointer::Update() {
    if (!set) return;
    // Read anew every frame, since zooming the camera changes the scale.
    Gauntlet().SetLocalScale(glm::vec3(CurrentScale()));
    if (canDismiss && TappedThisFrame()) {
        engine::Scheduler::Of(engine::Application::Current()).StopAll(*this);
        // Keeps this object from moving the hand or hearing another tap in what is left of its
        // life. OnClick is raised before Destroy, so handlers still find the pointer whole.
        set = false;
        OnClick.Raise();
        engine::Application::Current().Destroy(Owner());
    }
}

void TutorialPointer::LateUpdate() {
    // Between passes, too, the hand stays on its place as that moves.
    if (set && Gauntlet().ActiveSelf()) Lerp(shownAt);
}

void TutorialPointer::OnDestroy() {
    if (!engine::Application::HasCurrent()) return;
    // A dismissing tap stops the fade routines, which would have removed their copies, so those
    // still listed are destroyed here.
    for (const auto& copy : trail)
        if (!copy->IsDestroyed()) engine::Application::Current().Destroy(*copy);
    trail.clear();
}

}  // namespace corvel
