#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel::engine {
class Image;
}

namespace corvel {

/// The battle HUD's discard area: a button on which a dragged ability is thrown away. Its highlight is
/// switched on by the drag preview while a dragged ability is over it.
class DiscardButton final : public engine::Button {
public:
    void Describe(engine::Fields& fields) override;

    engine::Image* OverDiscardImage() const { return overDiscardImage.Get(); }

private:
    engine::Ref<engine::Image> overDiscardImage;
};

}  // namespace corvel
