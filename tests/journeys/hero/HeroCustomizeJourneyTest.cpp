#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/requests/CharacterRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/TrackingController.h"
#include "data/character/Character.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "journeys/TutorialSteps.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/character/customize/ColorSelectItem.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "screens/world/scenes/MapScenes.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/JsonFiles.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

using tutorial::SubSteps;

constexpr const char* WINDOW = "CustomizeAppearance/Frame";
constexpr const char* CHOICES = "CustomizeAppearance/Frame/Choices";

/// A new player of the sample world who has won the tutorial's battle and is still to shape the hero.
GameDriver::Options Launch() {
    auto options = GameLaunch();
    options.standInStart = "character-step";
    return options;
}

/// The present screen at 4:3, 16:9 and a tall 20:9, back at 16:9 afterwards.
void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Snapshot(name);
    }
    driver.SetScreen({1280, 720});
}

/// The figure's look as it is drawn: body type, skin, head, hair colour, hair.
std::string DrawnLook(const CustomizeAppearanceWindow& window) {
    auto* profile = window.ProfileDisplay();
    auto* display = profile ? profile->Display() : nullptr;
    auto* look = display && display->Ready() ? display->Appearance() : nullptr;
    if (!look) return "<no figure>";
    return std::string(engine::EnumName(look->Gender())) + " " + std::to_string(look->SkinID()) + " " +
           std::to_string(look->HeadID()) + " " + std::to_string(look->HairColorID()) + " " +
           std::to_string(look->HairID());
}

/// Waits for a dressed figure whose look differs from the one before.
bool FigureChanges(GameDriver& driver, const CustomizeAppearanceWindow& window, const std::string& before,
                   std::string_view what) {
    return driver.WaitUntil(
        [&] {
            const auto now = DrawnLook(window);
            return now != "<no figure>" && now != before;
        },
        what);
}

long CountOf(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::count(names, name);
}

/// Presses Continue and reads the error box it brings up, looked at when a name is given, then closes it.
std::string ContinueAndReadTheRefusal(GameDriver& driver, const std::string& look = {}) {
    driver.Click(std::string(WINDOW) + "/Continue");
    auto* message = driver.WaitFor("MessageBox/Frame/Body/Message");
    if (!message) return "<no box>";
    driver.WaitUntilIdle("the box to fade in");
    if (!look.empty()) LookAtEveryWidth(driver, look);
    const auto text = message->GetComponent<engine::Text>()->GetText();
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame/Body/Message") == nullptr; },
                     "the box to close");
    return text;
}

/// The swatch beside the chosen one, which the strip has scrolled into view.
ColorSelectItem* AnotherSwatch(const std::vector<engine::Ref<ColorSelectItem>>& strip) {
    for (std::size_t i = 0; i < strip.size(); ++i)
        if (strip[i] && strip[i]->IsSelected()) return strip[i == 0 ? 1 : i - 1].Get();
    return nullptr;
}

