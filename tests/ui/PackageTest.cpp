#include "PackageSupport.h"
#include "UITestSupport.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/CameraManager.h"
#include "ui/hud/LowerRightCornerPanelManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/AspectRatioLayout.h"
#include "ui/widgets/BoundedCanvasViewer.h"
#include "ui/widgets/CustomSlicedImage.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/LayoutGroups.h"
#include "ui/widgets/ScrollWidgets.h"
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

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheNumberSpinnerStepsWithinItsRangeAndDisablesTheButtonAtAnEnd) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Spinner" size="240 64">
            <HorizontalIncrementalNumberInput value="5" minValue="1" maxValue="5" numberText="#Number"
                                              decrementButton="#Minus" incrementButton="#Plus"/>
            <Node name="Minus" anchor="left" size="64 64"><Image/><Button targetGraphic="#Minus"/></Node>
            <Node name="Number" size="96 64"><Text style="body"/></Node>
            <Node name="Plus" anchor="right" size="64 64"><Image/><Button targetGraphic="#Plus"/></Node>
          </Node></Node></Scene>)");
    Frames();
    auto* spinner = root.FindInSubtree("Spinner")->GetComponent<HorizontalIncrementalNumberInput>();
    auto* plus = root.FindInSubtree("Plus")->GetComponent<engine::Button>();
    auto* number = root.FindInSubtree("Number")->GetComponent<engine::Text>();
    int changes = 0;
    spinner->OnValueChanged.Add([&] { ++changes; });
    EXPECT_FALSE(plus->Interactable());
    Click(*root.FindInSubtree("Minus"));
    EXPECT_EQ(number->GetText(), "4");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(plus->Interactable());

    spinner->SetMaxValue(10);
    spinner->SetValue(7);
    spinner->SetMaxValue(3);  // Clamps the value, and says so.
    EXPECT_EQ(spinner->Value(), 3);
    EXPECT_EQ(changes, 3);
    spinner->SetMaxValue(10);
    EXPECT_EQ(spinner->Value(), 3);
    spinner->SetMinValue(20);  // Never above the maximum: one fixed value.
    EXPECT_EQ(spinner->MinValue(), 10);
    EXPECT_EQ(number->GetText(), "10");
    EXPECT_FALSE(plus->Interactable());
}

TEST_F(PackageTest, TheSortingIndicatorLightsOnlyTheArrowOfTheOrder) {
    auto grey = engine::Material::Create();
    app.Resources().AddObject("Test/Grey", grey);
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Sort" size="32 32">
            <SortingIndicator ascSortImage="#Up" descSortImage="#Down" greyScaleMaterial="Test/Grey"/>
            <Node name="Up" size="16 16"><Image/></Node><Node name="Down" size="16 16"><Image/></Node>
          </Node></Node></Scene>)");
    Frames();
    auto* indicator = root.FindInSubtree("Sort")->GetComponent<SortingIndicator>();
    auto* up = root.FindInSubtree("Up")->GetComponent<engine::Image>();
    auto* down = root.FindInSubtree("Down")->GetComponent<engine::Image>();
    EXPECT_EQ(up->GetMaterial(), grey.get());
    EXPECT_EQ(down->GetMaterial(), grey.get());
    indicator->SetOrder(SortOrder::Descending);
    EXPECT_EQ(up->GetMaterial(), grey.get());
    EXPECT_EQ(down->GetMaterial(), nullptr);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class LayoutGroupsTest : public PackageTest {
protected:
    std::vector<std::pair<float, float>> LeftsAndWidths(engine::Node& parent) {
        std::vector<std::pair<float, float>> placed;
        for (const auto& child : parent.Children())
            placed.emplace_back(child->Rect()->OffsetMin().x, child->Rect()->Size().x);
        return placed;
    }
    static std::string Cells(int count) {
        std::string cells;
        for (int i = 0; i < count; ++i) cells += "<Node size=\"10 10\"/>";
        return cells;
    }
};

