#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class RectTransform;
class Text;
}  // namespace corvel::engine

namespace corvel {

/// A tutorial's text pop-up, placed by an anchor and an offset, that hears the next tap anywhere and may
/// go with it.
class TutorialText final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Anchors and pivots the pop-up at the point of its parent's unit square ((0, 0) bottom left) and moves
    /// it by the offset in screen units.
    void SetPositioning(glm::vec2 anchor, glm::vec2 offset);
    /// Shows the text and waits for a new tap; the flag, when given, says whether that tap removes it.
    void Set(std::string displayText, std::optional<bool> destroyOnClick = std::nullopt);

    engine::RectTransform& PopupRect() const;
    engine::Text& Label() const { return *text; }
    bool DestroyOnClick() const { return destroyOnClick; }

    /// A tap was seen since the last Set.
    bool Done = false;
    /// Raised at a tap; each handler hears one tap at most.
    engine::Event<> OnClick;

protected:
    void Update() override;

private:
    engine::Widget<engine::Text> text{this, "Text"};
    engine::Widget<engine::RectTransform> popupRect{this, "."};
    bool destroyOnClick = false;
};

}  // namespace corvel
