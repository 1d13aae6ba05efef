/*
 * Runs four small controls: a close button, a label banner, a number spinner and a sorting mark.
 * The close button and the banner dress themselves with a cloned template and pass their settings
 * or clicks between owner and clone. The spinner sends its changes through SetValue, which limits
 * the number, raises the event and refreshes label and buttons. The references to parts are tested
 * before use, so a control with a part left empty still works with the rest.
 */
#include "ui/widgets/SmallControls.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "ui/assets/IUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/audio/AudioManager.h"
#include "ui/stacks/IUIStack.h"

namespace corvel {

// ---- Close button ----

void CloseButtonTemplate::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("button", button);
}

void CloseButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("buttonStyle", buttonStyle);
}

void CloseButton::Awake() {
    OnClicked.Add([] {});
}

void CloseButton::OnEnable() {
    // Without a style of its own the button takes the shared template. If that is missing too,
    // nothing is shown and the next enabling tries again.
    if (!buttonStyle) {
        auto original = engine::Application::Current().Resources().Template(TEMPLATE_PATH);
        if (auto* style = original ? original->GetComponent<CloseButtonTemplate>() : nullptr)
            buttonStyle = engine::Ref<CloseButtonTemplate>(style);
    }
    auto* style = buttonStyle.Get();
    if (!style) return;
    // The clone is made at the first enabling and reused at later ones, so switching the button
    // off and on does not pile up copies.
    if (!buttonStyleInstance) {
        auto clone = engine::Instantiate(style->Owner(), &Owner());
        TransientSceneObject::MarkAsTransient(this, clone.get());
        buttonStyleInstance = engine::Ref<CloseButtonTemplate>(clone->GetComponent<CloseButtonTemplate>());
    }
    auto* instance = buttonStyleInstance.Get();
    if (!instance) return;
    // A clone of an inactive template would otherwise stay hidden.
    instance->Owner().SetActive(true);
    if (auto* button = instance->Button()) {
        button->OnClick.Listen(this, &CloseButton::CallOnClicked);
    }
}

void CloseButton::Start() {
    // Closing hangs on the event and not on the visible button, so raising OnClicked by another
    // route closes as well.
    OnClicked.Add(this, &CloseButton::Close);
}

void CloseButton::CallOnClicked() {
    // The sound comes first, because a listener may close the window that holds this button.
    AudioUtil::PlayButtonClick();
    OnClicked.Raise();
}

void CloseButton::Close() {
    // The override replaces the whole of the normal closing; nothing below runs after it.
    if (closeBehaviourOverride) {
        closeBehaviourOverride();
        return;
    }
    IUIAssetRoot* root = nullptr;
    // Climbs from the button's own node, so the nearest root wins when windows are nested.
    for (engine::Node* node = &Owner(); node && !root; node = node->Parent())
        for (auto* candidate : node->GetComponents<IUIAssetRoot>())
            if (!root) root = candidate;
    auto asset = root ? root->Asset() : nullptr;
    if (!asset) return;
    // A windowed asset closes itself, any other is taken off the stack around it, and one with
    // neither is left as it is.
    if (auto* window = dynamic_cast<IWindowedUIAsset*>(asset.get())) {
        window->Close();
    } else if (auto* stack = asset->EnclosingStack()) {
        stack->Remove(*asset);
    }
}

// ---- Label banner ----

void LabelBannerTemplate::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("buttonParent", buttonParent);
    fields.Optional("horns", horns);
    fields.Optional("bottomFlourish", bottomFlourish);
    fields.Optional("frameImages", frameImages);
}

// The images take shared ownership, so the raw pointer is turned back into a shared one. Null
// clears the material on each frame image.
void LabelBannerTemplate::SetFrameMaterial(engine::Material* material) {
    for (auto& image : frameImages) {
        auto* target = image.Get();
        if (!target) continue;
        target->SetMaterial(
            material ? std::static_pointer_cast<engine::Material>(material->shared_from_this()) : nullptr);
    }
}

bool LabelBannerTemplate::HornsVisible() const {
    // Horns that are not set count as hidden, and showing them does nothing.
    return horns && horns->ActiveSelf();
}
void LabelBannerTemplate::SetHornsVisible(bool value) {
    if (auto* node = horns.Get()) node->SetActive(value);
}
bool LabelBannerTemplate::BottomFlourishVisible() const {
    return bottomFlourish && bottomFlourish->ActiveSelf();
}
void LabelBannerTemplate::SetBottomFlourishVisible(bool value) {
    if (auto* node = bottomFlourish.Get()) node->SetActive(value);
}

void LabelBannerSpawner::Describe(engine::Fields& fields) {
    SpawnerBehaviour::Describe(fields);
    fields.Optional("frameMaterial", frameMaterial);
    fields.Optional("hornsVisible", hornsVisible);
    fields.Optional("bottomFlourishVisible", bottomFlourishVisible);
}

