// A newcomer's first hour, played in one process by real clicks: the landing page and a new local account,
// the cinematic, the scripted battle and its red dragon, the hero shaped in Burden's Rest, Anton in the
// tutorial town, the tutorial's instance, Anton's quest handed in for the first day's reward, and the maps
// that explain themselves once; and a newcomer who quits at a step and comes back to it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/Boot.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/hud/DiscardButton.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "journeys/TutorialSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/tutorial/TutorialSoloInstanceUpdateStrategy.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "screens/world/scenes/MapScenes.h"
#include "screens/world/town/Town.h"
#include "social/chat/ChatController.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/maps/MapUtil.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing {
namespace {

using namespace road;
using namespace tutorial;

constexpr const char* PERMIT = "open sesame";
constexpr const char* CUSTOMIZE = "CustomizeAppearance/Frame";
constexpr const char* CHOICES = "CustomizeAppearance/Frame/Choices";
constexpr const char* HERO = "Tamsin";

/// Looks at a moment of the tutorial by its name: the whole road takes a picture of each at 16:9 (the step
/// journeys look at the other shapes), the resumes none.
using Look = std::function<void(const std::string&)>;

void NoLook(const std::string&) {}

/// A folder of the test's own for the game's and the stand-in's saves, kept from one launch to the next and
/// removed at the end.
class TutorialJourney : public ::testing::Test {
protected:
    TutorialJourney() { std::filesystem::remove_all(folder); }
    ~TutorialJourney() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// A newcomer on the local platform, who makes an account with the form, against a stand-in whose new
    /// players start at the beginning of the tutorial; the day's rewards are on.
    GameDriver::Options LocalNewcomer() const {
        auto options =
            GameLaunch([](BootOptions& boot, GameDriver&) { boot.platform = "Local"; }, DailyRewards::On);
        options.standInStart = "first-launch";
        options.standInAdminPassword = PERMIT;
        options.scratch = folder;
        return options;
    }

    /// A newcomer whose device logs in by itself, against the same stand-in.
    GameDriver::Options DeviceNewcomer() const {
        auto options = GameLaunch();
        options.standInStart = "first-launch";
        options.scratch = folder;
        return options;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-tutorial-" + std::to_string(getpid()));
};

/// The picture of the present screen at 16:9, which must show nothing broken.
Look PictureAtSixteenByNine(GameDriver& driver) {
    return [&driver](const std::string& name) {
        driver.WaitUntilIdle(name);
        EXPECT_EQ(driver.Snapshot("tutorial-" + name), std::vector<std::string>{}) << name;
    };
}

GuidedTutorialType StoredStep() {
    return TutorialController::Instance()->GetData().highestGuidedTutorial;
}

bool WaitForTheStoredStep(GameDriver& driver, GuidedTutorialType step) {
    return driver.WaitUntil([step] { return StoredStep() == step; },
                            "the stand-in's record to read " + engine::EnumName(step), GameDriver::LONG_WAIT);
}

QuestProgressionPhase PhaseOf(std::string_view questID) {
    const auto quest = QuestController::Current()->questStorage().ByID(std::string(questID));
    return quest ? quest->Phase : QuestProgressionPhase::Locked;
}

const TownScene* CurrentTown() {
    return dynamic_cast<const TownScene*>(CurrentScene().get());
}

void Fill(GameDriver& driver, std::string_view field, std::string_view text) {
    driver.Click(field);
    driver.Type(text);
}

/// 1. The landing page, the log-in form, a new account made with the permit, and the loading screen, which
/// stays until both of the tutorial's archives are in: the first picture needs them, and no step ever
/// waits for one.
void MakeTheAccount(GameDriver& driver, const Look& look) {
    ASSERT_NE(driver.WaitFor("LandingPage", GameDriver::LONG_WAIT), nullptr) << "the landing page";
    ASSERT_NE(driver.WaitFor("LoginButton", GameDriver::LONG_WAIT), nullptr) << "the log-in form";
    ASSERT_TRUE(driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the form to be uncovered"));
    driver.WaitUntilIdle("the form's way in");
    look("log-in");
    driver.Click("CreateAccountButton");
    ASSERT_NE(driver.WaitFor("CreateButton"), nullptr);
    driver.WaitUntilIdle("the new account's form");
    Fill(driver, "NewUsername", "Wren");
    Fill(driver, "NewPassword", "ember");
    Fill(driver, "ReenterPassword", "ember");
    Fill(driver, "AdminPassword", PERMIT);
    look("new-account");
    driver.Click("CreateButton");
    bool covered = false;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            covered = covered || LoadingScreen::IsShowing();
            return driver.Find("TutorialCinematic/Panel1/Plate/Line") != nullptr;
        },
        "the first picture", GameDriver::LONG_WAIT));
    EXPECT_TRUE(covered) << "no loading screen between the form and the tutorial";
    EXPECT_TRUE(Server::Instance()->IsLoggedIn());
    EXPECT_EQ(Server::Instance()->UserName(), "Wren");
    for (const auto& line : driver.LogLines())
        EXPECT_EQ(line.find("Freeze"), std::string::npos) << "a step waited for its archive: " << line;
}

