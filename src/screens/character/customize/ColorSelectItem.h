#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class Image;
}  // namespace corvel::engine

namespace corvel {

/// One colour to choose in a strip of swatches: the colour, a second colour beside it, and a ring shown
/// while it is the chosen one. A click raises OnClick with the swatch.
class ColorSelectItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Event<ColorSelectItem&> OnClick;

    /// Paints the swatch, remembers its place in its table and shows it as not chosen.
    void Setup(int index, const engine::Color& color, const engine::Color& highlightColor);
    void Selected(bool selected);

    int Index() const { return index; }
    float Width() const;
    engine::Image* ColorImage() const { return colorImage.Get(); }
    bool IsSelected() const;

protected:
    void Awake() override;

private:
    engine::Widget<engine::Image> colorImage{this, "Color"};
    engine::Widget<engine::Image> highlightImage{this, "Fleck"};
    engine::Widget<engine::Button> button{this, "."};
    engine::Widget<engine::Node> selectedObject{this, "Ring"};
    int index = 0;
};

}  // namespace corvel
