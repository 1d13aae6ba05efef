/*
 * Checks the message box in two respects: its texts, buttons and events, and where it stands when
 * a window with its own title lies beneath it. A MessageBoxUIAsset holds the texts and events, and
 * UIAssetRoot::Setup binds it to the box's scene, so the tests change the asset and read the
 * result from the scene. Placement is judged from the frame's anchored position and from the
 * screen extents of the title banners.
 */
#include "PackageSupport.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "ui/messages/MessageBox.h"

namespace corvel::testing {
namespace {

class MessageBoxContentTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    MessageBoxContentTest() : PackageTest(GetParam()) {}

    // Loads a new canvas on each call, puts the box's own scene beneath it, and only then binds
    // the asset. It returns once the box has come to rest, so a test that cares about the way in
    // has to do these steps itself. The returned reference is good until that canvas is destroyed.
    MessageBox& Show(const std::shared_ptr<MessageBoxUIAsset>& box) {
        auto& canvas = Load(R"(<Scene><Node name="Canvas"><Canvas/><Corvel2CanvasScaler/></Node></Scene>)");
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/MessageBox", {".xml"}));
        roots.front()->SetParent(&canvas, false);
        UIAssetRoot<>::Setup(*roots.front(), box, false);
        WaitUntilStill("the box's way in");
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
    // Comparing the whole list checks the order, ok before close, and that cancel was not raised.
    EXPECT_EQ(raised, (std::vector<std::string>{"ok", "close"}));
}

TEST_P(MessageBoxContentTest, ABoxWithoutCancelTextShowsOneButtonAndLaterTextsReachABoundContent) {
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->SetTitleText("Error");
    box->SetMessageText("The server is busy (code: 503)");
    auto& content = Show(box);
    // The asset was given no cancel text, and that alone hides the button.
    EXPECT_FALSE(content.CancelButton()->Owner().ActiveSelf());
    EXPECT_TRUE(content.OkButton()->Owner().ActiveSelf());
    box->SetMessageText("Try again in a minute.");
    // Read without running a frame: the setter reaches the bound content directly. Only the layout
    // needs the wait that follows.
    EXPECT_EQ(content.Message()->GetText(), "Try again in a minute.");
    WaitUntilStill("the new message laid out");
    Snapshot("error-box");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

/// The vertical extent on screen of a frame's title banner.
std::pair<float, float> BannerSpan(const WindowFrameTemplate& frame) {
    // The pair is bottom then top, as y grows upwards on screen.
    const auto corners = frame.TitlePlate()->FindInSubtree("Banner")->Rect()->GetWorldCorners();
    return {corners.Min().y, corners.Max().y};
}

TEST_P(MessageBoxContentTest, StandsLowEnoughOverAWindowForBothTitlesToReadAndCentredOverNone) {
    // A window where the box would stand, one of the town's windows, a tall one whose title is clear of the
    // box's, and none at all.
    const struct {
        const char* name;
        // Attributes spliced as they are into the window's Frame node; null means that no window
        // is loaded.
        const char* frame;
        bool moves;
    } cases[] = {{"small", R"(size="640 360")", true},
                 {"town", R"(size="912 456" position="0 16")", true},
                 {"tall", R"(size="800 640" position="0 -16")", false},
                 {"none", nullptr, false}};
    for (const auto& [name, frame, moves] : cases) {
        engine::Node* window = nullptr;
        if (frame) {
            window = &Load(
                std::string(
                    R"(<Scene><Node name="Window"><Canvas/><Corvel2CanvasScaler/><Node name="Frame" )") +
                frame +
                R"(><WindowFrameSpawner source="Prefab/UI/WindowFrame" title="Options"/></Node></Node></Scene>)");
            WaitUntilStill("the window");
        }
        auto box = std::make_shared<MessageBoxUIAsset>();
        box->SetTitleText("Quit");
        box->SetMessageText("Leave the battle? It counts as lost.");
        auto& content = Show(box);
        WaitUntilStill("the box's way in");
        const auto* boxFrame = content.Owner().FindInSubtree("Frame")->GetComponent<WindowFrameSpawner>();
        const float shift = boxFrame->Owner().Rect()->AnchoredPosition().y;
        // Comparing two bools catches both mistakes: a box that stays put when the titles would
        // clash, and one moved down without need.
        EXPECT_EQ(shift < 0, moves) << name << ": moved by " << shift;
        const glm::vec2 screen = Input().ScreenSize();
        const auto onScreen = boxFrame->Owner().Rect()->GetWorldCorners();
        // Making room for the title must not push the box off the screen.
        EXPECT_GE(onScreen.Min().y, 0);
        EXPECT_LE(onScreen.Max().y, screen.y);
        if (window) {
            const auto under = BannerSpan(*window->GetComponentInChildren<WindowFrameTemplate>());
            const auto over = BannerSpan(*boxFrame->Instance());
            // The spans are clear of each other when one ends at or before the start of the other.
            // Over a banner at 400-440, one at 350-400 passes and one at 350-401 fails.
            EXPECT_TRUE(over.second <= under.first || over.first >= under.second)
                << name << ": the banners overlap, " << under.first << "-" << under.second << " and "
                << over.first << "-" << over.second;
            if (moves) Snapshot(std::string("message-box-over-a-") + name + "-window");
            app.Destroy(*window);
        }
        // The box sits directly beneath the canvas that Show loaded, so destroying its parent
        // removes both. Otherwise this box would still be up when the next case places its own.
        app.Destroy(*content.Owner().Parent());
        Frame();
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_P(MessageBoxContentTest, IsDrawnOnlyWhereItStandsFromItsFirstFrame) {
    Load(
        R"(<Scene><Node name="Window"><Canvas/><Corvel2CanvasScaler/><Node name="Frame" size="912 456" position="0 16">)"
        R"(<WindowFrameSpawner source="Prefab/UI/WindowFrame" title="Options"/></Node></Node></Scene>)");
    WaitUntilStill("the window");
    auto& canvas = Load(R"(<Scene><Node name="Canvas"><Canvas/><Corvel2CanvasScaler/></Node></Scene>)");
    // Repeats the steps of Show without its wait, which would run past the very frames this test
    // looks at.
    auto roots = engine::SceneLoader(app.Resources())
                     .LoadScene(*app.Resources().Locate("Scenes/MessageBox", {".xml"}));
    roots.front()->SetParent(&canvas, false);
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->SetTitleText("Quit");
    box->SetMessageText("Leave the battle? It counts as lost.");
    UIAssetRoot<>::Setup(*roots.front(), box, false);
    // Where the frame stood at the end of each frame, once it was laid out: what was drawn there.
    const auto* frame = roots.front()->FindInSubtree("Frame")->Rect();
    std::vector<float> drawnAt;
    for (int frames = 0; frames < 30; ++frames) {  // Each frame of the half second of its way in.
        Frame();
        // A frame without width has not been laid out yet, so its position is left out.
        if (frame->Size().x > 0) drawnAt.push_back(frame->AnchoredPosition().y);
    }
    WaitUntilStill("the box's way in");
    const float resting = frame->AnchoredPosition().y;
    // Without this the test could pass with a box that never moved, since all its positions would
    // agree.
    ASSERT_LT(resting, 0) << "the box did not make room for the window's title";
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(drawnAt.empty());
    for (std::size_t at = 0; at < drawnAt.size(); ++at)
        EXPECT_EQ(drawnAt[at], resting) << "drawn at " << drawnAt[at] << " in its frame " << at;
}

TEST_P(MessageBoxContentTest, BoxesShownTogetherStackWhereTheFirstStandsOverTheWindow) {
    auto& window = Load(
        R"(<Scene><Node name="Window"><Canvas/><Corvel2CanvasScaler/><Node name="Frame" size="912 456" position="0 16">)"
        R"(<WindowFrameSpawner source="Prefab/UI/WindowFrame" title="Options"/></Node></Node></Scene>)");
    WaitUntilStill("the window");
    // Holds rectangles rather than positions, so the first box is read after the second has
    // arrived and a shift caused by the second would show. Both boxes stay up until then, which
    // keeps the pointers valid.
    std::vector<const engine::RectTransform*> frames;
    for (const char* title : {"Quit", "Error"}) {
        auto box = std::make_shared<MessageBoxUIAsset>();
        box->SetTitleText(title);
        box->SetMessageText("The server could not be reached.");
        frames.push_back(Show(box).Owner().FindInSubtree("Frame")->Rect());
        WaitUntilStill("the box's way in");
    }
    // Each would otherwise push the other down from under its title, off the window and the screen.
    EXPECT_LT(frames[0]->AnchoredPosition().y, 0) << "the first box did not make room for the window's title";
    // Equal positions mean that the second box made room for the window's title but not for the
    // first box's.
    EXPECT_EQ(frames[1]->AnchoredPosition(), frames[0]->AnchoredPosition());
    app.Destroy(window);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageBoxContentTest, ::testing::ValuesIn(ScreenShapes()),
                         ScreenShapeName);

}  // namespace
}  // namespace corvel::testing
