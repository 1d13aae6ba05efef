/*
 * Loads small scenes from mark-up and works a dropdown and a text field through clicks, typed text
 * and keys. The fixtures wire the controls' callbacks to vectors and run a frame, so tests can
 * check both the value and how often a change was announced. The dropdown makes its open list from
 * an inactive template, and the list must be open before an entry can be clicked. The text field
 * takes typing only while it has focus, which a click or ActivateInputField gives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {
namespace {

// The dropdown is 200 by 40 in the middle of the screen, x 540 to 740 and y 340 to 380. The
// template hangs by its top pivot from the dropdown's bottom edge.
class Dropdowns : public UIFixture {
protected:
    Dropdowns() {
        Node& root = Load(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Choice" size="200 40">
      <Image/>
      <Dropdown template="#Template" captionText="#Caption"/>
      <Node name="Caption" anchor="stretch"><Text/></Node>
      <Node name="Template" active="false" anchor="stretch-bottom" pivot="0.5 1" size="0 300">
        <Image/>
        <Node name="Content" anchor="stretch">
          <Node name="Item" anchor="top" size="200 40">
            <Image/>
            <Toggle/>
            <DropdownItem text="#Label" toggle="#Item"/>
            <Node name="Label" anchor="stretch"><Text/></Node>
          </Node>
        </Node>
      </Node>
    </Node>
  </Node>
</Scene>)");
        dropdown = root.Find("Choice")->GetComponent<Dropdown>();
        dropdown->AddOptions({"Sword", "Bow", "Staff"});
        dropdown->OnValueChanged.Add([this](int value) { changes.push_back(value); });
        Frame();
    }
    // Searched afresh on each call, because the list's node comes with opening and goes after
    // closing; null once it is gone.
    Node* List() { return dropdown->Owner().Root()->Find("Dropdown List"); }

    Dropdown* dropdown;
    std::vector<int> changes;
};

TEST_F(Dropdowns, OpeningMakesOneEntryPerOptionAndPickingOneSetsTheValue) {
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "Sword");
    Click({640, 360});
    ASSERT_TRUE(dropdown->IsExpanded());
    Node* content = List()->Find("Content");
    ASSERT_EQ(content->ChildCount(), 4u) << "the inactive template entry and three clones";
    EXPECT_FALSE(content->Child(0)->ActiveSelf());
    // Child 0 is the template entry, so option n sits at child n + 1 and Bow, option 1, is child
    // 2.
    EXPECT_EQ(content->Child(2)->GetComponentInChildren<Text>()->GetText(), "Bow");
    EXPECT_TRUE(content->Child(1)->GetComponent<Toggle>()->IsOn()) << "the current option is ticked";
    // Lifted to the top of the canvas, the list keeps the dropdown's width that it was stretched to.
    const auto corners = List()->Rect()->GetWorldCorners();
    EXPECT_NEAR(corners.bottomLeft.x, 540, 0.01f);
    EXPECT_NEAR(corners.topRight.x, 740, 0.01f);
    EXPECT_NEAR(corners.topRight.y, 340, 0.01f);
    // Entries stack down from the dropdown's bottom edge (y 340), 40 high each.
    Click({640, 340 - 40 - 20});
    // The click at y 280 fell in the middle of the second entry, 260 to 300, which is option 1.
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "Bow");
    EXPECT_FALSE(dropdown->IsExpanded());
    Frame();
    EXPECT_EQ(List(), nullptr) << "the list is gone";
}

TEST_F(Dropdowns, ThePressOutsideClosesAndRefillingKeepsTheValueQuietly) {
    // A value other than 0 makes it visible that the refill keeps it; the change raised here is
    // then dropped.
    dropdown->SetValue(2);
    changes.clear();
    Click({640, 360});
    Click({100, 700});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    dropdown->ClearOptions();
    dropdown->AddOptions({"Axe", "Mace", "Flail", "Club"});
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "Flail");
    EXPECT_TRUE(changes.empty());
    // Moved quietly to 0 first, so that clamping 9 to 3 is a real change and the only one heard.
    dropdown->SetValueWithoutNotify(0);
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->Value(), 3) << "clamped to the options";
    EXPECT_EQ(changes, std::vector<int>{3});
}

/// Whether Escape was still down for what reads the keys after every Update, as the Back key does.
struct EscapeWitness final : Component {
    void LateUpdate() override {
        if (EventSystem::Of(Application::Current()).GetInput().KeyDown(Key::Escape)) ++seen;
    }
    int seen = 0;
};

// The witness counts the frames in which Escape is still down late in the frame. The first press
// closes the list and is used up, so the count stays 0; the second finds no open list and is
// counted.
TEST_F(Dropdowns, EscapeClosesTheOpenListAndNothingElseSeesIt) {
    auto& witness = dropdown->Owner().AddComponent<EscapeWitness>();
    Click({640, 360});
    ASSERT_TRUE(dropdown->IsExpanded());
    Input().PressKey(Key::Escape);
    Frame();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(witness.seen, 0) << "the list answered Escape";
    EXPECT_TRUE(changes.empty()) << "closing by Escape picks nothing";
    // With the list closed, Escape is left for whatever comes after.
    Input().PressKey(Key::Escape);
    Frame();
    EXPECT_EQ(witness.seen, 1);
}

class InputFields : public UIFixture {
protected:
    InputFields() {
        Node& root = Load(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Name" size="300 50">
      <Image/>
      <InputField textComponent="#Typed" placeholder="#Hint" characterLimit="8">Ash</InputField>
      <Node name="Hint" anchor="stretch"><Text>Your name</Text></Node>
      <Node name="Typed" anchor="stretch"><Text/></Node>
    </Node>
  </Node>
</Scene>)");
        field = root.Find("Name")->GetComponent<InputField>();
        field->OnValueChanged.Add([this](const std::string& text) { values.push_back(text); });
        field->OnSubmit.Add([this](const std::string& text) { submitted.push_back(text); });
        Frame();
    }
    // The text as displayed, which differs from the field's own text when a password is masked.
    std::string Shown() { return field->TextComponent()->GetText(); }
    void Type(const std::string& text) {
        Input().TypeText(text);
        Frame();
    }
    void Press(Key key, bool control = false) {
        Input().PressKey(key, control);
        Frame();
    }

    InputField* field;
    std::vector<std::string> values;
    std::vector<std::string> submitted;
};

TEST_F(InputFields, AClickFocusesAndTypingEditsAtTheCaretInCharacters) {
    EXPECT_EQ(Shown(), "Ash");
    EXPECT_FALSE(field->Placeholder()->Enabled());
    Type("x");
    EXPECT_EQ(field->GetText(), "Ash") << "no keyboard before focus";
    int focusings = 0;
    field->OnFocused.Add([&focusings] { ++focusings; });
    Click({640, 360});
    ASSERT_TRUE(field->IsFocused());
    Click({640, 360});
    EXPECT_EQ(focusings, 1) << "a field that has the keyboard does not take it again";
    // The click may have put the caret inside the text, so it is moved to the end for the typing
    // to follow Ash.
    field->MoveTextEnd(false);
    Type("ë<b>");
    EXPECT_EQ(field->GetText(), "Ashë<b>");
    EXPECT_EQ(Shown(), "Ashë<b>");
    EXPECT_FALSE(field->TextComponent()->RichTextEnabled()) << "typed text is never mark-up";
    // Seven characters are in, so only one more fits: ñ goes in and öp is dropped. In UTF-8 the
    // text is already 8 bytes long, since ë takes two, so a limit in bytes would have refused ñ.
    Type("ñöp");
    EXPECT_EQ(field->GetText(), "Ashë<b>ñ") << "the limit counts characters, not bytes";
    // Backspace takes ñ, Left steps in front of the closing bracket and Delete removes that
    // bracket.
    Press(Key::Backspace);
    Press(Key::Left);
    Press(Key::Delete);
    EXPECT_EQ(field->GetText(), "Ashë<b");
    Press(Key::Home);
    Type("¡");
    EXPECT_EQ(field->GetText(), "¡Ashë<b");
    EXPECT_EQ(values.back(), "¡Ashë<b");
}

TEST_F(InputFields, SelectionCopyPasteValidatorsAndMasks) {
    field->ActivateInputField();
    // With control held, A selects everything and C copies it; the selection stays for the typing
    // below to replace.
    Press(Key::A, true);
    Press(Key::C, true);
    EXPECT_EQ(app.Service<Clipboard>().Get(), "Ash");
    // Returning 0 drops the character, and any other result is what goes in.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        return c >= U'0' && c <= U'9' ? 0 : c;
    };
    Type("R2d2o");
    EXPECT_EQ(field->GetText(), "Rdo") << "typing over a selection replaces it; digits are dropped";
    Press(Key::V, true);
    EXPECT_EQ(field->GetText(), "RdoAsh");
    field->SetContentType(InputContentType::Password);
    EXPECT_EQ(Shown(), "******");
    Press(Key::A, true);
    // The first copy left Ash on the clipboard, so it is reset before a copy of the password is
    // tried.
    app.Service<Clipboard>().Set("");
    Press(Key::C, true);
    EXPECT_EQ(app.Service<Clipboard>().Get(), "") << "a password is never copied";
}

TEST_F(InputFields, ReturnSubmitsAndEscapeGivesUpTheEdit) {
    field->ActivateInputField();
    Type("en");
    Press(Key::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"Ashen"});
    EXPECT_FALSE(field->IsFocused());
    field->ActivateInputField();
    // These cut the text to Ash; Escape then puts back what the field held when it was activated.
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Escape);
    EXPECT_EQ(field->GetText(), "Ashen");
    EXPECT_FALSE(field->IsFocused());
    // Return now adds a line break, where the same key submitted the text before.
    field->SetLineType(InputLineType::MultiLineNewline);
    field->ActivateInputField();
    Press(Key::Return);
    EXPECT_EQ(field->GetText(), "Ashen\n");
    field->SetText("");
    EXPECT_TRUE(field->Placeholder()->Enabled());
    Click({100, 100});
    EXPECT_FALSE(field->IsFocused()) << "a press elsewhere takes the keyboard away";
}

}  // namespace
}  // namespace corvel::engine
