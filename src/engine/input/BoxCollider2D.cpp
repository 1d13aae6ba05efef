/*
 * Tests a screen point against a flat rectangle in the world: the main camera gives a ray, the ray
 * meets the node's plane, and the meeting point is checked in the node's own space. Enabling the
 * component registers it with the event system, which then calls Raycast for each pick; disabling
 * takes it out again.
 */
#include "engine/input/BoxCollider2D.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
namespace {

/// The main camera as the frame's colliders see it, looked up once a frame.
struct ColliderView {
    // Starts at a number the frame counter does not reach in practice, so the first call looks the
    // camera up.
    std::uint64_t frame = std::numeric_limits<std::uint64_t>::max();
    std::optional<Camera> camera;
};

std::optional<Camera> MainView() {
    auto& app = Application::Current();
    auto& view = app.Service<ColliderView>();
    // A missing camera is remembered for the frame too, and a camera that moves after the first
    // lookup is seen from the next frame on.
    if (view.frame != app.Time().frame) {
        view.frame = app.Time().frame;
        auto* main = CameraComponent::Main();
        view.camera = main ? std::optional(main->View(FrameRenderer::Of(app).ScreenSize())) : std::nullopt;
    }
    return view.camera;
}

}  // namespace

void BoxCollider2D::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("size", size);
    fields.Optional("offset", offset);
}

BoxCollider2D::Bounds BoxCollider2D::WorldBounds() const {
    const Node& node = Owner();
    // The limits start reversed, so the first corner replaces both.
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, -0.5f)}) {
        // A size of (2, 1) with offset (1, 0) spans x from 0 to 2 and y from -0.5 to 0.5 in the
        // node's space; turned by a quarter, its world box is 1 wide and 2 high.
        const glm::vec2 world(node.TransformPoint({offset + corner * size, 0}));
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
    return {(min + max) * 0.5f, max - min};
}

bool BoxCollider2D::OverlapPoint(const glm::vec3& world) const {
    // The inverse maps an axis scaled to zero to zero, so a flattened collider still takes taps.
    const glm::vec2 local = glm::vec2(Owner().InverseTransformPoint(world)) - offset;
    // A negative size counts as its positive one, and a point on the edge is inside.
    return std::abs(local.x) <= std::abs(size.x) * 0.5f && std::abs(local.y) <= std::abs(size.y) * 0.5f;
}

void BoxCollider2D::Raycast(glm::vec2 screenPoint, std::vector<Hit>& hits) {
    if (!IsActiveAndEnabled()) return;
    const auto camera = MainView();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const Node& node = Owner();
    const auto at = ray.HitPlane(node.WorldPosition(), node.WorldRotation() * glm::vec3(0, 0, 1));
    if (!at || !OverlapPoint(*at)) return;
    // Nearer is in front; every UI canvas ranks above.
    const float depth = camera->Depth(*at);
    // The highest order wins a pick, so depth is negated: 2.5 gives -2500 and beats 7 with -7000.
    // The clamp keeps the result within a thousand million either way, and depths that round to
    // the same thousandth tie.
    const long long order = -(long long)std::llround(std::clamp(depth, -1e6f, 1e6f) * 1000);
    hits.push_back({&Owner(), order, *at});
}

void BoxCollider2D::OnEnable() {
    // Passed twice: as the owner whose lifetime is watched, and as the raycaster to call.
    EventSystem::Of(Application::Current()).AddRaycaster(*this, *this);
}

void BoxCollider2D::OnDisable() {
    EventSystem::Of(Application::Current()).RemoveRaycaster(*this);
}

}  // namespace corvel::engine
