/*
 * Drives the UI as a player would, through pointer, wheel and keys, once for every screen shape in
 * the suite. The fixture writes a camp scene to a temporary folder, starts the application with
 * that folder beside the package, and loads the root prefab that holds the UI manager. A test
 * opens the camp behind the loading screen and then works through it in order, with later steps
 * resting on the state earlier ones left. Waits for animations stand before clicks and pictures,
 * since both depend on where things are drawn. The journeys end by checking that no problem was
 * reported.
 */
#include <unistd.h>

#include <fstream>

#include "PackageSupport.h"
#include "UITestSupport.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/world/MapRecords.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

/// A camp screen, written beside the package for the journey: a scrolled list of supplies on the left;
/// on the right a dropdown for the watch, a name field, a masked watchword field and one gold button.
std::filesystem::path CampFolder() {
    // The process ID keeps test processes that run at the same time out of each other's folders.
    // Within one process the path stays the same, and another call writes the same scene over
    // again.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-journey-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Scenes");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before anyone loads it. The twelve rows take 12 × 56 + 11 × 8 = 760 canvas units in a
    // viewport of 408, which leaves 352 to scroll. The texts ignore raycasts so that a click on
    // them reaches the row or field behind. Node names such as Row0, Watch and CampName are what
    // the tests search for, so they must change together.
    std::ofstream(folder / "Scenes" / "Camp.xml") << R"(<Scene>
  <Node name="Camp" anchor="stretch">
    <Node name="Title" anchor="stretch-top" size="0 72" position="0 -48">
      <Text style="title" horizontal="Center" vertical="Middle" text="The Camp by the Ford"/>
    </Node>
    <Node name="Supplies" size="380 520" position="-250 -40">
      <Image sprite="Theme/Frames/card" type="Sliced"/>
      <Node name="Heading" anchor="stretch-top" pivot="0.5 1" size="-48 56" position="0 -16">
        <Text style="heading" vertical="Middle" raycastTarget="false">Supplies</Text>
      </Node>
      <Node name="List" anchor="stretch" inset="16 80 16 16">
        <Image sprite="Theme/Frames/inset" type="Sliced"/>
        <ScrollRect content="#List/Viewport/Rows" viewport="#List/Viewport" horizontal="false" scrollSensitivity="64"/>
        <Node name="Viewport" anchor="stretch" inset="8 8 8 8">
          <RectMask2D/>
          <Node name="Rows" anchor="stretch-top" pivot="0.5 1" size="0 0">
            <VerticalLayoutGroup spacing="8" childControlWidth="true" childControlHeight="false"
                                 childForceExpandWidth="true" childForceExpandHeight="false"/>
            <ContentSizeFitter verticalFit="PreferredSize"/>
            <Node name="Row0" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Dried fish</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×6</Text>
              </Node>
            </Node>
            <Node name="Row1" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Oat cakes</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×12</Text>
              </Node>
            </Node>
            <Node name="Row2" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Salted pork</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×3</Text>
              </Node>
            </Node>
            <Node name="Row3" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Hard cheese</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×2</Text>
              </Node>
            </Node>
            <Node name="Row4" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Wild apples</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×9</Text>
              </Node>
            </Node>
            <Node name="Row5" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Honey jar</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×1</Text>
              </Node>
            </Node>
            <Node name="Row6" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Pine torches</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×4</Text>
              </Node>
            </Node>
            <Node name="Row7" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Bandage roll</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×5</Text>
              </Node>
            </Node>
            <Node name="Row8" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Flint and steel</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×1</Text>
              </Node>
            </Node>
            <Node name="Row9" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Rope coil</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×2</Text>
              </Node>
            </Node>
            <Node name="Row10" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Wool blanket</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×3</Text>
              </Node>
            </Node>
            <Node name="Row11" size="0 56">
              <Image color="raised"/>
              <Button/>
              <Node name="Name" anchor="stretch" inset="20 4 72 4">
                <Text style="body" vertical="Middle" wrap="false" raycastTarget="false">Lamp oil</Text>
              </Node>
              <Node name="Count" anchor="right" pivot="1 0.5" size="64 48" position="-16 0">
                <Text style="muted" horizontal="Right" vertical="Middle" raycastTarget="false">×2</Text>
              </Node>
            </Node>
          </Node>
        </Node>
      </Node>
    </Node>
    <Node name="Orders" size="420 520" position="230 -40">
      <Node name="WatchLabel" anchor="stretch-top" pivot="0.5 1" size="0 32" position="0 0">
        <Text style="muted" vertical="Middle" raycastTarget="false">Who keeps the watch</Text>
      </Node>
      <Node name="Watch" use="Prefab/UI/Dropdown" anchor="stretch-top" pivot="0.5 1" size="0 64" position="0 -40"/>
      <Node name="NameLabel" anchor="stretch-top" pivot="0.5 1" size="0 32" position="0 -128">
        <Text style="muted" vertical="Middle" raycastTarget="false">Name the camp</Text>
      </Node>
      <Node name="CampName" anchor="stretch-top" pivot="0.5 1" size="0 64" position="0 -168">
        <Image sprite="Theme/Frames/inset" type="Sliced"/>
        <InputField textComponent="#CampName/Typed" placeholder="#CampName/Hint" characterLimit="24"/>
        <Node name="Hint" anchor="stretch" inset="20 4 20 4">
          <Text style="muted" vertical="Middle" raycastTarget="false">A name for the map</Text>
        </Node>
        <Node name="Typed" anchor="stretch" inset="20 4 20 4">
          <Text style="body" vertical="Middle" richText="false" wrap="false" raycastTarget="false"/>
        </Node>
      </Node>
      <Node name="WordLabel" anchor="stretch-top" pivot="0.5 1" size="0 32" position="0 -256">
        <Text style="muted" vertical="Middle" raycastTarget="false">Watchword</Text>
      </Node>
      <Node name="Watchword" anchor="stretch-top" pivot="0.5 1" size="0 64" position="0 -296">
        <Image sprite="Theme/Frames/inset" type="Sliced"/>
        <InputField textComponent="#Watchword/Typed" placeholder="#Watchword/Hint" characterLimit="24"
                    contentType="Password"/>
        <Node name="Hint" anchor="stretch" inset="20 4 20 4">
          <Text style="muted" vertical="Middle" raycastTarget="false">Known to the party only</Text>
        </Node>
        <Node name="Typed" anchor="stretch" inset="20 4 20 4">
          <Text style="body" vertical="Middle" richText="false" wrap="false" raycastTarget="false"/>
        </Node>
      </Node>
      <Node name="Rest" anchor="bottom" pivot="0.5 0" size="280 80" position="0 24">
        <StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Rest"/>
      </Node>
    </Node>
  </Node>
</Scene>)";
    return folder;
}

