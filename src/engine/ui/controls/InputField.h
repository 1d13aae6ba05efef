#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Graphic.h"

namespace corvel::engine {

class InputField;
class Text;

CORVEL_ENUM(InputContentType, std::int32_t, Standard, Password)
CORVEL_ENUM(InputLineType, std::int32_t, SingleLine, MultiLineSubmit, MultiLineNewline)

/// The caret and the selection of an input field, drawn under its text. Made by the field.
class InputCaret final : public Graphic {
public:
    void SetField(InputField& field);

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Ref<InputField> field;
};

/// A box for typed text. A click (or ActivateInputField) gives it the keyboard; then typed characters go
/// in at the caret through the validator and the character limit (counted in characters, not bytes), and
/// the usual keys edit: arrows, Home and End, Backspace and Delete, select all, copy, cut and paste,
/// Return to submit (or a new line), Escape to give up the edit. A password field shows one mask character
/// per character. The text is always shown as written, never read as mark-up.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    /// Decides what a typed character becomes: the character, another one, or 0 to drop it.
    using Validator = std::function<char32_t(const std::string& text, int position, char32_t added)>;

    Event<std::string> OnValueChanged;
    /// Raised when the field takes the keyboard; OnEndEdit when it gives it up.
    Event<> OnFocused;
    Event<std::string> OnEndEdit;
    Event<std::string> OnSubmit;
    Validator onValidateInput;

    void Describe(Fields& fields) override;

    std::string GetText() const;
    /// Raises OnValueChanged when the text changes. Cut to the character limit.
    void SetText(const std::string& value) { SetText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    InputContentType ContentType() const { return contentType; }
    void SetContentType(InputContentType value);
    InputLineType LineType() const { return lineType; }
    void SetLineType(InputLineType value) { lineType = value; }
    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool value) { readOnly = value; }
    char32_t AsteriskChar() const { return asteriskChar; }
    Text* TextComponent() const { return textComponent.Get(); }
    /// The caret that the field made for itself when it woke.
    InputCaret* Caret() const { return caret.Get(); }
    void SetTextComponent(Text* value);
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* value);
    const Color& SelectionColor() const { return selectionColor; }
    const Color& CaretColor() const { return caretColor; }

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    /// Positions count characters from the start.
    int CaretPosition() const { return focus; }
    void SetCaretPosition(int position);
    int SelectionAnchorPosition() const { return anchor; }
    int SelectionFocusPosition() const { return focus; }
    void SetSelection(int anchorPosition, int focusPosition);
    void SelectAll();
    void MoveTextStart(bool extendSelection);
    void MoveTextEnd(bool extendSelection);
    bool HasSelection() const { return anchor != focus; }
    std::string SelectedText() const;

    /// Whether the caret shows at this moment of its blink.
    bool CaretVisible() const { return focused && caretOn; }
    /// Builds the caret's or the selection's quads in the text's local space.
    void BuildCaret(UIMesh& mesh, const Color& caretColour, const Color& selectionColour);

    void OnPointerClick(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override {}
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetText(const std::string& value, bool notify);
    void ProcessKeys();
    /// Puts a character in at the caret, through the validator and the limit; false when it was dropped.
    bool Insert(char32_t character);
    void Replace(std::u32string_view with);
    void DeleteSelection();
    void Changed();
    void ShowText();
    std::u32string Shown() const;
    int PositionAt(glm::vec2 screenPoint) const;
    /// Where a position sits in the text's box: x, and the line's bottom and top.
    glm::vec3 CaretPlace(int position) const;
    void CaretChanged();

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<InputCaret> caret;
    std::string text;
    std::u32string characters;
    std::u32string beforeEdit;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;
    bool readOnly = false;
    char32_t asteriskChar = U'*';
    float caretBlinkRate = 0.85f;
    Color caretColor{0.95f, 0.91f, 0.82f, 1};
    Color selectionColor{0.66f, 0.81f, 1, 0.75f};
    int anchor = 0;
    int focus = 0;
    bool focused = false;
    bool caretOn = true;
    double blinkStart = 0;
};

}  // namespace corvel::engine
