/*
 * Turns a format string with numbered items and a list of values into text. FormatComposite walks
 * the format from left to right, copies literal text and splits an item into index, width and
 * spec. FormatValue then picks the path: Plain for text, truth values, non-finite numbers or an
 * empty spec, Standard for a letter with a count, Pattern for the rest. The number paths work on a
 * Decimal, which is shifted and rounded there and laid out by Render, so rounding acts on decimal
 * digits and not on a binary float.
 */
#include "foundation/util/Format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/util/Utf8.h"

namespace corvel {
namespace {

// Widths beyond this are surely a mistake in the data, and would allocate without bound.
constexpr int MAX_WIDTH = 1'000'000;
constexpr int MAX_DECIMALS = 99;

// Quotes the entire composite format when FormatComposite calls it, but only the item's spec when
// Standard does. Being noreturn, it lets Standard end in its default case without a value.
[[noreturn]] void Malformed(std::string_view format, std::string_view problem) {
    throw std::invalid_argument(fmt::format("the format \"{}\" {}", format, problem));
}

/// A number as decimal digits: 0.d1d2d3... times ten to the exponent. No digits means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    // Dropping trailing zeros leaves the exponent alone, while a leading zero takes one from it:
    // digits 0050 with exponent 3 become 5 with exponent 1.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos) {
            digits.clear();
        } else if (first > 0) {
            digits.erase(0, first);
            exponent -= int(first);
        }
    }

    /// Rounds to this many digits after the point, halves away from zero.
    void Round(int decimals) {
        const int keep = exponent + decimals;
        // The first digit then lies beyond the first dropped place, so the value is below a tenth
        // of the last kept unit and rounds to zero.
        if (keep < 0) {
            digits.clear();
            return;
        }
        if (int(digits.size()) <= keep) return;
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[std::size_t(i)] == '9') digits[std::size_t(i--)] = '0';
            // The carry ran off the front: 9.996 at two decimals keeps 999, which turns to 000 and
            // then 1000 while the exponent goes from 1 to 2, so the value is 10. The same path
            // lifts 0.6 at no decimals, where no digit is kept, to 1.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[std::size_t(i)];
            }
        }
        Trim();
    }
};

// A template, so that a float yields its own shortest digits: 0.1f gives the single digit 1, where
// widening it to double first would give 10000000149011612.
template <class Float>
Decimal FromReal(Float value) {
    char buffer[64];
    // The shortest digits that read back as the same value, as d.ddde±x.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    const auto e = text.find('e');
    Decimal decimal;
    decimal.negative = std::signbit(value);
    for (const char c : text.substr(0, e))
        if (c != '.') decimal.digits.push_back(c);
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Scientific form has one digit before the point and Decimal has none, hence the extra one:
    // 12.5 is written 1.25e+01 and becomes digits 125 with exponent 2.
    decimal.exponent = exponent + 1;
    decimal.Trim();
    return decimal;
}

Decimal FromWhole(bool negative, std::uint64_t magnitude) {
    Decimal decimal;
    decimal.negative = negative;
    decimal.digits = std::to_string(magnitude);
    decimal.exponent = int(decimal.digits.size());
    decimal.Trim();
    return decimal;
}

// Least digit counts and grouping for Render, which does not read maxFraction; callers must round
// the Decimal beforehand.
struct Layout {
    int minInteger = 1;
    int minFraction = 0;
    int maxFraction = 0;
    bool grouped = false;
};