class UIJourney : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // The folder is written while the base's arguments are evaluated, so the scene is on disk
    // before the application starts.
    UIJourney() : PackageTest(GetParam(), {CampFolder()}) {
        Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
        // The manager comes with the root prefab, so it is fetched after the load.
        manager = UIManager::Instance();
        Frame();
    }
    ~UIJourney() override {
        std::error_code ignored;
        // This form of remove_all hands back an error code instead of throwing, so a folder that
        // cannot be removed does not end the run from inside a destructor.
        std::filesystem::remove_all(CampFolder(), ignored);
    }

    // Gives the waits one shared description, so a step that times out is best told apart by the
    // line that asked for it.
    template <class Condition>
    bool FramesUntil(Condition condition) {
        return WaitUntil(condition, "the journey's next step");
    }

    // The box's content must have been loaded, as the result is dereferenced even after a failed
    // expectation; callers wait for the Ready state first.
    MessageBox& ContentOf(const std::shared_ptr<MessageBoxUIAsset>& box) {
        auto* content = box->Placeholder().Owner().GetComponentInChildren<MessageBox>();
        EXPECT_TRUE(content);
        return *content;
    }

    // Clicks the place of the spawned button with the pointer instead of raising its event.
    // Whatever lies on top can therefore catch the click, which the click blocker check relies on.
    void Press(StandardCorvelButtonSpawnerBehaviour& spawner) {
        Click(spawner.Instance()->Button()->Owner());
    }

    std::string Shot(const std::string& name) { return "journey-" + name; }

    /// Presses at one point, moves in steps to the other and lets go there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8) {
        Input().PressPointer(0, from);
        Frame();
        // A frame after each move lets the controls see a drag in progress and not a single jump.
        // With 8 steps the pointer passes 1/8, 2/8 and so on, and the last step lands exactly on
        // the end point, so the release adds no movement.
        for (int i = 1; i <= steps; ++i) {
            Input().MovePointer(0, from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        Input().ReleasePointer(0, to);
        Frame();
    }

    void Type(const std::string& text) {
        Input().TypeText(text);
        Frame();
    }
    // The control flag stands for the held modifier, as in copy and paste. The frame lets the
    // focused field handle the key before the next one is sent.
    void Press(engine::Key key, bool control = false) {
        Input().PressKey(key, control);
        Frame();
    }

    /// Opens the camp scene behind the loading screen and waits until it shows.
    std::shared_ptr<TestScene> OpenCamp() {
        auto camp = std::make_shared<TestScene>("Camp");
        manager->LoadGameScene(camp);
        // The order of the three waits matters. The loading screen is inactive before the change
        // begins as well as after it, so waiting for that alone could succeed at once. First it
        // must be fully opaque, then the camp must be current with no goal left, and only then may
        // the screen go away.
        EXPECT_TRUE(FramesUntil([&] { return LoadingScreen::Instance().FillAlpha() >= 1; }));
        EXPECT_TRUE(FramesUntil([&] { return manager->CurrentScene() == camp && !manager->GoalScene(); }));
        EXPECT_TRUE(FramesUntil([&] { return !LoadingScreen::Instance().Owner().ActiveSelf(); }));
        ExpectCoversTheScreen(camp->Placeholder().Owner());
        // The waits above are expectations and do not stop the test, so the tests assert the
        // current scene again after calling this.
        return camp;
    }

    template <class T>
    T* Find(const std::shared_ptr<TestScene>& scene, std::string_view name) {
        engine::Node* node = scene->Placeholder().Owner().FindInSubtree(name);
        EXPECT_TRUE(node) << name;
        // A missing node is reported here, but a node without the wanted component gives null in
        // silence, so callers assert the pointer.
        return node ? node->GetComponent<T>() : nullptr;
    }

    /// A screen's or window's content spans the screen at the canvas's scale, whatever its size.
    void ExpectCoversTheScreen(const engine::Node& node) {
        const auto corners = node.Rect()->GetWorldCorners();
        const glm::vec2 screen(Input().ScreenSize());
        // Half a pixel of slack allows for rounding when the canvas is scaled to the screen.
        EXPECT_NEAR(corners.bottomLeft.x, 0, 0.5f) << node.Name();
        EXPECT_NEAR(corners.bottomLeft.y, 0, 0.5f) << node.Name();
        EXPECT_NEAR(corners.topRight.x, screen.x, 0.5f) << node.Name();
        EXPECT_NEAR(corners.topRight.y, screen.y, 0.5f) << node.Name();
    }

    /// The height of a node's rectangle in screen pixels.
    static float ScreenHeight(const engine::Node& node) {
        const auto corners = node.Rect()->GetWorldCorners();
        return corners.topRight.y - corners.bottomLeft.y;
    }

    // Not owned: it belongs to the loaded root, and the constructor fills it in.
    UIManager* manager = nullptr;
};

