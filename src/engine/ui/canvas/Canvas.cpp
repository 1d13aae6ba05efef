/*
 * Finds the canvas that governs a node, fits overlay canvases to the screen and decides whether
 * groups let input through. Enabling a canvas registers it with UISystem and EventSystem, and
 * disabling takes it out of both. In between, UISystem calls FitToScreen at layout, and Raycast
 * passes pointer queries back to UISystem. A CanvasGroup's alpha and raycast flag are read by
 * UISystem's walk, while a change of interactable is pushed to the controls below.
 */
#include "engine/ui/canvas/Canvas.h"

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel::engine {

void Canvas::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("mode", mode);
    fields.Optional("sortingOrder", sortingOrder);
    fields.Optional("overrideSorting", overrideSorting);
    fields.Optional("scaleFactor", scaleFactor);
    fields.Optional("referencePixelsPerUnit", referencePixelsPerUnit);
}

void Canvas::SetScaleFactor(float value) {
    if (value == scaleFactor) return;
    // UISystem refits canvases only when the screen size or the picture revision changes, so
    // without this call a new factor would not reach the canvas on a still screen.
    SceneChanges::Picture();
    scaleFactor = value;
}

Canvas* Canvas::Of(const Node& node) {
    for (const Node* at = &node; at; at = at->Parent())
        for (auto* canvas : at->GetComponents<Canvas>())
            if (canvas->Enabled()) return canvas;
    return nullptr;
}

bool Canvas::IsRoot() const {
    // A canvas in the world is drawn through the camera, so it is a root wherever it hangs: a map's
    // labels stay in the world when the map's scene sits under the interface's canvas.
    if (mode == CanvasMode::WorldSpace) return true;
    const Node* parent = Owner().Parent();
    return !parent || !Of(*parent);
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    if (mode == CanvasMode::WorldSpace) return *root;
    // The climb does not stop at the nearest canvas: a later find replaces an earlier one, so the
    // topmost enabled canvas wins, unless a world-space canvas on the way ends the climb.
    for (const Node* at = Owner().Parent(); at; at = at->Parent())
        for (auto* canvas : at->GetComponents<Canvas>())
            if (canvas->Enabled()) {
                root = canvas;
                if (canvas->Mode() == CanvasMode::WorldSpace) return *root;
            }
    return *root;
}

void Canvas::FitToScreen(glm::ivec2 screen) {
    if (mode != CanvasMode::ScreenSpaceOverlay || !IsRoot() || screen.y <= 0) return;
    auto* rect = Owner().Rect();
    if (!rect) return;
    // A 1920 by 1080 screen with no factor set gives 1080 / 720 = 1.5 and a canvas of 1280 by 720
    // units. With a factor of 2 the same screen gives 960 by 540.
    const float scale = scaleFactor > 0 ? scaleFactor : ScaleFor(float(screen.y));
    const glm::vec2 size{float(screen.x) / scale, float(screen.y) / scale};
    Node& node = Owner();
    if (rect->AnchorMin() != glm::vec2(0.5f) || rect->AnchorMax() != glm::vec2(0.5f))
        rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->AnchoredPosition() != glm::vec2(0)) rect->SetAnchoredPosition(glm::vec2(0));
    // World units of an overlay canvas are screen pixels, origin at the bottom left.
    const glm::vec3 position{float(screen.x) / 2, float(screen.y) / 2, 0};
    if (node.LocalPosition() != position) node.SetLocalPosition(position);
    if (node.LocalScale() != glm::vec3(scale)) node.SetLocalScale(glm::vec3(scale));
    if (node.LocalRotation() != glm::quat(1, 0, 0, 0)) node.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void Canvas::Raycast(glm::vec2 screenPoint, std::vector<Hit>& hits) {
    if (!IsActiveAndEnabled() || !IsRoot()) return;
    UISystem::Of(Application::Current()).RaycastCanvas(*this, screenPoint, hits);
}

void Canvas::OnEnable() {
    auto& app = Application::Current();
    UISystem::Of(app).AddCanvas(*this);
    EventSystem::Of(app).AddRaycaster(*this, *this);
    // No screen sizes a world canvas, and a clone under a node without a rectangle is never placed by
    // its parent either: its children are put where their anchors say. The canvas itself stays where
    // its owner has put it.
    if (mode == CanvasMode::WorldSpace && IsRoot())
        for (const auto& child : Owner().Children())
            if (auto* rect = child->Rect()) rect->Apply();
}

void Canvas::OnDisable() {
    auto& app = Application::Current();
    UISystem::Of(app).RemoveCanvas(*this);
    EventSystem::Of(app).RemoveRaycaster(*this);
}

void CanvasGroup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("alpha", alpha);
    fields.Optional("interactable", interactable);
    fields.Optional("blocksRaycasts", blocksRaycasts);
    fields.Optional("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::Awake() {
    // Covers a group whose flag was filled in through Describe, which does not go through the
    // setter.
    if (ignoreParentGroups) UISystem::Of(Application::Current()).AddIgnoringGroup(*this);
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    SceneChanges::Set(ignoreParentGroups, value);
    // Only switching on is reported: Collect drops groups whose flag is off, and AddIgnoringGroup
    // skips one that is already listed.
    if (value && Application::HasCurrent()) UISystem::Of(Application::Current()).AddIgnoringGroup(*this);
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == interactable) return;
    interactable = value;
    if (!OwnerOrNull()) return;
    for (auto* selectable : Owner().GetComponentsInChildren<Selectable>()) selectable->OnCanvasGroupChanged();
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    for (const Node* at = &node; at; at = at->Parent()) {
        for (auto* group : at->GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, so a group that is not interactable blocks input
            // even if it ignores its parents. An interactable group that ignores them ends the
            // climb with true, whatever stands above it.
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace corvel::engine
