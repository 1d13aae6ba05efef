/*
 * Checks how the aspect-ratio widgets turn a rectangle and a ratio into sizes. The first test
 * reads the sizes that three layout components on one node report, with the node and its parent
 * given different sizes so that the source of a number shows. The second lets a fitter resize an
 * image's rectangle and compares it with the sprite's ratio.
 */
#include "PackageSupport.h"

#include "ui/widgets/AspectRatioLayout.h"

namespace corvel::testing {
namespace {

TEST_F(PackageTest, AspectRatioElementsReportSizesFromTheirOwnOrTheirParentsRectangle) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Parent" size="400 200">
            <Node name="Child" size="100 50"><AspectRatioLayoutElement/><LayoutElementAspectRatioSizer/>
              <AutoLayoutElement usePreferredWidth="true" flexibleHeight="2"/></Node>
          </Node></Node></Scene>)");
    Frame();
    auto& child = *root.FindInSubtree("Child");
    auto* element = child.GetComponent<AspectRatioLayoutElement>();
    // The first offset is added to a computed width and the second to a computed height, so a
    // mix-up of the two changes the result.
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
    // A negative ratio must not be kept as it is; the test asks only that the result is above
    // zero.
    sizer->SetAspectRatio(-3);
    EXPECT_GT(sizer->AspectRatio(), 0);

    // Only the preferred width is switched on in the scene, so it reports the node's 100, and the
    // preferred height stays at -1.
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
    WaitUntilStill("the banner laid out");
    auto* fitter = root.FindInSubtree("Banner")->GetComponent<ImageAspectRatioFitter>();
    auto* rect = root.FindInSubtree("Banner")->Rect();
    // The ratio is width over height, about 1.651, so a width of 200 gives a height of about 121
    // in place of the 10 in the scene.
    EXPECT_NEAR(fitter->AspectRatio(), 284.0f / 172.0f, 1e-4f);
    EXPECT_NEAR(rect->Size().y, 200 / fitter->AspectRatio(), 1e-3f);
    // No frame runs before the next checks, so the setter has to resize at once. In the square
    // parent a ratio above 1 makes the width the limit: 400 by about 242.
    fitter->SetAspectMode(RatioAspectMode::FitInParent);
    EXPECT_NEAR(rect->Size().x, 400, 1e-3f);
    EXPECT_NEAR(rect->Size().y, 400 / fitter->AspectRatio(), 1e-3f);
}

}  // namespace
}  // namespace corvel::testing