TEST_F(LayoutGroupsTest, ARowSizesItsChildrenFromTheirSizesAndSharesLeftoverRoomByFlexibility) {
    const struct {
        const char* expand;
        std::vector<std::pair<float, float>> placed;
    } cases[] = {
        {"false", {{40, 100}, {150, 50}, {210, 50}}},
        {"true",
         {{0, 100 + 80.0f / 3},
          {100 + 80.0f / 3 + 10, 50 + 80.0f / 3},
          {300 - 50 - 80.0f / 3, 50 + 80.0f / 3}}},
    };
    for (const auto& [expand, placed] : cases) {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Row" size="300 60">
                <VarnHorizontalLayoutGroup spacing="10" childAlignment="UpperCenter" childForceExpandWidth="{}"/>
                <Node><LayoutElement minWidth="100" preferredWidth="100"/></Node>
                <Node><LayoutElement minWidth="50" preferredWidth="50"/></Node>
                <Node><LayoutElement minWidth="50" preferredWidth="50"/></Node>
              </Node></Node></Scene>)",
                                      expand));
        Frames();
        const auto actual = LeftsAndWidths(*root.FindInSubtree("Row"));
        ASSERT_EQ(actual.size(), placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(actual[i].first, placed[i].first, 1e-3f) << expand << " child " << i;
            EXPECT_NEAR(actual[i].second, placed[i].second, 1e-3f) << expand << " child " << i;
        }
        app.Destroy(root);
        Frames();
    }
}

TEST_F(LayoutGroupsTest, ASubstitutedGroupLaysOutTheOtherRectanglesChildren) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Group" size="300 60"><VarnHorizontalLayoutGroup substituteRect="#Other"/>
            <Node name="Own" size="5 5"/></Node>
          <Node name="Other" size="200 60"><Node name="A" size="1 1"/><Node name="B" size="1 1"/></Node>
        </Node></Scene>)");
    Frames();
    EXPECT_FLOAT_EQ(root.FindInSubtree("A")->Rect()->Size().x, 100);
    EXPECT_FLOAT_EQ(root.FindInSubtree("B")->Rect()->OffsetMin().x, 100);
    EXPECT_FLOAT_EQ(root.FindInSubtree("Own")->Rect()->Size().x, 5);
}

TEST_F(LayoutGroupsTest, AFilledGridStretchesItsCellsAndKeepsAFullRowsWidthForAShortOne) {
    const struct {
        float width;
        int children;
        float cell;
    } cases[] = {{600, 5, (600 - 20) / 3.0f}, {600, 2, (600 - 20) / 3.0f}, {250, 3, (250 - 20) / 3.0f}};
    for (const auto& [width, children, cell] : cases) {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Grid" size="{} 400">
                <FlexibleGridLayoutGroup constraint="FixedColumnCount" constraintCount="3" spacing="10 10"
                                         cellSize="100 100" fillConstraint="FillX"/>{}
              </Node></Node></Scene>)",
                                      width, Cells(children)));
        Frames();
        const auto placed = LeftsAndWidths(*root.FindInSubtree("Grid"));
        ASSERT_EQ(placed.size(), std::size_t(children));
        EXPECT_NEAR(placed.back().second, cell, 1e-3f) << width << " wide, " << children << " children";
        EXPECT_NEAR(root.FindInSubtree("Grid")->Children().front()->Rect()->Size().y, 100, 1e-3f);
        app.Destroy(root);
        Frames();
    }
    FlexibleGridLayoutGroup grid;
    grid.SetConstraintCount(0);
    EXPECT_EQ(grid.ConstraintCount(), 1);
}

TEST_F(LayoutGroupsTest, ADrivenRowPlacesChildrenAtTheirOwnSizeUnlessToldToSizeThem) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Row" size="300 60"><DrivenHorizontalOrVerticalLayout spacing="10"/>
            <Node size="40 20"/><Node size="60 20"/>
          </Node></Node></Scene>)");
    Frames();
    auto placed = LeftsAndWidths(*root.FindInSubtree("Row"));
    EXPECT_EQ(placed, (std::vector<std::pair<float, float>>{{0, 40}, {50, 60}}));
    auto* row = root.FindInSubtree("Row")->GetComponent<DrivenHorizontalOrVerticalLayout>();
    row->Set(LayoutAxis::Vertical, {}, engine::ChildAlignment::UpperLeft, 0, true, false, true, false);
    Frames();
    placed = LeftsAndWidths(*root.FindInSubtree("Row"));
    EXPECT_FLOAT_EQ(placed[0].second, 300);  // A column that sizes widths stretches them across.
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class ChatLog : public PackageTest {
protected:
    ChatLog() {
        auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Log" size="400 200"><Image color="panel"/><RectMask2D/>
                <BottomLockingScrollRect content="#Lines" horizontal="false" inertia="false"/>
                <Node name="Lines" anchor="stretch-top" pivot="0.5 1" size="0 600"/>
              </Node></Node></Scene>)");
        log = root.FindInSubtree("Log")->GetComponent<BottomLockingScrollRect>();
        lines = root.FindInSubtree("Lines")->Rect();
        Frames(240);  // The follow is damped a little every frame; it gets there within seconds.
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Input().PressPointer(0, from);
        Frames();
        for (int i = 1; i <= 6; ++i) {
            Input().MovePointer(0, from + (to - from) * (float(i) / 6));
            Frames();
        }
        Input().ReleasePointer(0, to);
        Frames();
    }
    BottomLockingScrollRect* log = nullptr;
    engine::RectTransform* lines = nullptr;
};

