/*
 * Checks the arithmetic, text and hash of Index2 and the cell tests of Shape, mostly at their
 * edges.
 */
#include <gtest/gtest.h>

#include "data/battle/Shape.h"

namespace corvel {
namespace {

TEST(Index2, WrapsAtTheEdgesOfThe32BitRange) {
    EXPECT_EQ(Index2::NONE + Index2(1, 1), Index2(-2147483647, -2147483647));
    // Both parts of NONE are -2147483648, which has no positive counterpart in 32 bits, so
    // negation wraps back to the same value.
    EXPECT_EQ(-Index2::NONE, Index2::NONE);
    EXPECT_EQ(Index2(2147483647, 0) + Index2(1, 0), Index2(-2147483647 - 1, 0));
    EXPECT_NE(Index2::NONE, Index2::ZERO);
}

TEST(Index2, TextAndHash) {
    EXPECT_EQ(Index2(3, -1).ToString(), "[Index2:3,-1]");
    // The hash is x * 31 + y * 53, here 93 - 53 = 40.
    EXPECT_EQ(Index2(3, -1).Hash(), 40);
    EXPECT_EQ(Index2::NONE.Hash(), static_cast<std::int32_t>(0x80000000u * 31u + 0x80000000u * 53u));
}

TEST(Shape, IntersectsThroughThePivot) {
    const Shape shape(3, 1, {1, 0}, {{0, 0}, {1, 0}, {2, 0}});
    // Intersects adds the pivot (1,0) first: (1,0) becomes cell (2,0) and hits, (2,0) becomes
    // (3,0) and misses. Contains looks at the cell as given.
    EXPECT_TRUE(shape.Intersects(Index2(0, 0)));
    EXPECT_TRUE(shape.Intersects(Index2(1, 0)));
    EXPECT_FALSE(shape.Intersects(Index2(2, 0)));
    EXPECT_TRUE(shape.Contains(Index2(2, 0)));
}

TEST(Shape, TwoPointsOverlapOnlyAtOffsetZero) {
    const auto& point = *Shape::Point();
    EXPECT_TRUE(point.Intersects(point, Index2::ZERO));
    EXPECT_FALSE(point.Intersects(point, Index2(1, 0)));
    EXPECT_FALSE(point.Intersects(point, Index2::NONE));
}

TEST(Shape, BoundsNeedCellsAndExcessCellsAreCleared) {
    Shape shape(2, 2, {}, {{0, 0}, {0, 1}, {5, 5}, {-1, 0}});
    EXPECT_EQ(shape.MaxX(), 5);
    EXPECT_EQ(shape.MinX(), -1);
    shape.ClearExcessiveIndexes();
    // (5,5) lies beyond the 2 by 2 size and goes, while the negative cell (-1,0) stays.
    EXPECT_EQ(shape.indexes, (std::vector<Index2>{{0, 0}, {0, 1}, {-1, 0}}));
    EXPECT_THROW(Shape().MinY(), std::logic_error);
}

}  // namespace
}  // namespace corvel
