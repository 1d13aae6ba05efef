/*
 * Checks with tables of plain values where a window is placed, how its place is written and read
 * as text, and which sizes its shape allows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/WindowPlacement.h"

namespace corvel::engine {
namespace {

// Sizes are whole multiples of 16 x 9, centred in the usable area. Under the panel, 1048 / 9 gives
// 116 steps, so 1856 x 1044, with margins of 32 at the side and 2 above.
TEST(WindowPlacement, FirstOpensAsLargeAsTheGamesShapeFitsInTheMiddleOfThePrimaryDisplay) {
    const struct {
        ScreenRect usable;
        ScreenRect expected;
    } cases[] = {
        {{0, 0, 1024, 768}, {0, 96, 1024, 576}},
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{0, 32, 1920, 1048}, {32, 34, 1856, 1044}},  // a panel at the top
        {{1920, 0, 1366, 738}, {1947, 0, 1312, 738}},
    };
    for (const auto& [usable, expected] : cases) {
        const std::vector areas{usable};
        EXPECT_EQ(PlaceWindow(areas, std::nullopt, {}), (WindowPlacement{expected, false})) << usable.width;
    }
}

TEST(WindowPlacement, TheRememberedPlaceIsKeptInsideTheDisplayItIsOn) {
    const std::vector<ScreenRect> areas{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        WindowPlacement remembered;
        WindowPlacement expected;
    } cases[] = {
        {{{100, 80, 1280, 720}, false}, {{100, 80, 1280, 720}, false}},
        {{{2000, 100, 1000, 700}, true}, {{2000, 100, 1000, 700}, true}},
        // Partly off the edge, or larger than the display it is on: moved and shrunk onto it.
        {{{1000, 700, 1280, 720}, false}, {{640, 360, 1280, 720}, false}},
        {{{1900, 0, 1600, 900}, false}, {{1920, 0, 1280, 900}, false}},
        // On a display that is gone: placed afresh, full screen still remembered.
        {{{5000, 100, 1280, 720}, true}, {{0, 0, 1920, 1080}, true}},
    };
    for (const auto& [remembered, expected] : cases)
        EXPECT_EQ(PlaceWindow(areas, remembered, {}), expected) << remembered.ToText();
}

TEST(WindowPlacement, ReadsBackWhatItWritesAndRefusesDamagedLines) {
    const WindowPlacement placement{{-40, 12, 1280, 720}, true};
    EXPECT_EQ(placement.ToText(), "-40 12 1280 720 1\n");
    EXPECT_EQ(WindowPlacement::Parse(placement.ToText()), placement);
    // Among the refused lines are ones with a number missing or left over, a width of 0 and a last
    // number other than 0 or 1.
    for (const char* damaged :
         {"", "1 2 3 4", "1 2 0 4 0", "1 2 3 4 2", "1 2 3 4 0 5", "a b c d e", "1 2 3 4 0x"})
        EXPECT_EQ(WindowPlacement::Parse(damaged), std::nullopt) << damaged;
}

// The height is kept and the width adjusted: 900 x 900 widens to 4:3, and 2400 x 600 narrows to
// 20:9, where 1333.3 is cut to 1333.
TEST(WindowShape, KeepsSizesWithinTheAspectsAndTheMinimum) {
    const WindowShape shape;
    const struct {
        glm::ivec2 size;
        glm::ivec2 allowed;
    } cases[] = {
        {{1280, 720}, {1280, 720}}, {{300, 200}, {640, 480}}, {{900, 900}, {1200, 900}},
        {{2400, 600}, {1333, 600}}, {{960, 720}, {960, 720}}, {{1600, 720}, {1600, 720}},
    };
    for (const auto& [size, allowed] : cases)
        EXPECT_EQ(shape.Allowed(size), allowed) << size.x << "x" << size.y;
}

}  // namespace
}  // namespace corvel::engine
