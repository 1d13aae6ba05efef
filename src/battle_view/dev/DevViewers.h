#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Button;
class InputField;
class Slider;
class Text;
}  // namespace corvel::engine

namespace corvel {

class FighterRenderer;
struct FighterTemplateData;

/// One effect's name in the developers' effect viewer; a click on it reports the name.
class AnimationNameLineItem final : public engine::Component, public engine::IPointerClickHandler {
public:
    AnimationNameLineItem();
    void Describe(engine::Fields& fields) override;

    void Setup(const std::string& abilityName);
    void OnPointerClick(engine::PointerEventData& event) override;

    engine::Event<const std::string&> OnClick;

private:
    engine::Widget<engine::Text> animationName{this, "Name"};
};

/// The developers' effect viewer: lists the battle effects found as template files in the content project's
/// effects folder, relative to the working directory, and plays the one clicked at the origin.
class DevBattleParticleViewer final : public engine::Component {
public:
    /// The effects folder under the object-template root.
    static std::filesystem::path EffectsFolder();

    void Describe(engine::Fields& fields) override;

    /// Adds the names of the template files of the folder, then those of its subfolders, depth first.
    void SearchDirectory(const std::filesystem::path& targetDirectory);
    /// The file's name up to its first dot is an effect's name.
    void GetEffectName(const std::string& path);
    void OnAnimationNameLineItemClick(const std::string& abilityName);
    /// Clears the stage and starts the effect last clicked.
    void PlayAnimation();

    const std::vector<std::string>& EffectNames() const { return effectNames; }
    const std::string& NameOfEffectCurrentlyPlaying() const { return nameOfEffectCurrentlyPlaying; }

protected:
    void Start() override;

private:
    engine::Widget<engine::Node> effectNameScrollList{this, "Names/Content"};
    engine::Ref<AnimationNameLineItem> effectNameListItemTemplate;
    engine::Widget<engine::Node> effectContainer{this, "Stage"};
    std::vector<std::string> effectNames;
    std::string nameOfEffectCurrentlyPlaying;
};

/// The developers' monster editor: four sliders, each with a field that shows its value with two
/// decimals, tune where a fighter's figure and its status bar sit.
class DevMonsterViewerEditorPanel final : public engine::Component {
public:
    /// A slider and a text field that show one value; each moves the other, once.
    struct SliderInput {
        engine::Event<float> OnValueChanged;
        engine::Ref<engine::Slider> slider;
        engine::Ref<engine::InputField> inputField;
        std::optional<float> value;

        SliderInput();
        void Describe(engine::Fields& fields);
        void Setup();
        float Value() const { return value.value_or(0.0f); }
        /// Rounds to two decimals, half to even; a value that is already stored, or nearly, changes nothing.
        void SetValue(float newValue);

    private:
        engine::Lifetime life;
    };

    /// Whether two floats are the same but for rounding.
    static bool Approximately(float a, float b);

    DevMonsterViewerEditorPanel();
    void Describe(engine::Fields& fields) override;

    void SetupWithNewFighter(engine::Node* statusBar, FighterRenderer* fighter,
                             std::shared_ptr<const FighterTemplateData> data);
    /// What a save should write is not settled; it does nothing.
    void Save() {}
    bool Dirty() const { return dirty; }
    void SetDirty(bool value);

    SliderInput& StatusBarElevation() { return statusBarElevationSliderInput; }
    SliderInput& Scale() { return scaleSliderInput; }
    SliderInput& XOffset() { return xOffsetSliderInput; }
    SliderInput& YOffset() { return yOffsetSliderInput; }

    engine::Event<> OnSave;

protected:
    void Awake() override;

private:
    void ElevationChanged(float value);
    void ScaleChanged(float value);
    void XOffsetChanged(float value);
    void YOffsetChanged(float value);

    bool dirty = false;
    engine::Ref<FighterRenderer> currentFighter;
    std::shared_ptr<const FighterTemplateData> fighterData;
    engine::Widget<engine::Button> saveButton{this, "Save"};
    SliderInput statusBarElevationSliderInput;
    SliderInput scaleSliderInput;
    SliderInput xOffsetSliderInput;
    SliderInput yOffsetSliderInput;
};

}  // namespace corvel