void LabelBannerSpawner::SetFrameMaterial(engine::Material* value) {
    frameMaterial = engine::Ref<engine::Material>(value);
    // Before the banner is spawned there is no callback; the stored material is then applied by
    // InstanceSetup.
    if (OnSetMaterial) OnSetMaterial();
}

void LabelBannerSpawner::InstanceSetup(LabelBannerTemplate& instance) {
    const engine::Ref<LabelBannerTemplate> clone(&instance);
    // The callback reads the material when it runs, so a later change needs only another call. It
    // holds a reference and tests it, so a clone that is gone is passed over. A new instance
    // replaces the callback, and the earlier one no longer follows changes.
    OnSetMaterial = [this, clone] {
        if (auto* target = clone.Get()) target->SetFrameMaterial(frameMaterial.Get());
    };
    OnSetMaterial();
    SpawnerBehaviour::InstanceSetup(instance);
    instance.SetHornsVisible(hornsVisible);
    instance.SetBottomFlourishVisible(bottomFlourishVisible);
}

// ---- Number spinner ----

void HorizontalIncrementalNumberInput::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("value", value);
    fields.Optional("minValue", minValue);
    fields.Optional("maxValue", maxValue);
    fields("numberText", numberText);
    fields("decrementButton", decrementButton);
    fields("incrementButton", incrementButton);
}

void HorizontalIncrementalNumberInput::Awake() {
    OnValueChanged.Add([] {});
    if (auto* plus = incrementButton.Get())
        plus->OnClick.Add(this, &HorizontalIncrementalNumberInput::Increment);
    if (auto* minus = decrementButton.Get())
        minus->OnClick.Add(this, &HorizontalIncrementalNumberInput::Decrement);
    // Brings a described value into range and writes the first label. With a maximum of 10, a
    // described 12 becomes 10 and raises the event; a value already in range raises nothing.
    SetValue(value);
    UpdateButtons();
}

int HorizontalIncrementalNumberInput::Value() const {
    // Clamps on reading too, since described fields are written without SetValue. The inner max is
    // needed because clamp is undefined for a reversed range: limits 5 and 3 act as 5 and 5.
    return std::clamp(value, minValue, std::max(minValue, maxValue));
}

void HorizontalIncrementalNumberInput::SetValue(int next) {
    next = std::clamp(next, minValue, std::max(minValue, maxValue));
    if (next != value) {
        // Stored before the event, so listeners read the new number.
        value = next;
        OnValueChanged.Raise();
    }
    // Written even when nothing changed, and from the member, so a listener that sets the value
    // again leaves the label correct.
    if (auto* label = numberText.Get()) label->SetText(std::to_string(value));
    UpdateButtons();
}

void HorizontalIncrementalNumberInput::SetMinValue(int next) {
    // The minimum stops at the maximum: asking for 20 with a maximum of 10 gives 10. To move the
    // whole range up, raise the maximum first.
    minValue = std::min(next, maxValue);
    SetValue(Value());
    UpdateButtons();
}

void HorizontalIncrementalNumberInput::SetMaxValue(int next) {
    maxValue = std::max(next, minValue);
    // A lowered maximum pulls the value down with it and raises the event: value 8 with a new
    // maximum of 5 becomes 5.
    SetValue(Value());
    UpdateButtons();
}

void HorizontalIncrementalNumberInput::UpdateButtons() {
    // Each button goes dead at its own limit, and both do when the limits are equal.
    if (auto* minus = decrementButton.Get()) minus->SetInteractable(minValue < Value());
    if (auto* plus = incrementButton.Get()) plus->SetInteractable(Value() < maxValue);
}

// ---- Sorting ----

void SortingIndicator::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("ascSortImage", ascSortImage);
    fields.Optional("descSortImage", descSortImage);
    fields.Optional("greyScaleMaterial", greyScaleMaterial);
}

void SortingIndicator::SetOrder(std::optional<SortOrder> value) {
    // With no order both comparisons fail and both arrows turn grey; otherwise the active one gets
    // null, which removes the grey material.
    order = value;
    auto grey = [&]() -> std::shared_ptr<engine::Material> {
        auto* material = greyScaleMaterial.Get();
        return material ? std::static_pointer_cast<engine::Material>(material->shared_from_this()) : nullptr;
    };
    if (auto* image = ascSortImage.Get())
        image->SetMaterial(order == SortOrder::Ascending ? nullptr : grey());
    if (auto* image = descSortImage.Get())
        image->SetMaterial(order == SortOrder::Descending ? nullptr : grey());
}

void ColumnHeader::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    // A header is expected to have both parts, so neither is described as optional.
    fields("button", button);
    fields("sortingIndicator", sortingIndicator);
}

}  // namespace corvel
