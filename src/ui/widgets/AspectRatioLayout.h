#pragma once

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel {

CORVEL_ENUM(SizerDriveMode, std::int32_t, HeightDrivesWidth, WidthDrivesHeight)
CORVEL_ENUM(RatioAspectMode, std::int32_t, None, WidthControlsHeight, HeightControlsWidth, FitInParent,
            EnvelopeParent)

/// Asks its layout group for a width that follows its parent's height, or a height that follows its
/// parent's width.
class LayoutElementAspectRatioSizer final : public engine::Component, public engine::ILayoutElement {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    SizerDriveMode Mode() const { return mode; }
    void SetMode(SizerDriveMode value);
    float AspectRatio() const { return aspectRatio; }
    /// Zero, a negative ratio or none is stored as the smallest positive ratio.
    void SetAspectRatio(float value);

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float FlexibleWidth() const override;
    float FlexibleHeight() const override;
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnParentChanged() override { MarkDirty(); }

private:
    void MarkDirty();
    glm::vec2 ParentSize() const;

    SizerDriveMode mode = SizerDriveMode::HeightDrivesWidth;
    float aspectRatio = 1;
};

/// Reports a size at a ratio of its own or its parent's size, fitted inside or enveloping the parent,
/// plus fixed offsets. The ratio multiplies both ways: a height is the width times the ratio.
class AspectRatioLayoutElement final : public engine::Component, public engine::ILayoutElement {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    RatioAspectMode aspectMode() const { return mode; }
    void SetAspectMode(RatioAspectMode value);
    glm::vec2 offsets() const { return offset; }
    void SetOffsets(glm::vec2 value);
    float aspectRatio() const { return ratio; }
    void SetAspectRatio(float value);

    float MinWidth() const override { return PreferredWidth(); }
    float MinHeight() const override { return PreferredHeight(); }
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    int LayoutPriority() const override { return 2; }

protected:
    void OnEnable() override { markNextFrame = true; }
    void OnDisable() override;
    void OnRectSizeChanged() override { markNextFrame = true; }
    void Update() override;

private:
    void MarkDirty();

    RatioAspectMode mode = RatioAspectMode::None;
    glm::vec2 offset{0};
    float ratio = 1;
    bool markNextFrame = false;
};

/// Sizes its own rectangle to the ratio of the sprite that the image beside it shows.
class ImageAspectRatioFitter final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    RatioAspectMode aspectMode() const { return mode; }
    void SetAspectMode(RatioAspectMode value);
    float AspectRatio() const { return ratio; }
    void UpdateRect();

protected:
    void OnEnable() override { UpdateRect(); }
    void OnRectSizeChanged() override { UpdateRect(); }
    void LateUpdate() override;

private:
    RatioAspectMode mode = RatioAspectMode::None;
    float ratio = 1;
    engine::Ref<engine::Image> image;
    bool updating = false;
};

/// Reports the rectangle's present size as its preferred size, so that a layout group keeps the size
/// that something else gave it.
class AutoLayoutElement final : public engine::Component, public engine::ILayoutElement {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float FlexibleWidth() const override { return flexibleWidth; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnParentChanged() override { MarkDirty(); }
    void Update() override { MarkDirty(); }

private:
    void MarkDirty();

    bool usePreferredWidth = false;
    bool usePreferredHeight = false;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace corvel
