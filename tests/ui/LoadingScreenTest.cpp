/*
 * Runs the packaged loading screen through its whole cycle at each of the screen shapes: shown for
 * a requestor, faded to black, filled with a backdrop, bar and spinner, then released and hidden.
 * The first test looks at what the player sees, the second at how much of the backdrop texture the
 * render device keeps meanwhile. Both wait on conditions rather than counting frames, and both
 * pass Release the same requestor they gave to Show.
 */
#include "PackageSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/graphics/Image.h"
#include "ui/loading/LoadingBarDisplay.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/loading/ProgressGroupLoader.h"

namespace corvel::testing {
namespace {

/// Two thirds of the way through a download of the map.
struct MapDownload final : IProgressiveLoader {
    // Never finishes, so the screen holds its half-filled look for as long as the test waits.
    bool IsDone() const override { return false; }
    float Progress() const override { return 0.66f; }
    std::string Description() const override { return "Map"; }
};

class LoadingScreenLookTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so the screen size can go
    // straight to the base.
    LoadingScreenLookTest() : PackageTest(GetParam()) {}
};

TEST_P(LoadingScreenLookTest, FadesToTheValleyWithASpinnerAndABarAndBackOut) {
    Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
    Frame();
    auto& screen = LoadingScreen::Instance();
    auto requestor = std::make_shared<int>(0);
    LoadingScreen::Show(requestor);
    WaitUntil([&] { return screen.IsSolidBlack(); }, "the cover to go black");
    // The downloads that start meanwhile fill the bar, drawn in the theme's gold on its track.
    DownloadAnnouncements::Current().OnRequestLoadEvent.Raise(std::make_shared<MapDownload>());
    // A second download is needed to fill the bar far enough: LoadingBarTest holds a single one at
    // 0.8 to at most 0.15, but wants at least 0.25 from two averaging 0.5.
    DownloadAnnouncements::Current().OnRequestLoadEvent.Raise(std::make_shared<MapDownload>());
    WaitUntil(
        [&] {
            return screen.Owner().Find("Fill/Bar/BarFill")->GetComponent<engine::Image>()->FillAmount() >
                       0.2f &&
                   screen.SpinnerAlpha() > 0.9f;
        },
        "the bar to fill and the spinner to show");
    const auto* fill = screen.Owner().Find("Fill/Bar/BarFill")->GetComponent<engine::Image>();
    EXPECT_GT(fill->FillAmount(), 0.2f);
    EXPECT_EQ(fill->GetColor(), *app.Resources().NamedColor("gold"));
    EXPECT_FLOAT_EQ(screen.FillAlpha(), 1);
    EXPECT_GT(screen.SpinnerAlpha(), 0.9f);
    // Taken before Release, which starts the fade out.
    Snapshot("loading-screen");
    LoadingScreen::Release(requestor);
    WaitUntil([&] { return !screen.Owner().ActiveSelf(); }, "the cover to go");
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_P(LoadingScreenLookTest,
       TheRendererKeepsOnlyWhatTheScreensShapeShowsOfTheValleyAndLetsItGoWithTheCover) {
    const glm::ivec2 size = GetParam();
    const auto device = engine::RenderDevice::Offscreen(size.x, size.y);
    // The renderer is handed a plain pointer while the test owns the device, hence the reset to
    // null at the end.
    engine::FrameRenderer::Of(app).SetDevice(device.get());
    Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
    WaitUntilStill("the root");
    auto& screen = LoadingScreen::Instance();
    auto requestor = std::make_shared<int>(0);
    LoadingScreen::Show(requestor);
    WaitUntilStill("the cover");
    const auto* backdrop = screen.Owner().Find("Fill/Backdrop")->GetComponent<engine::Image>();
    ASSERT_TRUE(backdrop->GetSprite());
    const auto& valley = *backdrop->GetSprite()->SourceTexture();
    const auto kept = device->KeptSize(valley);
    ASSERT_TRUE(kept);
    // A wider picture than the screen, cut at the sides: what shows of its width, and a texel either side.
    const float shown =
        std::min(1.0f, (float(size.x) / float(size.y)) / (float(valley.Width()) / float(valley.Height())));
    // For example, a 1600 by 900 screen shows 1.778 / 2 = 0.889 of a 2000 by 1000 picture, so at
    // most 1778 + 6 columns may be kept. The height is compared exactly because only the sides are
    // cut.
    EXPECT_LE(kept->x, int(std::ceil(float(valley.Width()) * shown)) + 6);
    EXPECT_EQ(kept->y, valley.Height());

    LoadingScreen::Release(requestor);
    WaitUntil([&] { return !screen.Owner().ActiveSelf(); }, "the cover to go");
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    // No frame is run between the wait and this check, so a texture released any later would fail
    // it.
    EXPECT_FALSE(device->KeptSize(valley)) << "let go in the first frame without the cover";
    engine::FrameRenderer::Of(app).SetDevice(nullptr);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingScreenLookTest, ::testing::ValuesIn(ScreenShapes()),
                         ScreenShapeName);

}  // namespace
}  // namespace corvel::testing
