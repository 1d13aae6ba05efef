#pragma once

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {

class RectTransform;

/// Sizes given by hand in a scene, over what the node's graphics would report (priority 1), or a request
/// to be left out of the group above.
class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    bool IgnoreLayout() const override { return ignoreLayout; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return minWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredWidth() const override { return preferredWidth; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    void SetMinWidth(float value);
    void SetMinHeight(float value);
    void SetPreferredWidth(float value);
    void SetPreferredHeight(float value);
    void SetFlexibleWidth(float value);
    void SetFlexibleHeight(float value);
    void SetLayoutPriority(int value);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float value);
    void SetDirty();

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;
};

CORVEL_ENUM(FitMode, std::int32_t, Unconstrained, MinSize, PreferredSize)

/// Sizes its own rectangle to what its content asks: the minimum or preferred size per axis (a label that
/// grows with its text, a list's content that grows with its rows).
class ContentSizeFitter final : public Component, public ILayoutSelfController {
public:
    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    FitMode HorizontalFit() const { return horizontalFit; }
    FitMode VerticalFit() const { return verticalFit; }
    void SetFit(FitMode horizontal, FitMode vertical);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectSizeChanged() override;

private:
    void Fit(int axis);
    void SetDirty();

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

CORVEL_ENUM(AspectMode, std::int32_t, None, WidthControlsHeight, HeightControlsWidth, FitInParent,
            EnvelopeParent)

/// Keeps its rectangle at a ratio of width to height: one side follows the other, or the largest such
/// rectangle that fits in (or covers) the parent, centred.
class AspectRatioFitter final : public Component, public ILayoutSelfController {
public:
    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    AspectMode Mode() const { return mode; }
    void SetMode(AspectMode value);
    float AspectRatio() const { return aspectRatio; }
    void SetAspectRatio(float value);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

protected:
    void OnEnable() override { UpdateRect(); }
    void OnRectSizeChanged() override { UpdateRect(); }
    void Update() override;

private:
    void UpdateRect();

    AspectMode mode = AspectMode::None;
    float aspectRatio = 1;
    bool updating = false;
    bool dirty = false;
};

}  // namespace corvel::engine
