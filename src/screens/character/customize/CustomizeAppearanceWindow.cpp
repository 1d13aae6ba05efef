/*
 * Lets the player shape a hero and sends the result to the server. OnSetup builds the colour
 * strips and the name field, then picks a first body type, which rolls a random look. Each later
 * choice of head, hair or colour updates an index and goes through UpdateAppearance, which writes
 * all the indexes into the shared character object and has the display redraw it. OnContinue
 * checks the name and pronoun before it sends the request, and the window closes only when
 * OnCustomized hears that it succeeded.
 */
#include "screens/character/customize/CustomizeAppearanceWindow.h"

#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/ClientViews.h"
#include "client/requests/CharacterRequests.h"
#include "client/server/Server.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/character/customize/CharacterCreateData.h"
#include "screens/character/customize/ColorSelectItem.h"
#include "social/chat/StringUtil.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

/// The hair swatches' second colour, the same for every hair colour.
const engine::Color HAIR_HIGHLIGHT{0 / 255.0f, 96 / 255.0f, 214 / 255.0f, 204 / 255.0f};

// Plain ASCII letters and digits only: a space, a hyphen or an accented letter gives false.
bool IsNameCharacter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

/// Characters, not bytes: a pasted name may hold letters of other scripts.
int CharacterCount(std::string_view text) {
    int count = 0;
    // In UTF-8 every byte after the first of a character has 10 as its top two bits, and those are
    // left out. An é is the bytes C3 A9: C3 is counted, A9 is not, so it makes one character.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

/// Wraps an index that has stepped past either end of a table of the count.
int Wrapped(int index, int count) {
    // With a count of 10, -1 gives 9 and 10 gives 0. This is no modulo: 12 also gives 0, not 2, so
    // it suits single steps.
    if (index < 0) return count - 1;
    if (index > count - 1) return 0;
    return index;
}

}  // namespace

void CustomizeAppearanceWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Male", [this] { OnSelectBodyType(Gender::Male); });
    fields.Action("Neutral", [this] { OnSelectBodyType(Gender::Neutral); });
    fields.Action("Female", [this] { OnSelectBodyType(Gender::Female); });
    fields.Action("He", [this] { OnSelectPronoun(Pronoun::He); });
    fields.Action("They", [this] { OnSelectPronoun(Pronoun::They); });
    fields.Action("She", [this] { OnSelectPronoun(Pronoun::She); });
    fields.Action("PreviousHead", [this] { UpdateHeadIndex(-1); });
    fields.Action("NextHead", [this] { UpdateHeadIndex(+1); });
    fields.Action("PreviousHair", [this] { UpdateHairIndex(-1); });
    fields.Action("NextHair", [this] { UpdateHairIndex(+1); });
    fields.Action("Continue", [this] { OnContinue(); });
}

const std::vector<CustomizeAppearanceWindow::BodyTypeButton>& CustomizeAppearanceWindow::BodyTypeButtons() {
    // Filled on the first call and kept from then on.
    if (bodyTypeButtons.empty())
        bodyTypeButtons = {{Gender::Male, bodyType1Button},
                           {Gender::Neutral, bodyType2Button},
                           {Gender::Female, bodyType3Button}};
    return bodyTypeButtons;
}

const std::vector<CustomizeAppearanceWindow::PronounButton>& CustomizeAppearanceWindow::PronounButtons() {
    if (pronounButtons.empty())
        pronounButtons = {{Pronoun::He, heButton}, {Pronoun::They, theyButton}, {Pronoun::She, sheButton}};
    return pronounButtons;
}

void CustomizeAppearanceWindow::OnSetup() {
    // The swatches must exist before OnSelectBodyType below, since the random look picks its
    // colours from them.
    BuildSwatches();
    SetUpNameField();
    // A bare figure without equipment, there so that the display has something to draw; choosing a
    // body type replaces it with one that wears the player's equipment.
    character = std::make_shared<CharacterCreateData>(false, AppearanceData(gender, 0, 0, 0, 0));
    playerProfileDisplay->Setup(character);
    // Sent before the next line, because choosing a body type reports a step of its own.
    TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType::CharacterCreateStart);
    OnSelectBodyType(Gender::Neutral);
}

