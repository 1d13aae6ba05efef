#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/render/PictureShrinker.h"

namespace corvel::engine {
namespace {

using Pixels = std::vector<std::uint8_t>;

/// Feeds a picture of the given width to a shrinker row by row and returns what it wrote.
Pixels Shrink(const Pixels& picture, int sourceWidth, TexelArea area, int width, int height) {
    Pixels out(std::size_t(width) * height * 4, 0xee);
    PictureShrinker shrinker(sourceWidth, area, width, height, out.data(), std::size_t(width) * 4);
    const std::size_t row = std::size_t(sourceWidth) * 4;
    for (std::size_t at = 0; at < picture.size(); at += row) shrinker.Add(picture.data() + at);
    EXPECT_TRUE(shrinker.Done());
    return out;
}

/// A row of opaque grey texels of these levels.
Pixels Greys(std::initializer_list<int> levels) {
    Pixels row;
    for (const int level : levels)
        row.insert(row.end(), {std::uint8_t(level), std::uint8_t(level), std::uint8_t(level), 255});
    return row;
}

TEST(PictureShrinker, CopiesAnAreaKeptAtItsSizeTexelForTexel) {
    // Three rows of four; the middle two columns of the last two rows.
    Pixels picture;
    for (int i = 0; i < 12; ++i)
        picture.insert(picture.end(), {std::uint8_t(i), 1, 2, std::uint8_t(200 + i)});
    const Pixels expected = {5, 1, 2, 205, 6, 1, 2, 206, 9, 1, 2, 209, 10, 1, 2, 210};
    EXPECT_EQ(Shrink(picture, 4, {1, 1, 2, 2}, 2, 2), expected);
}

TEST(PictureShrinker, AveragesWhatEachPixelCoversByHowMuchOfEachTexelItCovers) {
    const struct {
        const char* what;
        Pixels picture;
        int sourceWidth;
        TexelArea area;
        int width, height;
        Pixels expected;
    } cases[] = {
        {"halved both ways",
         Greys({0, 40, 100, 100, 80, 120, 100, 100}),
         4,
         {0, 0, 4, 2},
         2,
         1,
         Greys({60, 100})},
        // Three texels into two: each pixel takes a whole texel and half of the middle one.
        {"three into two", Greys({0, 90, 180}), 3, {0, 0, 3, 1}, 2, 1, Greys({30, 150})},
        {"three rows into two", Greys({0, 90, 180}), 1, {0, 0, 1, 3}, 1, 2, Greys({30, 150})},
        {"a part of the picture", Greys({255, 10, 30, 255}), 4, {1, 0, 2, 1}, 1, 1, Greys({20})},
        // A clear texel lends its colour nothing: red at half the alpha, not a purple.
        {"a clear neighbour", {255, 0, 0, 255, 0, 0, 255, 0}, 2, {0, 0, 2, 1}, 1, 1, {255, 0, 0, 128}},
        {"nothing but clear", {9, 9, 9, 0, 9, 9, 9, 0}, 2, {0, 0, 2, 1}, 1, 1, {0, 0, 0, 0}},
    };
    for (const auto& [what, picture, sourceWidth, area, width, height, expected] : cases)
        EXPECT_EQ(Shrink(picture, sourceWidth, area, width, height), expected) << what;
}

TEST(PictureShrinker, PassesOverRowsOutsideTheArea) {
    const Pixels picture = Greys({200, 10, 30, 200});  // A column of four rows.
    EXPECT_EQ(Shrink(picture, 1, {0, 1, 1, 2}, 1, 1), Greys({20}));
}

TEST(PictureShrinker, RefusesAnAreaOutsideThePictureOrAResultLargerThanIt) {
    std::uint8_t out[64];
    EXPECT_THROW(PictureShrinker(4, {2, 0, 3, 1}, 1, 1, out, 4), std::invalid_argument);
    EXPECT_THROW(PictureShrinker(4, {0, 0, 2, 2}, 3, 1, out, 12), std::invalid_argument);
    EXPECT_THROW(PictureShrinker(4, {0, 0, 2, 2}, 0, 1, out, 4), std::invalid_argument);
}

}  // namespace
}  // namespace corvel::engine