/// 2. The first two pictures over the battle that has loaded behind them, its controls all off; a tap goes
/// on from each, and the second fades out onto the battle.
BattleSceneController* WatchTheFirstPictures(GameDriver& driver, const Look& look) {
    if (!driver.WaitFor("TutorialCinematic/Panel1/Plate/Line", GameDriver::LONG_WAIT)) return nullptr;
    auto* scene = WaitForTheBattleScene(driver);
    if (!scene) return nullptr;
    driver.PassTime(1);  // The first picture fades in; the battle behind it never stands still.
    for (const char* hidden : {"HUD/Back", "HUD/Discard", "HUD/Settings", "HUD/LogToggle"})
        EXPECT_EQ(driver.Find(hidden), nullptr) << hidden << " is hidden";
    for (auto* panel : driver.App().FindObjectsOfType<AllyPanel>())
        if (auto* button = panel->GetComponent<engine::Button>()) EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(CardsOnScreen(driver).size(), 3u);
    EXPECT_TRUE(LiveCards(driver).empty()) << "a card takes a drag under the pictures";
    look("cinematic-first");
    driver.ClickAt({640, 360});
    driver.PassTime(1);  // The pictures cross-fade.
    auto* second = driver.Find("TutorialCinematic/Panel2");
    EXPECT_TRUE(second && second->ActiveInHierarchy()) << "the second picture";
    look("cinematic-second");
    driver.ClickAt({640, 360});
    EXPECT_TRUE(driver.WaitForGone("TutorialCinematic", GameDriver::LONG_WAIT)) << "the pictures fade out";
    return scene;
}

/// 3. A hand shows each card in turn, the only one that takes a drag; the countdown is explained at the
/// commander's counter, then the defence; the third card ends the wave.
void PlayTheScriptedBattle(GameDriver& driver, BattleSceneController& scene, const Look& look) {
    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_1));
    driver.PassTime(0.6);
    look("battle-first-card");
    PlayCard(driver, scene, Script::ABILITY_1, CommanderCell(driver, scene));

    ASSERT_TRUE(driver.WaitUntil(
        [&] { return PopupSaying(driver, Script::COUNTDOWN_TEXT) && !Hands(driver).empty(); },
        "the countdown's text", GameDriver::BATTLE_WAIT));
    EXPECT_TRUE(LiveCards(driver).empty()) << "a card takes a drag while the countdown is explained";
    look("battle-countdown");
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitUntil([&] { return PopupSaying(driver, Script::DEFEND_TEXT) != nullptr; },
                                 "the defence's text"));
    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_2));
    driver.PassTime(0.6);
    look("battle-defence");
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitUntil([&] { return PopupSaying(driver, Script::DEFEND_TEXT) == nullptr; },
                                 "the defence's text to go"));
    PlayCard(driver, scene, Script::ABILITY_2, CommanderCell(driver, scene));

    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_3));
    driver.PassTime(0.6);
    look("battle-third-card");
    PlayCard(driver, scene, Script::ABILITY_3, CommanderCell(driver, scene));
}

