/*
 * Checks the parser that turns markup into styled runs and links, along with the two ways to show
 * text as typed. Tables pair a markup string with the exact runs expected, so a change in how text
 * is split fails as much as a wrong style does. Literal takes text without reading tags, while
 * Escape prepares it to be placed inside other markup and parsed.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace corvel::engine {
namespace {

// The pure red of #FF0000, not the colour that the name "red" stands for.
const Color RED{1, 0, 0, 1};

// The defaults describe a run without any style; a link of -1 means the run belongs to none.
TextRun Styled(std::string text, std::optional<Color> color = {}, std::optional<float> size = {},
               bool bold = false, int link = -1) {
    return {std::move(text), color, size, bold, link};
}

TEST(RichText, ReadsItsTagsAndPrintsEverythingElseAsWritten) {
    const auto green = RichText::ParseColor("green");
    // A tag that is unknown, unfinished or has a bad value stays in the text. A closing tag of a
    // known kind vanishes even with nothing open, so after a rejected colour the opening tag is
    // shown but its closing tag is not.
    const struct {
        const char* markup;
        std::vector<TextRun> runs;
    } cases[] = {
        {"moves to <3,1>", {Styled("moves to <3,1>")}},
        {"<color=#FF0000>red</color> plain", {Styled("red", RED), Styled(" plain")}},
        {"<COLOR=green>ok</Color>", {Styled("ok", green)}},
        {"<color=#ff0000><color=green>in</color>out</color>", {Styled("in", green), Styled("out", RED)}},
        {"<size=24>big</size>", {Styled("big", {}, 24.0f)}},
        {"<b>bold</b> <B>too</B>", {Styled("bold", {}, {}, true), Styled(" "), Styled("too", {}, {}, true)}},
        {"5 < 6 <b>x</b>", {Styled("5 < 6 "), Styled("x", {}, {}, true)}},
        {"a <b", {Styled("a <b")}},
        {"<color=#zzzzzz>x</color>", {Styled("<color=#zzzzzz>x")}},
        {"<size=huge>x", {Styled("<size=huge>x")}},
        {"</color></b>x", {Styled("x")}},
        {"<unknown>tag</unknown>", {Styled("<unknown>tag</unknown>")}},
        {"  two  blanks  \n", {Styled("  two  blanks  \n")}},
        {"<noparse><b>as is</b></noparse><b>b</b>", {Styled("<b>as is</b>"), Styled("b", {}, {}, true)}},
        {"", {}},
    };
    for (const auto& [markup, runs] : cases) {
        EXPECT_EQ(RichText::Parse(markup).runs, runs) << markup;
    }
}

TEST(RichText, GathersLinksWithTheirShownText) {
    // The runs are "Open ", the first link, " or ", a bold "a", "xe" and ".". The bold tag splits
    // the second link into two runs, yet its gathered text is the whole "axe".
    const auto text =
        RichText::Parse("Open <link=\"url\">https://example.org</link> or <link=item><b>a</b>xe</link>.");
    ASSERT_EQ(text.links.size(), 2u);
    EXPECT_EQ(text.links[0], (TextLink{"url", "https://example.org"}));
    EXPECT_EQ(text.links[1], (TextLink{"item", "axe"}));
    EXPECT_EQ(text.runs[1].link, 0);
    EXPECT_EQ(text.runs[3].link, 1);
    EXPECT_TRUE(text.runs[3].bold);
    EXPECT_EQ(text.runs.back().link, -1);
    EXPECT_EQ(text.PlainText(), "Open https://example.org or axe.");
}

TEST(RichText, ShowsPlayersTextAsTypedLiterallyOrEscaped) {
    // Several of these contain the markup's own closing noparse tag, in either case, which would
    // end a simple noparse wrapping early and let the rest be read as tags.
    const std::string typed[] = {"<color=red>hi</color>", "a </noparse><b>b</b>", "x</NOPARSE>y<",
                                 "<noparse>", ""};
    for (const auto& text : typed) {
        const auto literal = RichText::Literal(text);
        EXPECT_EQ(literal.PlainText(), text);
        const auto escaped = RichText::Parse(RichText::Escape(text));
        EXPECT_EQ(escaped.PlainText(), text) << RichText::Escape(text);
        // The shown text alone would not reveal a tag that took effect, so the style of the runs
        // is checked too.
        for (const auto& run : escaped.runs) {
            EXPECT_FALSE(run.color || run.size || run.bold) << text;
        }
    }
    // Escaped text must hold back its own tags without shutting out the style around it: the name
    // shows its b tags and is still green.
    const auto inLabel =
        RichText::Parse("<color=green>" + RichText::Escape("<b>Mallory</b>") + "</color> joined");
    EXPECT_EQ(inLabel.PlainText(), "<b>Mallory</b> joined");
    EXPECT_EQ(inLabel.runs[0].color, RichText::ParseColor("green"));
}

TEST(RichText, ReadsColoursByHexAndName) {
    // Six digits give an alpha of 1 and eight carry their own, so 80 becomes 128 / 255, about 0.5.
    // Names ignore case. A wrong number of digits, a digit that is not hex or an unknown name
    // gives no colour, not a fallback.
    const struct {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        {"#e2b65c", Color{0xe2 / 255.0f, 0xb6 / 255.0f, 0x5c / 255.0f, 1}},
        {"#FFFFFF80", Color{1, 1, 1, 0x80 / 255.0f}},
        {"RED", Color{0xd5 / 255.0f, 0x53 / 255.0f, 0x4a / 255.0f, 1}},
        {"#12345", std::nullopt},
        {"#12345g", std::nullopt},
        {"chartreuse", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, color] : cases) EXPECT_EQ(RichText::ParseColor(text), color) << text;
}

}  // namespace
}  // namespace corvel::engine