TEST(HeroCustomizeJourney, ShapesTheHeroOnArrivalInTownAndNamesItWhileTheServerRefusesABadName) {
    GameDriver driver(Launch());
    // The battle is won: the cinematic's last picture comes first, and stays until a tap.
    ASSERT_NE(driver.WaitFor("TutorialCinematic/Panel3/Plate/Line", GameDriver::LONG_WAIT), nullptr)
        << "the cinematic's last picture";
    ASSERT_TRUE(driver.WaitUntilStill("the picture to fade in"));
    auto* cinematic = driver.App().FindObjectOfType<TutorialCinematic>();
    ASSERT_NE(cinematic, nullptr);
    EXPECT_FALSE(cinematic->Panel(1).ActiveSelf()) << "the battle's pictures are over";
    LookAtEveryWidth(driver, "hero-cinematic-after-the-battle");
    driver.Press(engine::Key::Escape);
    driver.PassTime(1);
    EXPECT_NE(driver.Find("TutorialCinematic/Panel3"), nullptr) << "Escape does not skip the picture";
    EXPECT_EQ(CountOf(SubSteps(), "BattleEnd"), 0);
    // The second press of a double tap falls on the town as it comes, and changes nothing there.
    driver.DoubleClickAt({640, 300});
    ASSERT_TRUE(driver.WaitForGone("TutorialCinematic", GameDriver::LONG_WAIT)) << "the picture fades out";
    EXPECT_EQ(CountOf(SubSteps(), "BattleEnd"), 1) << "the battle's end is told as the picture goes";
    ASSERT_NE(driver.WaitFor(std::string(WINDOW) + "/Continue", GameDriver::LONG_WAIT), nullptr)
        << "the window opens";
    EXPECT_EQ(CurrentSceneName(), "Town");
    auto* window = driver.App().FindObjectOfType<CustomizeAppearanceWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(driver.WaitUntil([&] { return DrawnLook(*window) != "<no figure>" && LoadingCoverGone(); },
                                 "the hero's figure", GameDriver::LONG_WAIT));
    EXPECT_EQ(window->Gender(), Gender::Neutral);
    EXPECT_EQ(DrawnLook(*window).rfind("Neutral ", 0), 0u) << DrawnLook(*window);
    for (const auto& [gender, button] : window->BodyTypeButtons())
        EXPECT_EQ(button->GetOnOffState(), gender == Gender::Neutral ? OnOffState::On : OnOffState::Off)
            << engine::EnumName(gender);
    EXPECT_EQ(TextOf(driver, std::string(CHOICES) + "/HeadRow/HeadName"),
              AvatarAppearance::Head::Heads[std::size_t(window->HeadIndex())].DisplayName);
    EXPECT_EQ(SubSteps(), (std::vector<std::string>{"BattleEnd", "CharacterCreateStart", "TapBodyType"}))
        << "the Neutral body type chosen at set-up is reported too";
    LookAtEveryWidth(driver, "customize-appearance");

    // Each choice changes the figure as it is drawn.
    auto before = DrawnLook(*window);
    driver.Click(std::string(CHOICES) + "/HeadRow/HeadNext");
    ASSERT_TRUE(FigureChanges(driver, *window, before, "another head"));
    EXPECT_EQ(TextOf(driver, std::string(CHOICES) + "/HeadRow/HeadName"),
              AvatarAppearance::Head::Heads[std::size_t(window->HeadIndex())].DisplayName);
    before = DrawnLook(*window);
    driver.Click(std::string(CHOICES) + "/HairRow/HairPrevious");
    ASSERT_TRUE(FigureChanges(driver, *window, before, "another hair style"));
    before = DrawnLook(*window);
    auto* skin = AnotherSwatch(window->SkinList());
    ASSERT_NE(skin, nullptr);
    driver.Click(std::string(CHOICES) + "/SkinRow/Strip/Swatches/" + skin->Owner().Name());
    ASSERT_TRUE(FigureChanges(driver, *window, before, "another skin"));
    EXPECT_TRUE(skin->IsSelected());
    EXPECT_EQ(window->SkinColorIndex(), skin->Index());
    before = DrawnLook(*window);
    auto* hair = AnotherSwatch(window->HairList());
    ASSERT_NE(hair, nullptr);
    driver.Click(std::string(CHOICES) + "/HairColorRow/Strip/Swatches/" + hair->Owner().Name());
    ASSERT_TRUE(FigureChanges(driver, *window, before, "another hair colour"));
    EXPECT_EQ(window->HairColorIndex(), hair->Index());
    driver.Click(std::string(CHOICES) + "/BodyRow/Buttons/Male");
    ASSERT_TRUE(driver.WaitUntil([&] { return DrawnLook(*window).rfind("Male ", 0) == 0; }, "a male figure"));
    driver.Click(std::string(CHOICES) + "/BodyRow/Buttons/Female");
    ASSERT_TRUE(
        driver.WaitUntil([&] { return DrawnLook(*window).rfind("Female ", 0) == 0; }, "a female figure"));
    driver.WaitUntilIdle("the figure to be dressed");
    // The skin chosen stays with the hero through each change of body type.
    EXPECT_EQ(window->SkinColorIndex(), skin->Index());
    EXPECT_TRUE(skin->IsSelected());
    const auto female = DrawnLook(*window);
    driver.Click(std::string(CHOICES) + "/BodyRow/Buttons/Female");
    driver.WaitUntilIdle("whatever the second press brings");
    EXPECT_EQ(DrawnLook(*window), female) << "the body type already chosen draws no new look";
    EXPECT_EQ(CountOf(SubSteps(), "TapBodyType"), 3);
    // A body type chosen while the last one's figure is still being dressed replaces it: one figure stays.
    driver.Click(std::string(CHOICES) + "/BodyRow/Buttons/Male");
    driver.Frames(1);  // A frame on, while the first figure is still being dressed.
    driver.Click(std::string(CHOICES) + "/BodyRow/Buttons/Female");
    ASSERT_TRUE(
        driver.WaitUntil([&] { return DrawnLook(*window).rfind("Female ", 0) == 0; }, "a female figure"));
    driver.WaitUntilIdle("the figure to be dressed");
    auto* root = driver.Find("CustomizeAppearance");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<AvatarDisplay>().size(), 1u) << "besides the inactive template";
    // Paging past the last head comes round to the first.
    for (int presses = int(AvatarAppearance::Head::Heads.size()) - window->HeadIndex(); presses > 0;
         --presses) {
        driver.Click(std::string(CHOICES) + "/HeadRow/HeadNext");
        driver.WaitUntilIdle("the next head");
    }
    EXPECT_EQ(window->HeadIndex(), 0);
    EXPECT_EQ(TextOf(driver, std::string(CHOICES) + "/HeadRow/HeadName"), "Head 1");
    driver.Click(std::string(CHOICES) + "/HeadRow/HeadPrevious");
    driver.WaitUntilIdle("the head before");
    EXPECT_EQ(TextOf(driver, std::string(CHOICES) + "/HeadRow/HeadName"), "Head 5");
    LookAtEveryWidth(driver, "customize-appearance-female");

    // The name and the pronoun are checked before anything is sent.
    driver.Click(std::string(CHOICES) + "/NameRow/NameInput");
    driver.Type("Ab");
    EXPECT_EQ(ContinueAndReadTheRefusal(driver, "customize-appearance-short-name"),
              "Name cannot be shorter than 3 characters.");
    driver.Click(std::string(CHOICES) + "/NameRow/NameInput");
    driver.Type("er wyn!");  // The space and the mark are refused as they are typed.
    EXPECT_EQ(ContinueAndReadTheRefusal(driver), "Select a pronoun.");
    driver.Click(std::string(CHOICES) + "/PronounRow/Buttons/She");
    EXPECT_EQ(window->Pronoun(), Pronoun::She);
    driver.WaitUntilIdle("the pronoun's button");
    LookAtEveryWidth(driver, "customize-appearance-named");

    driver.Click(std::string(WINDOW) + "/Continue");
    // The cover over the town, up while the server weighed the name, takes the next touch until it is gone.
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.Find(WINDOW) == nullptr && LoadingCoverGone(); },
                                 "the window to close and the town to be uncovered"));
    const auto& hero = Corvel2::Instance().character();
    EXPECT_EQ(hero.GetName(), "Aberwyn");
    ASSERT_TRUE(hero.GetAppearance().has_value());
    EXPECT_EQ(hero.GetAppearance()->gender, Gender::Female);
    const auto steps = SubSteps();
    EXPECT_EQ(CountOf(steps, "TapEnterName"), 1);
    EXPECT_EQ(CountOf(steps, "NameEntered"), 1);
    ASSERT_NE(std::ranges::find(steps, "CharacterCreateEnd"), steps.end());
    EXPECT_TRUE(driver.WaitUntil(
        [] {
            return TutorialController::Instance()->GetData().highestGuidedTutorial ==
                   GuidedTutorialType::CharacterCreate;
        },
        "the character step to be stored"));

    // The shaped hero goes on to the tutorial town, where Anton waits.
    ASSERT_TRUE(driver.WaitUntil(
        [] {
            const auto* town = dynamic_cast<const TownScene*>(UIManager::Instance()->CurrentScene().get());
            return town && town->TownID == "tutorial" && LoadingCoverGone();
        },
        "the tutorial town", GameDriver::LONG_WAIT));
    ASSERT_TRUE(driver.WaitUntil([] { return SubSteps().back() == "Town"; }, "the town's sub-step"));
    EXPECT_EQ(CountOf(SubSteps(), "CharacterCreateEnd"), 1);
    driver.WaitUntilIdle("the tutorial town");
    LookAtEveryWidth(driver, "tutorial-town-after-the-hero");

    // The server checks the name rules itself.
    std::optional<std::int16_t> refused;
    bool accepted = false;
    auto request = std::make_shared<CustomizeCharacterRequest>("A!", Pronoun::She, *hero.GetAppearance());
    request->OnError.Add(
        [&](std::int16_t code, const ClientRequestWithResponseHandler::Reason&) { refused = code; });
    request->OnCustomizeAppearance.Add([&] { accepted = true; });
    Server::Instance()->SendRequest(request);
    ASSERT_TRUE(driver.WaitUntil([&] { return refused.has_value() || accepted; }, "the server's answer"));
    EXPECT_TRUE(refused.has_value());
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Corvel2::Instance().character().GetName(), "Aberwyn");
}

}  // namespace
}  // namespace corvel::testing
