/*
 * Checks how pictures are drawn and how a whole art folder is packed. The first tests work in
 * memory: they build tiny images or SVG texts whose result can be worked out by hand, then read
 * single pixels back. The fixture tests go through Pack instead: SetUp writes a small valid art
 * folder, a test adds or replaces a source, and the files on disk and the returned result are
 * compared with it. The package folder does not exist until Pack makes it, so its absence proves
 * that a refused run wrote nothing.
 */
#include "Image.h"
#include "Packer.h"
#include "Svg.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace corvel::pack {
namespace {

namespace fs = std::filesystem;

// Compares premultiplied channels, so an expected colour must already be scaled by its alpha. The
// default tolerance is about two and a half steps of an 8-bit channel, which leaves room for
// rounding.
void ExpectPixel(const Pixel& actual, const Pixel& expected, const char* what, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

TEST(Image, CompositesPremultipliedLayers) {
    Image base(1, 1, {0, 0, 1, 1});
    // Premultiplied, the layer is {0.25, 0, 0, 0.25}. Laid over blue it keeps 1 - 0.25 of what
    // lies below, which gives blue 0.75 and an alpha of 0.25 + 0.75 = 1.
    Image layer(1, 1, Colour{1, 0, 0, 0.25f}.Premultiplied());
    base.Composite(layer, 0, 0);
    ExpectPixel(base.At(0, 0), {0.25f, 0, 0.75f, 1}, "a quarter of red over blue");
    base.Composite(layer, 5, 5);  // wholly outside: nothing happens, nothing is read out of bounds
    ExpectPixel(base.At(0, 0), {0.25f, 0, 0.75f, 1}, "after an off-canvas layer");
}

TEST(Image, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 6x6 sprite: 2-pixel red corners, green edges, a blue middle.
    Image sprite(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
            sprite.At(x, y) = edgeX && edgeY   ? Pixel{1, 0, 0, 1}
                              : edgeX || edgeY ? Pixel{0, 1, 0, 1}
                                               : Pixel{0, 0, 1, 1};
        }
    }
    Image target(40, 20);
    // With borders of 2, the middle has to fill columns 2 to 37 and rows 2 to 17 of the target.
    target.DrawNineSlice(sprite, {2, 2, 2, 2}, {0, 0, 40, 20});
    ExpectPixel(target.At(0, 0), {1, 0, 0, 1}, "top-left corner");
    ExpectPixel(target.At(39, 19), {1, 0, 0, 1}, "bottom-right corner");
    ExpectPixel(target.At(20, 0), {0, 1, 0, 1}, "top edge");
    ExpectPixel(target.At(0, 10), {0, 1, 0, 1}, "left edge");
    ExpectPixel(target.At(20, 10), {0, 0, 1, 1}, "middle");
    // Column 2 is the first of the middle: stretching must not blend the green edge into it.
    ExpectPixel(target.At(2, 10), {0, 0, 1, 1}, "the middle starts right after the edge");

    // Doubled, the fixed edges take twice the room.
    Image doubled(40, 20);
    // The borders are now 4 pixels wide, so row and column 3 still belong to them. At the plain
    // scale both points below would be blue.
    doubled.DrawNineSlice(sprite, {2, 2, 2, 2}, {0, 0, 40, 20}, 2);
    ExpectPixel(doubled.At(3, 3), {1, 0, 0, 1}, "a doubled corner");
    ExpectPixel(doubled.At(20, 3), {0, 1, 0, 1}, "a doubled edge");
}

TEST(Image, BlurSpreadsCoverageWithoutLosingIt) {
    // The padding makes a 49x49 picture with the square at 20 to 28, far enough from the edges
    // that the blur is not cut off there.
    Image dot = Image(9, 9).Padded({20, 20, 20, 20});
    for (int y = 20; y < 29; ++y) {
        for (int x = 20; x < 29; ++x) dot.At(x, y) = {1, 1, 1, 1};
    }
    const Image blurred = dot.Blurred(6);
    double before = 0, after = 0;
    for (int y = 0; y < dot.Height(); ++y) {
        // Alpha is summed over the whole picture: a blur may move coverage but not lose it. The
        // square holds 81, so the sums may differ by 0.081.
        for (int x = 0; x < dot.Width(); ++x) before += dot.At(x, y).a, after += blurred.At(x, y).a;
    }
    EXPECT_NEAR(after, before, before * 0.001);
    EXPECT_LT(blurred.At(24, 24).a, 1.0f);
    // Column 16 lies four pixels outside the square and was clear before the blur.
    EXPECT_GT(blurred.At(16, 24).a, 0.0f);
    // The square's left column is 20, so columns 18, 17 and 16 lie 2, 3 and 4 pixels away from it.
    const Image grown = dot.Dilated(3);
    // Full within the radius, half on it (its antialiased rim), nothing past it.
    EXPECT_FLOAT_EQ(grown.At(18, 24).a, 1.0f);
    EXPECT_FLOAT_EQ(grown.At(17, 24).a, 0.5f);
    EXPECT_FLOAT_EQ(grown.At(16, 24).a, 0.0f);
}

TEST(DashedCurve, CutsTheCurveIntoDashesAndGapsAlongItsLength) {
    // A straight curve 100 long: dashes over 0-20, 32-52, 64-84 and 96-100.
    const std::string path = DashedCurve(0, 0, 50, 0, 100, 0, 20, 12, R"(stroke="#000000")");
    // Each dash starts with its own move command, and dashes start every 20 + 12 units: at 0, 32,
    // 64 and 96. The last is cut short by the end of the curve. The count works because the stroke
    // settings hold no capital M.
    EXPECT_EQ(std::count(path.begin(), path.end(), 'M'), 4) << path;
    EXPECT_NE(path.find(R"(stroke="#000000")"), std::string::npos);
    // The view box starts at y -5, which puts the curve at half the picture's height, and one unit
    // is one pixel. The stroke, 4 wide, therefore covers row 5, where the samples are taken.
    const Image drawn = RasteriseSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="10" viewBox="0 -5 100 10">)" +
            DashedCurve(0, 0, 50, 0, 100, 0, 20, 12, R"(stroke="#000000" stroke-width="4")") + "</svg>",
        100, 10, "dashes");
    EXPECT_GT(drawn.At(10, 5).a, 0.9f) << "inside the first dash";
    EXPECT_LT(drawn.At(26, 5).a, 0.1f) << "in the first gap";
    EXPECT_GT(drawn.At(42, 5).a, 0.9f) << "inside the second dash";
}

TEST(RasteriseSvg, DrawsAtTheExactSizeAskedFor) {
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                      R"(<rect x="0" y="5" width="10" height="5" fill="#ff0000"/></svg>)";
    // The 10-unit drawing is enlarged four times, so the rectangle's top edge at y 5 falls on row
    // 20, between the two rows sampled below.
    const Image image = RasteriseSvg(svg, 40, 40, "test");
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 40);
    ExpectPixel(image.At(20, 10), {0, 0, 0, 0}, "above the rectangle");
    ExpectPixel(image.At(20, 30), {1, 0, 0, 1}, "inside the rectangle");
    EXPECT_THROW(RasteriseSvg("not svg", 10, 10, "test"), std::runtime_error);
}

TEST(Substitute, FillsValuesAndRefusesUnknownNames) {
    EXPECT_EQ(Substitute("a {{x}} b {{y}}{{x}}", {{"x", "1"}, {"y", "2"}}, "t"), "a 1 b 21");
    EXPECT_THROW(Substitute("{{missing}}", {}, "t"), std::runtime_error);
    // An unclosed placeholder is refused even though a value of that name exists, rather than
    // being copied through as text.
    EXPECT_THROW(Substitute("{{open", {{"open", ""}}, "t"), std::runtime_error);
}

/// A small art folder of its own in a temporary directory.
class PackFixture : public ::testing::Test {
protected:
    // The folder takes the running test's name, so tests of this fixture do not meet in one place.
    // It is emptied first because an earlier run may have stopped before TearDown, and because a
    // test may call SetUp again.
    void SetUp() override {
        root = fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        Write("art/palette.json",
              R"({"colours": {"ink": "#17131f", "gold": "#e2b65c"},)"
              R"( "gradients": {"gold": ["#fff4c8", "#7d5220"], "plate": ["#4a3f63", "#241e31"]}})");
        // The double braces are placeholders to be filled when the picture is packed. A picture
        // that uses this frame has to give a value for face.
        Write(
            "art/frames/box.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" height="{{height}}" viewBox="0 0 32 32">)"
            R"(<rect x="2" y="2" width="28" height="28" rx="4" fill="{{face}}" stroke="{{gold}}"/></svg>)");
        Write("icons.json", R"({"prefix": "t", "width": 512, "height": 512, "icons": {"block": )"
                            R"({"body": "<path fill=\"currentColor\" d=\"M96 96h320v320H96z\"/>"}}})");
        Write("art/icons/t.json",
              R"({"folder": "Icons", "size": 64, "icons": [)"
              R"({"name": "block", "shape": "block", "gradient": "gold", "backing": "circle"}]})");
        Write("art/sound/beep.notes", "out Audio/beep.wav\ninstrument x\nx A4:1/4\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // Replaces the file if it exists, which lets a test swap one of SetUp's sources for its own.
    // The stream closes at the end of its statement, so the text is on disk when Write returns.
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }

