/*
 * Backs two developer tools. The effect viewer gathers names from the template folder in Start,
 * makes a clickable line for each and passes a click on to PlayAnimation, which starts an
 * AbilityEffectFlow on the stage. In the monster editor a SliderInput holds the number that its
 * slider and text field share; a change travels through OnValueChanged to a handler of the panel,
 * which writes it to the current fighter and marks the panel dirty. Awake has to link these before
 * SetupWithNewFighter loads a fighter's numbers, or the controls would not show them.
 */
#include "battle_view/dev/DevViewers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "assets/archives/AssetBundleDefinitions.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/fighters/FighterRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/Text.h"

namespace corvel {

// ---- AnimationNameLineItem ----

AnimationNameLineItem::AnimationNameLineItem() {
    OnClick.Add([](const std::string&) {});
}

void AnimationNameLineItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void AnimationNameLineItem::Setup(const std::string& abilityName) {
    animationName->SetText(abilityName);
}

void AnimationNameLineItem::OnPointerClick(engine::PointerEventData&) {
    OnClick.Raise(animationName->GetText());
}

// ---- DevBattleParticleViewer ----

std::filesystem::path DevBattleParticleViewer::EffectsFolder() {
    return std::filesystem::path(std::string(AssetBundleDefinitions::TEMPLATE_ROOT)) / "Effects";
}

void DevBattleParticleViewer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("effectNameListItemTemplate", effectNameListItemTemplate);
}

void DevBattleParticleViewer::Start() {
    SearchDirectory(EffectsFolder());
    auto* original = effectNameListItemTemplate.Get();
    // Without a template no lines are made, yet the names found stay available through
    // EffectNames.
    if (!original) return;
    // The template itself is hidden, so every copy has to be switched on again below.
    original->Owner().SetActive(false);
    for (const auto& name : effectNames) {
        auto& line = engine::Instantiate(*original, effectNameScrollList.Get(), false);
        line.Owner().SetName(name);
        line.Owner().SetActive(true);
        line.Setup(name);
        line.OnClick.Add(this, &DevBattleParticleViewer::OnAnimationNameLineItemClick);
    }
}

void DevBattleParticleViewer::SearchDirectory(const std::filesystem::path& targetDirectory) {
    // Held back until the loop has ended, so that a folder's own files are listed before anything
    // from its subfolders.
    std::vector<std::filesystem::path> subdirectories;
    // A folder that is missing or cannot be read lists nothing: the viewer is also opened where no content
    // project lies beside the game.
    std::error_code error;
    std::filesystem::directory_iterator entries(targetDirectory, error);
    if (error) {
        engine::Log::Info("the effects folder {} cannot be read: {}", targetDirectory.string(),
                          error.message());
        return;
    }
    for (const auto& entry : entries) {
        if (entry.is_directory()) {
            subdirectories.push_back(entry.path());
            continue;
        }
        // The extension starts at the last dot while the name ends at the first one, so files that
        // differ only between those dots put the same name in the list twice.
        if (entry.path().extension() != AssetBundleDefinitions::TEMPLATE_EXTENSION) continue;
        const auto file = entry.path().filename().string();
        GetEffectName(file.substr(0, file.find('.')));
    }
    for (const auto& subdirectory : subdirectories) SearchDirectory(subdirectory);
}

void DevBattleParticleViewer::GetEffectName(const std::string& path) {
    effectNames.push_back(path);
}

void DevBattleParticleViewer::OnAnimationNameLineItemClick(const std::string& abilityName) {
    nameOfEffectCurrentlyPlaying = abilityName;
    PlayAnimation();
}

void DevBattleParticleViewer::PlayAnimation() {
    auto& app = engine::Application::Current();
    for (const auto& child : effectContainer->Children()) app.Destroy(*child);
    // The flow adds 2 to the order for a copy's sorting group and 1 for its particles, so -1 puts
    // them at 1 and 0.
    AbilityEffectFlow::StartNewFlow(
        nameOfEffectCurrentlyPlaying, {glm::vec3(0)}, -1,
        [stage = engine::Ref<engine::Node>(effectContainer.Get())](engine::Node& made) {
            if (auto* container = stage.Get()) made.SetParent(container, false);
        });
}

// ---- DevMonsterViewerEditorPanel::SliderInput ----

DevMonsterViewerEditorPanel::SliderInput::SliderInput() {
    OnValueChanged.Add([](float) {});
}

void DevMonsterViewerEditorPanel::SliderInput::Describe(engine::Fields& fields) {
    fields("slider", slider);
    fields("inputField", inputField);
}

void DevMonsterViewerEditorPanel::SliderInput::Setup() {
    // The three handlers form a ring: a control calls SetValue, which raises OnValueChanged, which
    // updates the controls. It comes to rest because SetValue ignores a number it already holds.
    // Typing 1.239 stores 1.24, moves the slider there and rewrites the field as "1.24"; if the
    // field reports that text as a change too, it reads as 1.24 and goes no further.
    life.Renew();
    if (auto* bar = slider.Get()) bar->OnValueChanged.Add(life, [this](float moved) { SetValue(moved); });
    if (auto* field = inputField.Get())
        field->OnValueChanged.Add(life, [this](const std::string& text) {
            float typed = 0;
            // The whole text has to be a number: "1.5x" stops before its end, an empty text gives
            // an error and "inf" is read but is not finite. from_chars also takes no leading space
            // or plus sign.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
            // What does not read as a number leaves the value as it is.
            if (error == std::errc() && end == text.data() + text.size() && std::isfinite(typed))
                SetValue(typed);
        });
    OnValueChanged.Add(life, [this](float current) {
        // Each control is written only when it shows something else, so the one the user is
        // working on is left alone while it already agrees with the stored value.
        if (auto* bar = slider.Get(); bar && !Approximately(bar->Value(), current)) bar->SetValue(current);
        if (auto* field = inputField.Get()) {
            const auto shown = fmt::format("{:.2f}", current);
            if (field->GetText() != shown) field->SetText(shown);
        }
    });
}

