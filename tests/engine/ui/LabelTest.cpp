/*
 * Sets text, mark-up, wrapping, size and colour on labels and checks what they parse to, lay out
 * and draw. Make puts a label in the middle of a new canvas; the parsed text, the layout and the
 * preferred sizes are then asked of the label itself, in places with no frame in between. What is
 * drawn comes from the picture, which is read only after Frame.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "UIFixture.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {
namespace {

class Labels : public UIFixture {
protected:
    // Each call makes another canvas, so two labels made in one test have separate roots and one
    // can be destroyed alone.
    Text& Make(std::string text, glm::vec2 size = {400, 100}) {
        Node& canvas = MakeCanvas();
        auto& label = Child(canvas, "Label", size).AddComponent<Text>();
        label.SetText(std::move(text));
        return label;
    }
};

TEST_F(Labels, MarkupIsReadUnlessTheLabelIsLiteral) {
    auto& label = Make("<b>Ash</b> moves to <3,1>");
    EXPECT_EQ(label.Parsed().PlainText(), "Ash moves to <3,1>");
    label.SetRichTextEnabled(false);
    EXPECT_EQ(label.Parsed().PlainText(), "<b>Ash</b> moves to <3,1>");
    Frame();
    // The literal text has 22 characters besides spaces, 44 triangles at two each. The parsed text
    // has 15, or 30 triangles, and would fall short of 40.
    EXPECT_GT(Picture().TriangleCount(), 2u * 20) << "every character of the literal text is drawn";
}

TEST_F(Labels, ANewColourReachesTheGlyphsOfTextAlreadyLaidOut) {
    auto& label = Make("Line of Three");
    Frame();
    ASSERT_FALSE(label.Layout().Glyphs().empty());
    label.SetColor({1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(label.Layout().Glyphs().front().color.a, 0.5f);
}

TEST_F(Labels, ANewColourKeepsTheLayoutAndRecoloursOnlyWhatTheMarkupLeavesToTheLabel) {
    // Each row gives the label a colour after it was laid out, which must come to what a label laid out in
    // that colour from the start shows: the same glyphs in the same places, the mark-up's red kept.
    const Color red = *RichText::ParseColor("red");
    const Color cases[] = {{1, 1, 1, 0.5f}, {0.2f, 0.6f, 1, 1}, {1, 1, 1, 0}, {2, -1, 0.5f, 1}};
    const std::string text = "<color=red>128</color> damage to the ash wolf, <b>bleeding</b>";
    auto& faded = Make(text, {120, 200});
    Frame();
    ASSERT_GT(faded.Layout().Lines().size(), 1u) << "the text wraps, so that a new layout would show";
    for (const auto& color : cases) {
        const std::string row = fmt::format("colour {} {} {} {}", color.r, color.g, color.b, color.a);
        faded.SetColor(color);
        auto& fresh = Make(text, {120, 200});
        fresh.SetColor(color);
        // The last row, {2, -1, 0.5, 1}, comes to {1, 0, 0.5, 1}.
        const Color clamped{std::clamp(color.r, 0.f, 1.f), std::clamp(color.g, 0.f, 1.f),
                            std::clamp(color.b, 0.f, 1.f), std::clamp(color.a, 0.f, 1.f)};
        const auto& got = faded.Layout().Glyphs();
        const auto& want = fresh.Layout().Glyphs();
        ASSERT_EQ(got.size(), want.size()) << row;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].id, want[i].id) << row << ", glyph " << i;
            EXPECT_EQ(got[i].pen, want[i].pen) << row << ", glyph " << i;
            EXPECT_EQ(got[i].color, want[i].color) << row << ", glyph " << i;
            // The first three glyphs are the 128 in red mark-up, which keeps its own colour and
            // alpha whatever the label's are.
            EXPECT_EQ(got[i].color, i < 3 ? red : clamped) << row << ", glyph " << i;
        }
        Frame();
        // Destroying the root takes the fresh label's canvas with it, so only the faded label
        // carries over to the next row.
        app.Destroy(*fresh.Owner().Root());
    }
}

TEST_F(Labels, PreferredSizesFollowTheTextAndTheWidth) {
    auto& label = Make("a rather long line of words that will have to wrap", {100, 20});
    // The preferred width is that of the text on one line, whatever the box. More than 200 in a
    // box 100 wide needs at least three lines.
    const float oneLine = label.PreferredWidth();
    EXPECT_GT(oneLine, 200);
    EXPECT_GT(label.PreferredHeight(), 3 * label.FontSize());
    label.SetWrap(false);
    EXPECT_LT(label.PreferredHeight(), 2 * label.FontSize());
    label.SetText("a");
    EXPECT_LT(label.PreferredWidth(), oneLine / 10);
}

TEST_F(Labels, AlignmentUsesTheBoxWidthWhetherOrNotTheLabelWraps) {
    // The label's box spans x 440..840 on the screen.
    const struct {
        HorizontalAlignment alignment;
        bool wrap;
        float left;  // Where the drawn text starts, as a share of the room the text leaves in the box.
    } cases[] = {{HorizontalAlignment::Left, false, 0},     {HorizontalAlignment::Center, false, 0.5f},
                 {HorizontalAlignment::Right, false, 1},    {HorizontalAlignment::Left, true, 0},
                 {HorizontalAlignment::Center, true, 0.5f}, {HorizontalAlignment::Right, true, 1}};
    auto& label = Make("Camp");
    for (const auto& [alignment, wrap, left] : cases) {
        label.SetWrap(wrap);
        label.SetAlignment(alignment, VerticalAlignment::Middle);
        Frame();
        // Nothing but the label is drawn, so the outermost vertices give the text's edges.
        float low = 1e9f, high = -1e9f;
        for (const auto& vertex : Picture().SortedVertices()) {
            low = std::min(low, vertex.position.x);
            high = std::max(high, vertex.position.x);
        }
        ASSERT_LT(low, high);
        // For text 100 wide the room is 300, so centred text would start at 440 + 150 = 590.
        const float room = 400 - (high - low);
        EXPECT_NEAR(low, 440 + room * left, 4) << "alignment " << int(alignment) << " wrap " << wrap;
        EXPECT_FALSE(label.Layout().Overflows());
    }
}

TEST_F(Labels, AOneLineLabelShrinksToFitItsWidth) {
    auto& label = Make("a rather long line of words for a narrow box", {200, 100});
    label.SetWrap(false);
    // The line may not break, so the font has to shrink until it fits the width of 200; the check
    // below leaves half a pixel of play.
    label.SetAutoSize(true, 8, 40);
    EXPECT_LT(label.Layout().FontSize(), 20);
    EXPECT_LE(label.Layout().ContentSize().x, 200.5f);
    EXPECT_EQ(label.Layout().Lines().size(), 1u);
}

TEST_F(Labels, TheLinkUnderAPointIsFound) {
    auto& label = Make("<link=mail7>Open</link> or not");
    label.SetFontSize(40);
    Frame();
    // The label's box spans x 440..840 and y 310..410 on the screen; the link starts the top line.
    const TextLink* link = label.LinkAt({450, 390, 0});
    // The point was 10 right of the box's left edge and 20 below its top, inside the first word.
    // The second point, at x 830, lies past the end of the link.
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->id, "mail7");
    EXPECT_EQ(link->text, "Open");
    EXPECT_EQ(label.LinkAt({830, 390, 0}), nullptr);
}

TEST_F(Labels, AStyleGivesTheThemesLookWhereTheLabelSetsNone) {
    // The look gives a size of 40, a colour and bold. Label B sets its own size, which wins, and
    // still takes bold from the look.
    app.Service<UIFonts>().SetLook("title", {40, {1, 0.8f, 0.4f, 1}, true});
    Node& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
        <Node name="A"><Text style="title">Camp</Text></Node>
        <Node name="B"><Text style="title" fontSize="20">Camp</Text></Node>
    </Node></Scene>)");
    auto* a = root.Find("A")->GetComponent<Text>();
    auto* b = root.Find("B")->GetComponent<Text>();
    EXPECT_EQ(a->GetText(), "Camp");
    EXPECT_FLOAT_EQ(a->FontSize(), 40);
    EXPECT_TRUE(a->Bold());
    EXPECT_FLOAT_EQ(b->FontSize(), 20);
    EXPECT_TRUE(b->Bold());
}

}  // namespace
}  // namespace corvel::engine