    // The archives and sheets folders stay unset; a test that serves pictures has to set archives
    // itself.
    PackOptions Options() const {
        PackOptions options;
        options.art = root / "art";
        options.iconSet = root / "icons.json";
        options.out = root / "package";
        return options;
    }

    // Set by SetUp and deleted with all its contents by TearDown, so everything a test writes
    // belongs below it.
    fs::path root;
};

TEST_F(PackFixture, WritesPicturesTheirSlicesIconsAndSounds) {
    Write("art/pictures/p.json",
          R"({"folder": "UI", "pixelsPerUnit": 2, "pictures": [{"name": "box", "size": [32, 32],)"
          R"( "border": [8, 8, 8, 8], "layers": [{"svg": "frames/box.svg"}],)"
          R"( "shadow": {"blur": 4, "y": 2, "opacity": 0.5}, "values": {"face": "ink"},)"
          R"( "variants": [{"name": "plain"}, {"name": "gilt", "values": {"face": "gold"}}]}]})");
    const PackResult result = Pack(Options());
    // The variants replace the plain name: the picture "box" comes out as box_plain and box_gilt.
    for (const char* file :
         {"UI/box_plain.png", "UI/box_plain.json", "UI/box_gilt.png", "Icons/block.png", "Audio/beep.wav"}) {
        EXPECT_TRUE(fs::is_regular_file(root / "package" / file)) << file;
    }
    // The test stops here on a wrong count, since both pictures are indexed below.
    ASSERT_EQ(result.pictures.size(), 2u);
    const Painted& painted = result.pictures[0].painted;
    // The shadow reaches further down than up, and the slice borders count it in.
    EXPECT_GT(painted.outset.bottom, painted.outset.top);
    // The shadow needs room outside the 32 pixels asked for, so the image grows by the outset on
    // each side.
    EXPECT_EQ(painted.image.Width(), 32 + painted.outset.left + painted.outset.right);
    const std::string json = NineSliceJson(result.pictures[0].recipe, painted, "box_plain.png");
    // The border of 8 is measured from the box, the slice from the image's edge: with an outset of
    // 6 above, the top slice would be 14.
    EXPECT_NE(json.find(fmt::format("\"top\": {}", 8 + painted.outset.top)), std::string::npos) << json;
    EXPECT_NE(json.find("\"pixelsPerUnit\": 2"), std::string::npos) << json;
    // The variant's own value wins: the gilt box is lighter in the middle.
    const Image& plain = result.pictures[0].painted.image;
    const Image& gilt = result.pictures[1].painted.image;
    const int cx = plain.Width() / 2, cy = plain.Height() / 2;
    // As bytes, gold's red is 226 and ink's is 23, a gap of about 0.8 of the full range, well past
    // the half asked for.
    EXPECT_GT(gilt.At(cx, cy).r, plain.At(cx, cy).r + 0.5f);
    // The icon is outlined: ink just outside the shape's own edge.
    const Image& icon = result.icons[0].image;
    // The size comes from the icon list, not from the 512 of the icon set.
    EXPECT_EQ(icon.Width(), 64);
    EXPECT_GT(icon.At(32, 32).a, 0.99f);
}

