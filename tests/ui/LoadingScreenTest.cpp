#include "PackageSupport.h"

#include "ui/loading/LoadingScreen.h"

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

INSTANTIATE_TEST_SUITE_P(Screens, LoadingScreenLookTest, ::testing::ValuesIn(ScreenShapes()),
                         ScreenShapeName);

}  // namespace
}  // namespace corvel::testing
