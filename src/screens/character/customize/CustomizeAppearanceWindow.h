#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/character/Appearance.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "quests/tutorial/TutorialRequests.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Button;
class InputField;
class ScrollRect;
class Text;
}  // namespace corvel::engine

namespace corvel {

class CharacterCreateData;
class ColorSelectItem;
class PlayerProfileDisplay;
class StandardCorvelButtonSpawnerBehaviour;

/// The window in which a new player gives the hero a body type, a look, a pronoun and a name. Only the
/// guided tutorial's character step opens it; a successful answer closes it.
class CustomizeAppearanceWindowUIAsset final : public WindowUIAsset<CustomizeAppearanceWindowUIAsset> {
public:
    static constexpr const char* SCENE = "CustomizeAppearance";

    static void LoadTutorial() { Show(); }
    static std::shared_ptr<CustomizeAppearanceWindowUIAsset> CreateAndShowInScene() { return Show(); }
};

/// Shapes the hero on a live figure: heads and hair styles paged by arrows, skin and hair colours from
/// two strips of swatches, three body types (each drawing a new random look) and three pronouns, and a
/// name of 3 to 20 letters and digits; Continue stores everything on the server.
class CustomizeAppearanceWindow final : public UIAssetRoot<CustomizeAppearanceWindowUIAsset> {
public:
    /// What every typed character must be.
    static constexpr std::string_view VALID_CHARACTERS_FOR_NAMES = "[a-zA-Z0-9]+";
    static constexpr int NAME_MIN_LENGTH = 3;
    static constexpr int NAME_MAX_LENGTH = 20;

    struct BodyTypeButton {
        corvel::Gender gender;
        engine::Ref<StandardCorvelButtonSpawnerBehaviour> button;
    };
    struct PronounButton {
        corvel::Pronoun pronoun;
        engine::Ref<StandardCorvelButtonSpawnerBehaviour> button;
    };

    void Describe(engine::Fields& fields) override;

    /// A new body type replaces the figure and draws a new random look; the one already chosen does nothing.
    void OnSelectBodyType(corvel::Gender newGender);
    void OnSelectPronoun(corvel::Pronoun newPronoun);
    /// Pages through the heads (or hair styles), past either end to the other; nothing before a body type.
    void UpdateHeadIndex(int delta);
    void UpdateHairIndex(int delta);
    void OnSelectSkinColor(ColorSelectItem& colorSelectItem);
    void OnSelectHairColor(ColorSelectItem& colorSelectItem);
    /// A random head, hair style and colours, with both strips scrolled to the chosen swatches.
    void RandomizeAppearance();
    /// Puts the chosen look on the figure.
    void UpdateAppearance();
    /// Checks the name and the pronoun, showing the first fault in an error box, else sends the hero.
    void OnContinue();
    /// The character to type, or 0 to refuse it: letters a-z, A-Z and digits only.
    static char32_t ValidateNameCharacters(const std::string& text, int charIndex, char32_t addedChar);
    /// The typed name without the white space at its ends.
    static std::string EnteredName(std::string_view typed);
    /// The first fault that keeps an entered name and the pronoun from being sent, or empty when none.
    static std::string NameProblem(std::string_view name, corvel::Pronoun pronoun);
    /// The strip's scroll position that shows the swatch at the position among count: a strip of one
    /// swatch stands at its start.
    static float StripPosition(int position, int count);
    /// The scroll position nearest to the given one at which the strip's first swatch in view shows
    /// whole: the strip moves by travel at 1 and its swatches stand pitch apart. The end stays the end.
    static float WholeSwatchPosition(float position, float travel, float pitch);

    const std::vector<BodyTypeButton>& BodyTypeButtons();
    const std::vector<PronounButton>& PronounButtons();
    const std::shared_ptr<CharacterCreateData>& Character() const { return character; }
    PlayerProfileDisplay* ProfileDisplay() const { return playerProfileDisplay.Get(); }
    corvel::Gender Gender() const { return gender; }
    corvel::Pronoun Pronoun() const { return pronoun; }
    int HeadIndex() const { return headIndex; }
    int HairIndex() const { return hairIndex; }
    int SkinColorIndex() const { return skinColorIndex; }
    int HairColorIndex() const { return hairColorIndex; }
    const std::vector<engine::Ref<ColorSelectItem>>& SkinList() const { return skinList; }
    const std::vector<engine::Ref<ColorSelectItem>>& HairList() const { return hairList; }

protected:
    void OnSetup() override;
    void LateUpdate() override;

private:
    void BuildSwatches();
    void SetUpNameField();
    /// Reports the sub-step the first time this window meets the moment of that key.
    void Track(std::string_view key, GuidedTutorialSubStepType subStep);
    void SelectColor(ColorSelectItem& swatch, engine::Ref<ColorSelectItem>& current, int& index);
    void OnCustomized();

    engine::Widget<PlayerProfileDisplay> playerProfileDisplay{this, "FigureWell"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> bodyType1Button{this,
                                                                         "Choices/BodyRow/Buttons/Male"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> bodyType2Button{this,
                                                                         "Choices/BodyRow/Buttons/Neutral"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> bodyType3Button{this,
                                                                         "Choices/BodyRow/Buttons/Female"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> heButton{this, "Choices/PronounRow/Buttons/He"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> theyButton{this, "Choices/PronounRow/Buttons/They"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> sheButton{this, "Choices/PronounRow/Buttons/She"};
    engine::Widget<engine::Button> leftHeadButton{this, "HeadPrevious"};
    engine::Widget<engine::Button> rightHeadButton{this, "HeadNext"};
    engine::Widget<engine::Button> leftHairButton{this, "HairPrevious"};
    engine::Widget<engine::Button> rightHairButton{this, "HairNext"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> continueButton{this, "Continue"};
    engine::Widget<engine::InputField> nameInput{this, "NameInput"};
    engine::Widget<engine::Text> hairNameText{this, "HairName"};
    engine::Widget<engine::Text> headNameText{this, "HeadName"};
    engine::Widget<ColorSelectItem> colorSelectItemTemplate{this, "SwatchTemplate"};
    engine::Widget<engine::ScrollRect> skinColorsScrollList{this, "Choices/SkinRow/Strip"};
    engine::Widget<engine::ScrollRect> hairColorsScrollList{this, "Choices/HairColorRow/Strip"};
    std::shared_ptr<CharacterCreateData> character;
    corvel::Pronoun pronoun = corvel::Pronoun::None;
    corvel::Gender gender = corvel::Gender::None;
    int skinColorIndex = 0;
    int headIndex = 0;
    int hairColorIndex = 0;
    int hairIndex = 0;
    std::vector<BodyTypeButton> bodyTypeButtons;
    std::vector<PronounButton> pronounButtons;
    std::vector<engine::Ref<ColorSelectItem>> skinList, hairList;
    engine::Ref<ColorSelectItem> currentSkinColor, currentHairColor;
    std::set<std::string, std::less<>> hasTracked;
    /// The strips were scrolled to their chosen swatches, and are to be set on whole swatches once laid out.
    bool snapStrips = false;
};

}  // namespace corvel
