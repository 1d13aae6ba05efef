/*
 * Gathers what cameras see into draw lists. Collect ranks the screen's cameras by depth and hands
 * each to CollectCamera, which filters the renderers by state, layer mask and bounds and lets the
 * rest draw themselves with a sorting key, a depth and, where one lies above them, a group. Render
 * runs the same gathering for one camera into a list of its own and draws that into a texture. The
 * map of groups belongs to one camera's pass and is cleared at the start of each.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/render/CameraComponent.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

/// Sorting group ids of the world carry the top bit, so that they never meet the canvases' ids.
constexpr std::uint64_t WORLD_GROUP_BIT = 1ull << 63;
constexpr int ORDER_SPAN = 1 << 13;
constexpr int LAYER_SPAN = 1 << 4;

/// Whether a box lies wholly outside what the camera sees: beyond its clip planes or off its viewport.
/// A box that reaches behind the camera is kept; its triangles are cut at the near plane.
bool Culled(const WorldBounds& bounds, const Camera& camera) {
    const glm::mat4 toScreen = camera.WorldToScreenMatrix();
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    float nearest = std::numeric_limits<float>::max(), farthest = std::numeric_limits<float>::lowest();
    bool reachesBehind = false;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point{corner & 1 ? bounds.max.x : bounds.min.x,
                              corner & 2 ? bounds.max.y : bounds.min.y,
                              corner & 4 ? bounds.max.z : bounds.min.z};
        const glm::vec4 projected = toScreen * glm::vec4(point, 1);
        nearest = std::min(nearest, projected.z);
        farthest = std::max(farthest, projected.z);
        // Dividing by a w of zero or less would give a meaningless or mirrored place on the
        // screen, so such a corner counts only towards the depth range.
        if (projected.w <= 0 || projected.z < camera.nearClip) {
            reachesBehind = true;
            continue;
        }
        const glm::vec2 screen = glm::vec2(projected) / projected.w;
        low = glm::min(low, screen);
        high = glm::max(high, screen);
    }
    // Depth is tested first: a box wholly before the near plane also reaches behind, yet must be
    // culled. The screen test comes last, since with a corner skipped, low and high no longer
    // cover the whole box.
    if (farthest < camera.nearClip || nearest > camera.farClip) return true;
    if (reachesBehind) return false;
    return high.x < 0 || high.y < 0 || low.x > camera.viewport.x || low.y > camera.viewport.y;
}

}  // namespace

WorldRenderer& WorldRenderer::Of(Application& app) {
    if (auto* system = app.System<WorldRenderer>()) return *system;
    auto made = std::make_shared<WorldRenderer>();
    app.AddSystem(made);
    FrameRenderer::Of(app).AddSource(*made);
    return *made;
}

WorldRenderer::~WorldRenderer() = default;

// Works like digits: a layer step is worth 8192 and a camera rank 16 layers, or 131072. Rank 1,
// layer 2 and order 5, if within the limits, give (16 + 2) * 8192 + 5 = 147461.
int WorldRenderer::SortingKey(int cameraRank, int layer, int order) {
    const int rank = std::clamp(cameraRank, 0, MAX_SCREEN_CAMERAS - 1);
    const int clampedLayer = std::clamp(layer, Renderer::MIN_LAYER, Renderer::MAX_LAYER);
    const int clampedOrder = std::clamp(order, Renderer::MIN_ORDER, Renderer::MAX_ORDER);
    return (rank * LAYER_SPAN + clampedLayer) * ORDER_SPAN + clampedOrder;
}

void WorldRenderer::AddRenderer(Renderer& renderer) {
    for (const auto& entry : renderers)
        if (entry.Get() == &renderer) return;
    renderers.emplace_back(&renderer);
}

void WorldRenderer::RemoveRenderer(const Renderer& renderer) {
    std::erase_if(renderers, [&](const auto& entry) { return !entry || entry.Get() == &renderer; });
}

void WorldRenderer::AddCamera(CameraComponent& camera) {
    for (const auto& entry : cameras)
        if (entry.Get() == &camera) return;
    cameras.emplace_back(&camera);
}

void WorldRenderer::RemoveCamera(const CameraComponent& camera) {
    std::erase_if(cameras, [&](const auto& entry) { return !entry || entry.Get() == &camera; });
}

// Climbs to the root before it looks at the node itself, and stores each answer, an empty one too,
// so that siblings need not climb again. The key and depth come from the camera, so an answer
// holds for one camera only.
std::optional<DrawGroup> WorldRenderer::GroupFor(const Node& node, const Camera& view, int rank) {
    if (auto found = groups.find(&node); found != groups.end()) return found->second;
    std::optional<DrawGroup> group;
    // The outermost group wins: a group inside another sorts within it as one of its items would.
    if (node.Parent()) group = GroupFor(*node.Parent(), view, rank);
    if (!group) {
        for (const auto& component : node.Components()) {
            const auto* sorting = dynamic_cast<const SortingGroup*>(component.get());
            if (!sorting || !sorting->Enabled()) continue;
            group = DrawGroup{WORLD_GROUP_BIT | nextGroup++,
                              SortingKey(rank, sorting->SortingLayer(), sorting->SortingOrder()),
                              view.Depth(node.WorldPosition())};
            break;
        }
    }
    groups.emplace(&node, group);
    return group;
}

void WorldRenderer::Collect(DrawList& list, glm::ivec2 screen) {
    drawn = 0;
    std::erase_if(cameras, [](const auto& camera) { return !camera; });
    std::vector<CameraComponent*> screenCameras;
    for (const auto& entry : cameras)
        if (entry->IsActiveAndEnabled() && !entry->TargetTexture()) screenCameras.push_back(entry.Get());
    // A stable sort keeps cameras of equal depth in the order they were added; the one of least
    // depth gets rank 0 and so the lowest keys.
    std::stable_sort(screenCameras.begin(), screenCameras.end(),
                     [](const auto* a, const auto* b) { return a->Depth() < b->Depth(); });
    int rank = 0;
    for (auto* camera : screenCameras)
        CollectCamera(list, camera->View(screen), rank++, camera->CullingMask());
}

bool WorldRenderer::ChangedUnannounced() {
    // Every renderer is asked, so that each notes what it saw; only a change to one that draws counts. Few
    // can change unannounced, so that is asked first and the climb to the root of the other question is
    // spared. What one saw while off is drawn afresh anyway when it is switched on again.
    bool changed = false;
    for (const auto& entry : renderers) {
        Renderer* renderer = entry.Get();
        if (renderer && renderer->ChangedSinceAsked() && renderer->IsActiveAndEnabled()) changed = true;
    }
    return changed;
}

void WorldRenderer::CollectCamera(DrawList& list, const Camera& view, int rank, std::uint32_t cullingMask) {
    groups.clear();
    std::erase_if(renderers, [](const auto& renderer) { return !renderer; });
    const ScreenProjection world = view.Projection();
    // The loop runs over a copy, so that a renderer added or removed while another draws cannot
    // upset it; the null test catches one that has gone meanwhile.
    const auto snapshot = renderers;
    for (const auto& entry : snapshot) {
        Renderer* renderer = entry.Get();
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        const Node& node = renderer->Owner();
        const int layer = node.Layer();
        // The range test comes before the shift, which is undefined for a negative count or one of
        // 32 and more. A mask of 5 shows layers 0 and 2.
        if (layer < 0 || layer >= 32 || (cullingMask >> layer & 1u) == 0) continue;
        const auto bounds = renderer->Bounds();
        if (!bounds || Culled(*bounds, view)) continue;
        const WorldDrawContext context{list,
                                       view,
                                       world,
                                       world.Child(node.LocalToWorld()),
                                       SortingKey(rank, renderer->SortingLayer(), renderer->SortingOrder()),
                                       view.Depth(node.WorldPosition()),
                                       GroupFor(node, view, rank)};
        renderer->Draw(context);
        ++drawn;
    }
}

RenderDevice& WorldRenderer::DeviceFor(Application& app) {
    if (auto* device = FrameRenderer::Of(app).Device()) return *device;
    // Made once and kept. Its own size of 1 by 1 does not matter, as Render draws into the target
    // texture.
    if (!offscreen) offscreen = RenderDevice::Offscreen(1, 1);
    return *offscreen;
}

void WorldRenderer::Render(const CameraComponent& camera, Texture& target) {
    DrawList list;
    // The view takes the texture's size, not the screen's, and rank 0 will do, as this list holds
    // no other camera.
    CollectCamera(list, camera.View({target.Width(), target.Height()}), 0, camera.CullingMask());
    list.Finish();
    auto& device = DeviceFor(Application::Current());
    device.DrawToTarget(list, target, camera.Background());
    device.ReadBack(target);
}

}  // namespace corvel::engine
