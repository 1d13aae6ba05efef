/*
 * Turns a look and its equipment into a portrait sprite, reusing earlier ones where it can. A
 * request first searches the history; on a miss it creates a temporary figure whose component
 * dresses it, waits, has RenderHeadshot photograph it and then files the result. One camera and
 * one history are shared by all requests of an application. The tag on an image's node records
 * that its sprite came from here, which is what lets TryCleanup leave other sprites alone.
 */
#include "assets/avatars/PlayerIconUtil.h"

#include <algorithm>

#include "assets/avatars/AvatarDisplay.h"
#include "data/character/CharacterData.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

/// The camera, the counter and the history of one run.
struct HeadshotState {
    // Both Refs are tested on each use, so a rig or camera that has been destroyed is simply made
    // again.
    engine::Ref<engine::Node> cameraRig;
    engine::Ref<engine::CameraComponent> camera;
    // Grows with each figure made and never goes back, so that no two figures waiting at the same
    // time share a place.
    int positionCounter = 0;
    std::vector<std::shared_ptr<PlayerIconUtil::HistoricHeadshot>> history;
};

HeadshotState& State() {
    return engine::Application::Current().Service<HeadshotState>();
}

std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture> texture) {
    return engine::Sprite::Create(std::move(texture),
                                  {{0, 0}, {PlayerIconUtil::WIDTH, PlayerIconUtil::HEIGHT}}, {0.5f, 0.5f});
}

engine::CameraComponent& HeadshotCamera() {
    auto& state = State();
    if (!state.cameraRig) {
        auto& rig = engine::Application::Current().CreateNode("HeadshotCamera");
        // The rig stays inactive between portraits; RenderHeadshot switches it on just for its one
        // render.
        rig.SetActive(false);
        state.cameraRig = engine::Ref<engine::Node>(&rig);
    }
    if (!state.camera) {
        auto& camera = state.cameraRig->AddComponent<engine::CameraComponent>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(PlayerIconUtil::ORTHAGRAPHIC_SIZE);
        // The picture has no alpha: a raised panel's colour sits quietly inside every frame it is put in.
        camera.SetBackground({0x35 / 255.0f, 0x2c / 255.0f, 0x47 / 255.0f, 1});
        // Only the far plane is moved. The camera stands 2 units from the figure, so a depth of 10
        // takes in the figure but not things far behind it.
        camera.SetClipPlanes(camera.NearClip(), 10);
        state.camera = engine::Ref<engine::CameraComponent>(&camera);
    }
    return *state.camera;
}

}  // namespace

void PlayerIconUtil::HistoricHeadshot::UpdateImage(engine::Image& target) const {
    // Clearing comes first, so an image asked to show a headshot that has been destroyed ends up
    // empty instead of keeping an older portrait.
    TryCleanup(&target);
    if (!Texture || !Sprite) return;
    target.SetSprite(Sprite);
    target.Owner().SetTag(std::string(HEADSHOT_TAG));
}

// Gives up only this headshot's own hold on the picture; an image that still shows the sprite
// keeps it alive.
void PlayerIconUtil::HistoricHeadshot::Destroy() {
    Sprite.reset();
    Texture.reset();
}

const std::vector<std::shared_ptr<PlayerIconUtil::HistoricHeadshot>>& PlayerIconUtil::History() {
    return State().history;
}

int PlayerIconUtil::PositionCounter() {
    return State().positionCounter;
}

void PlayerIconUtil::TryRequestAndDrawPortrait(std::optional<AppearanceData> appearance,
                                               EquippableSlots equippable, engine::Image* destImage) {
    if (!appearance) return;
    auto& history = State().history;
    for (auto entry = history.begin(); entry != history.end(); ++entry) {
        if (!(*entry)->Matches(*appearance, equippable)) continue;
        // This copy keeps the headshot alive through the erase. The erase and insert invalidate
        // the loop's iterator, which is why the method returns straight afterwards.
        auto found = *entry;
        if (destImage) found->UpdateImage(*destImage);
        history.erase(entry);
        history.insert(history.begin(), std::move(found));
        return;
    }
    // The first figure stands at (0, 0, -100), the second at (1, 1, -100). Until its portrait is
    // rendered, the image keeps whatever it was showing.
    const float c = static_cast<float>(State().positionCounter++);
    auto& figure = engine::Application::Current().CreateNode("");
    figure.SetWorldPosition({c, c, -100});
    figure.AddComponent<DelayedRendererAndDestroy>().Render(destImage, *appearance, std::move(equippable));
}

