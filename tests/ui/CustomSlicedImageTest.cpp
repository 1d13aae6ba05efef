/*
 * Checks how a sliced image fits its borders to its rectangle and how it sizes another rectangle
 * to its inner area. A test adds its sprite first, because the scene text refers to it by name,
 * then loads a canvas with the image and a Content node under it. A frame runs before results are
 * read. After a case the whole canvas is destroyed and another frame passes before the next one
 * loads.
 */
#include "PackageSupport.h"

#include "engine/render/Sprite.h"
#include "engine/scene/ResourceStore.h"
#include "ui/widgets/CustomSlicedImage.h"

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
        // The extra text lands among the image's attributes and the body among its child elements,
        // so both must be well-formed pieces of XML.
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Frame" size="{} {}"><CustomSlicedImage sprite="{}" {}>{}</CustomSlicedImage>
                <Node name="Content" size="10 10"/></Node></Node></Scene>)",
                                      size.x, size.y, sprite, extra, body));
        Frame();
        return *root.FindInSubtree("Frame")->GetComponent<CustomSlicedImage>();
    }
};

TEST_F(SlicedImageTest, BordersShrinkToFitScaleWithTheMultiplierAndCanKeepTheirAspect) {
    AddSprite("Test/Wide", 120, 60);
    AddSprite("Test/Thin", 100, 10);
    // Wide needs 60 + 60 = 120 units in 100, so its borders shrink to 50; a multiplier of 2 halves
    // 60 to 30; Thin is drawn 200 tall from 100 pixels, so 10 doubles to 20.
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
        Frame();
    }
}

TEST_F(SlicedImageTest, DrivenRectanglesCoverTheInnerAreaInsetByTheirShareOfEachBorder) {
    AddSprite("Test/Frame", 100, 20);
    const struct {
        const char* lerps;
        glm::vec2 size;
        // The pivot stays on the frame's centre, 100 units from its left. With leftLerp 0 the
        // content spans 0 to 180, giving 100 / 180; with 1 it spans 20 to 180, giving 80 / 160.
        float pivotX;
    } cases[] = {{R"(leftLerp="1")", {160, 60}, 0.5f}, {R"(leftLerp="0")", {180, 60}, 100.0f / 180}};
    for (const auto& [lerps, size, pivotX] : cases) {
        auto& image =
            Make("Test/Frame", {200, 100}, "",
                 fmt::format(R"(<drivenRects><item rectToDrive="#Content" {}/></drivenRects>)", lerps));
        Frame();
        auto* content = image.Owner().FindInSubtree("Content")->Rect();
        EXPECT_NEAR(content->Size().x, size.x, 1e-3f) << lerps;
        EXPECT_NEAR(content->Size().y, size.y, 1e-3f) << lerps;
        EXPECT_NEAR(content->Pivot().x, pivotX, 1e-4f) << lerps;
        app.Destroy(*image.Owner().Parent());
        Frame();
    }
}

}  // namespace
}  // namespace corvel::testing
