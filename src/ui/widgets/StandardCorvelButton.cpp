/*
 * Runs a push button in three layers. The spawner stores what a screen asks for and, in
 * InstanceSetup, pushes it into a new clone and leaves handlers behind so that later setter calls
 * reach that clone. The template passes those settings on to its button and keeps its own rect,
 * the inner button rect and the frame in step. The button turns colour, matte flag, on/off style
 * and pointer state into a colour scheme and fades towards it from Update. Clicks go the other
 * way: from the button's OnClick through the handler given to Setup, to the spawner's onClick and
 * then its action.
 */
#include "ui/widgets/StandardCorvelButton.h"

#include "engine/scene/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/text/Text.h"
#include "ui/audio/AudioManager.h"
#include "ui/widgets/TweenUtil.h"

namespace corvel {

using engine::Color;

// ---- The button ----

void StandardCorvelButton::Describe(engine::Fields& fields) {
    Button::Describe(fields);
    fields.Optional("onOffState", onOffState);
    fields.Optional("useMatteButton", useMatteButton);
    fields.Optional("buttonColor", buttonColor);
    fields("highlightImage", highlightImage);
}

// The cached block stays, because the style is not an input to building it; Target picks the
// scheme for the style out of the block. Only the fade has to start again.
void StandardCorvelButton::SetCurrentOnOffState(OnOffState value) {
    onOffState = value;
    DoStateTransition(CurrentSelectionState(), false);
}

// The block is built from the colour and the matte flag together, so it is rebuilt here before the
// transition reads it. This also replaces a block stored through SetColorBlock.
void StandardCorvelButton::SetUseMatteButton(bool value) {
    useMatteButton = value;
    colorBlock = StandardColorToColorBlock(buttonColor, useMatteButton);
    DoStateTransition(CurrentSelectionState(), false);
}

void StandardCorvelButton::SetButtonColor(StandardColor value) {
    buttonColor = value;
    colorBlock = StandardColorToColorBlock(buttonColor, useMatteButton);
    DoStateTransition(CurrentSelectionState(), false);
}

// The setters fill the cache, but values loaded through Describe do not pass through them, so the
// first request builds the block from the loaded fields.
const ColorBlock& StandardCorvelButton::GetColorBlock() {
    if (!colorBlock) colorBlock = StandardColorToColorBlock(buttonColor, useMatteButton);
    return *colorBlock;
}

// Remembers the scheme as well as painting it, since DoStateTransition starts the next fade from
// the remembered one. Either image may be missing.
void StandardCorvelButton::SetCurrentColorScheme(const ColorScheme& value) {
    currentColorScheme = value;
    if (auto* image = GetImage()) image->SetColor(value.baseColor);
    if (auto* highlight = highlightImage.Get()) highlight->SetColor(value.highlightColor);
}

// The toolkit's state is matched to the colour state by number, so both enums must give the same
// number to the same state.
SelectionState StandardCorvelButton::PointerState() const {
    return static_cast<SelectionState>(static_cast<std::int32_t>(CurrentSelectionState()));
}

ColorScheme StandardCorvelButton::Target() {
    return GetColorBlock().GetColorScheme(PointerState(), onOffState);
}

void StandardCorvelButton::SkipTransition() {
    // The fade goes first; left in place, its next step in Update would paint over the colours set
    // here.
    currentTransition.reset();
    SetCurrentColorScheme(Target());
}

void StandardCorvelButton::DoStateTransition(engine::SelectionState, bool instant) {
    // The colours follow the button's own state, whatever state the toolkit names.
    const ColorScheme target = Target();
    currentTransition.reset();
    if (instant) {
        SetCurrentColorScheme(target);
        return;
    }
    // Start and target are copied into the tween, because each step overwrites currentColorScheme.
    // A fade cut short halfway hands its halfway colours to the next one as the start, so the
    // colours do not jump.
    const ColorScheme start = currentColorScheme;
    currentTransition.emplace(TweenUtil::Tween(
        [this, start, target](float t) { SetCurrentColorScheme(ColorScheme::Lerp(start, target, t)); },
        FADE_SECONDS));
}

void StandardCorvelButton::OnEnable() {
    Button::OnEnable();
    // A button that was disabled in the middle of a fade comes back in its final colours instead
    // of playing the rest.
    SkipTransition();
}

void StandardCorvelButton::Update() {
    Button::Update();
    // A routine whose Update returns false has finished; dropping it makes Transitioning report
    // false.
    if (currentTransition && !currentTransition->Update()) currentTransition.reset();
}

// ---- The template ----

void FramedOffsets::Describe(engine::Fields& fields) {
    fields.Optional("left", left);
    fields.Optional("right", right);
    fields.Optional("top", top);
    fields.Optional("bottom", bottom);
}

void StandardCorvelButtonTemplate::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields.Optional("frameSceneObject", frameSceneObject);
    fields("buttonRect", buttonRect);
    fields.Optional("defaultSize", defaultSize);
    fields("button", button);
    fields("text", text);
    fields.Optional("framedOffsets", framedOffsets);
    fields.Optional("textRectOverride", textRectOverride);
    fields.Optional("pivotX", pivotX);
    fields.Optional("pivotY", pivotY);
    fields.Optional("framed", framed);
}

