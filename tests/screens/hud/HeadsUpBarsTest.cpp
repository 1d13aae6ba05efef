/*
 * Drives the two bars at the top level of the screen, and the settings and agreement windows over
 * them, as a player would, with clicks, slider moves and frames. The fixture loads both bars, sets
 * the character to level 10 and shows the bars for one screen; tests then change the shared player
 * state and read the result from nodes found by name. The settings fixture builds on it and adds a
 * scene for windows to open in. Since slides and closings take frames, tests wait for them to
 * finish before checking an end state. Several tests also take a snapshot and expect the list of
 * problems to be empty.
 */
#include <gtest/gtest.h>

#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/formulas/Level.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/time/ServerTime.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/shop/currency/CurrencyBarTile.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/settings/AgreementWindow.h"
#include "screens/world/settings/SettingsWindow.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/UITestSupport.h"
#include "ui/assets/GameScene.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/audio/AudioManager.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

/// Both bars loaded from the package as start-up loads them, over a screen that asks for them.
class HeadsUpBars : public PackageTest {
protected:
    // The screen's size is a parameter so that the look test below can run the same set-up at
    // several widths.
    explicit HeadsUpBars(glm::ivec2 screen = {1280, 720}) : PackageTest(screen) {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        auto stamina = std::make_shared<ResourceContentData>();
        stamina->itemID = "stamina";
        stamina->maxQuantityBase = 100;
        auto honor = std::make_shared<ResourceContentData>();
        honor->itemID = "honor";
        honor->maxQuantityBase = 100;
        // The resources' content is in place before the bars load and before Hold refers to it by
        // id.
        Codex::ResourceBook().SetContent({{"stamina", stamina}, {"honor", honor}});
        resources = {stamina, honor};
        // The expected fills below are worked out for this level.
        PlayerState::Current().character.SetLevel(10);

        // Both loads are started before either is awaited, and the results are read only once both
        // are done.
        auto currency = CurrencyBar::LoadAsync();
        auto navigation = PlayerNavBar::LoadAsync();
        WaitUntil([&] { return currency.IsDone() && navigation.IsDone(); }, "the bars to load");
        bar = currency.Result();
        navBar = navigation.Result();
        screenAsset = MakeWindow(false, "Screen");
        // Both bars are shown on behalf of this asset, and the same asset has to be passed to Hide
        // to take them away again.
        bar->Show(screenAsset);
        navBar->Show(screenAsset);
        WaitUntilStill("the bars");
    }

    // Sets the quantity outright and adds nothing to what was held. The state carries the present
    // server time, so practically no time has passed since its update when a bar reads it.
    void Hold(const std::shared_ptr<ResourceContentData>& content, std::int64_t quantity) {
        ResourceStateData state;
        state.itemRef = ItemContentRef(ItemType::Resource, content->itemID);
        state.quantity = quantity;
        state.lastUpdateDate = ServerTime::Now();
        PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<ResourceItem>(state));
    }

    // Finds a node by a path such as "Stamina/Amount". The first part may lie anywhere under a
    // bar, while the rest is looked up from the node found. The currency bar is searched first, so
    // a path that exists in both bars gives its node. A path found in neither throws, which names
    // the missing node in the failure.
    engine::Node& Node(std::string_view path) {
        const auto slash = path.find('/');
        auto find = [&](engine::Node& root) -> engine::Node* {
            auto* first = root.FindInSubtree(path.substr(0, slash));
            // A path without a slash ends at its first part. For "Back", slash is npos, so substr
            // takes the whole text and no second look-up is made.
            return first && slash != std::string_view::npos ? first->Find(path.substr(slash + 1)) : first;
        };
        auto* node = find(bar->Owner());
        if (!node) node = find(navBar->Owner());
        if (!node) throw std::runtime_error("no node " + std::string(path));
        return *node;
    }
    // The node at the path has to carry the Text itself; its children are not searched.
    std::string TextAt(std::string_view path) { return Node(path).GetComponent<engine::Text>()->GetText(); }
    float FillAt(std::string_view path) { return Node(path).GetComponent<engine::Image>()->FillAmount(); }

    // Index 0 is stamina and index 1 is honor, and the tests pick them by index.
    std::vector<std::shared_ptr<ResourceContentData>> resources;
    CurrencyBar* bar = nullptr;
    PlayerNavBar* navBar = nullptr;
    std::shared_ptr<GenericWindowedUIAsset> screenAsset;
};