/// 4. No victory window: the red dragon breathes fire, the HUD fades out, and the battle step is stored.
void SeeTheRedDragon(GameDriver& driver, const Look& look) {
    ASSERT_TRUE(WaitForTheRedDragonsBreath(driver));
    driver.PassTime(1);
    look("battle-dragon");
    ASSERT_TRUE(WaitForTheStoredStep(driver, GuidedTutorialType::Battle));
    auto* hud = driver.App().FindObjectOfType<BattleUICanvas>();
    ASSERT_TRUE(hud && hud->Fade());
    EXPECT_TRUE(hud->Fade()->Owner().ActiveInHierarchy()) << "the HUD has faded out";
}

/// 5, first half: the last picture, then Burden's Rest and the customisation window's tutorial form.
CustomizeAppearanceWindow* SeeTheLastPictureAndArriveInBurdensRest(GameDriver& driver, const Look& look) {
    if (!driver.WaitFor("TutorialCinematic/Panel3/Plate/Line", GameDriver::LONG_WAIT)) return nullptr;
    driver.WaitUntilStill("the picture to fade in");
    look("cinematic-third");
    driver.ClickAt({640, 360});
    if (!driver.WaitForGone("TutorialCinematic", GameDriver::LONG_WAIT)) return nullptr;
    if (!driver.WaitFor(std::string(CUSTOMIZE) + "/Continue", GameDriver::LONG_WAIT)) return nullptr;
    const auto* town = CurrentTown();
    EXPECT_TRUE(town && town->TownID == TownUtil::DEFAULT_TOWN) << "the hero wakes in Burden's Rest";
    WaitUntilSettled(driver, "the customisation window");
    return driver.App().FindObjectOfType<CustomizeAppearanceWindow>();
}

/// 5, second half: a body type, a head, a name and a pronoun, and Continue, which stores the step.
void ShapeTheHero(GameDriver& driver, CustomizeAppearanceWindow& window, const Look& look) {
    look("customize");
    driver.Click(std::string(CHOICES) + "/BodyRow/Buttons/Male");
    ASSERT_TRUE(driver.WaitUntil([&] { return window.Gender() == Gender::Male; }, "a male body"));
    driver.WaitUntilIdle("the figure to be dressed");
    const int head = window.HeadIndex();
    driver.Click(std::string(CHOICES) + "/HeadRow/HeadNext");
    ASSERT_TRUE(driver.WaitUntil([&] { return window.HeadIndex() != head; }, "another head"));
    driver.WaitUntilIdle("the figure to be dressed");
    driver.Click(std::string(CHOICES) + "/NameRow/NameInput");
    driver.Type(HERO);
    driver.Click(std::string(CHOICES) + "/PronounRow/Buttons/He");
    driver.WaitUntilIdle("the pronoun's button");
    look("customize-named");
    driver.Click(std::string(CUSTOMIZE) + "/Continue");
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.Find(CUSTOMIZE) == nullptr; }, "the window to close",
                                 GameDriver::LONG_WAIT));
    EXPECT_EQ(Corvel2::Instance().character().GetName(), HERO);
    ASSERT_TRUE(WaitForTheStoredStep(driver, GuidedTutorialType::CharacterCreate));
}

/// 6, first half: the tutorial town, every place greyed but Anton, over whom a hand glides; the navigation
/// bar slid away and the currency bar's buttons hidden.
TownButton* ArriveInTheTutorialTown(GameDriver& driver) {
    if (!driver.WaitUntil(
            [] {
                const auto* town = CurrentTown();
                return town && town->TownID == "tutorial" && LoadingCoverGone();
            },
            "the tutorial town", GameDriver::LONG_WAIT))
        return nullptr;
    auto* anton = WaitForAnton(driver);
    if (!anton) return nullptr;
    EXPECT_FALSE(MainNavigation::Instance()->SlideOut()) << "the navigation bar slid away";
    EXPECT_EQ(driver.Find("CurrencyBar/Back"), nullptr) << "the currency bar's buttons are hidden";
    for (auto* button : driver.App().FindObjectsOfType<TownButton>())
        if (button != anton && button->Data())
            EXPECT_FALSE(Enabled(*button)) << button->Data()->displayName << " is not greyed";
    EXPECT_TRUE(Enabled(*anton));
    driver.WaitUntil(
        [&] {
            const auto hands = Hands(driver);
            return !hands.empty();
        },
        "the hand over Anton");
    return anton;
}

