/*
 * Carries a typed line to its reply: the input field's submit reaches ConsoleUI, which raises
 * onSubmitCommand, and ConsoleController hears it, runs the line and writes echo and reply back
 * through ConsoleUI. Opening and closing go through the component's enabled state, whose change
 * hooks show or hide the widgets. LateUpdate takes the keyboard back after a submit and then
 * places the text from the scroll bar's value.
 */
#include "ui/console/Console.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/text/Text.h"
#include "ui/console/VolumeCommand.h"

namespace corvel {

// ---- ConsoleUI ----

void ConsoleUI::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ConsoleUI::Awake() {
    Show(false);
    // The key that opens and closes the console also types its character; the line never keeps it.
    inputField->onValidateInput = [](const std::string&, int, char32_t added) -> char32_t {
        return added == ConsoleController::TOGGLE_CHARACTER ? 0 : added;
    };
    inputField->OnSubmit.Add(this, &ConsoleUI::OnSubmit);
}

void ConsoleUI::OnEnable() {
    OnToggle(true);
}

void ConsoleUI::OnDisable() {
    OnToggle(false);
}

// Switches the three child nodes and leaves the component's enabled state alone, so a call from
// outside neither opens nor closes the console and raises no event.
void ConsoleUI::Show(bool show) {
    inputField->Owner().SetActive(show);
    outputArea->SetActive(show);
    scrollbar->Owner().SetActive(show);
}

void ConsoleUI::OnToggle(bool open) {
    Show(open);
    if (open)
        inputField->ActivateInputField();
    else
        ClearInput();
    onToggleConsole.Raise(open);
}

void ConsoleUI::OnSubmit(const std::string& input) {
    // A submit heard while the console is closed is dropped: it raises no command and asks for no
    // refocus.
    if (!Enabled()) return;
    if (!input.empty()) {
        onSubmitCommand.Raise(input);
        // Value 0 makes the next PlaceOutput show the newest lines, even if the user had scrolled
        // up.
        scrollbar->SetValue(0);
        ClearInput();
    }
    // The field gives up the keyboard once its submit has been heard: it takes it back after the frame.
    refocus = true;
}

void ConsoleUI::OnScroll(engine::PointerEventData& event) {
    // The step is a share of the scroll range, not a number of lines: a delta of 2 adds 0.16
    // however long the output is.
    scrollbar->SetValue(scrollbar->Value() + event.scrollDelta.y * SCROLL_SPEED);
}

void ConsoleUI::AddNewOutputLine(const std::string& line) {
    // The newline goes in front, so the first line added to an empty output follows a blank one.
    outputText->SetText(outputText->GetText() + "\n" + line);
}

void ConsoleUI::ClearOutput() {
    outputText->SetText(std::string());
    if (auto* rect = outputText->Owner().Rect()) rect->MarkLayoutDirty();
}

void ConsoleUI::ClearInput() {
    SetInputText(std::string());
}

void ConsoleUI::SetInputText(const std::string& input) {
    inputField->MoveTextStart(false);
    inputField->SetText(input);
    inputField->MoveTextEnd(false);
}

void ConsoleUI::ClearConsole() {
    ClearOutput();
    ClearInput();
    onClearConsole.Raise();
}

std::string ConsoleUI::OutputText() const {
    return outputText->GetText();
}

void ConsoleUI::LateUpdate() {
    if (refocus) {
        refocus = false;
        inputField->ActivateInputField();
    }
    PlaceOutput();
}

void ConsoleUI::PlaceOutput() {
    auto* lines = outputText->Owner().Rect();
    auto* viewport = outputText->Owner().Parent() ? outputText->Owner().Parent()->Rect() : nullptr;
    if (!lines || !viewport) return;
    // With 500 of text in a viewport of 200, 300 is hidden and the handle covers 0.4 of the bar.
    // Value 1 gives offset 0, value 0.25 gives 225 and value 0 gives 300. Text that fits hides
    // nothing, so its offset stays 0.
    const float hidden = std::max(0.0f, lines->Size().y - viewport->Size().y);
    scrollbar->SetSize(lines->Size().y > 0 ? std::min(1.0f, viewport->Size().y / lines->Size().y) : 1.0f);
    const glm::vec2 place{lines->AnchoredPosition().x, std::round(hidden * (1 - scrollbar->Value()))};
    // The offset was rounded before it was stored, so an unchanged place compares equal and is not
    // written again each frame.
    if (place != lines->AnchoredPosition()) lines->SetAnchoredPosition(place);
}

// ---- ConsoleController ----

void ConsoleController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ConsoleController::Awake() {
    ui->onSubmitCommand.Add(this, &ConsoleController::Submitted);
}

void ConsoleController::Update() {
    auto& input = engine::EventSystem::Of(engine::Application::Current()).GetInput();
    // The key is read here because this component keeps updating while ConsoleUI is disabled,
    // which is when the key has to open it.
    if (input.TakeKey(toggleKey)) ui->ToggleConsole();
}

std::vector<std::string> ConsoleController::SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    // Extraction skips runs of whitespace, so a blank line yields no words. Quotes have no special
    // meaning.
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

std::string ConsoleController::Run(const std::string& line) {
    auto words = SplitWords(line);
    if (words.empty()) return std::string();
    auto command = words.front();
    // The command word matches in any case, and an unknown one is reported in capitals. The
    // arguments keep their case. The unsigned char matters: toupper is undefined for negative
    // values.
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    words.erase(words.begin());
    if (command == VolumeCommand::name) return VolumeCommand::Execute(words);
    return "Unknown command: " + command;
}

void ConsoleController::Submitted(const std::string& line) {
    const auto reply = Run(line);
    ui->AddNewOutputLine("> " + line);
    if (!reply.empty()) ui->AddNewOutputLine(reply);
}

}  // namespace corvel