// Can be called again on the same template: renewing the lifetime drops the handlers of the
// previous call, so one click does not run two callbacks. An empty onClick is skipped, and without
// a button only the framing is applied.
void StandardCorvelButtonTemplate::Setup(std::function<void()> onClick, bool isFramed,
                                         bool handleClickSound) {
    if (auto* target = button.Get()) {
        clickLife.Renew();
        if (onClick) target->OnClick.Add(clickLife, [onClick = std::move(onClick)] { onClick(); });
        if (handleClickSound) target->OnClick.Add(clickLife, [] { AudioUtil::PlayButtonClick(); });
        framed = isFramed;
        // The spawner sets style, matte and colour just before this call, and each of those starts
        // a fade; this ends it so that a new clone appears in its final colours.
        target->SkipTransition();
    }
    framed = isFramed;
    UpdateRect();
}

bool StandardCorvelButtonTemplate::Interactable() const {
    return button && button->Interactable();
}
void StandardCorvelButtonTemplate::SetInteractable(bool value) {
    if (button) button->SetInteractable(value);
}
OnOffState StandardCorvelButtonTemplate::CurrentOnOffState() const {
    return button ? button->CurrentOnOffState() : OnOffState::NoState;
}
void StandardCorvelButtonTemplate::SetCurrentOnOffState(OnOffState value) {
    if (button) button->SetCurrentOnOffState(value);
}
bool StandardCorvelButtonTemplate::UseMatteButton() const {
    return button && button->UseMatteButton();
}
void StandardCorvelButtonTemplate::SetUseMatteButton(bool value) {
    if (button) button->SetUseMatteButton(value);
}
// Without a button the getters answer with the defaults a button starts with: Orange here,
// NoState, not matte. Interactable is the exception and answers false.
StandardColor StandardCorvelButtonTemplate::ButtonColor() const {
    return button ? button->ButtonColor() : StandardColor::Orange;
}
void StandardCorvelButtonTemplate::SetButtonColor(StandardColor value) {
    if (button) button->SetButtonColor(value);
}
void StandardCorvelButtonTemplate::SetButtonMaterial(engine::Material* material) {
    // The image takes shared ownership, so a material passed here must already be held by a shared
    // pointer. Null hands the image no material.
    if (auto* image = button ? button->GetImage() : nullptr)
        image->SetMaterial(material ? std::static_pointer_cast<engine::Material>(material->shared_from_this())
                                    : nullptr);
}

// With the default 240 by 64 and offsets of left 8, right 8, top 4 and bottom 6, a framed button
// measures 256 by 74 and an unframed one 240 by 64.
glm::vec2 StandardCorvelButtonTemplate::StandardSize() const {
    glm::vec2 size = defaultSize;
    if (framed) {
        size.x += static_cast<float>(framedOffsets.left + framedOffsets.right);
        size.y += static_cast<float>(framedOffsets.bottom + framedOffsets.top);
    }
    return size;
}

