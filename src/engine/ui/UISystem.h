#pragma once

#include "engine/core/SceneChanges.h"

#include <functional>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel::engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;

/// The UI's part of the frame: at the layout step it moves the running cross-fades, fits the root overlay
/// canvases to the screen and lays out what was marked; at the drawing step it adds every canvas to the
/// frame's list, overlay canvases above the world in the order of their sorting orders, world-space ones
/// sorted with the world's renderers. It also finds the graphic under a screen point for the canvases'
/// raycasts, by the same rules as drawing, so that what is pressed is what is seen.
class UISystem final : public FrameSystem, public DrawSource {
public:
    /// Overlay canvases sort above everything of the world by this much.
    static constexpr int OVERLAY_SORTING = 1 << 20;

    /// The application's UI system, added (with the frame renderer) on first use.
    static UISystem& Of(Application& app);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);
    void AddFading(Graphic& graphic);
    /// Tells the walk that a group may show what lies under a group that hides it; while no such group
    /// lives, drawing skips the subtree of a group whose alpha is 0.
    void AddIgnoringGroup(CanvasGroup& group);

    LayoutRebuilder& Layouts() { return layouts; }

    void Layout() override;
    void Collect(DrawList& list, glm::ivec2 screen) override;
    void RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint, std::vector<Raycaster::Hit>& hits);

    /// Fits the canvases and lays out now, as the frame's layout step does; for code that must measure
    /// in the frame it built something.
    void LayoutNow();
    /// Runs the action once, when the layout step has put every rectangle where it goes and before the
    /// frame is drawn; queued after this frame's step, at the next one's. For what places itself by where the
    /// layout put others, so that it is never drawn where it does not stand.
    void AfterLayout(std::function<void()> action) { afterLayout.push_back(std::move(action)); }

    /// The point of a rectangle's plane under a screen point, in the rectangle's local space; none when the
    /// pointer's ray misses the plane or no canvas shows the rectangle.
    std::optional<glm::vec2> ScreenPointToLocal(const RectTransform& rect, glm::vec2 screenPoint);

    /// How the screen sees a world-space canvas; the main camera unless set.
    void SetWorldCamera(std::optional<Camera> camera) {
        worldCamera = std::move(camera);
        SceneChanges::Picture();
    }

    /// What drawing walks through: per node, the state that the canvases, fade groups and masks above
    /// it give.
    struct WalkState {
        /// World to screen, and the node's own space to screen.
        ScreenProjection view;
        ScreenProjection projection;
        glm::mat4 world{1};
        float alpha = 1;
        bool blocksRaycasts = true;
        std::optional<Rect> clip;
        int sortingOrder = 0;
        std::optional<DrawGroup> group;
        /// Where the walk began; a world canvas below it is a root of its own and is left out.
        const Node* root = nullptr;
    };

private:
    struct NodeGraphics {
        static constexpr std::size_t CAPACITY = 8;
        Graphic* graphics[CAPACITY];
        std::size_t count = 0;
    };
    struct Root {
        Canvas* canvas;
        WalkState state;
    };
    std::vector<Root> Roots(glm::ivec2 screen);
    std::optional<Camera> CameraFor(glm::ivec2 screen) const;
    /// Visits the node and its subtree with the state above each, and each node's enabled graphics; a
    /// visit that answers false leaves the node's subtree out.
    template <class Visit>
    void Walk(Node& node, WalkState state, const Visit& visit) const;
    /// What a component is to the walk: the walk asks it of every component in every frame, and the
    /// answer depends only on the component's class.
    enum class Role { Other, Graphic, CanvasGroup, Canvas, Mask };
    Role RoleOf(const Component& component) const;

    std::vector<Ref<Canvas>> canvases;
    // The screen and the scenes' picture revision when the canvases were last fitted: 0 for never.
    glm::ivec2 fittedScreen{0};
    std::uint64_t fittedAt = 0;
    mutable std::unordered_map<const std::type_info*, Role> roles;
    std::vector<Ref<Graphic>> fading;
    std::vector<Ref<CanvasGroup>> ignoringGroups;
    LayoutRebuilder layouts;
    std::vector<std::function<void()>> afterLayout;
    std::optional<Camera> worldCamera;
    std::uint64_t nextGroup = 1;
};

}  // namespace corvel::engine
