/*
 * Draws small lists on a RenderDevice and checks the pixels that come back, the counters in
 * Statistics and whether DrawFrame drew or skipped. The usual path is to begin a batch, add
 * rectangles, finish the list, draw it and capture the frame, whose pixels are then read with the
 * origin at the bottom left. An unchanged list is skipped, so tests that need a real redraw change
 * the alpha a little. Later tests compare the software renderer's two ways of drawing textured
 * rectangles byte for byte, and follow a window's canvas and device through a resize.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/GraphicsQuality.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace corvel::engine {
namespace {

const Color BLACK{0, 0, 0, 1};
const Rect UNIT{{0, 0}, {1, 1}};

// Compares red, green and blue but not alpha, so it cannot tell how opaque a pixel is. Row 0 is
// the bottom row.
void ExpectPixel(const Texture& picture, int x, int y, Color expected, const char* what) {
    const auto actual = picture.PixelAt(x, y);
    // Two and a half steps of an 8-bit channel, about 0.0098, which lets rounding pass, and also a
    // draw at alpha 0.999.
    const float tolerance = 2.5f / 255;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what << " at " << x << "," << y;
}

class RenderDeviceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the counters start at zero and no copy is
    // left from another test.
    std::unique_ptr<RenderDevice> device = RenderDevice::Offscreen(64, 32);

    std::shared_ptr<Texture> Draw(DrawList& list, Color background = BLACK) {
        list.Finish();
        device->DrawFrame(list, background);
        return device->CaptureFrame();
    }

    /// A picture loaded from a file of its own, so that it can make its pixels again.
    static std::shared_ptr<Texture> LoadedPicture(const char* name) {
        // Each test passes a name of its own, so tests running at once do not remove each other's
        // file.
        const auto path = std::filesystem::temp_directory_path() / name;
        Texture::Solid(4, 4, {0, 1, 0, 1})->SavePng(path);
        auto picture = Texture::LoadPng(path);
        std::filesystem::remove(path);
        return picture;
    }

    /// A frame that draws each texture over the whole screen, at that alpha.
    void DrawFrameOf(std::initializer_list<std::shared_ptr<Texture>> textures, float alpha) {
        // Textures are drawn in the order given, so at alpha 1 the last one hides the rest; with
        // none the frame is just the background.
        DrawList list;
        for (const auto& texture : textures) {
            list.Begin({texture});
            list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 1, 1, alpha});
        }
        list.Finish();
        device->DrawFrame(list, BLACK);
    }
};

TEST_F(RenderDeviceTest, DrawsWithTheOriginBottomLeftAndTexturesTheRightWayUp) {
    // Bottom row red, top row blue.
    auto texture = Texture::FromPixels(1, 2, {0, 0, 255, 255, 255, 0, 0, 255});
    // Unfiltered, so each texel fills a block of 16 rows with a hard edge and no blend of the two
    // reaches the samples. The first row of bytes is the top one, which puts blue above red.
    texture->SetFiltering(Texture::Filter::Nearest);
    DrawList list;
    list.Begin({texture});
    list.AddRect({}, {{0, 0}, {16, 32}}, UNIT, {1, 1, 1, 1});
    list.Begin({});
    list.AddRect({}, {{48, 0}, {64, 8}}, UNIT, {0, 1, 0, 1});
    auto picture = Draw(list);
    ExpectPixel(*picture, 4, 4, {1, 0, 0, 1}, "lower half of the texture");
    ExpectPixel(*picture, 4, 28, {0, 0, 1, 1}, "upper half of the texture");
    ExpectPixel(*picture, 56, 4, {0, 1, 0, 1}, "plain rectangle at the bottom right");
    ExpectPixel(*picture, 56, 28, BLACK, "background above it");
}

TEST_F(RenderDeviceTest, ClampsColoursAndClipsAndLaterItemsCoverEarlierOnes) {
    DrawList list;
    // The second value orders the batches: this grey one is added first but drawn over the red one
    // at 0, and the one at 2 goes over both.
    list.Begin({nullptr, 1});
    list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {0.2f, 0.2f, 0.2f, 1});
    list.Begin({nullptr, 0});
    list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 0, 0, 1});  // Sorted below the grey one: hidden.
    // The clip cuts the full-width rectangle to the left half, so x = 10 shows it and x = 50 still
    // shows the grey.
    list.Begin({nullptr, 2, 0, Rect{{0, 0}, {32, 32}}});
    // Outside 0 to 1 in all three channels: 1.5 and 2 come down to 1, and -1 up to 0, which gives
    // yellow.
    list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1.5f, 2, -1, 1});
    auto picture = Draw(list);
    ExpectPixel(*picture, 10, 10, {1, 1, 0, 1}, "clamped colour inside the clip");
    ExpectPixel(*picture, 50, 10, {0.2f, 0.2f, 0.2f, 1}, "outside the clip");
}

TEST_F(RenderDeviceTest, BlendsTranslucentPlainRectanglesOverWhatIsBelow) {
    DrawList list;
    list.Begin({nullptr, 0});
    list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {0, 0, 1, 1});
    list.Begin({nullptr, 1});
    list.AddRect({}, {{0, 0}, {32, 32}}, UNIT, {1, 0, 0, 0.25f});  // A veil, not a replacement.
    auto picture = Draw(list);
    ExpectPixel(*picture, 10, 10, {0.25f, 0, 0.75f, 1}, "a quarter red over blue");
    ExpectPixel(*picture, 50, 10, {0, 0, 1, 1}, "beside it");
}

TEST_F(RenderDeviceTest, FillsPlainRectanglesOnExactlyTheirPixelsAtWholeAndHalfPixels) {
    DrawList list;
    list.Begin({nullptr, 0});
    list.AddRect({}, {{10, 4}, {20, 12}}, UNIT, {1, 0, 0, 1});
    // The edges run through the centres of columns 30 and 40, so those two are left unchecked and
    // only their neighbours are sampled.
    list.AddRect({}, {{30.5f, 4}, {40.5f, 12}}, UNIT, {0, 1, 0, 1});
    auto picture = Draw(list);
    ExpectPixel(*picture, 10, 4, {1, 0, 0, 1}, "the whole-pixel rectangle's first column and bottom row");
    // The far edge is exclusive: 10 to 20 covers columns 10 to 19, and 4 to 12 covers rows 4 to
    // 11.
    ExpectPixel(*picture, 19, 11, {1, 0, 0, 1}, "its last column and top row");
    ExpectPixel(*picture, 9, 8, BLACK, "left of it");
    ExpectPixel(*picture, 20, 8, BLACK, "right of it");
    ExpectPixel(*picture, 15, 12, BLACK, "above it");
    ExpectPixel(*picture, 15, 3, BLACK, "below it");
    ExpectPixel(*picture, 31, 8, {0, 1, 0, 1}, "inside the half-pixel one");
    ExpectPixel(*picture, 29, 8, BLACK, "left of the half-pixel one");
    ExpectPixel(*picture, 41, 8, BLACK, "right of the half-pixel one");
}

TEST_F(RenderDeviceTest, DrawsNothingUnderAnOpaqueCoverOfTheWholeOutputAndAllUnderAnyLesserOne) {
    const struct {
        const char* cover;
        Rect area;
        Color colour;
        bool hides;
    } cases[] = {
        {"opaque, over the whole output", {{-1, -1}, {65, 33}}, {0.1f, 0.1f, 0.1f, 1}, true},
        {"almost opaque", {{0, 0}, {64, 32}}, {0.1f, 0.1f, 0.1f, 0.98f}, false},
        {"one column short", {{1, 0}, {64, 32}}, {0.1f, 0.1f, 0.1f, 1}, false},
    };
    const auto red = Texture::Solid(4, 4, {1, 0, 0, 1}, "red");
    for (const auto& [cover, area, colour, hides] : cases) {
        device = RenderDevice::Offscreen(64, 32);
        DrawList list;
        list.Begin({red, 0});
        list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 1, 1, 1});
        list.Begin({nullptr, 1});
        list.AddRect({}, {{8, 0}, {16, 32}}, UNIT, {0, 1, 0, 1});
        // The cover sits in the middle of its batch, so the device must drop the green rectangle
        // before it while keeping the blue one after it.
        list.AddRect({}, area, UNIT, colour);
        list.AddRect({}, {{40, 0}, {50, 10}}, UNIT, {0, 0, 1, 1});
        list.Finish();
        device->DrawFrame(list, BLACK);
        EXPECT_EQ(device->Statistics().batchesDrawn, hides ? 1u : 2u) << cover;
        auto picture = device->CaptureFrame();
        ExpectPixel(*picture, 45, 5, {0, 0, 1, 1}, "what lies over the cover");
        if (hides) {
            ExpectPixel(*picture, 0, 10, {0.1f, 0.1f, 0.1f, 1}, cover);
            ExpectPixel(*picture, 12, 10, {0.1f, 0.1f, 0.1f, 1}, "the green under the cover in its batch");
        } else {
            // The column left bare shows pure red, and the 0.98 cover lets through 0.98 * 0.1 +
            // 0.02 * 1 = 0.118.
            EXPECT_GT(picture->PixelAt(0, 10).r, 0.1f) << cover << ": the red beneath shows";
        }
    }
}

TEST_F(RenderDeviceTest, SkipsAFrameWhoseListDidNotChange) {
    // Each call makes a separate list, so a skip shows that lists are compared by what they hold
    // and not by which object they are.
    auto build = [](float red) {
        DrawList list;
        list.AddRect({}, {{0, 0}, {10, 10}}, UNIT, {red, 0, 0, 1});
        list.Finish();
        return list;
    };
    EXPECT_TRUE(device->DrawFrame(build(1), BLACK));
    EXPECT_FALSE(device->DrawFrame(build(1), BLACK));
    EXPECT_TRUE(device->DrawFrame(build(1), {0, 0, 1, 1})) << "another background";
    EXPECT_TRUE(device->DrawFrame(build(0.5f), {0, 0, 1, 1}));
    // Makes the device forget that the frame is up to date, so the same list and background are
    // drawn again.
    device->Invalidate();
    EXPECT_TRUE(device->DrawFrame(build(0.5f), {0, 0, 1, 1}));
    EXPECT_EQ(device->Statistics().framesDrawn, 4u);
    EXPECT_EQ(device->Statistics().framesSkipped, 1u);
}

TEST_F(RenderDeviceTest, UploadsATextureAgainOnlyWhenItsPixelsChange) {
    auto texture = Texture::Solid(4, 4, {1, 0, 0, 1});
    const auto blueTexture = Texture::Solid(4, 4, {0, 0, 1, 1});
    auto frame = [&](float alpha) {
        DrawList list;
        list.Begin({texture});
        list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 1, 1, alpha});
        return Draw(list);
    };
    frame(1);
    // The alpha differs just enough to make it a new list, so the frame is drawn and not skipped,
    // yet the texture is unchanged and stays uploaded.
    frame(0.999f);
    EXPECT_EQ(device->Statistics().texturesUploaded, 1u);
    const auto blue = blueTexture->Pixels();
    texture->SetPixels({blue.begin(), blue.end()});
    auto picture = frame(1);
    EXPECT_EQ(device->Statistics().texturesUploaded, 2u);
    ExpectPixel(*picture, 10, 10, {0, 0, 1, 1}, "new pixels");
}

TEST_F(RenderDeviceTest, LetsADecodedPictureGoOnceUploadedAndDrawsItOnAnotherDeviceAgain) {
    // Left column red, right column blue, read from a PNG file as pictures are.
    const auto path = std::filesystem::temp_directory_path() / "corvel-device-columns.png";
    Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255})->SavePng(path);
    auto texture = Texture::LoadPng(path);
    std::filesystem::remove(path);
    texture->SetFiltering(Texture::Filter::Nearest);
    auto frame = [&](RenderDevice& on, float alpha) {
        DrawList list;
        list.Begin({texture});
        list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 1, 1, alpha});
        list.Finish();
        on.DrawFrame(list, BLACK);
        return on.CaptureFrame();
    };
    auto picture = frame(*device, 1);
    EXPECT_FALSE(texture->HoldsPixels()) << "the device has its own copy";
    ExpectPixel(*picture, 8, 16, {1, 0, 0, 1}, "left column");
    picture = frame(*device, 0.999f);
    EXPECT_EQ(device->Statistics().texturesUploaded, 1u);
    ExpectPixel(*picture, 56, 16, {0, 0, 1, 1}, "right column, drawn from the device's copy");

    // This device has no copy and the texture has let its pixels go, so drawing has to decode the
    // picture once more, with the file already removed.
    auto other = RenderDevice::Offscreen(64, 32);
    ExpectPixel(*frame(*other, 1), 56, 16, {0, 0, 1, 1}, "right column, decoded again");
    EXPECT_FALSE(texture->HoldsPixels());
}

TEST_F(RenderDeviceTest, LetsTheCopyOfAPictureThatNoFrameDrawsGoAndUploadsItAgainWhenItShows) {
    auto picture = LoadedPicture("corvel-device-idle.png");
    auto made = Texture::Solid(4, 4, {1, 0, 0, 1});
    DrawFrameOf({picture, made}, 1);
    EXPECT_EQ(device->Statistics().texturesUploaded, 2u);
    // Only the first of these differs from the frame before it; the other 199 repeat an unchanged
    // empty list.
    for (int i = 0; i < 200; ++i) DrawFrameOf({}, 1);
    DrawFrameOf({picture, made}, 1);
    EXPECT_EQ(device->Statistics().texturesUploaded, 3u) << "the picture again, not the pixels made here";
    for (int i = 0; i < 400; ++i) DrawFrameOf({picture}, 1);  // One unchanged frame, shown all along.
    // The changed alpha forces a real draw, which would need a fourth upload if the copy had been
    // let go during the 400 repeats.
    DrawFrameOf({picture}, 0.5f);
    EXPECT_EQ(device->Statistics().texturesUploaded, 3u) << "what the screen shows is never idle";
}

TEST_F(RenderDeviceTest, LetsAHiddenPictureGoWhenAskedOnceTheScreenNoLongerShowsIt) {
    auto picture = LoadedPicture("corvel-device-hidden.png");
    auto made = Texture::Solid(4, 4, {1, 0, 0, 1});  // Cannot make its pixels again.
    DrawFrameOf({picture, made}, 1);
    // A request, not an immediate release: it takes effect once a frame without the picture is on
    // the screen.
    device->LetGoOnceHidden(*picture);
    device->LetGoOnceHidden(*made);
    DrawFrameOf({picture, made}, 1);  // Unchanged, and still showing both.
    DrawFrameOf({picture, made}, 0.5f);
    EXPECT_EQ(device->Statistics().texturesUploaded, 2u) << "kept while the screen shows it";
    // One frame without them is enough here, where an idle copy was given 200 above.
    DrawFrameOf({}, 1);
    DrawFrameOf({picture, made}, 1);
    EXPECT_EQ(device->Statistics().texturesUploaded, 3u) << "the picture again, not the pixels made here";
    ExpectPixel(*device->CaptureFrame(), 8, 8, {1, 0, 0, 1}, "both drawn again");
    DrawFrameOf({picture, made}, 0.5f);
    EXPECT_EQ(device->Statistics().texturesUploaded, 3u) << "asked once, let go once";
}

TEST_F(RenderDeviceTest, LetsTheCopyOfAPictureDrawnOnlyIntoATargetGoOnceTheTargetIsDrawn) {
    const auto path = std::filesystem::temp_directory_path() / "corvel-device-sheet.png";
    Texture::Solid(4, 4, {0, 1, 0, 1})->SavePng(path);
    auto sheet = Texture::LoadPng(path);  // Drawn only into the portrait.
    auto shown = Texture::LoadPng(path);  // Drawn on the screen as well.
    std::filesystem::remove(path);
    auto made = Texture::Solid(4, 4, {1, 0, 0, 1});  // Cannot make its pixels again.
    const auto list = [](std::initializer_list<std::shared_ptr<Texture>> textures, float alpha) {
        DrawList drawn;
        for (const auto& texture : textures) {
            drawn.Begin({texture});
            drawn.AddRect({}, {{0, 0}, {16, 16}}, UNIT, {1, 1, 1, alpha});
        }
        drawn.Finish();
        return drawn;
    };
    device->DrawFrame(list({shown}, 1), BLACK);
    auto portrait = Texture::CreateRenderTarget(16, 16, "portrait");
    device->DrawToTarget(list({sheet, shown, made}, 1), *portrait, BLACK);
    // Brings the drawn pixels back into the texture, where PixelAt can read them.
    device->ReadBack(*portrait);
    ExpectPixel(*portrait, 8, 8, {1, 0, 0, 1}, "the portrait, drawn from all three");
    // One upload for the screen frame, then the sheet and the made texture; the shown picture was
    // already there.
    EXPECT_EQ(device->Statistics().texturesUploaded, 3u);

    // The sheet's copy went after the first draw to the target. The shown picture stays because
    // the screen drew it, and the made texture because its pixels cannot be made again.
    device->DrawToTarget(list({sheet, shown, made}, 0.5f), *portrait, BLACK);
    EXPECT_EQ(device->Statistics().texturesUploaded, 4u) << "only the sheet again";
    device->DrawFrame(list({sheet, shown, made}, 1), BLACK);
    EXPECT_EQ(device->Statistics().texturesUploaded, 5u) << "the sheet again for the screen";
    // By now a screen frame has drawn the sheet, so drawing it into the target no longer drops its
    // copy and the next frame needs no upload.
    device->DrawToTarget(list({sheet}, 1), *portrait, BLACK);
    device->DrawFrame(list({sheet}, 0.5f), BLACK);
    EXPECT_EQ(device->Statistics().texturesUploaded, 5u) << "the screen drew it lately, so it was kept";
    ExpectPixel(*device->CaptureFrame(), 8, 8, {0, 0.5f, 0, 1}, "the sheet on the screen");
}

TEST_F(RenderDeviceTest, DrawsGreyAndGammaMaterialsFromTheirVariants) {
    auto texture = Texture::Solid(4, 4, {1, 0, 0, 0.5f});
    auto material = Material::Create(texture);
    material->SetFloat(Material::GREYSCALE_AMOUNT, 1);
    material->SetFloat(Material::GAMMA, 0);
    DrawList list;
    list.Begin({material->DrawTexture()});
    list.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 1, 1, 1});
    auto picture = Draw(list);
    // 0.299 is the usual weight of red in a grey value. The texture's own alpha is 0.5, which
    // would give about 0.15 over black, so the expected value also shows that the variant is drawn
    // opaque.
    ExpectPixel(*picture, 30, 10, {0.299f, 0.299f, 0.299f, 1}, "opaque grey");
}

TEST_F(RenderDeviceTest, RepeatsAWrappedTexture) {
    auto texture = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});  // Red, then blue.
    texture->SetFiltering(Texture::Filter::Nearest);
    DrawList list;
    list.Begin({texture});
    // Across, uv runs to 2, so the texture repeats twice and each texel is 64 / 4 = 16 pixels
    // wide: red to 15, blue to 31, red to 47, blue to 63. The last argument turns wrapping on.
    list.AddRect({}, {{0, 0}, {64, 32}}, {{0, 0}, {2, 1}}, {1, 1, 1, 1}, true);
    auto picture = Draw(list);
    const struct {
        int x;
        Color color;
    } samples[] = {{4, {1, 0, 0, 1}}, {20, {0, 0, 1, 1}}, {36, {1, 0, 0, 1}}, {52, {0, 0, 1, 1}}};
    for (const auto& [x, color] : samples) ExpectPixel(*picture, x, 16, color, "repeat");
}

TEST_F(RenderDeviceTest, RendersIntoATargetAndReadsItBack) {
    auto target = Texture::CreateRenderTarget(16, 16, "headshot");
    const auto before = target->Revision();
    DrawList list;
    list.AddRect({}, {{0, 8}, {16, 16}}, UNIT, {0, 1, 0, 1});
    list.Finish();
    device->DrawToTarget(list, *target, BLACK);
    device->ReadBack(*target);
    EXPECT_GT(target->Revision(), before);
    ExpectPixel(*target, 8, 12, {0, 1, 0, 1}, "upper half");
    ExpectPixel(*target, 8, 4, BLACK, "lower half");

    // The target then draws like any texture.
    DrawList onScreen;
    // The 16 rows of the target stretch over 32, so its green upper half starts at row 16 and row
    // 28 lies well inside it; a flipped target would show black there.
    onScreen.Begin({target});
    onScreen.AddRect({}, {{0, 0}, {64, 32}}, UNIT, {1, 1, 1, 1});
    auto picture = Draw(onScreen);
    ExpectPixel(*picture, 30, 28, {0, 1, 0, 1}, "target's upper half on screen");

    // An ordinary texture is not a render target and is refused, though the list is finished.
    auto plain = Texture::Solid(2, 2, {});
    EXPECT_THROW(device->DrawToTarget(list, *plain, BLACK), std::invalid_argument);
    DrawList unfinished;
    EXPECT_THROW(device->DrawToTarget(unfinished, *target, BLACK), std::logic_error);
}

TEST(RenderDevice, DrawsALargeTextureAcrossALargeOutputInSoftware) {
    // A full-screen backdrop: both the picture and the triangles are wide enough that the software
    // rasteriser's fixed-point sums would overflow on whole quads.
    const int width = 2400, height = 1080;
    // All bytes start at zero, so green is left out below and a quadrant with neither red nor blue
    // is black.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* pixel = pixels.data() + (std::size_t(y) * width + x) * 4;
            pixel[0] = x < width / 2 ? 255 : 0;
            pixel[2] = y < height / 2 ? 255 : 0;
            pixel[3] = 255;
        }
    }
    auto texture = Texture::FromPixels(width, height, std::move(pixels));
    texture->SetFiltering(Texture::Filter::Nearest);
    // The outputs shrink the texture by half, draw it at its own size and enlarge it by five
    // thirds.
    const struct {
        glm::ivec2 output;
    } cases[] = {{{1200, 540}}, {{2400, 1080}}, {{4000, 1800}}};
    for (const auto& [output] : cases) {
        auto device = RenderDevice::Offscreen(output.x, output.y);
        DrawList list;
        list.Begin({texture});
        list.AddRect({}, {{0, 0}, {float(output.x), float(output.y)}}, UNIT, {1, 1, 1, 1});
        list.Finish();
        ASSERT_TRUE(device->DrawFrame(list, BLACK));
        auto picture = device->CaptureFrame();
        // The middle of each quadrant: for 1200 by 540 these are 300, 900, 135 and 405, far from
        // the edges between colours.
        const int left = output.x / 4, right = output.x * 3 / 4, low = output.y / 4, high = output.y * 3 / 4;
        // The texture's first rows are blue and show at the top; the picture counts rows from the bottom.
        ExpectPixel(*picture, left, high, {1, 0, 1, 1}, "top left");
        ExpectPixel(*picture, right, high, {0, 0, 1, 1}, "top right");
        ExpectPixel(*picture, left, low, {1, 0, 0, 1}, "bottom left");
        ExpectPixel(*picture, right, low, BLACK, "bottom right");
    }
}

TEST(RenderDevice, DrawsOnlyWhatShowsOfAHugeTexturedQuadInSoftware) {
    // A quad ten million pixels across with the output in its middle, which would make millions of pieces if
    // the parts off the output were cut too.
    auto texture = Texture::Solid(64, 64, {1, 0.5f, 0, 1});
    auto device = RenderDevice::Offscreen(800, 600);
    DrawList list;
    list.Begin({texture});
    list.AddRect({}, {{400 - 5e6f, 300 - 5e6f}, {400 + 5e6f, 300 + 5e6f}}, UNIT, {1, 1, 1, 1});
    list.Begin({texture, 1});
    list.AddRect({}, {{-3e6f, -3e6f}, {-2e6f, -2e6f}}, UNIT, {0, 1, 0, 1});  // Wholly off the output.
    list.Finish();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(device->DrawFrame(list, BLACK));
    // The pieces themselves cannot be seen, so the time taken stands for their number.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    auto picture = device->CaptureFrame();
    for (const auto& [x, y] : {std::pair{1, 1}, {400, 300}, {798, 598}})
        ExpectPixel(*picture, x, y, {1, 0.5f, 0, 1}, "covered");
}

TEST_F(RenderDeviceTest, TheLowestQualityTurnsSmoothingOffAndRedrawsTheFrame) {
    GraphicsQuality quality;
    EXPECT_EQ(quality.Count(), 4);
    EXPECT_EQ(quality.Names().front(), "Low");
    EXPECT_EQ(quality.Current(), 3);
    std::vector<int> changes;
    quality.OnChanged.Add([&](int level) { changes.push_back(level); });
    // Levels are held to 0 to 3: -5 becomes 0 and reports a change, 0 is then no change, and 9
    // becomes 3 and reports one.
    quality.Set(-5);
    quality.Set(0);
    quality.Set(9);
    EXPECT_EQ(changes, (std::vector<int>{0, 3}));

    DrawList list;
    list.AddRect({}, {{0, 0}, {10, 10}}, UNIT, {1, 0, 0, 1});
    list.Finish();
    device->DrawFrame(list, BLACK);
    quality.Set(0);
    quality.ApplyTo(*device);
    EXPECT_FALSE(device->Smoothing());
    // The list and background are the same as before, so without the change of smoothing this
    // frame would be skipped.
    EXPECT_TRUE(device->DrawFrame(list, BLACK)) << "the same list looks different now";
    EXPECT_THROW(GraphicsQuality({}, 0), std::invalid_argument);
}

/// A picture of every colour and alpha in turn, so that a texel read one column or row off shows.
std::shared_ptr<Texture> Patterned(int width, int height) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    // Neighbouring bytes differ by 97 or, at each seventh, by 128, modulo 256; byte 8 is 8 * 97 +
    // 1 * 31 = 807, which leaves 39.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t((i * 97 + i / 7 * 31) % 256);
    // Alpha is the fourth byte of a texel, so a step of 32 bytes makes every eighth texel opaque,
    // and the step of 44 below makes every eleventh clear, from texel 1 on. Texel 56 is hit by
    // both and ends clear, as the second loop runs later.
    for (std::size_t i = 3; i < rgba.size(); i += 32) rgba[i] = 255;  // Some opaque texels, some clear.
    for (std::size_t i = 7; i < rgba.size(); i += 44) rgba[i] = 0;
    return Texture::FromPixels(width, height, std::move(rgba));
}

TEST(SoftwareSpanPath, DrawsTexturedRectanglesPixelForPixelAsTheTrianglePath) {
    // The cases gather places where the two paths could round differently: edges on and between
    // pixel centres, very thin shapes, flips, tints, clips and parts off the output.
    const struct {
        const char* what;
        Rect area;
        Rect uv;
        Color colour;
        int texture;  // Which of the textures below.
        std::optional<Rect> clip;
    } cases[] = {
        {"scaled up on whole pixels",
         {{3, 2}, {245, 127}},
         {{0.05f, 0.1f}, {0.9f, 0.95f}},
         {1, 1, 1, 1},
         0,
         {}},
        {"at fractional positions", {{2.6f, 1.3f}, {140.7f, 229.9f}}, UNIT, {1, 1, 1, 1}, 0, {}},
        {"at negative fractions", {{-0.6f, -1.4f}, {100.2f, 80.5f}}, UNIT, {1, 1, 1, 1}, 1, {}},
        {"one pixel wide", {{10, 5}, {11, 125}}, {{0.1f, 0}, {0.2f, 1}}, {1, 1, 1, 1}, 1, {}},
        {"one pixel high", {{10, 5}, {210, 6}}, {{0, 0.3f}, {1, 0.35f}}, {1, 1, 1, 1}, 1, {}},
        {"one pixel", {{17, 9}, {18, 10}}, {{0.3f, 0.3f}, {0.6f, 0.7f}}, {1, 1, 1, 1}, 1, {}},
        {"thinner than a pixel", {{10.2f, 5}, {10.7f, 100}}, UNIT, {1, 1, 1, 1}, 0, {}},
        {"square, its diagonal through pixel centres",
         {{30, 30}, {130, 130}},
         {{0.05f, 0}, {1, 1}},
         {1, 1, 1, 0.5f},
         1,
         {}},
        {"odd sizes, scaled down", {{5, 5}, {18, 12}}, {{0, 0}, {0.9f, 1}}, {1, 1, 1, 1}, 1, {}},
        {"past every edge", {{-13.5f, -7.25f}, {333.3f, 251}}, UNIT, {1, 1, 1, 1}, 0, {}},
        {"wholly off the output", {{330.5f, 10}, {400, 60}}, UNIT, {1, 1, 1, 1}, 0, {}},
        {"flipped across", {{20, 30}, {180, 200}}, {{1, 0}, {0, 1}}, {1, 1, 1, 1}, 1, {}},
        {"flipped up and down", {{20, 30}, {180, 200}}, {{0, 1}, {1, 0}}, {1, 1, 1, 1}, 1, {}},
        {"flipped both ways", {{20.5f, 30.5f}, {181.5f, 201.5f}}, {{1, 1}, {0, 0}}, {1, 1, 1, 1}, 0, {}},
        {"a part of the texture", {{40, 20}, {300, 220}}, {{0.25f, 0.1f}, {0.8f, 0.9f}}, {1, 1, 1, 1}, 1, {}},
        {"tinted", {{40.5f, 20}, {300, 220}}, UNIT, {0.5f, 0.8f, 0.2f, 1}, 0, {}},
        {"half transparent", {{40, 20.5f}, {300, 220}}, UNIT, {1, 1, 1, 0.5f}, 0, {}},
        {"tinted and faint", {{40.3f, 20.6f}, {300.1f, 220.8f}}, UNIT, {0.3f, 0.6f, 0.9f, 0.25f}, 1, {}},
        {"wholly transparent", {{40.5f, 20}, {300, 220}}, UNIT, {1, 1, 1, 0}, 0, {}},
        {"clipped", {{-5.5f, -5}, {250, 230}}, UNIT, {1, 1, 1, 0.75f}, 0, Rect{{8.5f, 6}, {130, 200.5f}}},
        {"clipped away", {{10.5f, 10}, {50, 50}}, UNIT, {1, 1, 1, 1}, 0, Rect{{100, 100}, {120, 120}}},
        // Wide enough beside its texture that the renderer's triangles are cut into pieces first.
        {"a cover cut into pieces", {{-2.4f, -1.2f}, {323.1f, 241.7f}}, UNIT, {1, 1, 1, 0.6f}, 2, {}},
    };
    // Two small textures with odd sizes, and one 4000 texels wide that makes the renderer cut its
    // triangles.
    const std::shared_ptr<Texture> textures[] = {Patterned(7, 5), Patterned(37, 23), Patterned(4000, 3)};
    const auto under = Patterned(320, 240);  // Drawn on whole pixels, the same on both paths.

    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    Window window({.title = "test", .width = 320, .height = 240, .hidden = true});
    const auto offscreen = RenderDevice::Offscreen(320, 240);
    // A picture with its own alpha, and a window's, which has none.
    for (RenderDevice* device : {offscreen.get(), &window.Device()}) {
        // Both paths belong to the software renderer; with another one the comparison would mean
        // nothing, so the test stops.
        ASSERT_EQ(device->RendererName(), "software");
        for (const auto& [what, area, uv, colour, texture, clip] : cases) {
            DrawList list;
            list.Begin({under, 0});
            list.AddRect({}, {{0, 0}, {320, 240}}, UNIT, {1, 1, 1, 1});
            list.Begin({textures[texture], 1, 0, clip});
            list.AddRect({}, area, uv, colour);
            // A second one, half a pixel across, blends over the first where they overlap.
            list.AddRect({}, {area.min + glm::vec2(0.5f, 0.25f), area.max + glm::vec2(0.5f, 0.25f)}, uv,
                         colour);
            list.Finish();
            const auto spansBefore = device->Statistics().batchesAsSpans;
            device->SetSpanPath(true);
            device->DrawFrame(list, BLACK);
            // Exactly one more: the batch under test, also when it is clipped away or off the
            // output, and not the picture beneath it.
            EXPECT_EQ(device->Statistics().batchesAsSpans, spansBefore + 1) << what << ": not drawn as spans";
            const auto spans = device->ReadOutput();
            device->SetSpanPath(false);
            device->DrawFrame(list, BLACK);
            const auto triangles = device->ReadOutput();
            ASSERT_EQ(spans.size(), triangles.size());
            std::size_t differing = 0, first = 0;
            // Counts bytes, not pixels; the increment happens only on a mismatch, so first keeps
            // the earliest one.
            for (std::size_t i = 0; i < spans.size(); ++i)
                if (spans[i] != triangles[i] && differing++ == 0) first = i;
            // Four bytes make a pixel and 320 pixels a row: byte 5132 is pixel 1283, at column 3
            // of row 4.
            EXPECT_EQ(differing, 0u) << what << " on the "
                                     << (device == offscreen.get() ? "picture" : "window")
                                     << ": first at pixel " << first / 4 % 320 << "," << first / 4 / 320;
        }
    }
}

TEST(Window, OpensWithoutADisplayAndMeasuresItsCanvas) {
    // Sets SDL's dummy video driver unless the environment already names one, so the window opens
    // on a machine without a display.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    Window window({.title = "test", .width = 960, .height = 720, .hidden = true});
    EXPECT_EQ(window.Size(), glm::ivec2(960, 720));
    EXPECT_EQ(window.DrawableSize(), glm::ivec2(960, 720));
    EXPECT_EQ(window.PixelDensity(), 1);
    EXPECT_EQ(window.CanvasScale(), 1);
    EXPECT_EQ(window.CanvasSize(), glm::vec2(960, 720));
    glm::ivec2 resized{0};
    window.OnResized.Add([&](glm::ivec2 size) { resized = size; });
    // The handler has run by the time SetSize returns, as the next check reads what it stored.
    window.SetSize(2400, 1080);
    EXPECT_EQ(resized, glm::ivec2(2400, 1080));
    // 1080 / 720 = 1.5, by the height; the width grew 2.5 times, and its surplus becomes a wider
    // canvas, 2400 / 1.5 = 1600.
    EXPECT_EQ(window.CanvasScale(), 1.5f);
    EXPECT_EQ(window.CanvasSize(), glm::vec2(1600, 720));

    DrawList list;
    list.AddRect({}, {{0, 0}, {100, 100}}, UNIT, {1, 0, 0, 1});
    list.Finish();
    EXPECT_TRUE(window.Device().DrawFrame(list, BLACK));
    EXPECT_FALSE(window.Device().DrawFrame(list, BLACK));
    auto picture = window.Device().CaptureFrame();
    EXPECT_EQ(picture->Width(), 2400);
    ExpectPixel(*picture, 50, 50, {1, 0, 0, 1}, "window frame");
    EXPECT_TRUE(window.HandleEvents());
}

}  // namespace
}  // namespace corvel::engine