// Called from Setup, OnEnable and every Update. It does nothing while the object is inactive, so
// changes made in that time show up when OnEnable calls it.
void StandardCorvelButtonTemplate::UpdateRect() {
    if (!OwnerOrNull() || !Owner().ActiveInHierarchy()) return;
    auto* own = Owner().Rect();
    if (!own) return;
    const glm::vec2 size = StandardSize();
    const std::optional<float> pivots[2] = {pivotX, pivotY};
    glm::vec2 anchorMin, anchorMax, sizeDelta, pivot;
    // With pivotX 0.5, no pivotY and a size of 240 by 64, x gets both anchors at 0.5 and a size
    // delta of 240, while y gets anchors 0 and 1 and a delta of 0, which stretches it. The pivot's
    // value does not move the anchors, only the pivot itself.
    for (int axis = 0; axis < 2; ++axis) {
        anchorMin[axis] = pivots[axis] ? 0.5f : 0;
        anchorMax[axis] = pivots[axis] ? 0.5f : 1;
        sizeDelta[axis] = pivots[axis] ? size[axis] : 0;
        pivot[axis] = pivots[axis].value_or(0.5f);
    }
    // Written only when they differ, so that a still button marks no layout.
    if (own->AnchorMin() != anchorMin || own->AnchorMax() != anchorMax) own->SetAnchors(anchorMin, anchorMax);
    if (own->Pivot() != pivot) own->SetPivot(pivot);
    if (own->SizeDelta() != sizeDelta) own->SetSizeDelta(sizeDelta);
    // The position is put back to zero on each pass, so an offset written to this rect from
    // elsewhere lasts only until the next update.
    if (own->AnchoredPosition() != glm::vec2(0)) own->SetAnchoredPosition(glm::vec2(0));
    if (auto* inner = buttonRect.Get()) {
        // The insets take back the room StandardSize added. With the offsets 8, 8, 4 and 6, low is
        // (8, 6) and high is (-8, -4), so a 256 by 74 frame leaves 240 by 64 for the button. On a
        // stretched axis the room comes out of the parent's extent.
        const glm::vec2 low = framed ? glm::vec2(framedOffsets.left, framedOffsets.bottom) : glm::vec2(0);
        const glm::vec2 high = framed ? glm::vec2(-framedOffsets.right, -framedOffsets.top) : glm::vec2(0);
        if (inner->AnchorMin() != glm::vec2(0) || inner->AnchorMax() != glm::vec2(1))
            inner->SetAnchors(glm::vec2(0), glm::vec2(1));
        if (inner->Pivot() != glm::vec2(0.5f)) inner->SetPivot(glm::vec2(0.5f));
        if (inner->OffsetMin() != low) inner->SetOffsetMin(low);
        if (inner->OffsetMax() != high) inner->SetOffsetMax(high);
    }
    if (auto* frame = frameSceneObject.Get(); frame && frame->ActiveSelf() != framed)
        frame->SetActive(framed);
}

// For (1, 0.5, 0) with alpha 1, highlighted is (0.75, 0.375, 0) and pressed is (0.33, 0.165, 0).
// The grey is 0.5925, so disabled comes to about (0.633, 0.583, 0.533). Alpha is blended towards 1
// too, so a translucent colour turns more opaque when highlighted or pressed; disabled is fully
// opaque.
engine::ColorBlock StandardCorvelButtonTemplate::ColorToDefaultColorBlock(const Color& color) {
    const Color black{0, 0, 0, 1};
    auto lerp = [&](float t) {
        return Color{black.r + (color.r - black.r) * t, black.g + (color.g - black.g) * t,
                     black.b + (color.b - black.b) * t, black.a + (color.a - black.a) * t};
    };
    const float grey = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    engine::ColorBlock block;
    block.normalColor = color;
    block.highlightedColor = lerp(0.75f);
    block.pressedColor = lerp(0.33f);
    block.disabledColor = {color.r + (grey - color.r) * 0.9f, color.g + (grey - color.g) * 0.9f,
                           color.b + (grey - color.b) * 0.9f, 1};
    block.colorMultiplier = 1;
    block.fadeDuration = 0.1f;
    return block;
}

void StandardCorvelButtonTemplate::OnEnable() {
    // Built once and kept over later enables. Both callbacks look up their rect when called, so a
    // new override or label needs no new driver.
    if (!textRectDriver) {
        textRectDriver = std::make_unique<TemplateRectDriver>(
            [this] { return textRectOverride.Get(); },
            [this] { return text ? text->Owner().Rect() : nullptr; }, *this);
    }
    UIEventsBehaviour::OnEnable();
    UpdateRect();
}

void StandardCorvelButtonTemplate::Update() {
    UpdateRect();
    UIEventsBehaviour::Update();
}

// ---- The spawner ----

void StandardCorvelButtonSpawnerBehaviour::Describe(engine::Fields& fields) {
    SpawnerBehaviour::Describe(fields);
    fields.Optional("text", text);
    fields.Optional("action", action);
    fields.Optional("icon", icon);
    fields.Optional("color", color);
    fields.Optional("onOffState", onOffState);
    fields.Optional("matte", matte);
    fields.Optional("interactable", interactable);
    fields.Optional("useFrame", useFrame);
    fields.Optional("overrideButtonMaterial", overrideButtonMaterial);
    fields.Optional("buttonMaterialOverride", buttonMaterialOverride);
    fields.Optional("textRectOverride", textRectOverride);
    fields.Optional("useStandardWidth", useStandardWidth);
    fields.Optional("pivotX", pivotX);
    fields.Optional("useStandardHeight", useStandardHeight);
    fields.Optional("pivotY", pivotY);
}

// Before the first clone there is no handler, and the text is just stored until InstanceSetup
// applies it.
void StandardCorvelButtonSpawnerBehaviour::SetText(std::optional<std::string> value) {
    text = std::move(value);
    if (OnTextChanged) OnTextChanged(text);
}