void CustomizeAppearanceWindow::BuildSwatches() {
    if (!skinList.empty() || !hairList.empty()) return;  // A second set-up keeps the strips it has.
    const auto add = [this](engine::ScrollRect& strip, std::string_view name, int index,
                            const engine::Color& color, const engine::Color& highlight,
                            void (CustomizeAppearanceWindow::*onClick)(ColorSelectItem&),
                            std::vector<engine::Ref<ColorSelectItem>>& list) {
        // A strip without a content node takes the swatches directly.
        auto* content = strip.Content();
        auto& swatch =
            engine::Instantiate(*colorSelectItemTemplate, content ? &content->Owner() : &strip.Owner());
        swatch.Owner().SetName(std::string(name) + std::to_string(index));
        swatch.Owner().SetActive(true);
        // Setup stores the index that the click handler reads back, so it comes before the swatch
        // can be clicked.
        swatch.Setup(index, color, highlight);
        swatch.OnClick.Add(this, onClick);
        // Added in table order, so a swatch's position in the list equals its Index().
        list.emplace_back(&swatch);
    };
    const auto& skins = AvatarAppearance::SkinColor::Colors;
    for (int i = 0; i < static_cast<int>(skins.size()); ++i)
        add(*skinColorsScrollList, "Skin", i, skins[i].BodyColor, skins[i].HighlightColor,
            &CustomizeAppearanceWindow::OnSelectSkinColor, skinList);
    const auto& hairs = AvatarAppearance::HairColor::Colors;
    for (int i = 0; i < static_cast<int>(hairs.size()); ++i)
        add(*hairColorsScrollList, "HairColor", i, hairs[i].Color, HAIR_HIGHLIGHT,
            &CustomizeAppearanceWindow::OnSelectHairColor, hairList);
}

void CustomizeAppearanceWindow::SetUpNameField() {
    if (auto* caret = nameInput->Caret()) caret->Owner().SetLocalScale({1.0f, 0.8f, 1.0f});
    // Judges each character as it is added to the field; NameProblem checks the whole name again
    // on continue.
    nameInput->onValidateInput = &CustomizeAppearanceWindow::ValidateNameCharacters;
    Listen(nameInput->OnFocused, [this] { Track("TAP", GuidedTutorialSubStepType::TapEnterName); });
    Listen(nameInput->OnEndEdit,
           [this](const std::string&) { Track("ENTER", GuidedTutorialSubStepType::NameEntered); });
}

void CustomizeAppearanceWindow::Track(std::string_view key, GuidedTutorialSubStepType subStep) {
    // Each key is reported once: focusing the name field three times sends TapEnterName a single
    // time.
    if (hasTracked.contains(key)) return;
    hasTracked.emplace(key);
    TutorialTracking::TrackGuidedTutorialSubStep(subStep);
}

void CustomizeAppearanceWindow::OnSelectBodyType(corvel::Gender newGender) {
    // Choosing the current body type again does nothing, so it does not throw away the look the
    // player has made.
    if (newGender == gender) return;
    gender = newGender;
    // Runs after gender is set, so the button of the new type goes on and the others go off.
    for (const auto& [buttonGender, button] : BodyTypeButtons())
        if (button) button->SetOnOffState(buttonGender == gender ? OnOffState::On : OnOffState::Off);
    // The zeros only hold the place until RandomizeAppearance below fills in real choices.
    character = std::make_shared<CharacterCreateData>(true, AppearanceData(gender, 0, 0, 0, 0));
    // The old figure goes; one of the new body type is loaded in its place.
    playerProfileDisplay->Reset();
    playerProfileDisplay->Setup(character);
    // Comes after the display's Setup, because each random choice is drawn on the new figure at
    // once.
    RandomizeAppearance();
    TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType::TapBodyType);
}

