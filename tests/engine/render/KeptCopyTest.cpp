/*
 * Checks how large a copy of a texture a RenderDevice keeps, by drawing one 64 by 64 pattern as
 * quads of different sizes and asking KeptSize after the frame. DecodedPattern gives a picture
 * that can make its pixels again, DrawOn draws it and returns the frame's bytes, and some tests
 * compare those bytes with a second device's or with averages worked out from the pattern. Draws
 * on one device build on each other, since the copy that one leaves is what the next starts from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace corvel::engine {
namespace {

const Color BLACK{0, 0, 0, 1};
const Rect UNIT{{0, 0}, {1, 1}};
// At 64 the largest x * 4 in Pattern is 252, so red and green still fit a byte; a larger side
// would make them wrap and repeat.
constexpr int SIDE = 64;

/// A picture whose every texel differs from its neighbours, so that a copy kept too small shows.
std::vector<std::uint8_t> Pattern() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x * 4), std::uint8_t(y * 4),
                                         std::uint8_t((x * 7 + y * 13) % 256), 255});
    return pixels;
}

/// The pattern decoded from a file of its own, as pictures are.
std::shared_ptr<Texture> DecodedPattern() {
    // The file is gone before the picture is first drawn, so whatever the device uploads later
    // must come from the picture itself.
    const auto path = std::filesystem::temp_directory_path() / "corvel-kept-copy.png";
    Texture::FromPixels(SIDE, SIDE, Pattern())->SavePng(path);
    auto picture = Texture::LoadPng(path);
    std::filesystem::remove(path);
    return picture;
}

/// One quad of the texture: its part uv at the place, in pixels.
struct Quad {
    Rect place;
    Rect uv = UNIT;
};

std::vector<std::uint8_t> DrawOn(RenderDevice& device, const std::shared_ptr<Texture>& texture,
                                 std::initializer_list<Quad> quads) {
    DrawList list;
    for (const auto& [place, uv] : quads) {
        list.Begin({texture});
        list.AddRect({}, place, uv, {1, 1, 1, 1});
    }
    list.Finish();
    device.DrawFrame(list, BLACK);
    const auto frame = device.CaptureFrame();
    const auto pixels = frame->Pixels();
    return {pixels.begin(), pixels.end()};
}

const Rect WHOLE_SCREEN{{0, 0}, {SIDE, SIDE}};

TEST(KeptCopy, APictureIsKeptNoLargerThanDrawnAndMadeAgainAsSharpAsEverWhenDrawnLarger) {
    auto device = RenderDevice::Offscreen(SIDE, SIDE);
    auto picture = DecodedPattern();
    DrawOn(*device, picture, {{{{0, 0}, {32, 32}}}});
    EXPECT_EQ(device->KeptSize(*picture), glm::ivec2(32, 32));
    // Drawn by two quads, it is kept for the larger.
    DrawOn(*device, picture, {{{{0, 0}, {16, 16}}}, {{{16, 16}, {64, 64}}}});
    // The second quad spans 64 - 16 = 48 pixels each way, against 16 for the first.
    EXPECT_EQ(device->KeptSize(*picture), glm::ivec2(48, 48));
    const auto zoomedIn = DrawOn(*device, picture, {{WHOLE_SCREEN}});
    EXPECT_EQ(device->KeptSize(*picture), glm::ivec2(SIDE, SIDE));

    auto fresh = RenderDevice::Offscreen(SIDE, SIDE);
    EXPECT_EQ(zoomedIn, DrawOn(*fresh, DecodedPattern(), {{WHOLE_SCREEN}}))
        << "drawn at its own size, as a device that never drew it smaller draws it";

    // Counted after the copy grew to full size, so an equal count below means the smaller draw
    // used that copy.
    const auto uploads = device->Statistics().texturesUploaded;
    DrawOn(*device, picture, {{{{0, 0}, {32, 32}}}});
    EXPECT_EQ(device->KeptSize(*picture), glm::ivec2(SIDE, SIDE)) << "zoomed out again on the same screen";
    EXPECT_EQ(device->Statistics().texturesUploaded, uploads);
    EXPECT_FALSE(picture->HoldsPixels());
}

TEST(KeptCopy, AShrunkPictureShowsTheAverageOfTheTexelsThatEachPixelCovers) {
    auto device = RenderDevice::Offscreen(SIDE, SIDE);
    const auto frame = DrawOn(*device, DecodedPattern(), {{{{0, 0}, {32, 32}}}});
    const auto pattern = Pattern();
    // The pixel at 5, 7 from the top-left corner takes texels 10 and 11 of rows 14 and 15.
    const auto texel = [&](int x, int y, int channel) { return int(pattern[(y * SIDE + x) * 4 + channel]); };
    // The quad fills the bottom 32 rows while the frame's bytes start at the top row, so its row 7
    // is frame row 64 - 32 + 7 = 39 and the pixel's first byte is (39 * 64 + 5) * 4 = 10004.
    const std::size_t at = ((SIDE - 32 + 7) * SIDE + 5) * 4;
    for (int channel = 0; channel < 3; ++channel) {
        // For blue the four texels are 252, 3, 9 and 16, wrapped by the % 256 in Pattern, and
        // average 70.
        const float average = (texel(10, 14, channel) + texel(11, 14, channel) + texel(10, 15, channel) +
                               texel(11, 15, channel)) /
                              4.0f;
        EXPECT_NEAR(frame[at + channel], average, 1.0f) << "channel " << channel;
    }
}

TEST(KeptCopy, OnlyThePartOfAPictureThatIsDrawnIsKeptUntilMoreOfItShows) {
    auto device = RenderDevice::Offscreen(SIDE, SIDE);
    auto picture = DecodedPattern();
    // A quarter to three quarters of 64 is texels 16 to 47, drawn one to a pixel. Filtering at the
    // quad's edge may read the texel beyond it, hence the border expected below.
    const Quad middle{{{16, 16}, {48, 48}}, {{0.25f, 0.25f}, {0.75f, 0.75f}}};
    const auto part = DrawOn(*device, picture, {middle});
    EXPECT_EQ(device->KeptSize(*picture), glm::ivec2(34, 34)) << "its 32 texels and one on either side";
    auto whole = RenderDevice::Offscreen(SIDE, SIDE);
    EXPECT_EQ(part, DrawOn(*whole, Texture::FromPixels(SIDE, SIDE, Pattern()), {middle}))
        << "texel for texel as the whole picture draws it";

    DrawOn(*device, picture, {{WHOLE_SCREEN}});
    EXPECT_EQ(device->KeptSize(*picture), glm::ivec2(SIDE, SIDE));
}

TEST(KeptCopy, OnceTheWindowChangedSizeACopyMuchLargerThanDrawnIsMadeAgainSmaller) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    Window window({.title = "test", .width = 960, .height = 720, .hidden = true});
    auto picture = DecodedPattern();
    DrawOn(window.Device(), picture, {{{{0, 0}, {32, 32}}}});
    // A device that keeps the full size even for this small draw does not shrink the copy, so the
    // rest has nothing to check.
    if (window.Device().KeptSize(*picture) == glm::ivec2(SIDE, SIDE))
        GTEST_SKIP() << "not the software renderer";
    EXPECT_EQ(window.Device().KeptSize(*picture), glm::ivec2(32, 32));
    window.SetSize(2400, 1080);
    DrawOn(window.Device(), picture, {{WHOLE_SCREEN}});
    EXPECT_EQ(window.Device().KeptSize(*picture), glm::ivec2(SIDE, SIDE));
    // 40 is well below 64, but the window has not changed size since the copy was made, so it
    // stays.
    DrawOn(window.Device(), picture, {{{{0, 0}, {40, 40}}}});
    EXPECT_EQ(window.Device().KeptSize(*picture), glm::ivec2(SIDE, SIDE)) << "the same window: kept";
    window.SetSize(960, 720);
    DrawOn(window.Device(), picture, {{{{0, 0}, {32, 32}}}});
    EXPECT_EQ(window.Device().KeptSize(*picture), glm::ivec2(32, 32)) << "a smaller window: made again";
}

TEST(KeptCopy, PicturesThatCannotBeWrittenAgainOrAreDrawnUnfilteredKeepEveryTexel) {
    auto device = RenderDevice::Offscreen(SIDE, SIDE);
    auto made = Texture::FromPixels(SIDE, SIDE, Pattern());
    auto unfiltered = DecodedPattern();
    unfiltered->SetFiltering(Texture::Filter::Nearest);
    auto atAPoint = DecodedPattern();
    const Rect small{{0, 0}, {16, 16}};
    DrawOn(*device, made, {{small}});
    DrawOn(*device, unfiltered, {{small}});
    // Both corners of uv are the same point, so the quad spans no texels and gives no scale to
    // shrink by.
    DrawOn(*device, atAPoint, {{small, {{0.5f, 0.5f}, {0.5f, 0.5f}}}});
    for (const auto* texture : {made.get(), unfiltered.get(), atAPoint.get()})
        EXPECT_EQ(device->KeptSize(*texture), glm::ivec2(SIDE, SIDE)) << texture->Name();
}

}  // namespace
}  // namespace corvel::engine