void StandardCorvelButtonSpawnerBehaviour::SetInteractable(bool value) {
    // An unchanged value raises nothing, so setting the same flag again will not refresh the label
    // or icon.
    if (value == interactable) return;
    interactable = value;
    OnSetInteractable.Raise();
}

void StandardCorvelButtonSpawnerBehaviour::SetOnOffState(OnOffState value) {
    onOffState = value;
    if (OnSetOnOffState) OnSetOnOffState();
}

void StandardCorvelButtonSpawnerBehaviour::SetColor(StandardColor value) {
    color = value;
    if (OnSetColor) OnSetColor();
}

void StandardCorvelButtonSpawnerBehaviour::SetMatte(bool value) {
    matte = value;
    if (OnSetMatte) OnSetMatte();
}

// InstanceSetup reads this setting once and leaves no handler for it, so the change needs a
// rebuild. The same holds for the next three setters.
void StandardCorvelButtonSpawnerBehaviour::SetUseFrame(bool value) {
    useFrame = value;
    ForceRebuild();
}

void StandardCorvelButtonSpawnerBehaviour::SetOverrideButtonMaterial(bool value) {
    overrideButtonMaterial = value;
    ForceRebuild();
}

void StandardCorvelButtonSpawnerBehaviour::SetButtonMaterialOverride(engine::Material* value) {
    buttonMaterialOverride = engine::Ref<engine::Material>(value);
    ForceRebuild();
}

void StandardCorvelButtonSpawnerBehaviour::SetTextRectOverride(engine::RectTransform* value) {
    textRectOverride = engine::Ref<engine::RectTransform>(value);
    ForceRebuild();
}

// The icon belongs to the spawner rather than the clone, so it is dimmed here alongside the label.
// The alpha is overwritten with 1 or 0.5, not multiplied, so an alpha set elsewhere is lost.
void StandardCorvelButtonSpawnerBehaviour::ApplyInteractable(
    const engine::Ref<StandardCorvelButtonTemplate>& instance) {
    auto* target = instance.Get();
    if (!target) return;
    target->SetInteractable(interactable);
    const float alpha = interactable ? 1.0f : 0.5f;
    if (auto* label = target->Label()) label->SetAlpha(alpha);
    if (auto* image = icon.Get()) image->SetAlpha(alpha);
}

void StandardCorvelButtonSpawnerBehaviour::InstanceSetup(StandardCorvelButtonTemplate& instance) {
    // Handlers of an earlier clone go with it.
    handlersLife.Renew();
    // The handlers stored below can outlast the clone, so they hold a Ref and test it on each
    // call.
    const engine::Ref<StandardCorvelButtonTemplate> clone(&instance);

    instance.SetTextRectOverride(textRectOverride.Get());
    instance.SetPivotX(useStandardWidth ? std::optional(pivotX) : std::nullopt);
    instance.SetPivotY(useStandardHeight ? std::optional(pivotY) : std::nullopt);
    // Without the flag the clone keeps its own material; with the flag and no override set, the
    // material is cleared.
    if (overrideButtonMaterial) instance.SetButtonMaterial(buttonMaterialOverride.Get());

    OnTextChanged = [this, clone](const std::optional<std::string>& value) {
        auto* label = clone ? clone->Label() : nullptr;
        if (!label) {
            // Assigning null destroys the closure that is running, so nothing captured may be used
            // after it.
            OnTextChanged = nullptr;
            return;
        }
        label->SetText(value.value_or(""));
    };
    OnTextChanged(text);

    OnSetInteractable.Add(handlersLife, [this, clone] { ApplyInteractable(clone); });
    // Raising the event applies the flag to the new clone, and also runs other listeners
    // registered on it.
    OnSetInteractable.Raise();

    // Assigning replaces the previous clone's handler, so these three need no lifetime, unlike the
    // event above.
    OnSetOnOffState = [this, clone] {
        if (auto* target = clone.Get()) target->SetCurrentOnOffState(onOffState);
    };
    OnSetOnOffState();
    OnSetMatte = [this, clone] {
        if (auto* target = clone.Get()) target->SetUseMatteButton(matte);
    };
    OnSetMatte();
    OnSetColor = [this, clone] {
        if (auto* target = clone.Get()) target->SetButtonColor(color);
    };
    OnSetColor();

    const engine::Ref<StandardCorvelButtonSpawnerBehaviour> self(this);
    instance.Setup(
        [self] {
            auto* spawner = self.Get();
            if (!spawner) return;
            spawner->onClick.Raise();
            // A listener of onClick may have destroyed the spawner, for example by closing its
            // window, so the Ref is tested again before the action runs.
            if (self) engine::RunAction(spawner->Owner(), spawner->action);
        },
        useFrame, true);

    SpawnerBehaviour::InstanceSetup(instance);
    if (auto* rect = instance.Owner().Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
    if (auto* rect = Owner().Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace corvel