std::string Render(const Decimal& decimal, const Layout& layout) {
    std::string integer;
    if (decimal.exponent > 0) {
        // substr stops at the last digit, and resize puts back the zeros that Trim took: digits 12
        // with exponent 4 give 1200.
        integer = decimal.digits.substr(0, std::size_t(decimal.exponent));
        integer.resize(std::size_t(decimal.exponent), '0');
    }
    if (int(integer.size()) < layout.minInteger)
        integer.insert(0, std::size_t(layout.minInteger) - integer.size(), '0');
    if (layout.grouped) {
        // Working from the right keeps the remaining positions valid: 1234567 gets a comma at 4,
        // then at 1. Padding zeros are already in place and are grouped too.
        for (int at = int(integer.size()) - 3; at > 0; at -= 3) integer.insert(std::size_t(at), 1, ',');
    }

    std::string fraction;
    if (decimal.exponent < 0) fraction.assign(std::size_t(-decimal.exponent), '0');
    if (std::size_t(std::max(decimal.exponent, 0)) < decimal.digits.size())
        fraction += decimal.digits.substr(std::size_t(std::max(decimal.exponent, 0)));
    if (int(fraction.size()) < layout.minFraction) fraction.resize(std::size_t(layout.minFraction), '0');

    std::string text;
    // A value that rounded to zero has no digits and loses its sign, so -0.001 under F2 reads
    // 0.00.
    if (decimal.negative && !decimal.digits.empty()) text.push_back('-');
    text += integer;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

std::optional<Decimal> AsDecimal(const FormatArgument& argument) {
    // The magnitude is taken in unsigned arithmetic, since the lowest int64 value has no positive
    // counterpart in its own type.
    if (const auto* value = std::get_if<std::int64_t>(&argument))
        return FromWhole(*value < 0, *value < 0 ? 0 - std::uint64_t(*value) : std::uint64_t(*value));
    if (const auto* value = std::get_if<std::uint64_t>(&argument)) return FromWhole(false, *value);
    if (const auto* value = std::get_if<float>(&argument)) return FromReal(*value);
    if (const auto* value = std::get_if<double>(&argument)) return FromReal(*value);
    return std::nullopt;
}

std::string Plain(const FormatArgument& argument) {
    struct Visitor {
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(std::uint64_t value) const { return std::to_string(value); }
        std::string operator()(float value) const { return Shortest(value); }
        std::string operator()(double value) const { return Shortest(value); }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
        std::string operator()(const std::string& value) const { return value; }

        static std::string Shortest(double value) {
            if (std::isnan(value)) return "NaN";
            if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
            auto text = fmt::format("{}", value);
            for (auto& c : text)
                if (c == 'e') c = 'E';
            return text;
        }
        static std::string Shortest(float value) {
            if (!std::isfinite(value)) return Shortest(double(value));
            auto text = fmt::format("{}", value);
            for (auto& c : text)
                if (c == 'e') c = 'E';
            return text;
        }
    };
    return std::visit(Visitor{}, argument);
}

bool IsFinite(const FormatArgument& argument) {
    if (const auto* value = std::get_if<float>(&argument)) return std::isfinite(*value);
    if (const auto* value = std::get_if<double>(&argument)) return std::isfinite(*value);
    return true;
}

bool IsWhole(const FormatArgument& argument) {
    return std::holds_alternative<std::int64_t>(argument) || std::holds_alternative<std::uint64_t>(argument);
}

// The count means decimals for F, N and P but the least number of digits for D, so -7 under D3
// gives -007; G and R ignore it. The decimal comes by value because the cases shift and round
// their own copy.
std::string Standard(std::string_view whole, char kind, std::optional<int> count, Decimal decimal,
                     const FormatArgument& argument) {
    switch (kind) {
        case 'F':
        case 'N': {
            const int decimals = count.value_or(2);
            decimal.Round(decimals);
            return Render(decimal, {1, decimals, decimals, kind == 'N'});
        }
        case 'P': {
            const int decimals = count.value_or(2);
            // Two more in the exponent multiply by 100 before rounding: 0.12345 under P1 becomes
            // 12.345, then 12.3 %. Zero is left alone, since Render would write the larger
            // exponent as extra zeros.
            decimal.exponent += decimal.digits.empty() ? 0 : 2;
            decimal.Round(decimals);
            return Render(decimal, {1, decimals, decimals, true}) + " %";
        }
        case 'D': {
            if (!IsWhole(argument)) Malformed(whole, "needs a whole number");
            return Render(decimal, {count.value_or(1), 0, 0, false});
        }
        case 'G':
        case 'R':
            return Plain(argument);
        default:
            Malformed(whole, "is not a number format");
    }
}

std::string Pattern(std::string_view pattern, Decimal decimal) {
    const auto first = pattern.find_first_of("0#.,");
    if (first == std::string_view::npos) return std::string(pattern);
    auto last = pattern.find_last_of("0#.,");
    const auto prefix = pattern.substr(0, first);
    const auto number = pattern.substr(first, last - first + 1);
    const auto suffix = pattern.substr(last + 1);

    Layout layout{0, 0, 0, false};
    const auto point = number.find('.');
    const auto integerPart = number.substr(0, point);
    const auto fractionPart = point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
    const auto firstZero = integerPart.find('0');
    if (firstZero != std::string_view::npos) {
        // From the first 0 onwards a # counts as a required digit too: #,##0 asks for one digit,
        // #00 for two and 0# for two.
        for (const char c : integerPart.substr(firstZero))
            if (c == '0' || c == '#') ++layout.minInteger;
    }
    layout.grouped = integerPart.find(',') != std::string_view::npos;
    for (const char c : fractionPart) {
        // A 0 also makes the places before it required: 0.0# shows one or two decimals, 0.#0
        // exactly two.
        if (c == '0') layout.minFraction = ++layout.maxFraction;
        if (c == '#') ++layout.maxFraction;
    }

    int percents = 0;
    for (const char c : prefix) percents += c == '%';
    for (const char c : suffix) percents += c == '%';
    // The shift must come before Round, or decimals would be dropped from the unscaled value:
    // 0.256 under 0% becomes 25.6 and then 26%.
    if (!decimal.digits.empty()) decimal.exponent += 2 * percents;
    decimal.Round(layout.maxFraction);
    return std::string(prefix) + Render(decimal, layout) + std::string(suffix);
}

std::string FormatValue(const FormatArgument& argument, std::string_view spec) {
    const auto decimal = AsDecimal(argument);
    if (spec.empty() || !decimal || !IsFinite(argument)) return Plain(argument);

    const char kind = char(spec[0] >= 'a' && spec[0] <= 'z' ? spec[0] - 'a' + 'A' : spec[0]);
    const auto rest = spec.substr(1);
    // F2 passes as a letter with at most two digits; 0.00 starts with no letter and goes to
    // Pattern.
    const bool standard = kind >= 'A' && kind <= 'Z' && rest.size() <= 2 &&
                          rest.find_first_not_of("0123456789") == std::string_view::npos;
    if (!standard) return Pattern(spec, *decimal);
    std::optional<int> count;
    if (!rest.empty()) {
        int digits = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), digits);
        count = std::min(digits, MAX_DECIMALS);
    }
    return Standard(spec, kind, count, *decimal, argument);
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t at = 0; at < format.size();) {
        const char c = format[at];
        if (c == '}') {
            if (at + 1 < format.size() && format[at + 1] == '}') {
                out.push_back('}');
                at += 2;
                continue;
            }
            Malformed(format, "has a '}' that closes nothing");
        }
        if (c != '{') {
            // Copying byte by byte keeps UTF-8 intact, because no byte of a multi-byte character
            // equals a brace.
            out.push_back(c);
            ++at;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '{') {
            out.push_back('{');
            at += 2;
            continue;
        }

        const auto close = format.find('}', at);
        if (close == std::string_view::npos) Malformed(format, "has a '{' that is never closed");
        const auto item = format.substr(at + 1, close - at - 1);
        at = close + 1;

        // The colon is found before the comma is sought, so the comma in {0:#,##0} stays in the
        // spec and is not taken for a width.
        const auto colon = item.find(':');
        const auto head = item.substr(0, colon);
        const auto spec = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        const auto comma = head.find(',');
        const auto indexText = head.substr(0, comma);

        std::size_t index = 0;
        // from_chars skips no spaces and must use up the whole text, so {0x} and { 0} are refused.
        if (indexText.empty() ||
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index).ptr !=
                indexText.data() + indexText.size())
            Malformed(format, "has an item without an index");
        if (index >= arguments.size())
            Malformed(format, fmt::format("asks for argument {} of {}", index, arguments.size()));

        int width = 0;
        if (comma != std::string_view::npos) {
            auto widthText = head.substr(comma + 1);
            while (!widthText.empty() && widthText.front() == ' ') widthText.remove_prefix(1);
            while (!widthText.empty() && widthText.back() == ' ') widthText.remove_suffix(1);
            const auto* end = widthText.data() + widthText.size();
            if (widthText.empty() || std::from_chars(widthText.data(), end, width).ptr != end ||
                std::abs(width) > MAX_WIDTH)
                Malformed(format, "has a width that is no number");
        }

        const auto text = FormatValue(arguments[index], spec);
        // Measured with CodePointCount because text.size() counts bytes, which would pad non-ASCII
        // text too little.
        const auto length = CodePointCount(text);
        // The comparison guards the unsigned subtraction: text longer than the width gets no
        // padding instead of a huge wrapped count.
        const auto padding =
            std::size_t(std::abs(width)) > length ? std::size_t(std::abs(width)) - length : 0;
        if (width > 0) out.append(padding, ' ');
        out += text;
        if (width < 0) out.append(padding, ' ');
    }
    return out;
}

}  // namespace corvel
