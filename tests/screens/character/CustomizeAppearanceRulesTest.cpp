/*
 * Checks the static rules of CustomizeAppearanceWindow without opening it: which complaint a name
 * and pronoun draw, which characters may be typed, and where a swatch strip scrolls to. A typed
 * name passes through EnteredName and then NameProblem, whose empty result means accepted. Strip
 * positions are fractions from 0 at the start to 1 at the end.
 */
#include <gtest/gtest.h>

#include "data/codex/Codex.h"
#include "data/social/SocialContent.h"
#include "engine/core/Application.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"

namespace corvel {
namespace {

using Window = CustomizeAppearanceWindow;

// Length is judged after outer spaces are trimmed: "  Ab  " is six characters typed but two
// entered. The pronoun comes last, so "Ab" without one still draws the length complaint.
TEST(CustomizeAppearanceRules, RefusesTheFirstFaultOfANameOrAMissingPronounInOrder) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    // The filter has to be set before the cases run; "Grubnar" is refused for containing this
    // word, whatever its case.
    Codex::ProfanityFilter().SetContent(
        std::make_shared<ProfanityFilterData>(std::vector<std::string>{"grub"}, std::vector<std::string>{}));
    const struct {
        const char* typed;
        Pronoun pronoun;
        const char* problem;
    } cases[] = {
        {"", Pronoun::She, "You need to enter a name."},
        {"   ", Pronoun::She, "You need to enter a name."},
        {"Abcdefghijklmnopqrstu", Pronoun::She, "Name cannot be longer than 20 characters."},
        {"Abcdefghijklmnopqrst", Pronoun::She, ""},
        {"Ab", Pronoun::None, "Name cannot be shorter than 3 characters."},
        {"  Ab  ", Pronoun::She, "Name cannot be shorter than 3 characters."},
        {"Abe", Pronoun::He, ""},
        {"Ab e", Pronoun::He, "Name can only contain letters and numbers."},
        {"Zoë12", Pronoun::He, "Name can only contain letters and numbers."},
        {"Grubnar", Pronoun::They, "Invalid name entered."},
        {"Aberwyn", Pronoun::None, "Select a pronoun."},
        {" Aberwyn7 ", Pronoun::They, ""},
    };
    for (const auto& [typed, pronoun, problem] : cases)
        EXPECT_EQ(Window::NameProblem(Window::EnteredName(typed), pronoun), problem) << "\"" << typed << "\"";
}

// An accepted character is returned unchanged, a refused one as U'\0'.
TEST(CustomizeAppearanceRules, TypesOnlyAsciiLettersAndDigits) {
    for (const char32_t accepted : {U'a', U'z', U'A', U'Z', U'0', U'9'})
        EXPECT_EQ(Window::ValidateNameCharacters("", 0, accepted), accepted);
    for (const char32_t refused : {U' ', U'!', U'_', U'-', U'é', U'Ж', U'\t'})
        EXPECT_EQ(Window::ValidateNameCharacters("Abc", 3, refused), U'\0') << std::uint32_t(refused);
}

// The position is divided by count - 1, so index 3 of 12 gives 3/11. Strips of one or none give 0,
// as that divisor would be 0 or negative.
TEST(CustomizeAppearanceRules, ScrollsAStripSoThatItsChosenSwatchShowsAndAStripOfOneToItsStart) {
    const struct {
        int position, count;
        float shown;
    } cases[] = {{0, 11, 0.0f},         {10, 11, 1.0f}, {5, 11, 0.5f},
                 {3, 12, 3.0f / 11.0f}, {0, 1, 0.0f},   {0, 0, 0.0f}};
    for (const auto& [position, count, shown] : cases)
        EXPECT_FLOAT_EQ(Window::StripPosition(position, count), shown) << position << " of " << count;
}

TEST(CustomizeAppearanceRules, SetsAStripOnTheNearestWholeSwatchAndLeavesItsEndAndAStripThatFits) {
    // Eleven swatches 60 apart in a strip that moves 220 in all: whole swatches start 0, 60, 120 and 180 in.
    const struct {
        // At 0.95 the strip is 209 in, nearest to 180. The end is kept at 1, since rounding 220 to
        // a multiple of 60 would give 240, past the travel. With no travel, or a negative one, the
        // position comes back unchanged.
        float position, travel, pitch, shown;
    } cases[] = {
        {0.0f, 220, 60, 0.0f},          {0.3f, 220, 60, 60.0f / 220}, {0.5f, 220, 60, 120.0f / 220},
        {0.95f, 220, 60, 180.0f / 220}, {1.0f, 220, 60, 1.0f},        {0.4f, 0, 60, 0.4f},
        {0.4f, -30, 60, 0.4f},
    };
    for (const auto& [position, travel, pitch, shown] : cases)
        EXPECT_FLOAT_EQ(Window::WholeSwatchPosition(position, travel, pitch), shown)
            << position << " of " << travel;
}

}  // namespace
}  // namespace corvel
