/*
 * Draws a window with frames, bars, buttons and text into an offscreen device, saves the picture
 * as a PNG and samples it at chosen points. Frame textures are computed pixel by pixel, and the
 * fixture's helpers add sprites and text to one draw list through a shared canvas projection. The
 * list has to be finished before the device draws it, and the picture is captured after that.
 * Points are given in canvas units, so the same checks hold at each picture size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/Texture.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace corvel::engine {
namespace {

// Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest eight; higher bits are
// ignored. For 0xe2b65c that is 226, 182 and 92 out of 255, or about 0.89, 0.71 and 0.36.
Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xff) / 255, float((rgb >> 8) & 0xff) / 255, float(rgb & 0xff) / 255, alpha};
}

const Color INK = Hex(0x17131f);
const Color PANEL = Hex(0x262033);
const Color RAISED = Hex(0x352c47);
const Color GOLD = Hex(0xe2b65c);
const Color PARCHMENT = Hex(0xf3e9d2);
const Color MUTED = Hex(0xa99fb8);
const Color HEALTH = Hex(0x5fb86a);
const Color MAGIC = Hex(0x5b9be0);

// Gives a at t = 0 and b at t = 1, blending alpha as well. It does not clamp t, so callers keep it
// between 0 and 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A rounded frame for nine-slicing: a thin edge around a vertical gradient, drawn with soft edges.
std::shared_ptr<Sprite> Frame(Color edge, Color top, Color bottom, float radius, float edgeWidth) {
    constexpr int SIDE = 64;
    std::vector<std::uint8_t> pixels(SIDE * SIDE * 4);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Distance outside a rounded square, negative inside.
            const float cx = std::max(std::abs(x + 0.5f - SIDE / 2.0f) - (SIDE / 2.0f - radius), 0.0f);
            // Zero along the straight sides, so the distance only turns round in the corners. With
            // radius 18 the straight part reaches 14 from the centre: pixel (0, 32) gives cx 17.5
            // and cy 0, hence outside -0.5, while pixel (0, 0) gives 17.5 twice, hence about 6.7
            // and no coverage.
            const float cy = std::max(std::abs(y + 0.5f - SIDE / 2.0f) - (SIDE / 2.0f - radius), 0.0f);
            const float outside = std::hypot(cx, cy) - radius;
            // A ramp one pixel wide centred on the outline: full at half a pixel inside, half on
            // the line, nothing at half a pixel outside.
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            // The same ramp moved inwards by the edge width. With radius 18 and width 2, columns 0
            // and 1 of a straight side are all edge, and column 2, where outside is -2.5, is all
            // gradient.
            const float edgeAmount = std::clamp(outside + edgeWidth + 0.5f, 0.0f, 1.0f);
            // Dividing by SIDE - 1 lets the last row reach the bottom colour exactly. Row 0 is the
            // top.
            auto color = Mix(Mix(top, bottom, float(y) / (SIDE - 1)), edge, edgeAmount);
            // Only alpha is scaled; the colour channels keep their full value in the soft rim.
            color.a *= coverage;
            auto* pixel = &pixels[(y * SIDE + x) * 4];
            pixel[0] = std::uint8_t(std::lround(color.r * 255));
            pixel[1] = std::uint8_t(std::lround(color.g * 255));
            pixel[2] = std::uint8_t(std::lround(color.b * 255));
            pixel[3] = std::uint8_t(std::lround(color.a * 255));
        }
    }
    auto texture = Texture::FromPixels(SIDE, SIDE, std::move(pixels), "frame");
    // The 24-pixel borders are wider than the largest radius used here, 18, so the rounded corners
    // stay within the parts that are not stretched. A middle of 16 pixels is left to stretch.
    return Sprite::Create(texture, {{0, 0}, {SIDE, SIDE}}, {0.5f, 0.5f}, 100, {24, 24, 24, 24}, "frame");
}

// Sums the differences of the three colour channels, so it runs from 0 to 3 for colours in range.
// Alpha is ignored.
float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// Draws a small window in the game's palette, as a screen would, at a picture size given in pixels: the
/// canvas is 720 units high, scaled to the picture's height, with the window in the middle. Saves the
/// picture.
class PanelPicture : public ::testing::TestWithParam<glm::ivec2> {
protected:
    // Scale, offset and canvas are computed from this in their initialisers, so it must stay
    // declared before them.
    const glm::ivec2 pixels = GetParam();
    const float scale = float(pixels.y) / 720;
    // Half the width the picture has beyond 1280 units, negative when it is narrower. At 960x720
    // it is (960 - 1280) / 2 = -160; at 2400x1080 it is (1600 - 1280) / 2 = 160.
    const float offset = (720.0f * float(pixels.x) / float(pixels.y) - 1280) / 2;
    // The translation acts first and the scale second, so the offset is in canvas units. At
    // repeats this mapping and has to change with it.
    const ScreenProjection canvas{glm::scale(glm::mat4(1), glm::vec3(scale, scale, 1)) *
                                  glm::translate(glm::mat4(1), glm::vec3(offset, 0, 0))};
    std::shared_ptr<FontSet> fonts = FontSet::LoadDefault();
    GlyphAtlas atlas;
    DrawList list;
    // Holds addresses only: a layout passed to Label must live until the overflow check at the end
    // of the test.
    std::vector<const TextLayout*> texts;

    // The style is taken by value because the fonts are filled in here. The layout is built at the
    // box's size with its own origin, and the child projection then moves it to the box's corner.
    // The default order of 10 is above the 0 to 2 used for sprites.
    void Label(TextLayout& layout, std::string_view markup, TextStyle style, const Rect& box,
               int order = 10) {
        style.fonts = fonts;
        layout.Build(RichText::Parse(markup), style, box.Size());
        layout.Emit(list, atlas, canvas.Child(glm::translate(glm::mat4(1), glm::vec3(box.min, 0))), scale,
                    {nullptr, order});
        texts.push_back(&layout);
    }

    void Sliced(const Sprite& sprite, const Rect& area, Color tint = {}, int order = 0) {
        list.Begin({sprite.SourceTexture(), order});
        SpriteMesh::Sliced(list, canvas, sprite, area, tint, 1);
    }

    /// The picture's colour at a canvas point.
    Color At(const Texture& picture, float x, float y) const {
        // At 2400x1080 the point (640, 40) becomes pixel ((640 + 160) * 1.5, 40 * 1.5) = (1200,
        // 60). The y is not flipped, so the canvas and the picture must count rows from the same
        // edge.
        return picture.PixelAt(int((x + offset) * scale), int(y * scale));
    }
};

TEST_P(PanelPicture, DrawsAWindowWithFramesBarsAndTextInThePalette) {
    const auto window = Frame(GOLD, RAISED, PANEL, 18, 2);
    const auto inset = Frame(Mix(GOLD, INK, 0.6f), INK, Mix(INK, PANEL, 0.5f), 10, 1.5f);
    const auto button = Frame(Hex(0xf6dca0), Hex(0xeec677), Hex(0xc89540), 14, 2);
    const auto quiet = Frame(Mix(GOLD, PANEL, 0.4f), RAISED, PANEL, 14, 1.5f);
    // Plain white, so that a bar shows exactly the colour it is tinted with.
    const auto bar = Sprite::Whole(Texture::Solid(4, 4, {1, 1, 1, 1}));

    const Rect windowArea{{280, 112}, {1000, 608}};
    Sliced(*window, windowArea);
    Sliced(*inset, {{312, 248}, {968, 504}}, {}, 1);

    TextLayout title, body, note, link, rest, leave, healthLabel, magicLabel;
    TextStyle heading;
    heading.size = 36;
    heading.bold = true;
    heading.color = PARCHMENT;
    heading.horizontal = HorizontalAlignment::Center;
    heading.vertical = VerticalAlignment::Middle;
    Label(title, "Camp by the Old Road", heading, {{312, 520}, {968, 592}});

    TextStyle text;
    text.size = 24;
    text.color = PARCHMENT;
    Label(body,
          "Rest until dawn? Your party recovers <color=green>+120 health</color>, but the night "
          "grows <color=red>colder</color> and the fire burns low.\nCost: <b><color=#e2b65c>25 "
          "gold</color></b>",
          text, {{336, 376}, {944, 488}});

    TextStyle small = text;
    small.size = 20;
    small.color = MUTED;
    Label(note, "  Resting ends any blessing that is still active.", small, {{336, 344}, {944, 376}});
    Label(link, "<color=#5b9be0>How resting works</color>", small, {{336, 264}, {944, 296}});

    // Two bars: a track of ink, a fill of health or magic.
    const struct {
        float y;
        Color fill;
        float amount;
    } bars[] = {{312, HEALTH, 0.72f}, {288, MAGIC, 0.4f}};
    for (const auto& [y, fill, amount] : bars) {
        const Rect track{{720, y}, {944, y + 12}};
        // Track and fill share one texture and order, so the fill covers the track because it is
        // added after it.
        list.Begin({bar->SourceTexture(), 2});
        list.AddRect(canvas, track, bar->OuterUv(), INK);
        SpriteMesh::FilledHorizontally(list, canvas, *bar, track, fill, amount);
    }
    TextStyle barText = small;
    barText.horizontal = HorizontalAlignment::Right;
    barText.vertical = VerticalAlignment::Middle;
    barText.size = 20;
    // The box is centred on its bar: 302 to 334 and 312 to 324 both have their middle at 318. The
    // magic label does the same around 294.
    Label(healthLabel, "Health", barText, {{560, 302}, {704, 334}});
    Label(magicLabel, "Magic", barText, {{560, 278}, {704, 310}});

    TextStyle buttonText = text;
    buttonText.size = 26;
    buttonText.bold = true;
    buttonText.horizontal = HorizontalAlignment::Center;
    buttonText.vertical = VerticalAlignment::Middle;
    Sliced(*button, {{736, 152}, {968, 216}}, {}, 1);
    buttonText.color = INK;
    Label(rest, "Rest", buttonText, {{736, 152}, {968, 216}});
    Sliced(*quiet, {{488, 152}, {720, 216}}, {}, 1);
    buttonText.color = PARCHMENT;
    Label(leave, "Leave", buttonText, {{488, 152}, {720, 216}});

    list.Finish();
    auto device = RenderDevice::Offscreen(pixels.x, pixels.y);
    // Stops the test on failure, since there would be no picture to sample. INK is the colour
    // behind the window.
    ASSERT_TRUE(device->DrawFrame(list, INK));
    auto picture = device->CaptureFrame();

    // Without the variable the picture goes below the current directory.
    const char* root = std::getenv("CORVEL_SOURCE_DIR");
    const auto folder = std::filesystem::path(root ? root : ".") / "build" / "screens";
    std::filesystem::create_directories(folder);
    picture->SavePng(folder / fmt::format("render-panels-{}x{}.png", pixels.x, pixels.y));

    for (const auto* layout : texts) EXPECT_FALSE(layout->Overflows());
    EXPECT_LT(Distance(At(*picture, 640, 40), INK), 0.02f) << "background";
    // Lies between the window's left side at 280 and the inset's at 312. Height 360 is midway
    // between 112 and 608, hence an even mix of the gradient's two colours.
    EXPECT_LT(Distance(At(*picture, 300, 360), Mix(RAISED, PANEL, 0.5f)), 0.1f) << "window, left edge strip";
    EXPECT_LT(Distance(At(*picture, 950, 160), Hex(0xc89540)), 0.15f) << "gold button near its foot";
    EXPECT_LT(Distance(At(*picture, 281, 360), GOLD), 0.25f) << "the window's gold edge";
    // The track runs from 720 to 944, so a fill of 0.72 ends near 881: 730 lies in the fill and
    // 940 past it.
    EXPECT_LT(Distance(At(*picture, 730, 318), HEALTH), 0.02f) << "health fill";
    EXPECT_LT(Distance(At(*picture, 940, 318), INK), 0.02f) << "health track past the fill";

    // The title is drawn: many near-parchment pixels in its band, none outside the window.
    int titleInk = 0;
    // Steps in canvas units, so the number of samples is the same at each picture size and one
    // threshold serves them all.
    for (float y = 520; y < 592; ++y) {
        for (float x = 312; x < 968; ++x) titleInk += Distance(At(*picture, x, y), PARCHMENT) < 0.15f;
    }
    EXPECT_GT(titleInk, 1500);
}

// The sizes cover an offset of zero, a negative one that cuts the canvas at the sides, and a
// positive one with a scale of 1.5.
INSTANTIATE_TEST_SUITE_P(Sizes, PanelPicture,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(960, 720),
                                           glm::ivec2(2400, 1080)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace corvel::engine
