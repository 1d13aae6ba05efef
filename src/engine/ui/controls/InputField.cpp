/*
 * Turns keys and pointer events into edits of a text box and draws its caret or selection. The
 * working copy is characters, held as code points, and ShowText carries it over to the UTF-8 text,
 * the label and the placeholder. anchor and focus are indices into characters: equal, they are the
 * caret; apart, they bound a selection. While the field is focused, Update runs ProcessKeys, whose
 * edits end in Changed, which shows the text and raises OnValueChanged. The caret graphic calls
 * back into BuildCaret for its mesh, and CaretPlace and PositionAt translate between positions and
 * places in the text's box.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {

void InputCaret::SetField(InputField& value) {
    field = Ref<InputField>(&value);
    // The caret covers the same area as the text, so it must not catch pointer events meant for
    // the field.
    SetRaycastTarget(false);
}

void InputCaret::OnPopulateMesh(UIMesh& mesh) {
    if (auto* owner = field.Get()) owner->BuildCaret(mesh, owner->CaretColor(), owner->SelectionColor());
}

void InputField::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Optional("textComponent", textComponent);
    fields.Optional("placeholder", placeholder);
    fields.Optional("characterLimit", characterLimit);
    fields.Optional("contentType", contentType);
    fields.Optional("lineType", lineType);
    fields.Optional("readOnly", readOnly);
    fields.Optional("caretBlinkRate", caretBlinkRate);
    fields.Optional("caretColor", caretColor);
    fields.Optional("selectionColor", selectionColor);
    // Of the two copies of the text only this one is listed; Awake decodes characters from it.
    fields.Optional("text", text);
}

std::string InputField::GetText() const {
    return text;
}

// Replaces the whole text from code, regardless of readOnly and the validator, which apply to
// typed and pasted characters. A result equal to the present text ends early, with no event and no
// redraw.
void InputField::SetText(const std::string& value, bool notify) {
    std::u32string next = DecodeUtf8(value);
    if (lineType == InputLineType::SingleLine) std::erase(next, U'\n');
    // Cut by code points, so that a character of several bytes is never split: with a limit of 3,
    // "añbc" becomes "añb".
    if (characterLimit > 0 && int(next.size()) > characterLimit) next.resize(std::size_t(characterLimit));
    if (next == characters) return;
    characters = std::move(next);
    text = EncodeUtf8(characters);
    // Both ends are pulled back into the shorter text, as other methods index with them unchecked:
    // a caret at 8 goes to 5 when 5 characters remain.
    anchor = std::min(anchor, int(characters.size()));
    focus = std::min(focus, int(characters.size()));
    ShowText();
    if (notify) OnValueChanged.Raise(GetText());
}

void InputField::SetCharacterLimit(int value) {
    // Zero means no limit, and negative values count as zero. Passing the present text through
    // SetText cuts it if it is now too long, and raises the event only if that changed it.
    characterLimit = std::max(0, value);
    SetText(GetText(), true);
}

void InputField::SetContentType(InputContentType value) {
    contentType = value;
    ShowText();
}

void InputField::SetTextComponent(Text* value) {
    textComponent = Ref<Text>(value);
    ShowText();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = Ref<Graphic>(value);
    ShowText();
}

std::u32string InputField::Shown() const {
    // One mask character per code point keeps the length equal, so a caret position means the same
    // in the masked and the real text.
    if (contentType == InputContentType::Password) return std::u32string(characters.size(), asteriskChar);
    return characters;
}

void InputField::ShowText() {
    // Key edits alter characters alone; this is where they reach GetText.
    text = EncodeUtf8(characters);
    if (auto* label = textComponent.Get()) {
        // Typed text is a player's own: never mark-up.
        label->SetRichTextEnabled(false);
        label->SetText(EncodeUtf8(Shown()));
    }
    if (auto* hint = placeholder.Get()) hint->SetEnabled(characters.empty());
    CaretChanged();
}

void InputField::CaretChanged() {
    // Restarting the blink keeps the caret solid just after a move or an edit. Text can be set
    // with no application running, hence the check.
    if (Application::HasCurrent()) blinkStart = Application::Current().Time().unscaledTime;
    caretOn = true;
    if (auto* shown = caret.Get()) shown->SetVerticesDirty();
}

void InputField::Awake() {
    Selectable::Awake();
    // Loaded or copied with its text alone.
    characters = DecodeUtf8(text);
    anchor = focus = int(characters.size());
    Text* label = textComponent.Get();
    if (!label) return;
    Node& textNode = label->Owner();
    Node* parent = textNode.Parent();
    if (!parent) return;
    // One caret per field, also in a copy of a field that already made one.
    for (const auto& child : parent->Children())
        if (auto* existing = child->GetComponent<InputCaret>()) caret = Ref<InputCaret>(existing);
    if (!caret) {
        auto node = Node::Create("Caret");
        node->SetParent(parent, false);
        // Taking the text's own index pushes the text one place back, so the caret and selection
        // are drawn before it and lie beneath it.
        node->SetSiblingIndex(textNode.SiblingIndex());
        node->AddComponent<RectTransform>();
        caret = Ref<InputCaret>(&node->AddComponent<InputCaret>());
    }
    auto* rect = caret->Owner().Rect();
    const auto* textRect = textNode.Rect();
    // BuildCaret works in the text's local space, but the quads are drawn in the caret's own, so
    // both rectangles must match. They are matched only here, when the field wakes.
    rect->SetAnchors(textRect->AnchorMin(), textRect->AnchorMax());
    rect->SetPivot(textRect->Pivot());
    rect->SetSizeDelta(textRect->SizeDelta());
    rect->SetAnchoredPosition(textRect->AnchoredPosition());
    caret->SetField(*this);
    ShowText();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!IsSelected()) Select();
    // A field that already has the keyboard keeps its caret and its beforeEdit, so a second call
    // cannot move the point that Escape returns to.
    if (focused) return;
    focused = true;
    beforeEdit = characters;
    anchor = focus = int(characters.size());
    CaretChanged();
    OnFocused.Raise();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event is raised, so that a listener which deactivates the field again
    // returns at once and OnEndEdit is not raised twice.
    focused = false;
    anchor = focus;
    CaretChanged();
    OnEndEdit.Raise(GetText());
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::SetCaretPosition(int position) {
    SetSelection(position, position);
}

// The one gate for caret moves: out-of-range positions are clamped here, so callers may pass focus
// - 1 at the start or focus + 1 at the end.
void InputField::SetSelection(int anchorPosition, int focusPosition) {
    const int size = int(characters.size());
    anchor = std::clamp(anchorPosition, 0, size);
    focus = std::clamp(focusPosition, 0, size);
    CaretChanged();
}

void InputField::SelectAll() {
    SetSelection(0, int(characters.size()));
}

void InputField::MoveTextStart(bool extendSelection) {
    SetSelection(extendSelection ? anchor : 0, 0);
}

void InputField::MoveTextEnd(bool extendSelection) {
    const int end = int(characters.size());
    SetSelection(extendSelection ? anchor : end, end);
}

// Gives the real characters even for a password; ProcessKeys keeps those off the clipboard by
// testing the content type first.
std::string InputField::SelectedText() const {
    const auto [from, to] = std::minmax(anchor, focus);
    return EncodeUtf8(std::u32string_view(characters).substr(std::size_t(from), std::size_t(to - from)));
}

void InputField::Changed() {
    ShowText();
    OnValueChanged.Raise(GetText());
}

void InputField::DeleteSelection() {
    // minmax returns references, so from and to are anchor and focus themselves. The erase has to
    // come before the assignment below, which changes them.
    const auto [from, to] = std::minmax(anchor, focus);
    characters.erase(std::size_t(from), std::size_t(to - from));
    anchor = focus = from;
}

// Changes characters without showing them or raising anything; Replace does that once for a whole
// run.
bool InputField::Insert(char32_t character) {
    if (readOnly) return false;
    if (character == U'\n' && lineType != InputLineType::MultiLineNewline) return false;
    // Drops control characters such as tab and carriage return: "a\r\nb" pasted into a
    // MultiLineNewline field goes in as "a\nb", and into the other kinds as "ab".
    if (character < 0x20 && character != U'\n') return false;
    // Goes before the limit check so that a full field can still be typed over: with a limit of 5
    // and 2 of 5 characters selected, 3 remain and the new one fits.
    if (HasSelection()) DeleteSelection();
    if (characterLimit > 0 && int(characters.size()) >= characterLimit) return false;
    if (onValidateInput) {
        character = onValidateInput(GetText(), focus, character);
        if (character == 0) return false;
    }
    characters.insert(characters.begin() + focus, character);
    anchor = ++focus;
    return true;
}

void InputField::Replace(std::u32string_view with) {
    // Losing the selection is a change in itself, even if every new character is then dropped.
    bool changed = HasSelection() && !readOnly;
    if (changed) DeleteSelection();
    // Insert stands first in the "or": the other way round, the first success would stop the rest
    // from being inserted. A paste raises OnValueChanged once, not per character.
    for (char32_t c : with) changed = Insert(c) || changed;
    if (changed) Changed();
}

void InputField::Update() {
    if (!focused) return;
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        DeactivateInputField();
        return;
    }
    const double now = Application::Current().Time().unscaledTime;
    // The caret shows for the first half of each blink: at a rate of 0.85 a blink lasts about 1.18
    // seconds, so it is on for about 0.59. A rate of zero or less keeps it on.
    const bool on = caretBlinkRate <= 0 || std::fmod((now - blinkStart) * caretBlinkRate, 1.0) < 0.5;
    // The mesh is rebuilt only when the caret flips, not in each frame.
    if (on != caretOn) {
        caretOn = on;
        if (auto* shown = caret.Get()) shown->SetVerticesDirty();
    }
    ProcessKeys();
}

// The order matters when several keys fall in one frame: clipboard and deletion come first, then
// caret moves, then typed characters, and last Return and Escape, which see the finished text.
void InputField::ProcessKeys() {
    auto& app = Application::Current();
    auto& input = EventSystem::Of(app).GetInput();
    auto& clipboard = app.Service<Clipboard>();
    if (input.ControlHeld(Key::A)) SelectAll();
    // A password is never copied out of its field.
    if (input.ControlHeld(Key::C) && contentType != InputContentType::Password && HasSelection())
        clipboard.Set(SelectedText());
    if (input.ControlHeld(Key::X) && contentType != InputContentType::Password && HasSelection() &&
        !readOnly) {
        clipboard.Set(SelectedText());
        DeleteSelection();
        Changed();
    }
    if (input.ControlHeld(Key::V)) Replace(DecodeUtf8(clipboard.Get()));
    if (input.KeyDown(Key::Backspace) && !readOnly) {
        if (HasSelection()) {
            DeleteSelection();
            Changed();
        } else if (focus > 0) {
            characters.erase(std::size_t(focus - 1), 1);
            anchor = --focus;
            Changed();
        }
    }
    if (input.KeyDown(Key::Delete) && !readOnly) {
        if (HasSelection()) {
            DeleteSelection();
            Changed();
        } else if (focus < int(characters.size())) {
            characters.erase(std::size_t(focus), 1);
            Changed();
        }
    }
    // With a selection, the arrow only collapses it to that side: from 2 to 5, Left goes to 2 and
    // Right to 5. Without one, it moves by a single character.
    if (input.KeyDown(Key::Left)) SetCaretPosition(HasSelection() ? std::min(anchor, focus) : focus - 1);
    if (input.KeyDown(Key::Right)) SetCaretPosition(HasSelection() ? std::max(anchor, focus) : focus + 1);
    if (input.KeyDown(Key::Home)) MoveTextStart(false);
    if (input.KeyDown(Key::End)) MoveTextEnd(false);
    const std::u32string typed = DecodeUtf8(input.TextTyped());
    if (!typed.empty()) Replace(typed);
    const bool enter = input.KeyDown(Key::Return) || input.KeyDown(Key::KeypadEnter);
    if (enter) {
        if (lineType == InputLineType::MultiLineNewline) {
            Replace(U"\n");
        } else {
            // Listeners get OnSubmit before OnEndEdit, both with the text as it stands. The return
            // keeps Escape in the same frame from undoing a submitted text.
            OnSubmit.Raise(GetText());
            DeactivateInputField();
            return;
        }
    }
    if (input.TakeKey(Key::Escape)) {
        // Giving up the edit brings the text back as it was when the field took the keyboard.
        if (characters != beforeEdit) {
            characters = beforeEdit;
            anchor = focus = int(characters.size());
            Changed();
        }
        // OnEndEdit is raised after a cancelled edit too, with the restored text.
        DeactivateInputField();
    }
}

glm::vec3 InputField::CaretPlace(int position) const {
    Text* label = textComponent.Get();
    if (!label) return glm::vec3(0);
    const std::u32string shown = Shown();
    const std::u32string_view before = std::u32string_view(shown).substr(0, std::size_t(position));
    const std::size_t lineStart =
        before.rfind(U'\n') == std::u32string_view::npos ? 0 : before.rfind(U'\n') + 1;
    const int line = int(std::count(before.begin(), before.end(), U'\n'));
    const float width = label->MeasureLiteral(EncodeUtf8(before.substr(lineStart)));
    const auto& lines = label->Layout().Lines();
    const glm::vec2 box = label->Owner().Rect()->Size();
    if (line < int(lines.size()))
        return {lines[std::size_t(line)].left + width, lines[std::size_t(line)].bottom,
                lines[std::size_t(line)].top};
    // An empty line: where the alignment would start one.
    const float left = label->Horizontal() == HorizontalAlignment::Center  ? box.x / 2
                       : label->Horizontal() == HorizontalAlignment::Right ? box.x
                                                                           : 0;
    const float height = label->FontSize() * 1.2f;
    // With no lines at all, the vertical alignment decides: in a box 40 high with a font size of
    // 20, height is 24, and the middle gives a top of 32 and a bottom of 8. Otherwise the new line
    // hangs below the last one.
    const float top = lines.empty() ? (label->Vertical() == VerticalAlignment::Middle   ? (box.y + height) / 2
                                       : label->Vertical() == VerticalAlignment::Bottom ? height
                                                                                        : box.y)
                                    : lines.back().bottom;
    return {left + width, top - height, top};
}

void InputField::BuildCaret(UIMesh& mesh, const Color& caretColour, const Color& selectionColour) {
    Text* label = textComponent.Get();
    if (!focused || !label) return;
    const glm::vec4 rect = label->Owner().Rect()->LocalRect();
    const glm::vec2 origin{rect.x, rect.y};
    if (HasSelection()) {
        const auto [from, to] = std::minmax(anchor, focus);
        // One band per line of the selection.
        int start = from;
        const std::u32string shown = Shown();
        while (start < to) {
            int end = start;
            while (end < to && shown[std::size_t(end)] != U'\n') ++end;
            const glm::vec3 a = CaretPlace(start), b = CaretPlace(end);
            // An empty line inside the selection has a equal to b; the minimum width of 4 keeps it
            // visible.
            mesh.AddQuad({origin + glm::vec2(a.x, a.y), origin + glm::vec2(std::max(b.x, a.x + 4), a.z)},
                         {{0, 0}, {1, 1}}, selectionColour);
            // Steps over the newline, which belongs to no band.
            start = end + 1;
        }
        return;
    }
    if (!caretOn) return;
    const glm::vec3 at = CaretPlace(focus);
    mesh.AddQuad({origin + glm::vec2(at.x - 1, at.y), origin + glm::vec2(at.x + 1, at.z)}, {{0, 0}, {1, 1}},
                 caretColour);
}

int InputField::PositionAt(glm::vec2 screenPoint) const {
    Text* label = textComponent.Get();
    if (!label) return int(characters.size());
    const auto local =
        UISystem::Of(Application::Current()).ScreenPointToLocal(*label->Owner().Rect(), screenPoint);
    if (!local) return focus;
    const glm::vec4 rect = label->Owner().Rect()->LocalRect();
    const glm::vec2 point = *local - glm::vec2(rect.x, rect.y);
    const std::u32string shown = Shown();
    // The nearest place on the line under the point.
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i <= int(shown.size()); ++i) {
        const glm::vec3 at = CaretPlace(i);
        const float dy = point.y < at.y ? at.y - point.y : point.y > at.z ? point.y - at.z : 0;
        // Height outweighs width a thousandfold, so a position on the line under the point wins
        // over one that is closer sideways on another line.
        const float distance = dy * 1000 + std::abs(point.x - at.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (focused) SetCaretPosition(PositionAt(event.position));
}

void InputField::OnPointerClick(PointerEventData& event) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    const bool wasFocused = focused;
    ActivateInputField();
    // Activation put the caret at the end, so it is moved to the click. In a field that was
    // already focused OnPointerDown has placed it, and doing so again would collapse a selection
    // made since.
    if (!wasFocused) SetCaretPosition(PositionAt(event.position));
}

void InputField::OnBeginDrag(PointerEventData& event) {
    // The selection starts where the button went down, not where the drag was recognised; OnDrag
    // then moves only focus.
    if (focused) anchor = PositionAt(event.pressPosition);
}

void InputField::OnDrag(PointerEventData& event) {
    if (!focused) return;
    focus = PositionAt(event.position);
    CaretChanged();
}

}  // namespace corvel::engine