void CustomizeAppearanceWindow::OnSelectPronoun(corvel::Pronoun newPronoun) {
    // Kept only for the request: the pronoun does not touch the figure.
    pronoun = newPronoun;
    for (const auto& [buttonPronoun, button] : PronounButtons())
        if (button) button->SetOnOffState(buttonPronoun == pronoun ? OnOffState::On : OnOffState::Off);
}

void CustomizeAppearanceWindow::RandomizeAppearance() {
    auto& rng = engine::Application::Current().Rng();
    // The two calls below add a delta to the current index, so starting from 0 makes the random
    // number the index itself. From an old index of 5, a 7 in a table of 10 would make 12 and wrap
    // to 0, favouring the first entry.
    hairIndex = 0;
    headIndex = 0;
    UpdateHeadIndex(rng.Range(0, static_cast<int>(AvatarAppearance::Head::Heads.size())));
    UpdateHairIndex(rng.Range(0, static_cast<int>(AvatarAppearance::Hair::Hairs.size())));
    // An empty strip has nothing to pick from, and its colour index stays as it was.
    if (!skinList.empty())
        OnSelectSkinColor(
            *skinList[static_cast<std::size_t>(rng.Range(0, static_cast<int>(skinList.size())))]);
    if (!hairList.empty())
        OnSelectHairColor(
            *hairList[static_cast<std::size_t>(rng.Range(0, static_cast<int>(hairList.size())))]);
    const auto scrollTo = [](engine::ScrollRect& strip, const std::vector<engine::Ref<ColorSelectItem>>& list,
                             const engine::Ref<ColorSelectItem>& current) {
        // Finds the chosen swatch so that the strip can scroll it into view; with none chosen the
        // strip goes to its start.
        const auto found = std::find(list.begin(), list.end(), current);
        const int position = found == list.end() ? 0 : static_cast<int>(found - list.begin());
        strip.SetHorizontalNormalizedPosition(StripPosition(position, static_cast<int>(list.size())));
    };
    scrollTo(*skinColorsScrollList, skinList, currentSkinColor);
    scrollTo(*hairColorsScrollList, hairList, currentHairColor);
}

void CustomizeAppearanceWindow::UpdateHeadIndex(int delta) {
    // Without a body type there is no look to change, so the arrows do nothing.
    if (gender == Gender::None) return;
    const auto& heads = AvatarAppearance::Head::Heads;
    headIndex = Wrapped(headIndex + delta, static_cast<int>(heads.size()));
    headNameText->SetText(heads[static_cast<std::size_t>(headIndex)].DisplayName);
    UpdateAppearance();
}

void CustomizeAppearanceWindow::UpdateHairIndex(int delta) {
    if (gender == Gender::None) return;
    const auto& hairs = AvatarAppearance::Hair::Hairs;
    hairIndex = Wrapped(hairIndex + delta, static_cast<int>(hairs.size()));
    hairNameText->SetText(hairs[static_cast<std::size_t>(hairIndex)].DisplayName);
    UpdateAppearance();
}

void CustomizeAppearanceWindow::OnSelectSkinColor(ColorSelectItem& colorSelectItem) {
    // Skin and hair share SelectColor; what differs is which current swatch and which index it is
    // given to change.
    SelectColor(colorSelectItem, currentSkinColor, skinColorIndex);
}

void CustomizeAppearanceWindow::OnSelectHairColor(ColorSelectItem& colorSelectItem) {
    SelectColor(colorSelectItem, currentHairColor, hairColorIndex);
}

void CustomizeAppearanceWindow::SelectColor(ColorSelectItem& swatch, engine::Ref<ColorSelectItem>& current,
                                            int& index) {
    if (gender == Gender::None) return;
    // The old ring goes off before the new one comes on. Clicking the chosen swatch again turns
    // its ring off and on; in the other order it would end without a ring.
    if (auto* previous = current.Get()) previous->Selected(false);
    // index refers to skinColorIndex or hairColorIndex, which UpdateAppearance reads, so it has to
    // be set first.
    index = swatch.Index();
    UpdateAppearance();
    current = engine::Ref<ColorSelectItem>(&swatch);
    swatch.Selected(true);
}