/// 6, second half: Anton greets the hero by name, and his quest taken stores the town step.
void TakeAntonsQuest(GameDriver& driver, TownButton& anton, const Look& look) {
    look("town");
    driver.ClickAt(driver.ScreenPointOf(anton.Owner()));
    ASSERT_NE(OpenDialogue(driver), nullptr);
    EXPECT_EQ(TitleOf(driver, "NPCWindow"), "Anton Quests");
    EXPECT_EQ(TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")),
              "Welcome, " + engine::RichText::Escape(HERO) + "! I'm Anton. I keep an eye on new faces.");
    driver.WaitUntilIdle("the dialogue");
    look("anton");
    Answer(driver, "Any advice?");
    Answer(driver, "Farewell.");
    WaitForDialogueToClose(driver);
    auto* npcWindow = driver.App().FindObjectOfType<NPCWindow>();
    ASSERT_NE(npcWindow, nullptr);
    const auto found = npcWindow->QuestTiles().find("wolves_in_the_woods");
    ASSERT_NE(found, npcWindow->QuestTiles().end()) << "Anton does not offer the tutorial's quest";
    auto* tile = found->second.Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(TextOf(tile->Owner().FindInSubtree("QuestName")), "Wolves in the Woods");
    driver.WaitUntilIdle("Anton's quests");
    look("anton-quests");
    driver.ClickAt(driver.ScreenPointOf(*tile->Owner().FindInSubtree("Accept")));
    ASSERT_TRUE(WaitForTheStoredStep(driver, GuidedTutorialType::Town));
    EXPECT_EQ(PhaseOf("wolves_in_the_woods"), QuestProgressionPhase::Started);
}

/// 7, first half: Hollowfen and the tutorial instance's window with no way out but in; Enter, and the
/// instance with the bar's buttons hidden, the ally panels off and a hand over the first node.
SoloInstanceUIAssetRoot* EnterTheTutorialInstance(GameDriver& driver, const Look& look) {
    ArriveAtThePreInstanceWindow(driver);
    if (::testing::Test::HasFatalFailure()) return nullptr;
    look("pre-instance");
    driver.Click("PreInstanceSelect/Frame/Enter");
    auto* root = WaitForInstanceMap(driver);
    if (!root) return nullptr;
    EXPECT_EQ(root->Instance()->ContentID(), GuidedTutorialController::TUTORIAL_INSTANCE_ID);
    EXPECT_FALSE(CurrencyBar::Instance()->ButtonsEnabled()) << "the currency bar's buttons show";
    EXPECT_EQ(driver.Find("CurrencyBar/Back"), nullptr);
    for (const auto& control : driver.ReachableControls())
        EXPECT_EQ(control.path.find("Ally"), std::string::npos) << control.path << " takes a press";
    EXPECT_TRUE(driver.WaitUntil(
        [&] {
            auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
            return hand && hand->Gauntlet().ActiveInHierarchy();
        },
        "the hand over the first node"));
    return root;
}