TEST_F(ChatLog, FollowsTheBottomAsLinesArriveUntilScrolledAwayAndLocksAgainAtTheBottom) {
    EXPECT_TRUE(log->LockedToBottom());
    EXPECT_NEAR(log->VerticalNormalizedPosition(), 0, 2e-3f);
    lines->SetSizeDelta({0, 800});  // New lines.
    Frames(240);
    EXPECT_NEAR(log->VerticalNormalizedPosition(), 0, 2e-3f);

    Drag({640, 300}, {640, 200});  // Pull the content down: read back up.
    EXPECT_FALSE(log->LockedToBottom());
    const float reading = lines->AnchoredPosition().y;
    lines->SetSizeDelta({0, 1000});
    Frames(60);
    EXPECT_NEAR(lines->AnchoredPosition().y, reading, 0.5f) << "the view stays where the player reads";

    log->SetVerticalNormalizedPosition(0);
    Frames(2);
    EXPECT_TRUE(log->LockedToBottom());
}

TEST(TextUnsafeRegion, GivesItsCornersInAnotherObjectsSpace) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    auto& face = app.CreateNode("Face");
    auto& other = app.CreateNode("Other");
    face.SetLocalPosition({100, 50, 0});
    other.SetLocalPosition({10, 10, 0});
    auto& region = face.AddComponent<TextUnsafeRegion>();
    region.SetCorners({-5, -5}, {5, 15});
    const auto corners = region.GetCornersInLocalSpaceOf(other);
    EXPECT_EQ(corners[0], glm::vec3(85, 35, 0));
    EXPECT_EQ(corners[2], glm::vec3(95, 55, 0));
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheCameraManagerFindsTheScenesMainCameraOrMakesOneFromItsTemplate) {
    EXPECT_EQ(CameraManager::GetMainCameraInCurrentScene(), nullptr);
    auto* made = CameraManager::Main();
    ASSERT_TRUE(made);
    EXPECT_EQ(CameraManager::Main(), made) << "made once and kept";

    auto& root = Load(R"(<Scene><Node name="Map"><Node name="Other"><Camera/></Node>
          <Node name="Eye" tag="MainCamera" active="false"><Camera/></Node></Node></Scene>)");
    EXPECT_EQ(CameraManager::GetMainCameraInCurrentScene(),
              root.FindInSubtree("Eye")->GetComponent<engine::CameraComponent>());
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(PackageTest, AMultiImageButtonTintsEveryGraphicBesideItsTarget) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Ability" size="96 96">
            <Node name="Back" anchor="stretch"><Image/></Node>
            <Node name="Icon" anchor="stretch"><Image raycastTarget="false"/></Node>
            <Node name="Hidden" anchor="stretch" active="false"><Image/></Node>
          </Node>
          <Node name="Press" size="96 96"><MultiImageButton targetGraphic="#Back">
            <colors pressedColor="#804020"/></MultiImageButton></Node>
        </Node></Scene>)");
    Frames();
    auto* button = root.FindInSubtree("Press")->GetComponent<MultiImageButton>();
    EXPECT_EQ(button->Graphics().size(), 3u);
    button->ColorTween({0.5f, 0.25f, 0.125f, 1}, true);
    for (const char* name : {"Back", "Icon", "Hidden"}) {
        const auto fade = root.FindInSubtree(name)->GetComponent<engine::Image>()->FadeColor();
        EXPECT_NEAR(fade.g, 0.25f, 1e-3f) << name;
    }
}

