/*
 * Checks a formatter that fills numbered items such as {0,4:F2} from its arguments. A table covers
 * widths, number formats and rounding; further tests show that arguments are copied unread and
 * that malformed formats throw.
 */
#include "foundation/util/Format.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

// The macro also supplies the names, which is how Element::Water prints as "Water" below.
CORVEL_ENUM(Element, std::int32_t, Fire, Water)

TEST(FormatComposite, FillsItemsWithWidthsAndNumberFormats) {
    // A positive width pads on the left, a negative one on the right, counting characters and not
    // bytes: é in width 3 gets two blanks. Halves round away from zero on the decimal value as
    // written, so 2.675 gives 2.68 although its double lies slightly below.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {FormatComposite("{0} of {1}", 3, 10), "3 of 10"},
        {FormatComposite("[{1,4}]", "x", 7), "[   7]"},
        {FormatComposite("[{0,-4}]", 7), "[7   ]"},
        {FormatComposite("[{0,2}]", "never cut"), "[never cut]"},
        {FormatComposite("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]"},
        {FormatComposite("{0:0%}", 0.125), "13%"},
        {FormatComposite("{0:0%}", 0.285), "29%"},
        {FormatComposite("{0:0%}", -0.125), "-13%"},
        {FormatComposite("{0:0.0%}", 0.5f), "50.0%"},
        {FormatComposite("{0:0.000}", 2.0f / 3.0f), "0.667"},
        {FormatComposite("{0:0.000}", 5), "5.000"},
        {FormatComposite("{0:F2}", 2.675), "2.68"},
        {FormatComposite("{0:f1}", -0.04), "0.0"},
        {FormatComposite("{0:F0}", 2.5), "3"},
        {FormatComposite("{0:N0}", 1234567), "1,234,567"},
        {FormatComposite("{0:#,##0.##}", 1234.5), "1,234.5"},
        {FormatComposite("{0:D3}", 7), "007"},
        {FormatComposite("{0:P1}", 0.1234), "12.3 %"},
        {FormatComposite("{0:x0.0}", 2.25), "x2.3"},
        {FormatComposite("{0}", 0.8f), "0.8"},
        {FormatComposite("{0}", 1234567), "1234567"},
        {FormatComposite("{0}", 1.5), "1.5"},
        {FormatComposite("{0} {1}", true, Element::Water), "True Water"},
        {FormatComposite("{{{0}}}", 1), "{1}"},
        {FormatComposite("{0:F2}", "text"), "text"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

TEST(FormatComposite, ArgumentsAreNeverReadAsFormats) {
    EXPECT_EQ(FormatComposite("Hello {0}!", "{1} {0:F2} {{"), "Hello {1} {0:F2} {{!");
}

TEST(FormatComposite, MalformedFormatsAreErrors) {
    // With 1.5 as the sole argument, {1} has nothing to show, and D2 fails because D takes whole
    // numbers.
    for (const char* format : {"{0", "{}", "{x}", "{1}", "a } b", "{0,x}", "{0,99999999}", "{0:D2}"}) {
        EXPECT_THROW(FormatComposite(format, 1.5), std::invalid_argument) << format;
    }
}

}  // namespace
}  // namespace corvel