void DevMonsterViewerEditorPanel::SliderInput::SetValue(float newValue) {
    // nearbyint keeps the default rounding, to the even neighbour at a half.
    const float rounded = static_cast<float>(std::nearbyint(static_cast<double>(newValue) * 100) / 100);
    // The optional is empty until the first call, so the first number is announced even if it is
    // 0, the same as Value() gave before. As examples of the rounding, 0.125 becomes 0.12 and
    // 0.375 becomes 0.38.
    if (value && Approximately(*value, rounded)) return;
    // Stored before the event is raised: a control that answers with the same number then meets
    // the check above instead of starting another round.
    value = rounded;
    OnValueChanged.Raise(rounded);
}

// ---- DevMonsterViewerEditorPanel ----

bool DevMonsterViewerEditorPanel::Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, so about 0.0001 at 100. The tiny floor
    // matters at zero: without it two zeros would give 0 < 0 and count as different.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

DevMonsterViewerEditorPanel::DevMonsterViewerEditorPanel() {
    OnSave.Add([] {});
}

void DevMonsterViewerEditorPanel::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("statusBarElevationSliderInput", statusBarElevationSliderInput);
    fields("scaleSliderInput", scaleSliderInput);
    fields("xOffsetSliderInput", xOffsetSliderInput);
    fields("yOffsetSliderInput", yOffsetSliderInput);
}

void DevMonsterViewerEditorPanel::Awake() {
    saveButton->OnClick.Add(this, &DevMonsterViewerEditorPanel::Save);
    // Setup ties each slider to its field; the handlers added after it carry the value on to the
    // fighter.
    for (auto* input :
         {&statusBarElevationSliderInput, &scaleSliderInput, &xOffsetSliderInput, &yOffsetSliderInput})
        input->Setup();
    statusBarElevationSliderInput.OnValueChanged.Add(this, &DevMonsterViewerEditorPanel::ElevationChanged);
    scaleSliderInput.OnValueChanged.Add(this, &DevMonsterViewerEditorPanel::ScaleChanged);
    xOffsetSliderInput.OnValueChanged.Add(this, &DevMonsterViewerEditorPanel::XOffsetChanged);
    yOffsetSliderInput.OnValueChanged.Add(this, &DevMonsterViewerEditorPanel::YOffsetChanged);
    SetDirty(false);
}

void DevMonsterViewerEditorPanel::SetDirty(bool value) {
    // The save button can be pressed only while there are changes, so the flag and the button have
    // to change together here.
    dirty = value;
    saveButton->SetInteractable(value);
}

void DevMonsterViewerEditorPanel::ElevationChanged(float value) {
    auto* fighter = currentFighter.Get();
    // A value the fighter already has is no edit. This keeps the panel clean when a fighter's own
    // numbers come back through the sliders.
    if (!fighter || Approximately(value, fighter->StatusBarElevation())) return;
    SetDirty(true);
    fighter->SetStatusBarElevation(value);
}

void DevMonsterViewerEditorPanel::ScaleChanged(float value) {
    auto* fighter = currentFighter.Get();
    if (!fighter) return;
    auto& figure = fighter->RendererTransform();
    const auto& scale = figure.LocalScale();
    // All three axes are compared because the write below sets all of them: for a scale of (1, 2,
    // 1) the value 1 is still a change.
    if (Approximately(scale.x, value) && Approximately(scale.y, value) && Approximately(scale.z, value))
        return;
    SetDirty(true);
    figure.SetLocalScale(glm::vec3(value));
}

void DevMonsterViewerEditorPanel::XOffsetChanged(float value) {
    auto* fighter = currentFighter.Get();
    if (!fighter) return;
    auto& figure = fighter->RendererTransform();
    auto place = figure.LocalPosition();
    if (Approximately(place.x, value)) return;
    SetDirty(true);
    // Only this axis is replaced; the copy of the position keeps the other two.
    place.x = value;
    figure.SetLocalPosition(place);
}

void DevMonsterViewerEditorPanel::YOffsetChanged(float value) {
    auto* fighter = currentFighter.Get();
    if (!fighter) return;
    auto& figure = fighter->RendererTransform();
    auto place = figure.LocalPosition();
    if (Approximately(place.y, value)) return;
    SetDirty(true);
    place.y = value;
    figure.SetLocalPosition(place);
}

void DevMonsterViewerEditorPanel::SetupWithNewFighter(engine::Node*, FighterRenderer* fighter,
                                                      std::shared_ptr<const FighterTemplateData> data) {
    // Set before the sliders are filled, because SetValue runs the change handlers at once and
    // they write to whichever fighter is current. With the old one still in place, it would
    // receive the new one's numbers. A null fighter leaves the sliders as they are and makes the
    // handlers do nothing.
    currentFighter = engine::Ref<FighterRenderer>(fighter);
    fighterData = std::move(data);
    if (fighter) {
        auto& figure = fighter->RendererTransform();
        statusBarElevationSliderInput.SetValue(fighter->StatusBarElevation());
        scaleSliderInput.SetValue(figure.LocalScale().x);
        xOffsetSliderInput.SetValue(figure.LocalPosition().x);
        yOffsetSliderInput.SetValue(figure.LocalPosition().y);
    }
    // Comes last, since filling the sliders can mark the panel dirty: an offset of 1.237 is loaded
    // as 1.24, which differs from the fighter's and is written back to it.
    SetDirty(false);
}

}  // namespace corvel