/// 7, second half: the first node's battle, which hints at its cards at its first two turns; the chest
/// explained at the second node; the boss beaten, and the run's end on Hollowfen.
void WalkTheTutorialInstance(GameDriver& driver, const Look& look) {
    driver.Click("Nodes/Node_1");
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.App().FindObjectOfType<TutorialPointer>() == nullptr; },
                                 "the hand to go"));
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> hints;
    bool pictured = false;
    const auto watchTheHints = [&] {
        auto* hint = driver.Find("SmallPopup/Text");
        if (!hint) return false;
        const auto text = TextOf(hint);
        if (hints.empty() || hints.back() != text) hints.push_back(text);
        if (!pictured) {
            pictured = true;
            look("battle-hint");
        }
        return false;
    };
    ASSERT_TRUE(FightByDrags(driver, *scene, watchTheHints));
    EXPECT_EQ(hints.size(), 2u) << "a hint at each of the first two turns";
    const auto& record = TutorialController::Instance()->GetData();
    EXPECT_TRUE(record.HasTriggered(TriggeredTutorialType::AbilityDetails));
    EXPECT_TRUE(record.HasTriggered(TriggeredTutorialType::PlayerAbility));
    GoOnThroughTheWindowsUntil(
        driver, [] { return CurrentSceneName() == "SoloInstance" && LoadingCoverGone(); },
        "the end of the first battle");
    ASSERT_NE(WaitForInstanceMap(driver), nullptr);

    driver.Click("Nodes/Node_2");
    auto* text = driver.WaitFor("SmallPopup/Text", GameDriver::LONG_WAIT);
    ASSERT_NE(text, nullptr) << "the chest is not explained";
    EXPECT_EQ(TextOf(text), std::string(TutorialSoloInstanceUpdateStrategy::LOOT_TEXT));
    look("instance-chest");
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitForGone("SmallPopup"));

    WinTheBattleOf(driver, "boss", [] { return CurrentSceneName() == "Territory" && LoadingCoverGone(); });
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr) << "the run did not end on Hollowfen";
}

/// 8. The navigation bar slides in and a hand shows Quests; a tap anywhere stores the last step, and chat
/// logs in.
void EndTheGuidedTutorial(GameDriver& driver, const Look& look) {
    TutorialPointer* quests = nullptr;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            quests = driver.App().FindObjectOfType<TutorialPointer>();
            return quests && quests->CanDismiss() && quests->Gauntlet().ActiveInHierarchy() &&
                   MainNavigation::Instance() && MainNavigation::Instance()->SlideOut();
        },
        "the navigation bar and the hand over Quests", GameDriver::LONG_WAIT));
    driver.WaitUntilAtRest("Strip/Quests");
    look("quests-hand");
    driver.ClickAt({200, 400});
    ASSERT_TRUE(WaitForTheStoredStep(driver, GuidedTutorialType::Instance));
    EXPECT_TRUE(driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "chat's log-in",
                                 GameDriver::LONG_WAIT));
    EXPECT_TRUE(driver.WaitUntil([&] { return Hands(driver).empty(); }, "the hand to go"));
}

/// The log's tile of the quest, among those shown.
engine::Node* LogTileOf(GameDriver& driver, std::string_view questName) {
    auto* tiles = driver.Find("QuestTracker/Frame/Quests/Tiles");
    for (std::size_t i = 0; tiles && i < tiles->ChildCount(); ++i) {
        auto* tile = tiles->Child(i);
        if (!tile->ActiveSelf()) continue;
        if (TextOf(tile->FindInSubtree("Name")) == questName) return tile;
    }
    return nullptr;
}

/// Whether the node is drawn wholly inside the other, as a row inside its list.
bool Within(const engine::Node& node, const engine::Node& area) {
    const auto inner = node.Rect()->GetWorldCorners();
    const auto outer = area.Rect()->GetWorldCorners();
    return inner.Min().y >= outer.Min().y - 0.5f && inner.Max().y <= outer.Max().y + 0.5f;
}

/// Presses the quest's tile in the log's list, scrolled to first when the list shows it only in part.
void ClickTheLogsTile(GameDriver& driver, std::string_view questName) {
    auto* tile = LogTileOf(driver, questName);
    ASSERT_NE(tile, nullptr) << questName << " is not listed";
    const auto* list = driver.Find("QuestTracker/Frame/Quests");
    ASSERT_NE(list, nullptr);
    for (int turns = 0; turns < 10 && !Within(*tile, *list); ++turns) {
        const bool above = tile->Rect()->GetWorldCorners().Max().y > list->Rect()->GetWorldCorners().Max().y;
        driver.Scroll("QuestTracker/Frame/Quests", above ? 1.0f : -1.0f);
        driver.WaitUntilStill("the list to come to rest");
    }
    ASSERT_TRUE(Within(*tile, *list)) << questName << " cannot be scrolled to";
    driver.ClickAt(driver.ScreenPointOf(*tile));
    driver.WaitUntilIdle("the quest's details");
}

