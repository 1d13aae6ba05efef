/*
 * Runs the interface's layout, drawing and pointer hits over one shared list of canvases. Layout
 * steps the fades, then LayoutNow fits the canvases and rebuilds marked layouts; Collect
 * afterwards sends the graphics to the draw list. Collect and RaycastCanvas both take their
 * starting states from Roots and descend with Walk, which hands a visitor the alpha, clip, sorting
 * and projection gathered on the way down. The lists hold references that can go dead, so entries
 * are tested before use and cleared out in passing.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneChanges.h"
#include "engine/input/EventSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Graphic.h"

namespace corvel::engine {
namespace {

// The product applies from the right: a point is scaled, then rotated, then moved. With scale 2,
// no rotation and position (10, 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
glm::mat4 LocalMatrix(const Node& node) {
    glm::mat4 matrix = glm::translate(glm::mat4(1), node.LocalPosition());
    matrix *= glm::mat4_cast(node.LocalRotation());
    return glm::scale(matrix, node.LocalScale());
}

/// The screen rectangle around a node's UI rectangle as it is projected.
std::optional<Rect> ScreenBounds(const RectTransform& rect, const ScreenProjection& projection) {
    // x and y are a corner, z and w the size: (-50, -20, 100, 40) spans from (-50, -20) to (50,
    // 20).
    const glm::vec4 local = rect.LocalRect();
    const glm::vec3 corners[4] = {{local.x, local.y, 0},
                                  {local.x, local.y + local.w, 0},
                                  {local.x + local.z, local.y + local.w, 0},
                                  {local.x + local.z, local.y, 0}};
    Rect bounds{glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
    for (const auto& corner : corners) {
        const auto point = projection.Apply(corner);
        // A box around only some of the corners would be misleading, so the measuring ends here.
        // The result still holds a value, which Walk counts on when it dereferences it.
        if (!point.visible) return Rect{};
        bounds.min = glm::min(bounds.min, point.screen);
        bounds.max = glm::max(bounds.max, point.screen);
    }
    return bounds;
}

/// Whether all that a graphic draws lies outside the clip; false when that cannot be told.
bool OutsideClip(Graphic& graphic, const ScreenProjection& projection, const Rect& clip) {
    const auto local = graphic.LocalDrawBounds();
    if (!local) return false;
    const glm::vec2 corners[4] = {
        local->min, {local->min.x, local->max.y}, local->max, {local->max.x, local->min.y}};
    Rect bounds{glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
    for (const auto& corner : corners) {
        const auto point = projection.Apply({corner, 0});
        if (!point.visible) return false;
        bounds.min = glm::min(bounds.min, point.screen);
        bounds.max = glm::max(bounds.max, point.screen);
    }
    // The comparisons are strict, so a box that just touches the clip's edge is still drawn. For a
    // rotated graphic the box is larger than the shape, which can cost a needless draw but not a
    // missing one.
    return bounds.max.x < clip.min.x || bounds.min.x > clip.max.x || bounds.max.y < clip.min.y ||
           bounds.min.y > clip.max.y;
}

}  // namespace

UISystem& UISystem::Of(Application& app) {
    if (auto* system = app.System<UISystem>()) return *system;
    auto made = std::make_shared<UISystem>();
    app.AddSystem(made);
    FrameRenderer::Of(app).AddSource(*made);
    return *made;
}

void UISystem::AddCanvas(Canvas& canvas) {
    for (const auto& entry : canvases)
        if (entry.Get() == &canvas) return;
    canvases.emplace_back(&canvas);
}

void UISystem::RemoveCanvas(const Canvas& canvas) {
    std::erase_if(canvases, [&](const auto& entry) { return !entry || entry.Get() == &canvas; });
}

void UISystem::AddFading(Graphic& graphic) {
    for (const auto& entry : fading)
        if (entry.Get() == &graphic) return;
    fading.emplace_back(&graphic);
}

void UISystem::AddIgnoringGroup(CanvasGroup& group) {
    for (const auto& entry : ignoringGroups)
        if (entry.Get() == &group) return;
    ignoringGroups.emplace_back(&group);
}

void UISystem::Layout() {
    const auto& time = Application::Current().Time();
    std::erase_if(fading, [&](const auto& graphic) {
        return !graphic || !graphic->StepFade(time.deltaTime, time.unscaledDeltaTime);
    });
    LayoutNow();
}

void UISystem::LayoutNow() {
    const glm::ivec2 screen = FrameRenderer::Of(Application::Current()).ScreenSize();
    // A canvas switched on or off, moved, resized or rescaled changes the picture: until something does, or
    // the screen changes its size, each canvas still fits the screen as it did.
    if (screen != fittedScreen || fittedAt != SceneChanges::PictureRevision()) {
        std::erase_if(canvases, [](const auto& canvas) { return !canvas; });
        // Fitting changes nodes, and code reacting to that may add or remove canvases. The copy
        // keeps the iteration valid, and testing each reference again covers a canvas that died
        // meanwhile.
        const auto snapshot = canvases;
        for (const auto& canvas : snapshot)
            if (canvas && canvas->IsActiveAndEnabled()) canvas->FitToScreen(screen);
        fittedScreen = screen;
        // Read again after the fitting, which can itself raise the revision; storing the earlier
        // value would make the next call fit everything once more.
        fittedAt = SceneChanges::PictureRevision();
    }
    layouts.RebuildMarked();
    // What places itself by the layout may move rectangles again: lay those out too. What the placing
    // queues anew waits for the next frame, so a placing that never settles cannot hold the frame.
    if (afterLayout.empty()) return;
    // The queue is swapped out before the first action runs, so an action that calls AfterLayout
    // appends to the new queue and not to the vector being iterated.
    for (auto& action : std::exchange(afterLayout, {})) action();
    layouts.RebuildMarked();
}

std::optional<Camera> UISystem::CameraFor(glm::ivec2 screen) const {
    if (worldCamera) return worldCamera;
    if (auto* main = CameraComponent::Main()) return main->View(screen);
    return std::nullopt;
}

std::vector<UISystem::Root> UISystem::Roots(glm::ivec2 screen) {
    std::vector<Root> roots;
    // The outer optional tells whether the camera was looked up, the inner one whether there is
    // one. The lookup runs at most once per call, and not at all for overlay canvases alone.
    std::optional<std::optional<Camera>> camera;
    for (const auto& entry : canvases) {
        Canvas* canvas = entry.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        WalkState state;
        Node& node = canvas->Owner();
        state.root = &node;
        // Walk multiplies in the root's own local matrix, so the state starts from the parent's
        // world matrix; starting from the node's would apply its transform twice.
        const glm::mat4 parentWorld = node.Parent() ? node.Parent()->LocalToWorld() : glm::mat4(1);
        state.world = parentWorld;
        if (canvas->Mode() == CanvasMode::ScreenSpaceOverlay) {
            state.view = ScreenProjection{};
            state.sortingOrder = OVERLAY_SORTING + canvas->SortingOrder();
        } else {
            if (!camera) camera = CameraFor(screen);
            if (!*camera) continue;  // No camera sees it.
            state.view = (*camera)->Projection();
            state.sortingOrder = canvas->SortingOrder();
            state.group =
                DrawGroup{nextGroup++, canvas->SortingOrder(), (*camera)->Depth(node.WorldPosition())};
        }
        roots.push_back({canvas, state});
    }
    // Stable, so canvases of equal order keep their order in the list. AddCanvas appends, so a
    // canvas switched off and on again comes after its equals.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.state.sortingOrder < b.state.sortingOrder;
    });
    return roots;
}

UISystem::Role UISystem::RoleOf(const Component& component) const {
    const std::type_info* type = &typeid(component);
    // The cache is keyed by exact class, so the dynamic casts below run once for a class. Walk's
    // static casts rest on this answer.
    if (const auto found = roles.find(type); found != roles.end()) return found->second;
    Role role = Role::Other;
    if (dynamic_cast<const Graphic*>(&component))
        role = Role::Graphic;
    else if (dynamic_cast<const CanvasGroup*>(&component))
        role = Role::CanvasGroup;
    else if (dynamic_cast<const Canvas*>(&component))
        role = Role::Canvas;
    else if (dynamic_cast<const RectMask2D*>(&component))
        role = Role::Mask;
    roles.emplace(type, role);
    return role;
}

// The state is passed by value, so what a node changes reaches its own graphics and its subtree
// but not its siblings. A node is visited before its children, which puts children later in
// drawing order and higher in hit order.
template <class Visit>
void UISystem::Walk(Node& node, WalkState state, const Visit& visit) const {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    state.world = state.world * LocalMatrix(node);
    state.projection = state.view.Child(state.world);
    bool masks = false;
    NodeGraphics found;
    for (const auto& component : node.Components()) {
        const Role role = RoleOf(*component);
        if (!component->Enabled() || component->IsDestroyed()) {
            if (role == Role::Canvas) return;  // A switched-off canvas hides all.
            continue;
        }
        // The walk only reaches active nodes, so an enabled, awake component here is active.
        switch (role) {
            case Role::Graphic: {
                auto* graphic = static_cast<Graphic*>(component.get());
                // Awake graphics beyond the eighth on one node are neither drawn nor hit.
                if (graphic->HasAwoken() && found.count < NodeGraphics::CAPACITY)
                    found.graphics[found.count++] = graphic;
                break;
            }
            case Role::CanvasGroup: {
                const auto* group = static_cast<const CanvasGroup*>(component.get());
                // Alphas multiply on the way down: 0.5 above 0.4 gives 0.2. A group that ignores
                // its parents replaces the product, so 0.8 under a hidden group gives 0.8. The
                // visit waits for the whole component loop, so a group also covers graphics listed
                // before it on its node.
                if (group->IgnoreParentGroups()) {
                    state.alpha = group->Alpha();
                    state.blocksRaycasts = group->BlocksRaycasts();
                } else {
                    state.alpha *= group->Alpha();
                    state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
                }
                break;
            }
            case Role::Canvas: {
                const auto* canvas = static_cast<const Canvas*>(component.get());
                // Roots lists this canvas with its own state, so entering it here would draw it
                // twice.
                if (canvas->Mode() == CanvasMode::WorldSpace && &node != state.root) return;
                if (canvas->OverrideSorting() && node.Parent()) {
                    // Half the offset tells overlay orders from world ones. Under an overlay root
                    // of order 5 the state holds 1048581, above 524288, so a nested order of 3
                    // becomes 1048579 and stays among the overlays. Orders must stay well inside
                    // that half for this to hold.
                    const bool overlay = state.sortingOrder >= OVERLAY_SORTING / 2;
                    state.sortingOrder = (overlay ? OVERLAY_SORTING : 0) + canvas->SortingOrder();
                    if (state.group) state.group->sortingOrder = canvas->SortingOrder();
                }
                break;
            }
            case Role::Mask:
                masks = true;
                break;
            case Role::Other:
                break;
        }
    }
    // The node is visited before its mask takes effect, so a mask clips the children but not the
    // graphics on its own node.
    if (!visit(node, state, found)) return;
    if (masks && node.Rect()) {
        auto bounds = ScreenBounds(*node.Rect(), state.projection);
        state.clip = state.clip ? state.clip->Intersect(*bounds) : *bounds;
    }
    for (const auto& child : node.Children()) Walk(*child, state, visit);
}

void UISystem::Collect(DrawList& list, glm::ivec2 screen) {
    nextGroup = 1;
    // What a group hides, nothing below it shows unless a group there starts afresh: a closed panel of a
    // thousand rows costs no walk.
    std::erase_if(ignoringGroups, [](const auto& group) { return !group || !group->IgnoreParentGroups(); });
    const bool hiddenStaysHidden = ignoringGroups.empty();
    for (const auto& root : Roots(screen)) {
        Walk(root.canvas->Owner(), root.state, [&](Node&, const WalkState& state, const NodeGraphics& found) {
            // The negated test also treats a NaN alpha as hidden. While an ignoring group lives
            // the walk continues below, though this node draws nothing.
            if (!(state.alpha > 0)) return !hiddenStaysHidden;
            if (found.count == 0) return true;
            const UIDrawContext context{list, state.projection, state.alpha, state.clip, state.sortingOrder,
                                        0,    state.group};
            for (std::size_t i = 0; i < found.count; ++i) {
                Graphic& graphic = *found.graphics[i];
                if (state.clip && OutsideClip(graphic, state.projection, *state.clip)) continue;
                graphic.Draw(context);
            }
            return true;
        });
    }
}

void UISystem::RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint, std::vector<Raycaster::Hit>& hits) {
    const glm::ivec2 screen = FrameRenderer::Of(Application::Current()).ScreenSize();
    for (const auto& root : Roots(screen)) {
        if (root.canvas != &canvas) continue;
        std::optional<Camera> camera;
        if (canvas.Mode() == CanvasMode::WorldSpace) camera = CameraFor(screen);
        const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, -1e6f}, {0, 0, 1}};
        // The hit's order packs three ranks: the base lifts overlays above the world, a step of
        // sorting order is worth 2^24, and the visit index decides within it. The fifth node of a
        // world canvas with order 1 gets 2^40 + 2^24 + 5.
        const long long base = canvas.Mode() == CanvasMode::ScreenSpaceOverlay ? (1LL << 50) : (1LL << 40);
        long long index = 0;
        Walk(canvas.Owner(), root.state, [&](Node& node, const WalkState& state, const NodeGraphics& found) {
            ++index;
            // The walk still goes on, because a group further down may ignore its parents and
            // block the pointer again.
            if (!state.blocksRaycasts) return true;
            if (state.clip && !state.clip->Contains(screenPoint)) return true;
            for (std::size_t i = 0; i < found.count; ++i) {
                Graphic* graphic = found.graphics[i];
                if (!graphic->RaycastTarget()) continue;
                auto* rect = node.Rect();
                if (!rect) continue;
                const auto at = ray.HitPlane(node.WorldPosition(), node.WorldRotation() * glm::vec3(0, 0, 1));
                if (!at || !rect->ContainsWorldPoint(*at)) continue;
                if (!graphic->IsRaycastLocationValid(glm::vec2(node.InverseTransformPoint(*at)))) continue;
                hits.push_back({&node, base + (long long)(state.sortingOrder) * (1LL << 24) + index, *at});
                break;
            }
            return true;
        });
    }
}

}  // namespace corvel::engine

namespace corvel::engine {

std::optional<glm::vec2> UISystem::ScreenPointToLocal(const RectTransform& rect, glm::vec2 screenPoint) {
    const Node& node = rect.Owner();
    const Canvas* canvas = Canvas::Of(node);
    if (!canvas) return std::nullopt;
    std::optional<Camera> camera;
    // The root's mode decides, because a nested canvas is drawn through its root's view whatever
    // its own mode says.
    if (const_cast<Canvas*>(canvas)->RootCanvas().Mode() == CanvasMode::WorldSpace) {
        camera = CameraFor(FrameRenderer::Of(Application::Current()).ScreenSize());
        if (!camera) return std::nullopt;
    }
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, -1e6f}, {0, 0, 1}};
    const glm::vec3 normal = node.WorldRotation() * glm::vec3(0, 0, 1);
    const auto hit = ray.HitPlane(node.WorldPosition(), normal);
    if (!hit) return std::nullopt;
    return glm::vec2(node.InverseTransformPoint(*hit));
}

}  // namespace corvel::engine
