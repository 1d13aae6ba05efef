/*
 * Checks integer helpers that wrap round or stop at the limits of their type, then float rounding,
 * interpolation and comparison. Most integer cases sit at or just past a limit, where plain signed
 * arithmetic would be undefined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/util/Arithmetic.h"
#include "foundation/util/MathUtil.h"

namespace corvel {
namespace {

constexpr auto INT_MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr auto INT_MIN32 = std::numeric_limits<std::int32_t>::min();

TEST(Arithmetic, WrapsLikeTwosComplement) {
    EXPECT_EQ(WrappingAdd(INT_MAX32, 1), INT_MIN32);
    EXPECT_EQ(WrappingSub(INT_MIN32, 1), INT_MAX32);
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(WrappingMul(std::int32_t(65'536), std::int32_t(65'536)), 0);
    EXPECT_EQ(WrappingMul(std::int32_t(-31), std::int32_t(0x7fffffff)), std::int32_t(0x8000001f));
    // Both operands promote to int, and 65535 * 65535 does not fit a 32-bit int, so the product
    // has to be formed in an unsigned type. Modulo 2^16 each factor is -1, which gives 1.
    EXPECT_EQ(WrappingMul(std::uint16_t(0xffff), std::uint16_t(0xffff)), std::uint16_t(1));
    // Keeps the low 32 bits, 0x80000001, which is one above the minimum.
    EXPECT_EQ(WrappingCast<std::int32_t>(std::int64_t(0x1'8000'0001)), INT_MIN32 + 1);
    EXPECT_EQ(WrappingCast<std::uint8_t>(-1), 255);
}

TEST(Arithmetic, SaturatesAtTheLimits) {
    EXPECT_EQ(SaturatingAdd(INT_MAX32, 5), INT_MAX32);
    EXPECT_EQ(SaturatingAdd(INT_MIN32, -5), INT_MIN32);
    EXPECT_EQ(SaturatingSub(INT_MIN32, 1), INT_MIN32);
    EXPECT_EQ(SaturatingSub(INT_MAX32, -1), INT_MAX32);
    EXPECT_EQ(SaturatingSub(std::uint32_t(3), std::uint32_t(5)), 0u);
    // The true result is 2^31, one more than the maximum.
    EXPECT_EQ(SaturatingMul(INT_MIN32, -1), INT_MAX32);
    EXPECT_EQ(SaturatingMul(INT_MAX32, -2), INT_MIN32);
    EXPECT_EQ(SaturatingAdd(2, 3), 5);

    // NaN becomes 0, fractions are cut towards zero, and values beyond either limit, infinity
    // included, stop at that limit.
    const struct {
        double value;
        std::int32_t result;
    } casts[] = {{1e20, INT_MAX32},         {-1e20, INT_MIN32},
                 {std::nan(""), 0},         {-2.9, -2},
                 {2147483647.5, INT_MAX32}, {std::numeric_limits<double>::infinity(), INT_MAX32},
                 {-2147483648.0, INT_MIN32}};
    for (const auto& [value, result] : casts) EXPECT_EQ(SaturatingCast<std::int32_t>(value), result) << value;
    EXPECT_EQ(SaturatingCast<std::int32_t>(3e9f), INT_MAX32);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-4), 0);
    EXPECT_EQ(SaturatingCast<std::int16_t>(std::uint64_t(70'000)), 32'767);
}

TEST(MathUtil, RoundsHalvesToEvenAndClampsLerp) {
    // A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Equality treats 0 and -0 as
    // the same, so the last row does not check the sign of zero.
    const struct {
        float value, rounded;
    } rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}, {2.6f, 3}, {-0.4f, -0.0f}};
    for (const auto& [value, rounded] : rounding) EXPECT_EQ(RoundHalfToEven(value), rounded) << value;

    EXPECT_EQ(Lerp(10, 20, 0.25f), 12.5f);
    // The factor is held between 0 and 1, so 2 acts as 1; LerpUnclamped runs on to 30.
    EXPECT_EQ(Lerp(10, 20, 2), 20);
    EXPECT_EQ(Lerp(10, 20, -1), 10);
    EXPECT_EQ(LerpUnclamped(10, 20, 2), 30);

    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    // The tolerance grows with the values: 0.5 passes at a million, while 0.001 fails at 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(ApproximatelyEqual(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(ApproximatelyEqual(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.0001f)));
}

}  // namespace
}  // namespace corvel