TEST_F(PackageTest, TheColliderMapperSizesTheBoxToTheSprite) {
    auto& root = Load(R"(<Scene><Node name="Coin"><SpriteRenderer sprite="UI/Icons/gold"/>
          <SpriteToBoxCollider2DBoundsMapper/></Node></Scene>)");
    Frames();
    auto* box = root.GetComponent<engine::BoxCollider2D>();
    ASSERT_TRUE(box);
    auto* sprite = root.GetComponent<engine::SpriteRenderer>()->Sprite();
    EXPECT_EQ(box->Size(), sprite->Size());
    EXPECT_EQ(box->Offset(), glm::vec2(0));
}

TEST_F(PackageTest, AMeshGraphicDrawsItsMeshTintedWithItsTextureAndClearsWithoutOne) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Figure" size="200 200"><MeshGraphic color="#ff000080"/></Node>
        </Node></Scene>)");
    auto* graphic = root.FindInSubtree("Figure")->GetComponent<MeshGraphic>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->AddQuad(
        {glm::vec3(-50, -50, 0), glm::vec3(-50, 50, 0), glm::vec3(50, 50, 0), glm::vec3(50, -50, 0)},
        {{0, 0}, {1, 1}}, {1, 1, 1, 1});
    mesh->indices.insert(mesh->indices.end(), {0, 1, 9});  // Names a corner the mesh lacks.
    auto texture = engine::Texture::Solid(4, 4, {1, 1, 1, 1}, "figure");
    auto material = engine::Material::Create(nullptr, {0, 1, 1, 1});
    graphic->Setup(mesh, material, texture);
    Frames();
    EXPECT_EQ(graphic->Mesh(), mesh.get());
    EXPECT_EQ(graphic->GetMaterial(), material.get());
    EXPECT_EQ(graphic->MainTexture(), texture);

    const auto& picture = engine::FrameRenderer::Of(app).Frame();
    const auto drawn = std::find_if(picture.Batches().begin(), picture.Batches().end(),
                                    [&](const auto& batch) { return batch.texture == texture; });
    ASSERT_NE(drawn, picture.Batches().end());
    EXPECT_EQ(drawn->count, 6u) << "the two whole triangles, and not the broken one";
    const auto& corner = picture.SortedVertices()[drawn->first];
    // The canvas is the 1280 x 720 screen; the figure's centre is at its middle.
    EXPECT_EQ(corner.position, glm::vec2(590, 310));
    // The graphic's red times the material's cyan leaves no colour, and the alpha stays half.
    EXPECT_EQ(corner.color.r, 0);
    EXPECT_NEAR(corner.color.a, 0.5f, 0.01f);

    graphic->Setup(nullptr, nullptr, texture);
    Frames();
    for (const auto& batch : engine::FrameRenderer::Of(app).Frame().Batches())
        EXPECT_NE(batch.texture, texture);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

class SlicedImageTest : public PackageTest {
protected:
    /// A square sprite of this many pixels with equal borders, at one pixel per canvas unit.
    void AddSprite(const std::string& name, int pixels, float border) {
        auto texture =
            engine::Texture::FromPixels(pixels, pixels, std::vector<std::uint8_t>(pixels * pixels * 4, 255));
        app.Resources().AddObject(
            name, engine::Sprite::Create(texture, {{0, 0}, {float(pixels), float(pixels)}}, {0.5f, 0.5f}, 100,
                                         {border, border, border, border}));
    }
    CustomSlicedImage& Make(const std::string& sprite, glm::vec2 size, const std::string& extra = "",
                            const std::string& body = "") {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Frame" size="{} {}"><CustomSlicedImage sprite="{}" {}>{}</CustomSlicedImage>
                <Node name="Content" size="10 10"/></Node></Node></Scene>)",
                                      size.x, size.y, sprite, extra, body));
        Frames();
        return *root.FindInSubtree("Frame")->GetComponent<CustomSlicedImage>();
    }
};

TEST_F(SlicedImageTest, BordersShrinkToFitScaleWithTheMultiplierAndCanKeepTheirAspect) {
    AddSprite("Test/Wide", 120, 60);
    AddSprite("Test/Thin", 100, 10);
    const struct {
        const char* sprite;
        glm::vec2 size;
        const char* extra;
        glm::vec4 borders;
    } cases[] = {
        {"Test/Wide", {100, 100}, "", {50, 50, 50, 50}},
        {"Test/Wide", {200, 200}, R"(pixelsPerUnitMultiplier="2")", {30, 30, 30, 30}},
        {"Test/Thin", {100, 200}, R"(aspectsToMaintain="LeftAndRight")", {20, 20, 20, 20}},
    };
    for (const auto& [sprite, size, extra, borders] : cases) {
        auto& image = Make(sprite, size, extra);
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(image.AdjustedBorders()[side], borders[side], 1e-3f)
                << sprite << " " << extra << " " << side;
        app.Destroy(*image.Owner().Parent());
        Frames();
    }
}