// At level 10 the full amount is 2 * 10 + 50 = 70, not the 100 set as maxQuantityBase. So 35 fills
// half, and 90 is capped at 1 while its label still reads 90.
TEST_F(HeadsUpBars, ResourcesFillAgainstTwiceTheLevelPlusFiftyAndStopAtFull) {
    const struct {
        std::int64_t stamina;
        std::string label;
        float fill;
    } cases[] = {{35, "35", 0.5f}, {90, "90", 1.0f}, {0, "0", 0.0f}};
    for (const auto& [stamina, label, fill] : cases) {
        Hold(resources[0], stamina);
        EXPECT_EQ(TextAt("Stamina/Amount"), label);
        EXPECT_FLOAT_EQ(FillAt("Stamina/Fill"), fill) << stamina;
    }
    EXPECT_EQ(TextAt("Honor/Amount"), "0") << "no honor held reads as none";
}

TEST_F(HeadsUpBars, ExperienceGoldAndGemsFollowTheCharacterAndTheInventory) {
    auto& player = PlayerState::Current();
    const auto required = Level::CalcPlayerExperienceRequiredForNextLevel(10);
    // Experience is a plain field, so the change event is raised by hand after it is set for the
    // bar to read it again.
    player.character.Experience = required / 2;
    player.character.OnChanged.Raise();
    EXPECT_EQ(TextAt("Experience/Amount"), std::to_string(required / 2) + " / " + std::to_string(required));
    // The tolerance covers the integer division above, which drops a half when the required amount
    // is odd.
    EXPECT_NEAR(FillAt("Experience/Fill"), 0.5f, 0.01f);

    // The gems' currency has the id "premium", though its tile is called Gems.
    auto gold = std::make_shared<CurrencyContentData>();
    gold->itemID = "gold";
    auto gems = std::make_shared<CurrencyContentData>();
    gems->itemID = "premium";
    Codex::CurrencyBook().SetContent({{"gold", gold}, {"premium", gems}});
    for (const auto& [id, quantity] : {std::pair{"gold", 1250}, {"premium", 40}}) {
        ItemStateData state;
        state.itemRef = ItemContentRef(ItemType::Currency, id);
        state.quantity = quantity;
        player.inventory.UpdateOrAddItem(MakeItem<CurrencyItem>(state));
    }
    EXPECT_EQ(TextAt("Gold/Amount"), "1250");
    EXPECT_EQ(TextAt("Gems/Amount"), "40");
}

// An override takes the place of the default way back for as long as it is set, so a click runs
// one or the other.
TEST_F(HeadsUpBars, BackRunsTheOverrideUntilItIsClearedThenTheScenesOwnWayBack) {
    int overrides = 0;
    bar->SetBackButtonOverride([&] { ++overrides; });
    Click(Node("Back"));
    EXPECT_EQ(overrides, 1);
    bar->ClearBackButtonOverride();
    Click(Node("Back"));
    EXPECT_EQ(overrides, 1) << "with no scene the default way back does nothing";

    // A screen that replaced another's override keeps it when the older screen clears its own.
    int older = 0, newer = 0;
    // The second argument identifies who set the override; the counters' addresses serve as two
    // distinct owners. Clearing with &older does nothing because the override in force belongs to
    // &newer.
    bar->SetBackButtonOverride([&] { ++older; }, &older);
    bar->SetBackButtonOverride([&] { ++newer; }, &newer);
    bar->ClearBackButtonOverride(&older);
    Click(Node("Back"));
    EXPECT_EQ(newer, 1);
    bar->ClearBackButtonOverride(&newer);
    Click(Node("Back"));
    // Overrides are not stacked. Once the newer is cleared the older does not come back, so this
    // click adds to neither counter.
    EXPECT_EQ(newer + older, 1);
}