void CustomizeAppearanceWindow::UpdateAppearance() {
    if (gender == Gender::None || !character) return;
    // After the gender come skin colour, head, hair colour and hair. All four are plain numbers,
    // so a swapped pair would compile and show the wrong look.
    character->SetAppearance(AppearanceData(gender, skinColorIndex, headIndex, hairColorIndex, hairIndex));
    // The display was given this same character object in Setup, so it only has to be told that
    // the look has changed.
    playerProfileDisplay->UpdateAppearance();
}

float CustomizeAppearanceWindow::StripPosition(int position, int count) {
    // Maps the first swatch to 0 and the last to 1: position 2 of 5 gives 2 / 4 = 0.5. A single
    // swatch gives 0 and avoids dividing by zero.
    return count > 1 ? static_cast<float>(position) / static_cast<float>(count - 1) : 0.0f;
}

std::string CustomizeAppearanceWindow::EnteredName(std::string_view typed) {
    constexpr std::string_view SPACE = " \t\n\r\f\v";
    const auto first = typed.find_first_not_of(SPACE);
    // Nothing but white space counts as no name at all.
    if (first == std::string_view::npos) return {};
    // For two spaces, "Ada" and one space, first is 2 and the last letter is at 4, so 4 - 2 + 1 =
    // 3 characters are kept. Spaces inside the name stay, and NameProblem then refuses them.
    return std::string(typed.substr(first, typed.find_last_not_of(SPACE) - first + 1));
}

char32_t CustomizeAppearanceWindow::ValidateNameCharacters(const std::string&, int, char32_t addedChar) {
    // Answers U'\0' in place of a character that a name may not hold.
    return IsNameCharacter(addedChar) ? addedChar : U'\0';
}

std::string CustomizeAppearanceWindow::NameProblem(std::string_view name, corvel::Pronoun chosen) {
    // Returns the first problem found, as the text to show; an empty string means that the name
    // and pronoun will do. The order decides which message the player sees when several apply.
    if (name.empty()) return "You need to enter a name.";
    const int length = CharacterCount(name);
    if (length > NAME_MAX_LENGTH)
        return "Name cannot be longer than " + std::to_string(NAME_MAX_LENGTH) + " characters.";
    if (length < NAME_MIN_LENGTH)
        return "Name cannot be shorter than " + std::to_string(NAME_MIN_LENGTH) + " characters.";
    // Goes byte by byte: the bytes of a character outside ASCII are all 0x80 or above and fail. A
    // pasted "José" has a length of 4 but is refused here.
    if (!std::all_of(name.begin(), name.end(),
                     [](char c) { return IsNameCharacter(static_cast<unsigned char>(c)); }))
        return "Name can only contain letters and numbers.";
    if (const auto filter = Codex::ProfanityFilter().Content();
        filter && StringUtil::HasBadWords(*filter, name))
        return "Invalid name entered.";
    if (chosen == Pronoun::None) return "Select a pronoun.";
    return {};
}

void CustomizeAppearanceWindow::OnContinue() {
    const auto name = EnteredName(nameInput->GetText());
    // On a problem nothing is sent and the window stays open with what was typed.
    if (const auto problem = NameProblem(name, pronoun); !problem.empty()) {
        MessageBoxUIAsset::ShowAsError("Error", problem, "OK");
        return;
    }
    auto request = std::make_shared<CustomizeCharacterRequest>(
        name, pronoun, character->GetAppearance().value_or(AppearanceData{}));
    // Listens before sending, so that the answer cannot come while nobody is waiting for it.
    request->OnCustomizeAppearance.Add(this, &CustomizeAppearanceWindow::OnCustomized);
    Send(request);
}

void CustomizeAppearanceWindow::OnCustomized() {
    // Reached only through the request's event: the tutorial moves on and its last step is tracked
    // before the window goes away.
    TutorialController::Instance()->GuidedTutorial().CompleteAndStartNext(
        GuidedTutorialType::CharacterCreate);
    TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType::CharacterCreateEnd);
    if (auto window = TypedAsset()) window->Close();
}

}  // namespace corvel