TEST_F(SlicedImageTest, DrivenRectanglesCoverTheInnerAreaInsetByTheirShareOfEachBorder) {
    AddSprite("Test/Frame", 100, 20);
    const struct {
        const char* lerps;
        glm::vec2 size;
        float pivotX;
    } cases[] = {{R"(leftLerp="1")", {160, 60}, 0.5f}, {R"(leftLerp="0")", {180, 60}, 100.0f / 180}};
    for (const auto& [lerps, size, pivotX] : cases) {
        auto& image =
            Make("Test/Frame", {200, 100}, "",
                 fmt::format(R"(<drivenRects><item rectToDrive="#Content" {}/></drivenRects>)", lerps));
        Frames();
        auto* content = image.Owner().FindInSubtree("Content")->Rect();
        EXPECT_NEAR(content->Size().x, size.x, 1e-3f) << lerps;
        EXPECT_NEAR(content->Size().y, size.y, 1e-3f) << lerps;
        EXPECT_NEAR(content->Pivot().x, pivotX, 1e-4f) << lerps;
        app.Destroy(*image.Owner().Parent());
        Frames();
    }
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheMapViewerKeepsTheCameraInsideItsBoundsWhilePanningAndZooming) {
    auto& root = Load(R"(<Scene><Node name="Map">
          <Node name="Eye" tag="MainCamera"><Camera orthographic="true" orthographicSize="5"/></Node>
          <Node name="Viewer"><BoundedCanvasViewer zoomRange="3 5"/></Node></Node></Scene>)");
    Frames();
    auto* viewer = root.FindInSubtree("Viewer")->GetComponent<BoundedCanvasViewer>();
    auto& eye = *root.FindInSubtree("Eye");
    viewer->SetBounds({{0, 0}, {20, 10}});
    const float roomX = 20 - 5 * (1280.0f / 720);
    viewer->MoveCameraTo({100, 100});
    EXPECT_NEAR(eye.WorldPosition().x, roomX, 1e-3f);
    EXPECT_NEAR(eye.WorldPosition().y, 5, 1e-3f);
    EXPECT_FLOAT_EQ(eye.WorldPosition().z, -10);

    engine::PointerEventData drag;
    drag.delta = {360, 0};  // Half the screen's height in pixels: one orthographic size of world.
    viewer->OnDrag(drag);
    EXPECT_NEAR(eye.WorldPosition().x, roomX - 5, 1e-3f);

    auto* camera = eye.GetComponent<engine::CameraComponent>();
    viewer->Zoom(10);  // Never past the zoom range.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
    engine::PointerEventData wheel;
    wheel.scrollDelta = {0, 1};
    viewer->OnScroll(wheel);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 4);
    EXPECT_NEAR(viewer->AllowedPositions().w, 6, 1e-3f) << "a closer camera may go further";
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(PackageTest, APopUpPlacedPastTheCanvasEdgeIsPushedBackByItsOverhang) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Tip" size="200 100"><KeepOnCanvas/><Image/></Node>
          <Node name="Huge" size="2000 100"><KeepOnCanvas/></Node></Node></Scene>)");
    Frames();
    auto* tip = root.FindInSubtree("Tip")->GetComponent<KeepOnCanvas>();
    tip->Setup({1280, 360}, {0, 0.5f});  // The right edge of a 1280-pixel screen.
    const auto corners = root.FindInSubtree("Tip")->Rect()->GetWorldCorners();
    EXPECT_NEAR(corners.Min().x, 1080, 1e-3f);
    EXPECT_NEAR(corners.Min().y, 310, 1e-3f);

    root.FindInSubtree("Huge")->GetComponent<KeepOnCanvas>()->Setup({0, 360}, {0, 0.5f});
    const auto huge = root.FindInSubtree("Huge")->Rect()->GetWorldCorners();
    EXPECT_NEAR((huge.Min().x + huge.Max().x) / 2, 640, 1e-3f) << "wider than the canvas: centred";
}

}  // namespace
}  // namespace corvel::testing