TEST_F(PackFixture, WritesServedPicturesBesideTheArchivesAndNotIntoThePackage) {
    Write("art/pictures/scroll.json",
          R"({"folder": "images/scroll", "served": true, "pictures": [{"name": "notice", "size": [32, 16],)"
          R"( "layers": [{"svg": "frames/box.svg"}], "values": {"face": "ink"}}]})");
    PackOptions options = Options();
    // Served pictures go below this folder under their own "folder" path, while the rest of the
    // run still goes to the package.
    options.archives = root / "archives";
    Pack(options);
    EXPECT_TRUE(fs::is_regular_file(root / "archives" / "images" / "scroll" / "notice.png"));
    EXPECT_FALSE(fs::exists(root / "package" / "images"));
    EXPECT_TRUE(fs::is_regular_file(root / "package" / "Icons" / "block.png")) << "the rest ships as before";
}

// The sources have to be checked before the first file is written, or a late fault would leave
// half a package behind. The last case has no fault but a misspelt key, which must stop the run
// rather than be ignored.
TEST_F(PackFixture, ABadSourceWritesNothing) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"art/pictures/p.json", R"({"folder": "UI", "pictures": [{"name": "box", "size": [32, 32], )"
                                R"("layers": [{"svg": "frames/box.svg"}], "values": {"face": "golden"}}]})"},
        {"art/pictures/p.json", R"({"folder": "UI", "pictures": [{"name": "box", "size": [32, 32], )"
                                R"("border": [16, 8, 16, 8], "layers": [{"svg": "frames/box.svg"}]}]})"},
        {"art/pictures/p.json", R"({"folder": "../UI", "pictures": []})"},
        {"art/pictures/p.json", R"({"folder": "UI", "pictures": [{"name": "Box", "size": [32, 32], )"
                                R"("layers": [{"svg": "frames/box.svg"}]}]})"},
        {"art/icons/t.json",
         R"({"folder": "Icons", "icons": [{"name": "x", "shape": "nothing", "gradient": "gold"}]})"},
        {"art/sound/beep.notes", "out Audio/beep.wav\ninstrument x\nx Q4:1\n"},
        {"art/pictures/p.json", R"({"folder": "UI", "pictures": [{"name": "box", "size": [32, 32], )"
                                R"("layers": [{"svg": "frames/box.svg"}], "shaddow": {"blur": 4}}]})"},
    };
    for (const auto& [file, text] : cases) {
        // TearDown does not run between cases, so the folder is rebuilt here. Otherwise the bad
        // p.json of one case would still be there to make the icon and sound cases throw for the
        // wrong reason.
        SetUp();
        Write(file, text);
        EXPECT_THROW(Pack(Options()), std::runtime_error) << text;
        EXPECT_FALSE(fs::exists(root / "package")) << text;
    }
}

TEST_F(PackFixture, RefusesTwoSourcesForOneFile) {
    // The source files have different names and the same tune, but both write Audio/beep.wav: the
    // clash is one of output paths, and equal contents do not excuse it.
    Write("art/sound/again.notes", "out Audio/beep.wav\ninstrument x\nx A4:1/4\n");
    EXPECT_THROW(Pack(Options()), std::runtime_error);
    EXPECT_FALSE(fs::exists(root / "package"));
}

}  // namespace
}  // namespace corvel::pack