TEST_F(HeadsUpBars, SwitchedOffButtonsHideBackAndIgnoreTilesAndWindowButtons) {
    // The registered handlers only count, so a click that gets through shows as a number and no
    // real window has to open.
    int mailOpened = 0, shopsOpened = 0;
    Windows::Register(ScreenWindows::MAILBOX, [&] { ++mailOpened; });
    Windows::Register(ScreenWindows::CURRENCY_SHOP, [&](int) { ++shopsOpened; });
    bar->EnableButtons(false);
    EXPECT_FALSE(Node("Back").ActiveSelf());
    Click(Node("Mail"));
    Click(Node("Gold"));
    // Mail stands for the window buttons and Gold for the currency tiles; neither click may reach
    // its handler while the buttons are off.
    EXPECT_EQ(mailOpened + shopsOpened, 0);
    bar->EnableButtons(true);
    Click(Node("Mail"));
    Click(Node("Gems"));
    EXPECT_EQ(mailOpened, 1);
    EXPECT_EQ(shopsOpened, 1);
    EXPECT_TRUE(Node("Back").ActiveSelf());
}

TEST_F(HeadsUpBars, TheBarsShowWhileTheirScreenIsOpen) {
    EXPECT_TRUE(bar->Owner().ActiveSelf());
    EXPECT_TRUE(navBar->Owner().ActiveSelf());
    // The fixture showed the bars for this same screen, and no other screen asked for them, so
    // hiding it is enough to switch both off.
    bar->Hide(*screenAsset);
    navBar->Hide(*screenAsset);
    EXPECT_FALSE(bar->Owner().ActiveSelf());
    EXPECT_FALSE(navBar->Owner().ActiveSelf());
}

// The slide lasts a tenth of a second, or six frames of a sixtieth. The click's release frame and
// the two after it make three of the six, which is midway.
TEST_F(HeadsUpBars, TheStripSlidesInATenthOfASecondAndReversesMidway) {
    auto* navigation = MainNavigation::Instance();
    ASSERT_NE(navigation, nullptr);
    const auto& strip = *Node("Strip").GetComponent<engine::GridLayoutGroup>();
    const glm::vec2 fullCell = strip.CellSize();
    Click(Node("Slide"));  // The release frame already slides a sixtieth.
    // The state flips at the click, while the amount follows over the next frames. SlideOut is
    // therefore false although the strip is still mostly out.
    EXPECT_FALSE(navigation->SlideOut());
    EXPECT_LT(navigation->ExpansionAmount(), 1.0f);
    Frames(2);  // Midway through the slide.
    const float midway = navigation->ExpansionAmount();
    EXPECT_GT(midway, 0.0f);
    // The arrow is already mirrored midway, so it follows the state and not the end of the slide.
    EXPECT_EQ(Node("Arrow").LocalScale(), glm::vec3(-1, 1, 0));
    navigation->ToggleSlideBar();
    Frame();
    // Turning round must carry on from the present amount. A jump to either end before sliding
    // would show as a jerk.
    EXPECT_GT(navigation->ExpansionAmount(), midway) << "reverses from where it was";
    navigation->ToggleSlideBar();
    WaitUntil([&] { return navigation->ExpansionAmount() == 0.0f; }, "the bar to fold away");
    EXPECT_EQ(navigation->ExpansionAmount(), 0.0f);
    EXPECT_EQ(strip.CellSize(), glm::vec2(0, 0));
    navigation->ToggleSlideBar();
    // Compared exactly, so unfolding has to restore the original cell size and not merely come
    // near it.
    WaitUntil([&] { return strip.CellSize() == fullCell; }, "the bar to come out");
    EXPECT_EQ(strip.CellSize(), fullCell);
}

