#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class InputField;
class Scrollbar;
class Text;
}  // namespace corvel::engine

namespace corvel {

/// A text console for testers over every screen: an output area with its scroll bar and an input line.
/// The component's enabled state is the console's: enabling it opens the console, disabling it closes it.
/// Each line submitted is raised as an event.
class ConsoleUI final : public engine::Component, public engine::IScrollHandler {
public:
    static constexpr float SCROLL_SPEED = 0.08f;

    void Describe(engine::Fields& fields) override;

    bool IsConsoleOpen() const { return Enabled(); }
    void OpenConsole() { SetEnabled(true); }
    void CloseConsole() { SetEnabled(false); }
    void ToggleConsole() { SetEnabled(!Enabled()); }

    void Show(bool show);
    void OnSubmit(const std::string& input);
    void OnScroll(engine::PointerEventData& event) override;

    void AddNewOutputLine(const std::string& line);
    void ClearOutput();
    void ClearInput();
    void SetInputText(const std::string& input);
    void ClearConsole();
    std::string OutputText() const;
    engine::InputField* InputField() const { return inputField.Get(); }
    engine::Scrollbar* Scrollbar() const { return scrollbar.Get(); }

    engine::Event<bool> onToggleConsole;
    engine::Event<const std::string&> onSubmitCommand;
    engine::Event<> onClearConsole;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnToggle(bool open);
    /// Places the output under its viewport as the scroll bar says: 0 shows the newest lines at the bottom.
    void PlaceOutput();

    engine::Widget<engine::Scrollbar> scrollbar{this, "Panel/Scrollbar"};
    engine::Widget<engine::Text> outputText{this, "Panel/Output/Viewport/Lines"};
    engine::Widget<engine::Node> outputArea{this, "Panel/Output"};
    engine::Widget<engine::InputField> inputField{this, "Panel/Input"};
    bool refocus = false;
};

/// Opens and closes the console with its key, runs the commands submitted and writes their replies.
class ConsoleController final : public engine::Component {
public:
    static constexpr char32_t TOGGLE_CHARACTER = U'`';

    void Describe(engine::Fields& fields) override;

    /// The words of a submitted line, split at blanks.
    static std::vector<std::string> SplitWords(const std::string& line);
    /// The reply to a line: the command's, or a word that the console does not know.
    static std::string Run(const std::string& line);

    ConsoleUI* UI() const { return ui.Get(); }

    engine::Key toggleKey = engine::Key::BackQuote;

protected:
    void Awake() override;
    void Update() override;

private:
    void Submitted(const std::string& line);

    engine::Widget<ConsoleUI> ui{this, "."};
};

}  // namespace corvel