/// Accepts the reward window that is up and waits for it to go.
void AcceptTheLoot(GameDriver& driver) {
    driver.Click("QuestLoot/Frame/Accept");
    driver.WaitForGone("QuestLoot/Frame", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the reward window's way out");
}

/// 9. The log: "Read the Log" done by opening it, then Anton's quest turned in from it, his thanks and its
/// rewards; only then the first day's reward, and what it gave.
void HandInAntonsQuest(GameDriver& driver, const Look& look) {
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "opening the log brought no reward";
    WaitUntilSettled(driver, "the reward window");
    EXPECT_EQ(TitleOf(driver, "QuestLoot"), "Quest Complete");
    EXPECT_EQ(PhaseOf("read_the_log"), QuestProgressionPhase::Ended);
    EXPECT_EQ(driver.Find("DailyLogin/Frame"), nullptr) << "the day's reward came before Anton's quest";
    look("read-the-log-loot");
    AcceptTheLoot(driver);
    EXPECT_TRUE(driver.WaitUntil([] { return PhaseOf("read_the_log") == QuestProgressionPhase::Looted; },
                                 "the log's quest to be looted"));

    ClickTheLogsTile(driver, "Wolves in the Woods");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(TextOf(driver.Find("Details/QuestName")), "Wolves in the Woods");
    EXPECT_EQ(PhaseOf("wolves_in_the_woods"), QuestProgressionPhase::Completed);
    const auto* complete = driver.Find("QuestTracker/Frame/GoNow");
    const auto* button = complete ? complete->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text().value_or(""), "Complete");
    look("quest-log");
    driver.Click("QuestTracker/Frame/GoNow");

    ASSERT_NE(OpenDialogue(driver), nullptr) << "Anton's thanks";
    EXPECT_EQ(TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")),
              "The path is clear! You'll do well here, " + engine::RichText::Escape(HERO) + ".");
    // The quest's rewards come over his thanks, and everything they bring after them.
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "Anton's quest gave no reward";
    WaitUntilSettled(driver, "the reward window");
    EXPECT_EQ(driver.Find("DailyLogin/Frame"), nullptr) << "the day's reward came over Anton's";
    look("wolves-loot");
    AcceptTheLoot(driver);

    // What Anton gives lifts the hero a level: that window comes over the day's reward, and goes first.
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return driver.Find("DailyLogin/Frame/Continue") || driver.Find("LevelUp/Frame/Continue"); },
        "the day's reward", GameDriver::LONG_WAIT));
    if (driver.Find("LevelUp/Frame/Continue")) {
        WaitUntilSettled(driver, "the level gained");
        look("level-up");
        driver.PassTime(0.5);
        driver.Click("LevelUp/Frame/Continue");
        ASSERT_TRUE(driver.WaitForGone("LevelUp/Frame"));
    }
    ASSERT_NE(driver.WaitUntilReachable("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "no day's reward after the tutorial";
    EXPECT_EQ(PhaseOf("wolves_in_the_woods"), QuestProgressionPhase::Looted);
    WaitUntilSettled(driver, "the day's reward");
    EXPECT_EQ(TitleOf(driver, "DailyLogin"), "Daily Login: 1");
    for (const char* day : {"Today", "Day2", "Day3", "Day4"})
        EXPECT_NE(TextOf(driver.Find(std::string("DailyLogin/Frame/Days/") + day + "/Name")), "") << day;
    look("daily-login");
    driver.Click("DailyLogin/Frame/Continue");
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "what the day gave";
    WaitUntilSettled(driver, "what the day gave");
    look("daily-items-received");
    for (int window = 0; window < 4 && driver.Find("ItemsReceived/Frame/Continue"); ++window) {
        const auto before = driver.App().FindObjectsOfType<ItemsReceivedWindow>().size();
        WaitUntilSettled(driver, "the items received");
        // Continue stands where the press before it stood: the player's pause keeps it from being taken for
        // the second press of a double click.
        driver.PassTime(0.5);
        driver.Click("ItemsReceived/Frame/Continue");
        driver.WaitUntil(
            [&] { return driver.App().FindObjectsOfType<ItemsReceivedWindow>().size() < before; },
            "the items received to close");
    }
    EXPECT_EQ(driver.Find("ItemsReceived/Frame"), nullptr);
    WaitUntilSettled(driver, "Anton's thanks");
    look("anton-thanks");
    Answer(driver, "Thank you.");
    WaitForDialogueToClose(driver);
}

/// The map's Large pop-up, shown once the map is up, and gone at a tap beside the map's places.
void SeeTheMapsPopup(GameDriver& driver, TriggeredTutorialType kind, const Look& look) {
    auto* text = driver.WaitFor("LargePopup/Text", GameDriver::LONG_WAIT);
    ASSERT_NE(text, nullptr) << "no pop-up for " << engine::EnumName(kind);
    EXPECT_FALSE(TextOf(text).empty());
    EXPECT_TRUE(
        driver.WaitUntil([kind] { return TutorialController::Instance()->GetData().HasTriggered(kind); },
                         "the stand-in's record of the pop-up"));
    driver.WaitUntilStill("the pop-up");
    look(engine::EnumName(kind) + "-pop-up");
    driver.ClickAt({40, 360});
    EXPECT_TRUE(driver.WaitForGone("LargePopup"));
}

/// 10. The province, the world and a territory each explain themselves the first time they are opened
/// after the tutorial, and not the second.
void SeeTheMapsExplainThemselves(GameDriver& driver, const Look& look) {
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    SeeTheMapsPopup(driver, TriggeredTutorialType::Province, look);
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
    SeeTheMapsPopup(driver, TriggeredTutorialType::World, look);
    driver.Click("World/Node_hearthmoor");
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.PassTime(1);
    EXPECT_EQ(driver.Find("LargePopup"), nullptr) << "the province explained itself twice";
    driver.Click("Province/Node_hollowfen");
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    SeeTheMapsPopup(driver, TriggeredTutorialType::Territory, look);
}

TEST_F(TutorialJourney, ANewcomerPlaysTheWholeTutorialFromTheFirstLaunchToTheFirstDaysReward) {
    {
        GameDriver driver(LocalNewcomer());
        const auto look = PictureAtSixteenByNine(driver);
        MakeTheAccount(driver, look);
        ASSERT_FALSE(HasFatalFailure());
        auto* battle = WatchTheFirstPictures(driver, look);
        ASSERT_NE(battle, nullptr);
        PlayTheScriptedBattle(driver, *battle, look);
        ASSERT_FALSE(HasFatalFailure());
        SeeTheRedDragon(driver, look);
        ASSERT_FALSE(HasFatalFailure());
        auto* customize = SeeTheLastPictureAndArriveInBurdensRest(driver, look);
        ASSERT_NE(customize, nullptr);
        ShapeTheHero(driver, *customize, look);
        ASSERT_FALSE(HasFatalFailure());
        auto* anton = ArriveInTheTutorialTown(driver);
        ASSERT_NE(anton, nullptr);
        TakeAntonsQuest(driver, *anton, look);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(EnterTheTutorialInstance(driver, look), nullptr);
        WalkTheTutorialInstance(driver, look);
        ASSERT_FALSE(HasFatalFailure());
        EndTheGuidedTutorial(driver, look);
        ASSERT_FALSE(HasFatalFailure());
        HandInAntonsQuest(driver, look);
        ASSERT_FALSE(HasFatalFailure());
        SeeTheMapsExplainThemselves(driver, look);
        ASSERT_FALSE(HasFatalFailure());
        // The body type is told as the window shows it and again as the player picks another.
        EXPECT_EQ(SubSteps(),
                  (std::vector<std::string>{"BattleStart", "Thornstrke", "TooltipShield1", "TooltipShield2",
                                            "Shield", "Annihilation", "BattleEnd", "CharacterCreateStart",
                                            "TapBodyType", "TapBodyType", "TapEnterName", "NameEntered",
                                            "CharacterCreateEnd", "Town", "InstanceStart", "InstanceEnd"}))
            << "each moment of the tutorial is told, in order";
    }
    {
        // The device remembers the account; the tutorial is over, and no map explains itself again.
        GameDriver driver(LocalNewcomer());
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr) << "a player past the tutorial goes home";
        EXPECT_EQ(driver.Find("TutorialCinematic"), nullptr);
        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        driver.PassTime(1);
        EXPECT_EQ(driver.Find("LargePopup"), nullptr) << "the territory explained itself after a relaunch";
        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
        driver.PassTime(1);
        EXPECT_EQ(driver.Find("LargePopup"), nullptr) << "the province explained itself after a relaunch";
    }
}

