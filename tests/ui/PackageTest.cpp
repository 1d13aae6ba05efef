#include "PackageSupport.h"
#include "UITestSupport.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/hud/LowerRightCornerPanelManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/AspectRatioLayout.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/Tabs.h"

namespace corvel::testing {
namespace {

using engine::Node;

// Every template and scene of the package loads, clones into a live canvas and runs a few frames
// without one error or warning, so that a new file is checked by being added.
TEST_F(PackageTest, EveryTemplateAndSceneLoadsClonesAndRuns) {
    auto& canvas = Load(R"(<Scene><Node name="Canvas"><Canvas/></Node></Scene>)");
    const auto templates = app.Resources().List("Prefab");
    ASSERT_FALSE(templates.empty());
    for (const auto& path : templates) {
        SCOPED_TRACE(path);
        auto original = app.Resources().Template(path);
        ASSERT_TRUE(original) << path;
        auto clone = engine::Instantiate(*original, &canvas);
        Frames(3);
        app.Destroy(*clone);
        Frames();
    }
    const auto scenes = app.Resources().List("Scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& path : scenes) {
        SCOPED_TRACE(path);
        auto roots = engine::SceneLoader(app.Resources()).LoadScene(*app.Resources().Locate(path, {".xml"}));
        for (auto& root : roots) {
            auto clone = engine::Instantiate(*root, &canvas);
            Frames(3);
            app.Destroy(*clone);
            Frames();
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(PackageTest, ThemeNamesColoursStylesAndFrames) {
    const auto gold = app.Resources().NamedColor("gold");
    ASSERT_TRUE(gold);
    EXPECT_NEAR(gold->r, 0xe2 / 255.0f, 1e-6f);
    EXPECT_TRUE(app.Service<engine::UIFonts>().FindLook("title"));
    auto window = app.Resources().Load<engine::Sprite>("Theme/Frames/window");
    ASSERT_TRUE(window);
    // Frames are drawn at two pixels per unit and keep their nine-slice borders.
    EXPECT_FLOAT_EQ(window->PixelsPerUnit(), 2 * engine::Canvas::REFERENCE_PIXELS_PER_UNIT);
    EXPECT_TRUE(window->Border().Any());

    const struct {
        const char* text;
        const char* fault;
    } broken[] = {
        {R"({"colours": {"a": "#12"}})", "colours.a"},
        {R"({"styles": {"b": {"size": -3}}})", "styles.b.size"},
        {R"({"styles": {"b": {"font": "x"}}})", "styles.b.font"},
        {R"({"frames": {"c": "UI/Frames/none"}})", "frames.c"},
        {R"([1])", "not an object"},
    };
    for (const auto& [text, fault] : broken) {
        try {
            Theme::ApplyText(app, text, "theme.json");
            ADD_FAILURE() << text;
        } catch (const ThemeError& error) {
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
        }
    }
}

class StandardButtonTest : public PackageTest {
protected:
    StandardCorvelButtonSpawnerBehaviour& Spawn(std::string_view attributes = "") {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Row" size="600 200">
                <Node name="Spawner" size="600 200">
                  <StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Rest" {}/>
                </Node>
              </Node></Node></Scene>)",
                                      attributes));
        Frames(2);
        auto* spawner = root.FindInSubtree("Spawner")->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
        EXPECT_TRUE(spawner && spawner->Instance());
        return *spawner;
    }
};

TEST_F(StandardButtonTest, ClicksRaiseTheSpawnersEventAndTheTextReachesTheLabel) {
    auto& spawner = Spawn();
    int clicks = 0;
    spawner.onClick.Add([&] { ++clicks; });
    auto* instance = spawner.Instance();
    EXPECT_EQ(instance->Label()->GetText(), "Rest");
    Click(instance->Button()->Owner());
    EXPECT_EQ(clicks, 1);

    spawner.SetText("Sleep");
    EXPECT_EQ(instance->Label()->GetText(), "Sleep");

    spawner.SetInteractable(false);
    EXPECT_FLOAT_EQ(instance->Label()->GetColor().a, 0.5f);
    Click(instance->Button()->Owner());
    EXPECT_EQ(clicks, 1);
}

TEST_F(StandardButtonTest, SettingsReachAFreshCloneAfterARebuild) {
    auto& spawner = Spawn();
    spawner.SetColor(StandardColor::Red);
    spawner.SetInteractable(false);
    spawner.SetUseFrame(false);  // Rebuilds the clone.
    Frames(2);
    auto* fresh = spawner.Instance();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->Framed());
    EXPECT_EQ(fresh->ButtonColor(), StandardColor::Red);
    EXPECT_FALSE(fresh->Interactable());
    spawner.SetText("Later");
    EXPECT_EQ(fresh->Label()->GetText(), "Later");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(StandardButtonTest, StandardAxesTakeTheDefaultSizeAndOthersStretch) {
    auto& framed = Spawn();
    const auto size = framed.Instance()->Owner().Rect()->Size();
    EXPECT_EQ(size, glm::vec2(240 + 12, 64 + 12));  // The frame's room on each side.
    EXPECT_FLOAT_EQ(framed.Instance()->PreferredWidth(), 240);
    EXPECT_FLOAT_EQ(framed.Instance()->FlexibleWidth(), 0);
}

TEST_F(StandardButtonTest, AStretchedAxisFillsTheHost) {
    auto& wide = Spawn(R"(useStandardWidth="false" useFrame="false")");
    auto* instance = wide.Instance();
    EXPECT_EQ(instance->Owner().Rect()->Size(), glm::vec2(600, 64));
    EXPECT_FLOAT_EQ(instance->PreferredWidth(), -1);
    EXPECT_FLOAT_EQ(instance->FlexibleWidth(), 1);
}

TEST_F(StandardButtonTest, ARowLaysOutSpawnersAtTheSizeOfTheirButtons) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Row" size="800 100">
            <HorizontalLayoutGroup spacing="16" childForceExpandWidth="false" childForceExpandHeight="false"/>
            <Node name="A"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="A"/></Node>
            <Node name="B"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="B"/></Node>
          </Node></Node></Scene>)");
    Frames(3);
    auto* a = root.FindInSubtree("A")->Rect();
    auto* b = root.FindInSubtree("B")->Rect();
    EXPECT_FLOAT_EQ(a->Size().x, 240);
    EXPECT_FLOAT_EQ(b->Size().y, 64);
    EXPECT_FLOAT_EQ(b->AnchoredPosition().x - a->AnchoredPosition().x, 240 + 16);
}

TEST_F(StandardButtonTest, ColourChangesFadeFromWhatIsShown) {
    auto& spawner = Spawn();
    auto* button = spawner.Instance()->Button();
    const auto orange = button->CurrentColorScheme();
    spawner.SetColor(StandardColor::Blue);
    Frames(3);  // Part way.
    const auto between = button->CurrentColorScheme();
    EXPECT_NE(between, orange);
    spawner.SetColor(StandardColor::Gray);
    Frames();
    // The second fade starts from the colour shown, not from orange or blue.
    EXPECT_EQ(button->CurrentColorScheme(), between);
    Frames(10);
    EXPECT_EQ(button->CurrentColorScheme(), ColorBlock::OfStandardColor(StandardColor::Gray, false)
                                                .GetColorScheme(SelectionState::Normal, OnOffState::NoState));
    EXPECT_FALSE(button->Transitioning());
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class MessageBoxContentTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    MessageBoxContentTest() : PackageTest(GetParam()) {}

    MessageBox& Show(const std::shared_ptr<MessageBoxUIAsset>& box) {
        auto& canvas = Load(R"(<Scene><Node name="Canvas"><Canvas/><Corvel2CanvasScaler/></Node></Scene>)");
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/MessageBox", {".xml"}));
        roots.front()->SetParent(&canvas, false);
        UIAssetRoot<>::Setup(*roots.front(), box, false);
        Frames(3);
        return *roots.front()->GetComponent<MessageBox>();
    }
};

TEST_P(MessageBoxContentTest, ShowsTheTextsAndItsButtonsRaiseTheirEvents) {
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->SetTitleText("Rest at the Camp");
    box->SetMessageText("Rest until dawn? Your party heals, and the night's wanderers move on.");
    box->SetCancelButton("Not yet");
    auto& content = Show(box);
    EXPECT_EQ(content.Message()->GetText(), box->MessageText());
    EXPECT_EQ(content.CancelButton()->Instance()->Label()->GetText(), "Not yet");
    Snapshot("message-box");

    std::vector<std::string> raised;
    box->OnOkayEvent.Add([&] { raised.push_back("ok"); });
    box->OnCancelEvent.Add([&] { raised.push_back("cancel"); });
    box->OnCloseEvent.Add([&] { raised.push_back("close"); });
    Click(content.OkButton()->Instance()->Button()->Owner());
    EXPECT_EQ(raised, (std::vector<std::string>{"ok", "close"}));
}

TEST_P(MessageBoxContentTest, ABoxWithoutCancelTextShowsOneButtonAndLaterTextsReachABoundContent) {
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->SetTitleText("Error");
    box->SetMessageText("The server is busy (code: 503)");
    auto& content = Show(box);
    EXPECT_FALSE(content.CancelButton()->Owner().ActiveSelf());
    EXPECT_TRUE(content.OkButton()->Owner().ActiveSelf());
    box->SetMessageText("Try again in a minute.");
    EXPECT_EQ(content.Message()->GetText(), "Try again in a minute.");
    Frames(2);
    Snapshot("error-box");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageBoxContentTest,
                         ::testing::Values(glm::ivec2{960, 720}, glm::ivec2{1280, 720},
                                           glm::ivec2{2400, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class ToastTest : public PackageTest {
protected:
    ToastController& Controller() {
        Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
        Frames();
        auto* controller = ToastController::Instance();
        EXPECT_TRUE(controller);
        return *controller;
    }

    static std::shared_ptr<const AbstractToastData> Note(std::string title, std::string flavor) {
        auto data = std::make_shared<AbstractToastData>();
        data->TitleText = std::move(title);
        data->FlavorText = std::move(flavor);
        return data;
    }

    /// Seconds until the controller shows a toast of this title, stepping 60 frames a second.
    double SecondsUntilShowing(ToastController& controller, const std::string& title) {
        for (int frame = 0; frame < 60 * 20; ++frame) {
            auto* panel = controller.CurrentPanel();
            if (panel && panel->TitleLabel()->GetText() == title) return frame / 60.0;
            Frames();
        }
        return -1;
    }
};

TEST_F(ToastTest, QueuedToastsShowOneAtATimeInOrder) {
    auto& controller = Controller();
    controller.ShowToast({Note("First", "a"), Note("Second", "b"), Note("Third", "c")});
    EXPECT_EQ(controller.Queued(), 2u);
    EXPECT_EQ(controller.CurrentPanel()->TitleLabel()->GetText(), "First");
    // Slide in 0.75 s, stay 3 s, slide out 0.75 s, pause 0.2 s: the next starts 4.7 s later (each of
    // the four steps ends on the frame after its time is up).
    EXPECT_NEAR(SecondsUntilShowing(controller, "Second"), 4.7, 0.1);
    EXPECT_NEAR(SecondsUntilShowing(controller, "Third"), 4.7, 0.1);
    EXPECT_NEAR(SecondsUntilShowing(controller, "none"), -1, 0);
    EXPECT_FALSE(controller.Current());
}

TEST_F(ToastTest, APanelSlidesInByItsWidthAndBackOut) {
    auto& controller = Controller();
    controller.ShowToast(Note("New Loot", "Wolf Pelt"));
    auto* panel = controller.CurrentPanel();
    const float width = panel->Width();
    Frames(60);
    EXPECT_FLOAT_EQ(panel->Owner().LocalPosition().x, -width);
    Snapshot("toast");
    const engine::Ref<ToastSlideOut> shown(panel);
    float last = -width;
    for (int frame = 0; frame < 60 * 5 && shown; ++frame, Frames()) last = shown->Owner().LocalPosition().x;
    EXPECT_FALSE(shown);  // Gone once it has slid back.
    EXPECT_FLOAT_EQ(last, 0);
}

TEST_F(ToastTest, ATerritoryToastHasNoIconAreaAndCentresItsBoldTitle) {
    auto& controller = Controller();
    controller.ShowToast(std::make_shared<UnlockTerritoryToastData>("nowhere"));
    auto* panel = controller.CurrentPanel();
    EXPECT_FALSE(panel->ItemHolder()->ActiveSelf());
    EXPECT_TRUE(panel->TitleLabel()->Bold());
    EXPECT_EQ(panel->TitleLabel()->Horizontal(), engine::HorizontalAlignment::Center);
    EXPECT_EQ(panel->FlavorLabel()->GetText(), "");  // An unknown territory names nothing.
    EXPECT_THROW(ItemLootToastData(nullptr), std::invalid_argument);
}

TEST_F(ToastTest, ASecondControllerDestroysItselfAndTheFirstGoesOn) {
    auto& controller = Controller();
    controller.ShowToast(Note("Kept", ""));
    auto& second = Load(R"(<Scene><Node name="Other" size="10 10"><ToastController spawnLocation="#Other"
                            toastTemplate="Prefab/UI/Toast"/></Node></Scene>)");
    const engine::Ref<Node> other(&second);
    Frames();
    EXPECT_FALSE(other);
    EXPECT_EQ(ToastController::Instance(), &controller);
    EXPECT_EQ(controller.CurrentPanel()->TitleLabel()->GetText(), "Kept");
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class LoadingScreenLookTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    LoadingScreenLookTest() : PackageTest(GetParam()) {}
};

TEST_P(LoadingScreenLookTest, FadesToTheValleyWithASpinnerAndABarAndBackOut) {
    Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
    Frames();
    auto& screen = LoadingScreen::Instance();
    auto requestor = std::make_shared<int>(0);
    LoadingScreen::Show(requestor);
    Frames(60 * 3);
    EXPECT_FLOAT_EQ(screen.FillAlpha(), 1);
    EXPECT_GT(screen.SpinnerAlpha(), 0.9f);
    Snapshot("loading-screen");
    LoadingScreen::Release(requestor);
    Frames(60);
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingScreenLookTest,
                         ::testing::Values(glm::ivec2{960, 720}, glm::ivec2{1280, 720},
                                           glm::ivec2{2400, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class SmallControlsTest : public PackageTest {
protected:
    /// A window whose content holds a close button, set up with the window as its asset.
    CloseButton& WindowWithCloseButton(const std::shared_ptr<GenericWindowedUIAsset>& window) {
        auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Window" size="400 300"><GenericUIAssetRoot/>
                <Node name="Close" anchor="top-right" size="56 56"><CloseButton/></Node>
              </Node></Node></Scene>)");
        UIAssetRoot<>::Setup(*root.FindInSubtree("Window"), window, false);
        Frames(2);
        return *root.FindInSubtree("Close")->GetComponent<CloseButton>();
    }
};

TEST_F(SmallControlsTest, TheCloseButtonClosesItsWindowUnlessTheScreenOverridesIt) {
    auto window = MakeWindow();
    int closed = 0;
    window->OnClose.Add([&] { ++closed; });
    auto& close = WindowWithCloseButton(window);
    ASSERT_TRUE(close.Instance());
    Click(close.Instance()->Button()->Owner());
    EXPECT_EQ(closed, 1);

    int overridden = 0;
    close.SetCloseBehaviourOverride([&] { ++overridden; });
    EXPECT_TRUE(close.CloseBehaviourOverriden());
    Click(close.Instance()->Button()->Owner());
    EXPECT_EQ(overridden, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SmallControlsTest, TheLabelBannerSpawnerSwitchesTheDecorationsOfItsClone) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Banner" size="360 72">
            <LabelBannerSpawner source="Prefab/UI/LabelBanner" hornsVisible="false"/>
          </Node></Node></Scene>)");
    Frames(2);
    auto* spawner = root.FindInSubtree("Banner")->GetComponent<LabelBannerSpawner>();
    ASSERT_TRUE(spawner->Instance());
    EXPECT_FALSE(spawner->Instance()->HornsVisible());
    EXPECT_TRUE(spawner->Instance()->BottomFlourishVisible());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

constexpr std::string_view TABBED_WINDOW = R"(<Scene><Node name="Canvas"><Canvas/><Corvel2CanvasScaler/>
  <Node name="Window" size="760 440">
    <WindowFrameSpawner source="Prefab/UI/WindowFrame" title="Hero"/>
    <Tabs>
      <tabs><item standardTabButtonSpawner="#InfoTab" tabContent="#Info"/>
            <item standardTabButtonSpawner="#GearTab" tabContent="#Gear"/>
            <item standardTabButtonSpawner="#BagTab" tabContent="#Bag"/></tabs>
    </Tabs>
    <Node name="Bar" anchor="stretch-top" size="0 84" position="0 -56">
      <TabbedBarSpawner source="Prefab/UI/TabbedBar" tabList="#Row"/>
      <Node name="Row" anchor="stretch"><HorizontalLayoutGroup/>
        <Node name="InfoTab" size="180 72"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Info" color="Purple" useFrame="false" useStandardWidth="false" useStandardHeight="false"/></Node>
        <Node name="GearTab" size="180 72"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Gear" color="Purple" useFrame="false" useStandardWidth="false" useStandardHeight="false"/></Node>
        <Node name="BagTab" size="180 72"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Bag" color="Purple" useFrame="false" useStandardWidth="false" useStandardHeight="false"/></Node>
      </Node>
    </Node>
    <Node name="Pages" anchor="stretch" inset="48 160 48 40">
      <Node name="Info" anchor="stretch"><Text style="body" text="Level 12 ranger of the northern marches."/></Node>
      <Node name="Gear" anchor="stretch"><Text style="body" text="A yew bow and a cloak of grey wool."/></Node>
      <Node name="Bag" anchor="stretch"><Text style="body" text="Three potions and a wolf pelt."/></Node>
    </Node>
  </Node></Node></Scene>)";

class TabsTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    TabsTest() : PackageTest(GetParam()) {}
};

TEST_P(TabsTest, ClickingATabShowsItsPageAndTurnsItsButtonOn) {
    auto& root = Load(TABBED_WINDOW);
    auto* tabs = root.FindInSubtree("Window")->GetComponent<Tabs>();
    int changes = 0;
    tabs->Group()->OnTabChanged.Add([&] { ++changes; });
    Frames(3);
    auto page = [&](const char* name) { return root.FindInSubtree(name)->ActiveSelf(); };
    auto style = [&](const char* name) {
        return root.FindInSubtree(name)
            ->GetComponent<StandardCorvelButtonSpawnerBehaviour>()
            ->GetOnOffState();
    };
    // The first tab starts current.
    EXPECT_TRUE(page("Info"));
    EXPECT_FALSE(page("Gear"));
    EXPECT_EQ(style("InfoTab"), OnOffState::On);
    EXPECT_EQ(style("BagTab"), OnOffState::Off);

    auto* gear = root.FindInSubtree("GearTab")->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
    Click(gear->Instance()->Button()->Owner());
    EXPECT_TRUE(page("Gear"));
    EXPECT_FALSE(page("Info"));
    EXPECT_EQ(style("GearTab"), OnOffState::On);
    EXPECT_EQ(style("InfoTab"), OnOffState::Off);
    EXPECT_EQ(changes, 1);
    Frames(10);
    Snapshot("tabs");

    Click(gear->Instance()->Button()->Owner());  // The current tab again: nothing changes.
    EXPECT_EQ(changes, 1);
    tabs->SetCurrentTab(nullptr);  // An empty selection is not allowed here.
    EXPECT_TRUE(page("Gear"));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, TabsTest,
                         ::testing::Values(glm::ivec2{960, 720}, glm::ivec2{1280, 720},
                                           glm::ivec2{2400, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

TEST(TabGroup, AllowsAnEmptySelectionOnlyWhenAskedAndBindsEachTabOnce) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    auto a = std::make_shared<TabGroup::Tab>();
    auto b = std::make_shared<TabGroup::Tab>();
    TabGroup optional({a, b}, nullptr, true);
    EXPECT_FALSE(optional.CurrentTab());
    int changes = 0;
    optional.OnTabChanged.Add([&] { ++changes; });
    optional.SetCurrentTab(b);
    EXPECT_TRUE(b->IsCurrentTab());
    optional.SetCurrentTab(nullptr);
    EXPECT_FALSE(optional.CurrentTab());
    EXPECT_EQ(changes, 2);
    optional.SetCurrentTab(std::make_shared<TabGroup::Tab>());  // Not in the group.
    EXPECT_EQ(changes, 2);

    TabGroup strict({a, b}, nullptr, false);
    EXPECT_EQ(strict.CurrentTab(), a);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheCornerPanelsCrossFadeWhileACardIsDraggedAndOnlyTheShownOneTakesInput) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Corner" size="300 200"><LowerRightCornerPanelManager allies="#Allies" discard="#Discard"/>
            <Node name="Allies" anchor="stretch"><CanvasGroup/></Node>
            <Node name="Discard" anchor="stretch"><CanvasGroup/></Node>
          </Node></Node></Scene>)");
    Frames();
    auto* corner = root.FindInSubtree("Corner")->GetComponent<LowerRightCornerPanelManager>();
    auto* allies = root.FindInSubtree("Allies")->GetComponent<engine::CanvasGroup>();
    auto* discard = root.FindInSubtree("Discard")->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(allies->Alpha(), 1);
    EXPECT_FLOAT_EQ(discard->Alpha(), 0);

    corner->OnStartCardDrag();
    EXPECT_FALSE(allies->Interactable());
    EXPECT_TRUE(discard->BlocksRaycasts());
    Frames(6);  // A tenth of a second of a quarter-second fade.
    EXPECT_NEAR(discard->Alpha(), 0.4f, 0.01f);
    corner->OnEndCardDrag();  // Turns back mid-fade, from where it is.
    Frames(60);
    EXPECT_FLOAT_EQ(allies->Alpha(), 1);
    EXPECT_FLOAT_EQ(discard->Alpha(), 0);
    EXPECT_FALSE(corner->Transitioning());
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(PackageTest, AspectRatioElementsReportSizesFromTheirOwnOrTheirParentsRectangle) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Parent" size="400 200">
            <Node name="Child" size="100 50"><AspectRatioLayoutElement/><LayoutElementAspectRatioSizer/>
              <AutoLayoutElement usePreferredWidth="true" flexibleHeight="2"/></Node>
          </Node></Node></Scene>)");
    Frames();
    auto& child = *root.FindInSubtree("Child");
    auto* element = child.GetComponent<AspectRatioLayoutElement>();
    element->SetOffsets({10, 20});
    element->SetAspectRatio(0.5f);
    // Parent 400 x 200, own 100 x 50, ratio 0.5: a height is a width times the ratio.
    const struct {
        RatioAspectMode mode;
        float width, height;
    } cases[] = {
        {RatioAspectMode::None, -1, -1},
        {RatioAspectMode::WidthControlsHeight, -1, 100 * 0.5f + 20},
        {RatioAspectMode::HeightControlsWidth, 50 * 0.5f + 10, -1},
        {RatioAspectMode::FitInParent, 200 * 0.5f + 10, -1},
        {RatioAspectMode::EnvelopeParent, -1, 400 * 0.5f + 20},
    };
    for (const auto& [mode, width, height] : cases) {
        element->SetAspectMode(mode);
        EXPECT_FLOAT_EQ(element->PreferredWidth(), width) << static_cast<int>(mode);
        EXPECT_FLOAT_EQ(element->MinHeight(), height) << static_cast<int>(mode);
    }

    auto* sizer = child.GetComponent<LayoutElementAspectRatioSizer>();
    sizer->SetAspectRatio(2);
    EXPECT_FLOAT_EQ(sizer->PreferredWidth(), 400);
    EXPECT_FLOAT_EQ(sizer->FlexibleHeight(), 1);
    sizer->SetMode(SizerDriveMode::WidthDrivesHeight);
    EXPECT_FLOAT_EQ(sizer->PreferredHeight(), 200);
    sizer->SetAspectRatio(-3);
    EXPECT_GT(sizer->AspectRatio(), 0);

    auto* automatic = child.GetComponent<AutoLayoutElement>();
    EXPECT_FLOAT_EQ(automatic->PreferredWidth(), 100);
    EXPECT_FLOAT_EQ(automatic->PreferredHeight(), -1);
    EXPECT_FLOAT_EQ(automatic->FlexibleHeight(), 2);
}

TEST_F(PackageTest, TheImageFitterKeepsItsRectangleAtTheSpritesRatio) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Parent" size="400 400">
            <Node name="Banner" size="200 10"><Image sprite="Theme/Frames/banner"/>
              <ImageAspectRatioFitter aspectMode="WidthControlsHeight"/></Node>
          </Node></Node></Scene>)");
    Frames(2);
    auto* fitter = root.FindInSubtree("Banner")->GetComponent<ImageAspectRatioFitter>();
    auto* rect = root.FindInSubtree("Banner")->Rect();
    EXPECT_NEAR(fitter->AspectRatio(), 284.0f / 172.0f, 1e-4f);
    EXPECT_NEAR(rect->Size().y, 200 / fitter->AspectRatio(), 1e-3f);
    fitter->SetAspectMode(RatioAspectMode::FitInParent);
    EXPECT_NEAR(rect->Size().x, 400, 1e-3f);
    EXPECT_NEAR(rect->Size().y, 400 / fitter->AspectRatio(), 1e-3f);
}

}  // namespace
}  // namespace corvel::testing