// Disabling does not wait for the slide that the click has just begun: the strip is folded by the
// time the call returns.
TEST_F(HeadsUpBars, DisabledNavigationFoldsAtOnceAndLocksTheSlideButton) {
    auto* navigation = MainNavigation::Instance();
    Click(Node("Slide"));
    navigation->EnableNavigation(false);
    EXPECT_EQ(navigation->ExpansionAmount(), 0.0f);
    EXPECT_FALSE(Node("Slide").GetComponent<engine::Button>()->Interactable());
    Frames(10);  // Frames in which a bar that may slide would have.
    EXPECT_EQ(navigation->ExpansionAmount(), 0.0f);
    navigation->EnableNavigation(true);
    // Enabling brings the strip fully out at once, although the click before had been folding it
    // away.
    EXPECT_EQ(navigation->ExpansionAmount(), 1.0f);
}

TEST_F(HeadsUpBars, EveryNavigationValueHasItsButtonAndOthersNone) {
    auto* navigation = MainNavigation::Instance();
    // The position in this list is the enum's value, so the names have to stay in the order of
    // NavButtons.
    const char* names[] = {"Home", "Quests", "Allies", "Formations", "Guild", "Raids", "Instances", "Summon"};
    for (int value = 0; value < 8; ++value)
        EXPECT_EQ(navigation->GetButton(MainNavigation::NavButtons(value)),
                  Node(names[value]).GetComponent<engine::Button>())
            << names[value];
    // The values just past each end give null rather than reading outside the buttons.
    EXPECT_EQ(navigation->GetButton(MainNavigation::NavButtons(8)), nullptr);
    EXPECT_EQ(navigation->GetButton(MainNavigation::NavButtons(-1)), nullptr);
}

// Hands the test's parameter to the fixture as its screen size. googletest sets the parameter
// before it constructs the fixture, so GetParam works in the initializer.
class HeadsUpBarsLook : public HeadsUpBars, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    HeadsUpBarsLook() : HeadsUpBars(GetParam()) {}
};