TEST_P(UIJourney, ScenesWindowsErrorBoxesBlockersAndToasts) {
    std::vector<std::string> layers;
    for (const auto& child : manager->Owner().Children()) layers.push_back(child->Name());
    // The names are compared in order, because the order of the children decides which layer is
    // drawn over which.
    EXPECT_EQ(layers, (std::vector<std::string>{"Scenes", "SceneOverlay", "Scene Windows", "LoadingScreen",
                                                "Toasts", "Errors"}))
        << "toasts show over scenes, windows and the loading screen, and under error boxes";
    // A scene change happens behind the loading screen.
    auto camp = OpenCamp();
    ASSERT_EQ(manager->CurrentScene(), camp);
    auto* rest = camp->Placeholder()
                     .Owner()
                     .FindInSubtree("Rest")
                     ->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
    int rests = 0;
    rest->onClick.Add([&] { ++rests; });
    // Shows that the button works while nothing covers it. Without this, the unchanged count under
    // the window would prove nothing.
    Press(*rest);
    EXPECT_EQ(rests, 1);
    Snapshot(Shot("camp"));

    // A window over the scene: its click blocker keeps the scene's button from the pointer.
    auto box = MessageBoxUIAsset::ShowInScene("Rest at the Camp", "Rest until dawn? The fire is low.", "Rest",
                                              "Not yet");
    // Ready means that the content is there, but it may still be moving; the picture and the next
    // click wait until it has come to rest.
    ASSERT_TRUE(FramesUntil([&] { return box->CurrentState() == UIAssetState::Ready; }));
    ExpectCoversTheScreen(box->Placeholder().Owner());
    WaitUntilStill("the box's way in");
    Snapshot(Shot("window"));
    // The same press as before, at the same place, now with the window's blocker in between.
    Press(*rest);
    EXPECT_EQ(rests, 1) << "the click blocker let a click through";

    // An error box stacks above it and takes the blocker.
    auto error = MessageBoxUIAsset::ShowAsError(503, "The <b>server</b> is busy");
    ASSERT_TRUE(FramesUntil([&] { return error->CurrentState() == UIAssetState::Ready; }));
    WaitUntilStill("the error box's way in");
    Snapshot(Shot("error"));
    EXPECT_EQ(manager->ErrorStack().Topmost(), error);
    // Compared with the asset's own text and not with a literal, so the test does not fix how the
    // code 503 and the markup are put into the message.
    EXPECT_EQ(ContentOf(error).Message()->GetText(), error->MessageText());

    Press(*ContentOf(error).OkButton());
    // The error box must be gone before the box beneath it is used, since until then the blocker
    // lies above that box.
    ASSERT_TRUE(FramesUntil([&] { return error->CurrentState() == UIAssetState::Disposed; }));
    bool cancelled = false;
    box->OnCancelEvent.Add([&] { cancelled = true; });
    // The click reaches the cancel button only if the blocker has moved back below the first box,
    // so this checks the return as well as the event.
    Press(*ContentOf(box).CancelButton());
    EXPECT_TRUE(cancelled);
    ASSERT_TRUE(FramesUntil([&] { return box->CurrentState() == UIAssetState::Disposed; }));

    // With every window gone the scene takes clicks again.
    Press(*rest);
    // Two and not three: the press made under the window was dropped, not kept for later.
    EXPECT_EQ(rests, 2);

    // A toast slides in over the scene.
    auto ford = std::make_shared<TerritoryContentData>();
    // The toast is given just the ID, so the territory's name has to be in the book before the
    // toast is shown.
    ford->displayName = "Ashen Ford";
    TerritoryBook::Content territories;
    territories.insert_or_assign("ford", ford);
    // Hands over a complete new content holding this one record.
    Codex::TerritoryBook().SetContent(std::move(territories));
    manager->Toasts()->ShowToast(std::make_shared<UnlockTerritoryToastData>("ford"));
    WaitUntilStill("the toast to slide in");
    Snapshot(Shot("toast"));
    // Checked last, so that it takes in the whole journey.
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_P(UIJourney, AScrolledListADropdownAndTypedText) {
    auto camp = OpenCamp();
    ASSERT_EQ(manager->CurrentScene(), camp);
    auto* watch = Find<engine::Dropdown>(camp, "Watch");
    ASSERT_TRUE(watch);
    watch->AddOptions({"Ash, at dusk", "Bram, at midnight", "Corin, at dawn"});

    // The list of supplies: a click picks a row, a drag scrolls it without clicking, and so does the wheel.
    auto* list = Find<engine::ScrollRect>(camp, "List");
    ASSERT_TRUE(list);
    std::vector<std::string> picked;
    for (int i = 0; i < 12; ++i) {
        auto* row = Find<engine::Button>(camp, fmt::format("Row{}", i));
        ASSERT_TRUE(row);
        // The row number is captured by value, as the loop variable is gone by the time a click
        // calls the handler; the list of picks is shared by reference.
        row->OnClick.Add([&picked, i] { picked.push_back(fmt::format("Row{}", i)); });
    }
    engine::Node& first = *camp->Placeholder().Owner().FindInSubtree("Row0");
    engine::Node& second = *camp->Placeholder().Owner().FindInSubtree("Row1");
    Click(first);
    EXPECT_EQ(picked, std::vector<std::string>{"Row0"});
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1) << "the list starts at its top";

    // With inertia the list would glide on after the release, and the distance checked below would
    // no longer be exactly that of the drag.
    list->SetInertia(false);
    // Measured in screen pixels, because the drag takes screen points. The list's own position is
    // in canvas units, so the same three rows read there as 3 × 56 = 168 on any screen shape.
    const float row = ScreenHeight(second);
    Drag(CentreOf(second), CentreOf(second) + glm::vec2(0, 3 * row));
    EXPECT_EQ(picked, std::vector<std::string>{"Row0"}) << "a drag never clicks the row it began on";
    const float dragged = list->Content()->AnchoredPosition().y;
    EXPECT_NEAR(dragged, 3 * 56, 1) << "the rows follow the finger by three rows' heights, in canvas units";
    // The drag ended above the list: the second row's centre lies 64 + 28 = 92 units below the
    // viewport's top and was pulled up by 168. The pointer has to come back over the list for the
    // wheel to reach it.
    Input().MovePointer(0, CentreOf(list->Owner()));
    Input().Scroll({0, -2});  // Two notches towards the player.
    Frame();
    // The scroll sensitivity of 64 is one row of 56 plus the spacing of 8, so two notches add 128
    // and the list stands at about 296 of its 352.
    EXPECT_NEAR(list->Content()->AnchoredPosition().y - dragged, 2 * 64, 0.01f)
        << "each notch of the wheel shows one more row";
    WaitUntilStill("the list to come to rest");
    Snapshot(Shot("list"));
    // This row starts 5 × 64 = 320 units down the content, so it now lies about 24 below the
    // viewport's top. A click sent to where it lay before the scroll would hit Row10 instead.
    Click(*camp->Placeholder().Owner().FindInSubtree("Row5"));
    EXPECT_EQ(picked.back(), "Row5") << "a row scrolled into view takes clicks where it is drawn now";

    // The watch: the dropdown opens its list, a click on an entry picks it and the caption shows it.
    std::vector<int> watches;
    // Added after the options, so the list holds just the changes that the player's pick brings
    // about.
    watch->OnValueChanged.Add([&](int value) { watches.push_back(value); });
    Frame();
    EXPECT_EQ(watch->CaptionText()->GetText(), "Ash, at dusk");
    Click(watch->Owner());
    ASSERT_TRUE(watch->IsExpanded());
    WaitUntilStill("the list to open");
    Snapshot(Shot("dropdown"));
    // Searched from the root, so the test does not depend on where the opened list is hung in the
    // tree. The name joins the index, counted from zero, and the option's text.
    engine::Node* opened = watch->Owner().Root()->FindInSubtree("Item 2: Corin, at dawn");
    ASSERT_TRUE(opened);
    Click(*opened);
    // One entry, so the pick is reported once and not again when the list closes.
    EXPECT_EQ(watches, std::vector<int>{2});
    EXPECT_EQ(watch->Value(), 2);
    EXPECT_EQ(watch->CaptionText()->GetText(), "Corin, at dawn");
    EXPECT_FALSE(watch->IsExpanded());

    // The camp's name: typed in UTF-8, edited at a caret moved by keys, selected by a drag across it,
    // copied and pasted into the watchword field, which shows a mask only.
    auto* name = Find<engine::InputField>(camp, "CampName");
    auto* word = Find<engine::InputField>(camp, "Watchword");
    ASSERT_TRUE(name && word);
    Click(name->Owner());
    ASSERT_TRUE(name->IsFocused());
    Type("Fjörd Rest");
    EXPECT_EQ(name->GetText(), "Fjörd Rest");
    // The text has 10 characters but 11 bytes, as the ö takes two in UTF-8.
    EXPECT_EQ(name->CaretPosition(), 10) << "the caret counts characters, not bytes";
    // Five steps back from 10 put the caret at 5, right after the d, where the next text goes in.
    for (int i = 0; i < 5; ++i) Press(engine::Key::Left);
    EXPECT_EQ(name->CaretPosition(), 5);
    Type("’s");
    EXPECT_EQ(name->GetText(), "Fjörd’s Rest");
    Press(engine::Key::End);
    // The two inserted characters make 12, well within the field's limit of 24. They leave the
    // caret at 7, so the End key really has to move it.
    EXPECT_EQ(name->CaretPosition(), 12);
    // Taken from the text's rectangle and not the field's, so that the drag starts at the left
    // edge of the letters. One pixel inward keeps both ends within the rectangle, and the right
    // end lies past the last letter.
    const auto field = name->TextComponent()->Owner().Rect()->GetWorldCorners();
    const float middle = (field.bottomLeft.y + field.topRight.y) * 0.5f;
    Drag({field.bottomLeft.x + 1, middle}, {field.topRight.x - 1, middle});
    EXPECT_EQ(name->SelectedText(), "Fjörd’s Rest") << "a drag across the text selects all of it";
    WaitUntilStill("the selection drawn");
    Snapshot(Shot("form"));
    // Copies what the drag selected, so the selection must still stand at this point. The copied
    // text then has to outlast the loss of focus caused by the next click.
    Press(engine::Key::C, true);
    Click(word->Owner());
    ASSERT_TRUE(word->IsFocused());
    EXPECT_FALSE(name->IsFocused());
    Press(engine::Key::V, true);
    // The field keeps the real text, while its text component is given the mask. Twelve asterisks
    // stand for twelve characters, though the text takes 15 bytes.
    EXPECT_EQ(word->GetText(), "Fjörd’s Rest");
    EXPECT_EQ(word->TextComponent()->GetText(), "************") << "one mask character a character";
    WaitUntilStill("the mask drawn");
    Snapshot(Shot("watchword"));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// Runs both journeys for each screen shape, with the shape's name as part of the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, UIJourney, ::testing::ValuesIn(ScreenShapes()), ScreenShapeName);

}  // namespace
}  // namespace corvel::testing
