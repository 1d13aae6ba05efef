#include <gtest/gtest.h>

#include <algorithm>

#include <unicode/locid.h>

#include "foundation/util/NameCollator.h"
#include "foundation/util/TextUtil.h"
#include "foundation/util/Utf8.h"

namespace corvel {
namespace {

TEST(Utf8, MalformedSequencesBecomeOneReplacementEach) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string input;
        std::string clean;
        std::size_t utf16;
    } cases[] = {
        {"plain", "plain", 5},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 3},
        {"\xF0\x9F\x90\x89", "\xF0\x9F\x90\x89", 2},  // Outside the basic plane: a surrogate pair.
        {"a\xFF"
         "b",
         "a" + r + "b", 3},
        {"\xE2\x82", r, 1},                      // Truncated: one replacement for the valid beginning.
        {"\xC0\xAF", r + r, 2},                  // Overlong forms are two bad bytes.
        {"\xED\xA0\x80", r + r + r, 3},          // A surrogate in UTF-8.
        {"\xF4\x90\x80\x80", r + r + r + r, 4},  // Beyond U+10FFFF.
        // Long texts are read eight bytes at a time until a byte above ASCII, then sequence by sequence.
        {"plain ascii\xFF tail", "plain ascii" + r + " tail", 17},
        {"abcdefg\xC3\xA9hijklmnopq", "abcdefg\xC3\xA9hijklmnopq", 18},
        {"abcdefgh\xC3\xA9"
         "abcdefghij\xE2\x82",
         "abcdefgh\xC3\xA9"
         "abcdefghij" +
             r,
         20},
    };
    for (const auto& [input, clean, utf16] : cases) {
        EXPECT_EQ(SanitizeUtf8(input), clean);
        EXPECT_EQ(IsValidUtf8(input), input == clean);
        EXPECT_EQ(Utf16Length(input), utf16) << input;
    }
    EXPECT_EQ(CodePointCount("\xC3\xA9\xF0\x9F\x90\x89x"), 3u);
}

TEST(TextUtil, TrimsAndSplitsAtUnicodeWhiteSpace) {
    EXPECT_EQ(Trim(" \t\xC2\xA0name\xE3\x80\x80\n"), "name");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("a b"), "a b");
    EXPECT_EQ(SplitAtWhiteSpace("a  b\tc"), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(SplitAtWhiteSpace(" x "), (std::vector<std::string>{"", "x", ""}));
    EXPECT_EQ(SplitAtWhiteSpace(""), (std::vector<std::string>{""}));
}

TEST(TextUtil, CasesAsciiOnlyOrByUnicode) {
    EXPECT_EQ(AsciiToLower("\xC3\x89"
                           "COLE Mix"),
              "\xC3\x89"
              "cole mix");
    EXPECT_EQ(AsciiToUpper("abc-\xC3\xA9"), "ABC-\xC3\xA9");
    EXPECT_EQ(ToLowerInvariant("\xC3\x89"
                               "COLE"),
              "\xC3\xA9"
              "cole");
    EXPECT_EQ(ToUpperInvariant("stra\xC3\x9F"
                               "e"),
              "STRASSE");
    // The invariant mapping ignores the Turkish dotless i that a Turkish device would use.
    EXPECT_EQ(ToLowerInvariant("I"), "i");
}

TEST(TextUtil, ParsesNumbersTheSameInEveryLanguage) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {{"0.5", 0.5f},         {" -2.25 ", -2.25f}, {"+3", 3.0f},          {"1e3", 1000.0f},
                 {"1,5", std::nullopt}, {"", std::nullopt},  {"+-1", std::nullopt}, {"2x", std::nullopt}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseFloat(text), value) << text;
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
}

TEST(NameCollator, OrdersNamesAsPeopleExpect) {
    std::vector<std::string> names = {"eric", "Zoe", "\xC3\xA9mile", "Emil", "adam", "Eric"};
    std::sort(names.begin(), names.end(), NameCollator("en"));
    EXPECT_EQ(names, (std::vector<std::string>{"adam", "Emil", "\xC3\xA9mile", "eric", "Eric", "Zoe"}));
    const NameCollator swedish("sv");
    EXPECT_GT(swedish.Compare("\xC3\xA4", "z"), 0);  // In Swedish, ä comes after z.
    EXPECT_EQ(NameCollator("en").Compare("same", "same"), 0);
}

TEST(NameCollator, SortsByTheRootOrderUnderACOrPosixLocale) {
    const std::vector<std::string> names = {"cherry", "Damson", "apple", "Banana"};
    const std::vector<std::string> expected = {"apple", "Banana", "cherry", "Damson"};
    // LANG=C.UTF-8 reaches the text library as "en_US_POSIX", whose own order is that of the code points.
    for (const char* locale : {"en_US_POSIX", "C", "POSIX", "en_US"}) {
        auto sorted = names;
        std::sort(sorted.begin(), sorted.end(), NameCollator(locale));
        EXPECT_EQ(sorted, expected) << locale;
    }
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);
    auto sorted = names;
    std::sort(sorted.begin(), sorted.end(), NameCollator());
    icu::Locale::setDefault(before, status);
    EXPECT_EQ(sorted, expected) << "the device's language";
}

}  // namespace
}  // namespace corvel