TEST_P(HeadsUpBarsLook, FitEveryWidthFromFourByThreeToTwentyByNine) {
    auto& player = PlayerState::Current();
    player.character.Experience = 12500;
    Hold(resources[0], 47);
    Hold(resources[1], 12);
    MainNavigation::Instance()->SetLocationText("Burden's Rest");
    // Texts set just before may still change the layout, so the snapshot and the corners wait
    // until the bars are still.
    WaitUntilStill("the bars' texts");
    Snapshot("heads-up-bars");
    // Only the sides are checked, as the height is 720 in each case: the left edge may not fall
    // below 0 nor the right edge pass the screen's width.
    for (const auto* path : {"Settings", "Back", "Home", "Summon", "Slide"}) {
        const auto corners = Node(path).Rect()->GetWorldCorners();
        EXPECT_GE(corners.bottomLeft.x, 0) << path;
        EXPECT_LE(corners.topRight.x, GetParam().x) << path;
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// 960 by 720 is 4:3, 1280 by 720 is 16:9 and 1600 by 720 is 20:9.
INSTANTIATE_TEST_SUITE_P(Screens, HeadsUpBarsLook,
                         ::testing::Values(glm::ivec2{960, 720}, glm::ivec2{1280, 720},
                                           glm::ivec2{1600, 720}));

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

/// The settings window, opened from the bar over a screen.
class SettingsWindows : public HeadsUpBars {
protected:
    // The base fixture has already loaded and shown the bars by now. The scene is awaited because
    // the tests open their windows in it.
    SettingsWindows() {
        LocalLoginScene::Show("", "");
        WaitForScene();
    }
};

TEST_F(SettingsWindows, TheSlidersSetTheVolumesDownToTheFloorAndTheWindowShowsThePlayer) {
    // Set before the window is made, as no change event is raised afterwards to refresh its text.
    PlayerState::Current().character.PlayerID = "p-1234";
    SettingsWindowUIAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<SettingsWindow>();
    ASSERT_NE(window, nullptr);
    Snapshot("settings");
    auto* music = window->FindInSubtree("Music")->GetComponent<engine::Slider>();
    auto* effects = window->FindInSubtree("Effects")->GetComponent<engine::Slider>();
    // The slider starts from the volume in use, which is the default as long as nothing has
    // changed it.
    EXPECT_FLOAT_EQ(music->Value(), AudioManager::DEFAULT_MUSIC_VOLUME);
    // The slider goes down to 0, but the volume stops at MINIMUM_VOLUME. A value above the floor,
    // such as 0.25, is taken as it is.
    music->SetValue(0);
    effects->SetValue(0.25f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), AudioManager::MINIMUM_VOLUME);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->SFXVolume(), 0.25f);
    EXPECT_EQ(window->FindInSubtree("PlayerID")->GetComponent<engine::Text>()->GetText(),
              "Player ID: p-1234");
    EXPECT_FALSE(window->FindInSubtree("Restore")->ActiveSelf()) << "no purchases to restore on the desktop";
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(SettingsWindows, QualityChangesOnlyWithApplyWhichShowsOnceTheSliderMoves) {
    auto& quality = app.Service<engine::GraphicsQuality>();
    // Kept so that the check after the slider's move can show that the setting itself has not
    // changed.
    const int before = quality.Current();
    SettingsWindowUIAsset::CreateAndShowInScene();
    auto* settings = OpenedWindow<SettingsWindow>();
    ASSERT_NE(settings, nullptr);
    Click(*settings->FindInSubtree("Graphics"));
    auto* window = OpenedWindow<GraphicsSettingsWindow>();
    ASSERT_NE(window, nullptr);
    auto* slider = window->FindInSubtree("Quality")->GetComponent<engine::Slider>();
    // The slider's value is an index into the quality levels, so it ends at the count less one.
    EXPECT_EQ(slider->MaxValue(), static_cast<float>(quality.Count() - 1));
    EXPECT_FALSE(window->FindInSubtree("Apply")->ActiveSelf());
    slider->SetValue(0);
    EXPECT_EQ(quality.Current(), before) << "moving alone changes nothing";
    // Asserted, since the click that follows only means something when Apply is there to take it.
    ASSERT_TRUE(window->FindInSubtree("Apply")->ActiveSelf());
    WaitUntilStill("the Apply button");
    Snapshot("graphics-settings");
    Click(*window->FindInSubtree("Apply"));
    EXPECT_EQ(quality.Current(), 0);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(SettingsWindows, AgreeingReportsTheAgreementThenTheCloseWhileDecliningOrClosingOnlyClose) {
    // Agreeing is heard as two events in a fixed order, with the close last. A listener for the
    // close alone can't tell the three ways out apart.
    const struct {
        const char* press;
        std::vector<std::string> heard;
    } cases[] = {{"Agree", {"agreed", "closed"}}, {"Decline", {"closed"}}, {"CloseButton", {"closed"}}};
    for (const auto& [press, heard] : cases) {
        auto window =
            AgreementWindowAsset::CreateAndShowInScene("Required Chat Age", "You must be 13 or older.");
        // A fresh list for each case, so the events of one window don't count towards the next.
        std::vector<std::string> events;
        window->OnAgreed.Add([&] { events.push_back("agreed"); });
        window->OnClose.Add([&] { events.push_back("closed"); });
        auto* node = OpenedWindow<AgreementWindow>();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->FindInSubtree("Heading")->GetComponent<engine::Text>()->GetText(),
                  "Required Chat Age");
        if (std::string(press) == "Agree") Snapshot("agreement");
        // The named node may be the button itself or only hold it, so the button is looked up from
        // there and its own node is clicked.
        Click(*node->FindInSubtree(press)->GetComponentInChildren<engine::Button>()->OwnerOrNull());
        // The window takes some frames to leave, and the check that none remains would find it too
        // early without this wait. It also keeps the next case from opening over the old window.
        WaitUntilStill("the window's way out");
        EXPECT_EQ(events, heard) << press;
        EXPECT_EQ(app.FindObjectOfType<AgreementWindow>(), nullptr) << press;
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace corvel::testing
