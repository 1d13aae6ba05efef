#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/text/Text.h"
#include "ui/templates/Spawners.h"
#include "ui/widgets/ButtonColors.h"

namespace corvel {

/// The game's push button. It is coloured by a pair of colours, one for its own image and one for a
/// highlight image, worked out from a standard colour, a matte flag, an on/off style and the pointer
/// state, and every change fades over 0.1 seconds.
class StandardCorvelButton final : public engine::Button {
public:
    static constexpr float FADE_SECONDS = 0.1f;

    void Describe(engine::Fields& fields) override;

    static ColorBlock StandardColorToColorBlock(StandardColor standardColor, bool matte) {
        return ColorBlock::OfStandardColor(standardColor, matte);
    }

    OnOffState CurrentOnOffState() const { return onOffState; }
    void SetCurrentOnOffState(OnOffState value);
    bool UseMatteButton() const { return useMatteButton; }
    void SetUseMatteButton(bool value);
    StandardColor ButtonColor() const { return buttonColor; }
    void SetButtonColor(StandardColor value);
    /// Built from the colour and the matte flag when none is cached.
    const ColorBlock& GetColorBlock();
    /// Stores a block without any fade.
    void SetColorBlock(const ColorBlock& value) { colorBlock = value; }
    const ColorScheme& CurrentColorScheme() const { return currentColorScheme; }
    /// Colours both images.
    void SetCurrentColorScheme(const ColorScheme& value);
    engine::Image* HighlightImage() const { return highlightImage.Get(); }
    /// Drops any fade and shows the colours of the current state and style.
    void SkipTransition();
    /// The pointer state as the colours see it.
    SelectionState PointerState() const;
    bool Transitioning() const { return currentTransition.has_value(); }

protected:
    void OnEnable() override;
    void Update() override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    ColorScheme Target();

    OnOffState onOffState = OnOffState::NoState;
    bool useMatteButton = false;
    StandardColor buttonColor = StandardColor::Orange;
    std::optional<ColorBlock> colorBlock;
    std::optional<engine::Routine> currentTransition;
    engine::Ref<engine::Image> highlightImage;
    ColorScheme currentColorScheme = ColorScheme::BLACK;
};

/// Room that a button's frame takes around it.
struct FramedOffsets {
    int left = 0, right = 0, top = 0, bottom = 0;
    void Describe(engine::Fields& fields);
};

/// The template of the standard button: the button, its label, an optional frame and the rules for its
/// size. An axis with a pivot has the standard size, centred on that pivot; an axis without one
/// stretches over the parent.
class StandardCorvelButtonTemplate final : public UIEventsBehaviour, public engine::ILayoutElement {
public:
    void Describe(engine::Fields& fields) override;

    /// Clicks raise onClick (and then play the click sound when asked); shows the final colours at once.
    void Setup(std::function<void()> onClick, bool framed, bool handleClickSound);

    bool Interactable() const;
    void SetInteractable(bool value);
    OnOffState CurrentOnOffState() const;
    void SetCurrentOnOffState(OnOffState value);
    bool UseMatteButton() const;
    void SetUseMatteButton(bool value);
    StandardColor ButtonColor() const;
    void SetButtonColor(StandardColor value);
    void SetButtonMaterial(engine::Material* material);

    StandardCorvelButton* Button() const { return button.Get(); }
    engine::Text* Label() const { return text.Get(); }
    void SetTextRectOverride(engine::RectTransform* value) {
        textRectOverride = engine::Ref<engine::RectTransform>(value);
    }
    void SetPivotX(std::optional<float> value) { pivotX = value; }
    void SetPivotY(std::optional<float> value) { pivotY = value; }
    bool Framed() const { return framed; }
    /// The size the template takes on an axis with a pivot: the default size, plus the frame's room.
    glm::vec2 StandardSize() const;
    void UpdateRect();

    /// The colour-tint block of the toolkit for one colour.
    static engine::ColorBlock ColorToDefaultColorBlock(const engine::Color& color);

    float MinWidth() const override { return -1; }
    float MinHeight() const override { return -1; }
    float PreferredWidth() const override { return pivotX ? defaultSize.x : -1; }
    float PreferredHeight() const override { return pivotY ? defaultSize.y : -1; }
    float FlexibleWidth() const override { return pivotX ? 0 : 1; }
    float FlexibleHeight() const override { return pivotY ? 0 : 1; }
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::Node> frameSceneObject;
    engine::Ref<engine::RectTransform> buttonRect;
    glm::vec2 defaultSize{240, 64};
    engine::Ref<StandardCorvelButton> button;
    engine::Ref<engine::Text> text;
    FramedOffsets framedOffsets;
    engine::Ref<engine::RectTransform> textRectOverride;
    std::unique_ptr<TemplateRectDriver> textRectDriver;
    std::optional<float> pivotX = 0.5f;
    std::optional<float> pivotY = 0.5f;
    bool framed = false;
    /// The click handlers of the last Setup.
    engine::Lifetime clickLife;
};

/// Where a screen wants a standard button. Screens set its text, colour, style and interactable flag
/// and listen to onClick; every setting reaches the current clone, and a fresh clone gets them all.
class StandardCorvelButtonSpawnerBehaviour final : public SpawnerBehaviour<StandardCorvelButtonTemplate> {
public:
    void Describe(engine::Fields& fields) override;

    const std::optional<std::string>& Text() const { return text; }
    void SetText(std::optional<std::string> value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    OnOffState GetOnOffState() const { return onOffState; }
    void SetOnOffState(OnOffState value);
    StandardColor Color() const { return color; }
    void SetColor(StandardColor value);
    bool Matte() const { return matte; }
    void SetMatte(bool value);
    engine::Image* Icon() const { return icon.Get(); }
    /// Takes effect at the next interactable change.
    void SetIcon(engine::Image* value) { icon = engine::Ref<engine::Image>(value); }
    bool UseFrame() const { return useFrame; }
    void SetUseFrame(bool value);
    void SetOverrideButtonMaterial(bool value);
    void SetButtonMaterialOverride(engine::Material* value);
    void SetTextRectOverride(engine::RectTransform* value);

    /// Raised when the button is clicked.
    engine::Event<> onClick;
    /// Run after onClick: the action of that name that the window or row above offers.
    engine::ActionName action;

    std::function<void()> OnSetMatte = [] {};
    std::function<void()> OnSetOnOffState = [] {};
    std::function<void()> OnSetColor = [] {};
    engine::Event<> OnSetInteractable;
    std::function<void(const std::optional<std::string>&)> OnTextChanged;

protected:
    void InstanceSetup(StandardCorvelButtonTemplate& instance) override;

private:
    void ApplyInteractable(const engine::Ref<StandardCorvelButtonTemplate>& instance);

    std::optional<std::string> text;
    engine::Ref<engine::Image> icon;
    StandardColor color = StandardColor::Orange;
    OnOffState onOffState = OnOffState::NoState;
    bool matte = false;
    bool interactable = true;
    bool useFrame = true;
    bool overrideButtonMaterial = false;
    engine::Ref<engine::Material> buttonMaterialOverride;
    engine::Ref<engine::RectTransform> textRectOverride;
    bool useStandardWidth = true;
    float pivotX = 0.5f;
    bool useStandardHeight = true;
    float pivotY = 0.5f;
    /// The handlers that reach the present clone.
    engine::Lifetime handlersLife;
};

}  // namespace corvel
