/*
 * Checks the conversions between enum values and text that CORVEL_ENUM provides, in both
 * directions.
 */
#include <gtest/gtest.h>

#include "engine/core/Enum.h"

namespace corvel::engine {
namespace {

// Legendary follows Epic and so becomes 6, and the values 2 to 4 have no name.
CORVEL_ENUM(Rarity, std::int32_t, Common, Rare, Epic = 5, Legendary)

TEST(Enum, NamesMembersAndPrintsUndeclaredValuesAsNumbers) {
    EXPECT_EQ(EnumName(Rarity::Rare), "Rare");
    EXPECT_EQ(EnumName(Rarity::Legendary), "Legendary");
    EXPECT_EQ(static_cast<int>(Rarity::Legendary), 6);
    EXPECT_EQ(EnumName(static_cast<Rarity>(42)), "42");
}

TEST(Enum, ParsesNamesInAnyCaseAndNumbers) {
    const struct {
        const char* text;
        // A number is accepted even if no member has it, so "99" gives a value outside the
        // declared ones. Unknown names and empty text give no value.
        std::optional<Rarity> value;
    } cases[] = {{"epic", Rarity::Epic},          {"LEGENDARY", Rarity::Legendary}, {"5", Rarity::Epic},
                 {"99", static_cast<Rarity>(99)}, {"Mythic", std::nullopt},         {"", std::nullopt}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseEnum<Rarity>(text), value) << text;
}

}  // namespace
}  // namespace corvel::engine
