/*
 * Pins down colour conversion and blending, easing curves and nearest-point geometry by comparing
 * results with values worked out by hand. The tests share no state and can run in any order.
 * Inputs at or beyond the ends of a range show which functions clamp their fraction and which run
 * on.
 */
#include <gtest/gtest.h>

#include "foundation/util/ColorUtil.h"
#include "foundation/util/Mathfx.h"

namespace corvel {
namespace {

using HSV = ColorUtil::HSVColor;

TEST(ColorUtil, ConvertsBetweenRgbAndHsv) {
    // Hue is a fraction of a full turn, so green is 1/3 and magenta 5/6. Grey has no hue and must
    // come out as 0, and an alpha left out of an HSV is 1.
    const struct {
        engine::Color rgb;
        HSV hsv;
    } cases[] = {{{1, 0, 0, 1}, {0, 1, 1}},
                 {{0, 1, 0, 0.5f}, {1.0f / 3, 1, 1, 0.5f}},
                 {{0, 0, 1, 1}, {2.0f / 3, 1, 1}},
                 {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f}},
                 {{1, 0, 1, 1}, {5.0f / 6, 1, 1}}};
    for (const auto& [rgb, hsv] : cases) {
        const HSV converted(rgb);
        EXPECT_FLOAT_EQ(converted.h, hsv.h);
        EXPECT_FLOAT_EQ(converted.s, hsv.s);
        EXPECT_FLOAT_EQ(converted.v, hsv.v);
        EXPECT_FLOAT_EQ(converted.a, hsv.a);
        const auto back = converted.ToRGB();
        EXPECT_FLOAT_EQ(back.r, rgb.r);
        EXPECT_FLOAT_EQ(back.g, rgb.g);
        EXPECT_FLOAT_EQ(back.b, rgb.b);
    }
}

TEST(ColorUtil, HsvLerpKeepsHueThroughBlackAndGreyAndTurnsTheShortWay) {
    // Black has no saturation of its own, so the blend takes red's: halfway is s 1 and v 0.5, a
    // dark red and not a greyish one.
    const auto fromBlack = ColorUtil::HSVLerp(HSV(0, 0, 0), HSV(0, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(fromBlack.s, 1);
    EXPECT_FLOAT_EQ(fromBlack.v, 0.5f);
    const auto rgb = ColorUtil::HSVLerp(engine::Color{0, 0, 0, 1}, engine::Color{1, 0, 0, 1}, 0.5f);
    EXPECT_FLOAT_EQ(rgb.r, 0.5f);
    EXPECT_FLOAT_EQ(rgb.g, 0);

    const auto greys = ColorUtil::HSVLerp(HSV(0, 0, 0.2f), HSV(0, 0, 0.8f), 0.5f);
    EXPECT_FLOAT_EQ(greys.s, 0);
    EXPECT_FLOAT_EQ(greys.v, 0.5f);

    // From 0.9 to 0.1 the short way is 0.2 forward through red. Halfway is 1.0, which is not
    // wrapped to 0.
    EXPECT_FLOAT_EQ(ColorUtil::HSVLerp(HSV(0.9f, 1, 1), HSV(0.1f, 1, 1), 0.5f).h, 1.0f);
    EXPECT_FLOAT_EQ(ColorUtil::HSVLerp(HSV(0.2f, 1, 1), HSV(0.4f, 1, 1), 0.5f).h, 0.3f);
    // A fraction of 3 would carry alpha to 3 if it were not clamped.
    EXPECT_FLOAT_EQ(ColorUtil::HSVLerp(HSV(0.2f, 1, 1, 0), HSV(0.4f, 1, 1, 1), 3).a, 1);
}

TEST(Mathfx, CurvesMeetTheirEndsAndBerpOvershoots) {
    EXPECT_EQ(Mathfx::Berp(0, 10, 0), 0);
    EXPECT_FLOAT_EQ(Mathfx::Berp(0, 10, 1), 10);
    float highest = 0;
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, Mathfx::Berp(0, 10, i / 100.0f));
    EXPECT_GT(highest, 10);

    // The value comes first, then the range: 3 in 2..4 is t = 0.5, and 3t² - 2t³ gives 0.5.
    EXPECT_EQ(Mathfx::SmoothStep(2, 2, 4), 0);
    EXPECT_EQ(Mathfx::SmoothStep(4, 2, 4), 1);
    EXPECT_EQ(Mathfx::SmoothStep(3, 2, 4), 0.5f);
    EXPECT_EQ(Mathfx::SmoothStep(9, 2, 4), 1);

    EXPECT_FLOAT_EQ(Mathfx::Hermite(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathfx::Sinerp(0, 10, 1), 10);
    EXPECT_FLOAT_EQ(Mathfx::Hermite(0, 10, 2), 0);  // The eased fraction, -4, is clamped.
    EXPECT_FLOAT_EQ(Mathfx::Coserp(0, 10, 0), 0);
    // Lerp does not clamp, unlike Hermite above: twice the way from 0 to 10 is 20.
    EXPECT_FLOAT_EQ(Mathfx::Lerp(0, 10, 2), 20);
    EXPECT_EQ(Mathfx::Sinerp(glm::vec2(0, 10), glm::vec2(10, 0), 1), glm::vec2(10, 0));

    // Clerp turns through degrees the short way without wrapping: 350 to 10 is +20, so halfway is
    // 360, while 10 to 350 is -20 and gives 0.
    EXPECT_FLOAT_EQ(Mathfx::Clerp(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathfx::Clerp(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathfx::Clerp(10, 50, 0.5f), 30);
    EXPECT_FLOAT_EQ(Mathfx::Bounce(1), 0);
}

TEST(Mathfx, NearestPointsOnLinesAndSegments) {
    const glm::vec3 a(0, 0, 0), b(10, 0, 0);
    // The plain version treats a and b as an endless line, so x = 15 stays beyond b; the strict
    // one stops at the segment's ends.
    EXPECT_EQ(Mathfx::NearestPoint(a, b, glm::vec3(15, 3, 0)), glm::vec3(15, 0, 0));
    EXPECT_EQ(Mathfx::NearestPointStrict(a, b, glm::vec3(15, 3, 0)), glm::vec3(10, 0, 0));
    EXPECT_EQ(Mathfx::NearestPointStrict(a, b, glm::vec3(-5, 3, 0)), glm::vec3(0, 0, 0));
    EXPECT_EQ(Mathfx::NearestPointStrict(a, b, glm::vec3(4, 3, 0)), glm::vec3(4, 0, 0));
    EXPECT_TRUE(Mathfx::Approx(glm::vec3(1, 1, 1), glm::vec3(1.1f, 1, 1), 0.2f));
    EXPECT_FALSE(Mathfx::Approx(glm::vec3(1, 1, 1), glm::vec3(1.3f, 1, 1), 0.2f));
    EXPECT_TRUE(Mathfx::Approx(1.0f, 1.05f, 0.1f));
}

}  // namespace
}  // namespace corvel
