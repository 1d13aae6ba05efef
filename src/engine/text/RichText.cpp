/*
 * Turns markup into runs of text that each carry one style, and collects the links with their
 * text. Parse hands the markup to a Parser, whose Run cuts it at angle brackets, lets Apply change
 * the style in force, and passes the text between to Append. What looks like a tag but is not
 * understood stays in the text as written. Escape goes the other way and wraps text so that Parse
 * gives it back unchanged.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvel::engine {
namespace {

constexpr std::string_view NOPARSE_END = "</noparse>";

// ASCII letters only, whatever the locale, so the bytes of UTF-8 characters pass unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Adding on the left of the comparison, rather than subtracting, keeps a text shorter than the
// needle from wrapping.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        if (SameLetters(text.substr(at, needle.size()), needle)) return at;
    }
    return std::string_view::npos;
}

std::optional<float> ParseSize(std::string_view value) {
    float size = 0;
    const auto* end = value.data() + value.size();
    const auto [ptr, error] = std::from_chars(value.data(), end, size);
    // The whole value must be a number, so "24" passes and "24px" does not. from_chars also reads
    // "nan", which both range comparisons would let through; isfinite stops it.
    if (error != std::errc() || ptr != end || !std::isfinite(size) || size <= 0 || size > 1000)
        return std::nullopt;
    return size;
}

std::string Unquote(std::string_view value) {
    // Needs two characters, so that a lone quote mark is not taken for both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

/// Reads tags as they come and keeps the style in force.
class Parser {
public:
    // For "a<b>c</b>" it appends "a", applies b, appends "c" in bold and applies /b. The result is
    // moved out at the end, so a Parser serves one call.
    RichText Run(std::string_view markup) {
        std::size_t at = 0;
        while (at < markup.size()) {
            const auto open = markup.find('<', at);
            if (open == std::string_view::npos) {
                Append(markup.substr(at));
                break;
            }
            Append(markup.substr(at, open - at));
            const auto close = markup.find_first_of("<>", open + 1);
            if (close == std::string_view::npos) {
                Append(markup.substr(open));
                break;
            }
            if (markup[close] == '<') {  // "5 < 6 <b>": the first < opens nothing.
                Append(markup.substr(open, close - open));
                at = close;
                continue;
            }
            const auto tag = markup.substr(open + 1, close - open - 1);
            at = close + 1;
            if (SameLetters(tag, "noparse")) {
                auto end = FindNoCase(markup, NOPARSE_END, at);
                // Without an end tag, the rest of the markup is literal.
                if (end == std::string_view::npos) end = markup.size();
                Append(markup.substr(at, end - at));
                // When the end tag is missing, end is already the markup's size and adding the
                // tag's length would pass it.
                at = std::min(markup.size(), end + NOPARSE_END.size());
            } else if (!Apply(tag)) {
                // An unknown tag or a bad value shows with its brackets, so that a mistake can be
                // seen in the text.
                Append(markup.substr(open, close - open + 1));
            }
        }
        return std::move(result);
    }

private:
    // Returns false for what is no tag, having changed nothing, and Run then shows it as text.
    bool Apply(std::string_view tag) {
        const auto equals = tag.find('=');
        const auto name = tag.substr(0, equals);
        const auto value = equals == std::string_view::npos ? std::string_view() : tag.substr(equals + 1);
        const bool hasValue = equals != std::string_view::npos;
        if (SameLetters(name, "color") && hasValue) {
            auto color = RichText::ParseColor(Unquote(value));
            if (!color) return false;
            colors.push_back(*color);
            return true;
        }
        if (SameLetters(name, "size") && hasValue) {
            auto size = ParseSize(Unquote(value));
            if (!size) return false;
            sizes.push_back(*size);
            return true;
        }
        if (SameLetters(name, "link") && hasValue) {
            // The index is taken before the entry is added, so it points at the new link. Links do
            // not nest: a second one replaces the first, and /link ends whichever is open.
            link = int(result.links.size());
            result.links.push_back({Unquote(value), {}});
            return true;
        }
        if (hasValue) return false;
        // Closing a style that is not open says nothing, and is dropped like any closing tag.
        if (SameLetters(name, "b")) {
            // Counted rather than set, so in "<b>x<b>y</b>z</b>" the z is still bold.
            ++bold;
        } else if (SameLetters(name, "/b")) {
            bold = std::max(0, bold - 1);
        } else if (SameLetters(name, "/color")) {
            // Goes back to the colour that was in force around this one.
            if (!colors.empty()) colors.pop_back();
        } else if (SameLetters(name, "/size")) {
            if (!sizes.empty()) sizes.pop_back();
        } else if (SameLetters(name, "/link")) {
            link = -1;
        } else {
            return false;
        }
        return true;
    }

    void Append(std::string_view text) {
        // Tags that follow each other directly leave no empty run between them.
        if (text.empty()) return;
        TextRun run;
        if (!colors.empty()) run.color = colors.back();
        if (!sizes.empty()) run.size = sizes.back();
        run.bold = bold > 0;
        run.link = link;
        // A link gathers its text here even when style changes split it over several runs.
        if (link >= 0) result.links[std::size_t(link)].text += text;
        auto& runs = result.runs;
        // Text in an unchanged style joins the last run, so "5 < 6", which Run appends in two
        // pieces, is still one run.
        if (!runs.empty() && runs.back().color == run.color && runs.back().size == run.size &&
            runs.back().bold == run.bold && runs.back().link == run.link) {
            runs.back().text += text;
        } else {
            run.text = std::string(text);
            runs.push_back(std::move(run));
        }
    }

    RichText result;
    // A stack: the last colour is in force, and an empty one leaves the run's default. The sizes
    // work alike.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    // Index into result.links, or -1 outside a link.
    int link = -1;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    // Names give the game's own palette rather than pure primaries, which look harsh on its panels.
    static constexpr struct {
        std::string_view name;
        Color color;
    } NAMED[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {0xd5 / 255.0f, 0x53 / 255.0f, 0x4a / 255.0f, 1}},
        {"green", {0x5f / 255.0f, 0xb8 / 255.0f, 0x6a / 255.0f, 1}},
        {"blue", {0x5b / 255.0f, 0x9b / 255.0f, 0xe0 / 255.0f, 1}},
        {"yellow", {0xe2 / 255.0f, 0xb6 / 255.0f, 0x5c / 255.0f, 1}},
        {"orange", {0xe0 / 255.0f, 0x8a / 255.0f, 0x3c / 255.0f, 1}},
        {"purple", {0x9b / 255.0f, 0x6b / 255.0f, 0xd0 / 255.0f, 1}},
        {"grey", {0xa9 / 255.0f, 0x9f / 255.0f, 0xb8 / 255.0f, 1}},
    };
    if (value.empty()) return std::nullopt;
    // A value without # is looked up as a name, in any case of letters.
    if (value.front() != '#') {
        for (const auto& [name, color] : NAMED) {
            if (SameLetters(name, value)) return color;
        }
        return std::nullopt;
    }
    const auto digits = value.substr(1);
    // Six digits or eight, the last two being alpha. Both counts are even, so the loop below finds
    // a second digit for each pair.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "#ff8000", ff is 15 * 16 + 15 = 255 and gives 1, 80 is 128 and gives about 0.5, and
        // 00 gives 0. With six digits alpha keeps its 1.
        channels[i / 2] = float(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

RichText RichText::Parse(std::string_view markup) {
    return Parser().Run(markup);
}

RichText RichText::Literal(std::string_view text) {
    RichText result;
    // Empty text gives no runs, as it does in Parse.
    if (text.empty()) return result;
    TextRun run;
    run.text = std::string(text);
    result.runs.push_back(std::move(run));
    return result;
}

std::string RichText::Escape(std::string_view text) {
    // Inside noparse only its own end tag means anything; one in the text is cut so that it shows instead.
    std::string escaped = "<noparse>";
    std::size_t at = 0;
    while (true) {
        // Searches without regard to case because Run ends a noparse stretch that way too.
        const auto end = FindNoCase(text, NOPARSE_END, at);
        if (end == std::string_view::npos) break;
        escaped += text.substr(at, end - at);
        // The < ends one noparse stretch and the rest of the tag begins the next, so
        // "a</noparse>b" becomes "<noparse>a<</noparse><noparse>/noparse>b</noparse>", which
        // parses back to the same text.
        escaped += "<</noparse><noparse>";
        // Copied from the text, not from the constant, to keep the case it was written in.
        escaped += text.substr(end + 1, NOPARSE_END.size() - 1);
        at = end + NOPARSE_END.size();
    }
    escaped += text.substr(at);
    escaped += "</noparse>";
    return escaped;
}

// Joins the runs in order, which leaves the text as shown, without the tags that Parse understood.
std::string RichText::PlainText() const {
    std::string plain;
    for (const auto& run : runs) plain += run.text;
    return plain;
}

}  // namespace corvel::engine