TEST_F(TutorialJourney, ANewcomerWhoQuitsAtAStepComesBackToThatStep) {
    {
        GameDriver driver(DeviceNewcomer());
        auto* battle = WatchTheFirstPictures(driver, NoLook);
        ASSERT_NE(battle, nullptr);
        PlayTheScriptedBattle(driver, *battle, NoLook);
        ASSERT_FALSE(HasFatalFailure());
        SeeTheRedDragon(driver, NoLook);
        ASSERT_FALSE(HasFatalFailure());
        // Quit while the hero is being shaped.
        ASSERT_NE(SeeTheLastPictureAndArriveInBurdensRest(driver, NoLook), nullptr);
    }
    {
        GameDriver driver(DeviceNewcomer());
        bool battled = false;
        ASSERT_TRUE(driver.WaitUntil(
            [&] {
                battled = battled || driver.App().FindObjectOfType<BattleSceneController>() != nullptr;
                return driver.Find("TutorialCinematic/Panel3/Plate/Line") != nullptr;
            },
            "the last picture again", GameDriver::LONG_WAIT));
        EXPECT_FALSE(battled) << "the battle was played again";
        auto* customize = SeeTheLastPictureAndArriveInBurdensRest(driver, NoLook);
        ASSERT_NE(customize, nullptr);
        ShapeTheHero(driver, *customize, NoLook);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(ArriveInTheTutorialTown(driver), nullptr);
    }
    {
        GameDriver driver(DeviceNewcomer());
        auto* anton = ArriveInTheTutorialTown(driver);
        ASSERT_NE(anton, nullptr) << "the tutorial town again";
        EXPECT_EQ(driver.App().FindObjectOfType<CustomizeAppearanceWindow>(), nullptr);
        TakeAntonsQuest(driver, *anton, NoLook);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(EnterTheTutorialInstance(driver, NoLook), nullptr);
    }
    {
        GameDriver driver(DeviceNewcomer());
        bool byHollowfen = false;
        SoloInstanceUIAssetRoot* root = nullptr;
        ASSERT_TRUE(driver.WaitUntil(
            [&] {
                byHollowfen = byHollowfen || driver.App().FindObjectOfType<Territory>() != nullptr;
                root = driver.App().FindObjectOfType<SoloInstanceUIAssetRoot>();
                return CurrentSceneName() == "SoloInstance" && root && root->MapView() &&
                       !root->MapView()->LoadingBackground() && LoadingCoverGone();
            },
            "the tutorial's instance again", GameDriver::LONG_WAIT));
        EXPECT_TRUE(byHollowfen) << "the way back led by Hollowfen";
        EXPECT_EQ(root->Instance()->ContentID(), GuidedTutorialController::TUTORIAL_INSTANCE_ID);
        EXPECT_TRUE(driver.WaitUntil(
            [&] {
                auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
                return hand && hand->Gauntlet().ActiveInHierarchy();
            },
            "the hand over the first node"));
        EXPECT_FALSE(CurrencyBar::Instance()->ButtonsEnabled());
    }
}

}  // namespace
}  // namespace corvel::testing
