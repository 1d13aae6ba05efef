#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {
class RectTransform;
}

namespace corvel {

/// Lays a stat row out in its rectangle: the icon a square at the left end, the text beside it, and the
/// frame from the icon's middle to the right end.
class ProfileStatLayout final : public engine::Component, public engine::ILayoutController {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectSizeChanged() override;

private:
    void Rebuild();

    engine::Ref<engine::RectTransform> image;
    engine::Ref<engine::RectTransform> text;
    engine::Ref<engine::RectTransform> box;
};

}  // namespace corvel
