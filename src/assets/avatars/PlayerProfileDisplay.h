#pragma once

#include <memory>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class AvatarDisplay;
class ICharacterVisualData;

/// The hero's figure in a window: a copy of the scene's figure template, made on the first set-up and
/// placed where the template stands, under the window's root, that shows the character dressed in its
/// equipment. The profile and the customisation window keep it up to date as the look or the gear change.
class PlayerProfileDisplay final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Remembers the character and shows it, animated, making the figure's copy first if there is none.
    void Setup(std::shared_ptr<const ICharacterVisualData> character);
    /// Destroys the copy; the next Setup makes a new one.
    void Reset();
    /// Applies the character's look, at once when the figure is dressed, else as soon as it is.
    void UpdateAppearance();
    /// Applies the character's equipment, at once when the figure is dressed, else as soon as it is.
    void UpdateDisplay();

    /// Shows or hides the figure and its well; the figure stays dressed while hidden.
    void SetShown(bool shown);

    AvatarDisplay* Display() const { return avatarDisplay.Get(); }

private:
    engine::Routine ApplyWhenReady(bool appearance);
    void Apply(bool appearance);

    engine::Ref<engine::Node> avatarRenderer;
    engine::Ref<AvatarDisplay> avatarDisplay;
    std::shared_ptr<const ICharacterVisualData> character;
    bool figureShown = true;
};

}  // namespace corvel