// Acts only on images tagged by UpdateImage. Resetting the tag makes a second call do nothing, and
// protects a sprite that other code sets later.
void PlayerIconUtil::TryCleanup(engine::Image* image) {
    if (!image || image->Owner().Tag() != HEADSHOT_TAG) return;
    image->SetSprite(nullptr);
    image->Owner().SetTag("Untagged");
}

void PlayerIconUtil::RenderHeadshot(engine::Image* destImage, glm::vec3 targetPosition,
                                    HistoricHeadshot& headshot) {
    auto& camera = HeadshotCamera();
    auto& rig = camera.Owner();
    // For a figure at (3, 3, -100) the camera goes to (2.9, 4.88, -102): level with the head and
    // in front of it. The quaternion below lists w first, so it is the identity rotation.
    rig.SetWorldPosition(targetPosition + CAMERA_OFFSET);
    rig.SetWorldRotation(glm::quat(1, 0, 0, 0));
    const auto target = engine::Texture::CreateRenderTarget(WIDTH, HEIGHT, "HeadshotTarget");
    camera.SetTargetTexture(target);
    rig.SetActive(true);
    camera.Render();
    // The packed copy is what the headshot keeps, so it has to be made after the render. The
    // render target serves this one picture only and is then taken off the camera.
    headshot.Texture = target->Packed("Headshot");
    headshot.Sprite = WholePicture(headshot.Texture);
    rig.SetActive(false);
    camera.SetTargetTexture(nullptr);
    if (destImage) headshot.UpdateImage(*destImage);
}

void PlayerIconUtil::DelayedRendererAndDestroy::Render(engine::Image* destImage, AppearanceData appearance,
                                                       EquippableSlots equippable) {
    auto& shown = Owner().AddComponent<AvatarDisplay>();
    display = engine::Ref<AvatarDisplay>(&shown);
    // Must come before the showing is started, because that call moves the equipment away; the
    // headshot needs its own copy for later matching.
    auto headshot = std::make_shared<HistoricHeadshot>(appearance, equippable);
    showing =
        shown.ShowAvatar(std::make_shared<HeadshotVisualData>(appearance, std::move(equippable)), false);
    // The image is passed on as a Ref since it may be destroyed before the figure is dressed.
    engine::Scheduler::Current().Start(
        *this, RenderChain(engine::Ref<engine::Image>(destImage), std::move(headshot)));
}

engine::Routine PlayerIconUtil::DelayedRendererAndDestroy::RenderChain(
    engine::Ref<engine::Image> destImage, std::shared_ptr<HistoricHeadshot> headshot) {
    co_yield DelayedRender(destImage, headshot);
    // The inner routine also ends when the figure could not be dressed. The flag tells the two
    // endings apart, so an empty headshot never enters the history.
    if (rendered) MakeHistory(std::move(headshot));
}

engine::Routine PlayerIconUtil::DelayedRendererAndDestroy::DelayedRender(
    engine::Ref<engine::Image> destImage, std::shared_ptr<HistoricHeadshot> headshot) {
    // A look that cannot be dressed (no body shape, no template, failed equipment) never gets Ready:
    // give up once the showing has ended without it.
    co_yield engine::WaitUntil([this] { return !display || display->Ready() || showing.IsDone(); });
    if (display && display->Ready()) {
        co_yield engine::WaitForEndOfFrame{};
        // When the image is gone by now, or none was given, the portrait is rendered all the same
        // and kept for the next request.
        RenderHeadshot(destImage.Get(), Owner().WorldPosition(), *headshot);
        rendered = true;
    }
    engine::Application::Current().Destroy(Owner());
}

void PlayerIconUtil::DelayedRendererAndDestroy::MakeHistory(std::shared_ptr<HistoricHeadshot> headshot) {
    auto& history = State().history;
    history.insert(history.begin(), std::move(headshot));
    // With ten entries kept, the eleventh pushes the least recently used one to index 10, where it
    // is released and removed.
    while (static_cast<int>(history.size()) > HISTORY_SIZE) {
        history[HISTORY_SIZE]->Destroy();
        history.erase(history.begin() + HISTORY_SIZE);
    }
}

}  // namespace corvel
