#pragma once

#include "engine/core/SceneChanges.h"

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

CORVEL_ENUM(CanvasMode, std::int32_t, ScreenSpaceOverlay, WorldSpace)

/// The root of a tree of UI graphics. An overlay canvas covers the screen: it is 720 units high at every
/// window size (its scale is the screen's height over 720, set every frame) and its world space is the
/// screen's pixels, origin at the bottom left. A world-space canvas sits under a 3D node and is drawn
/// through the main camera, sorted with the sprites. A canvas inside another draws in its place in the
/// hierarchy, unless it overrides the sorting order; a disabled one hides everything under it.
class Canvas final : public Component, public Raycaster {
public:
    /// Canvas units per world unit, by which sprite pixels become canvas units.
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;
    static constexpr float REFERENCE_HEIGHT = 720;

    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    CanvasMode Mode() const { return mode; }
    void SetMode(CanvasMode value) { SceneChanges::Set(mode, value); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { SceneChanges::Set(sortingOrder, value); }
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) { SceneChanges::Set(overrideSorting, value); }

    /// Screen pixels per canvas unit of a root overlay canvas. Until one is set it follows the screen's
    /// height, so that the canvas is 720 units high.
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);
    /// Sprite pixels per canvas unit at a pixels-per-unit of 1.
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { SceneChanges::Set(referencePixelsPerUnit, value); }

    /// The canvas with no canvas above it.
    bool IsRoot() const;
    Canvas& RootCanvas();
    /// The nearest enabled canvas at or above the node, or null.
    static Canvas* Of(const Node& node);
    /// The scale that a root overlay canvas has on a screen of this height.
    static float ScaleFor(float screenHeight) { return screenHeight / REFERENCE_HEIGHT; }

    /// Sizes and places a root overlay canvas on a screen of this many pixels; does nothing when it is
    /// already so, so that a still screen needs no layout.
    void FitToScreen(glm::ivec2 screen);

    void Raycast(glm::vec2 screenPoint, std::vector<Hit>& hits) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasMode mode = CanvasMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 0;  // 0 until set: follow the screen.
    float referencePixelsPerUnit = REFERENCE_PIXELS_PER_UNIT;
};

/// Fades and switches off the input of everything under its node at once.
class CanvasGroup final : public Component {
public:
    void Describe(Fields& fields) override;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { SceneChanges::Set(alpha, value); }
    /// Controls under a group that is not interactable take no input.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// With false, the pointer passes through everything under the group.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    /// Starts afresh instead of combining with the groups above.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    /// Whether the groups at and above the node let input reach it.
    static bool AllowsInteraction(const Node& node);

protected:
    void Awake() override;

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// Clips everything under its node to its rectangle, as a scroll view's viewport does.
class RectMask2D final : public Component {
public:
    bool NeedsRect() const override { return true; }
};

}  // namespace corvel::engine
