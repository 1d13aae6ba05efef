/*
 * Takes text from markup to pixels: parsed rich text is built into lines and glyph pens, emitted
 * as quads into a draw list with pictures from a glyph atlas, and in one test rendered offscreen.
 * The layout and atlas tests share one font set loaded for the whole suite, while the shaping test
 * loads fresh sets to compare with a face that has already been used. Most expected sizes are
 * measured with the same fonts instead of being written as numbers. Layout coordinates start at
 * the bottom left of the box with y going up, so a line's top is greater than its bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace corvel::engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Loaded once before the first test of the suite and released after the last. Tests must treat
    // the set as read only, since a change would carry over into the next test.
    static void SetUpTestSuite() { fonts = FontSet::LoadDefault(); }
    static void TearDownTestSuite() { fonts.reset(); }

    // Gives a new style on each call, so a test can alter its copy freely while the font set stays
    // shared. The default of 20 is also written out in tests below that compute line heights and
    // size ratios, so the two must change together.
    static TextStyle Style(float size = 20) {
        TextStyle style;
        style.fonts = fonts;
        style.size = size;
        return style;
    }

    // The layout is returned by value, but its glyphs point at faces owned by the font set, which
    // the fixture keeps alive until the suite ends.
    static TextLayout Layout(std::string_view markup, const TextStyle& style, glm::vec2 box) {
        TextLayout layout;
        layout.Build(RichText::Parse(markup), style, box);
        return layout;
    }

    // Measures the unwrapped width at the default size. Other tests use it as their yardstick for
    // box widths, blanks and alignment.
    static float Width(std::string_view markup) {
        return TextLayout::PreferredWidth(RichText::Parse(markup), Style());
    }

    static inline std::shared_ptr<FontSet> fonts;
};

TEST_F(TextLayoutTest, WrapsBetweenWordsAndKeepsEachLineInsideItsBox) {
    // A box 2.2 times as wide as one word has room for two of these words with a blank between
    // them but not for three, so four words make two lines.
    const float oneWord = Width("gamma");
    const auto layout = Layout("alpha beta gamma delta", Style(), {oneWord * 2.2f, 500});
    // ASSERT, not EXPECT, because the checks after it only make sense once there are exactly two
    // lines.
    ASSERT_EQ(layout.Lines().size(), 2u);
    for (const auto& line : layout.Lines()) EXPECT_LE(line.width, oneWord * 2.2f);
    EXPECT_FALSE(layout.Overflows());
    EXPECT_EQ(layout.Glyphs().front().line, 0);
    EXPECT_EQ(layout.Glyphs().back().line, 1);

    // Without wrapping the same text stays on one line, although that line is wider than the box.
    auto single = Style();
    single.wrap = false;
    EXPECT_EQ(Layout("alpha beta gamma delta", single, {oneWord * 2.2f, 500}).Lines().size(), 1u);
}

TEST_F(TextLayoutTest, BreaksAtEachLineFeedAndKeepsEmptyLines) {
    const struct {
        const char* text;
        // A line feed opens a new line even when nothing follows it, so "one\n" has two lines. A
        // carriage return with its line feed is a single break, and empty text still has one line.
        std::size_t lines;
    } cases[] = {{"one", 1}, {"one\ntwo", 2}, {"one\n\nthree", 3}, {"one\n", 2}, {"one\r\ntwo", 2}, {"", 1}};
    const auto style = Style();
    // LineHeight() is for a font size of 1, so it is multiplied by the style's size of 20. Three
    // lines should then be 60 times LineHeight() high, empty ones included.
    const float lineHeight = fonts->Primary(false).LineHeight() * 20;
    for (const auto& [text, count] : cases) {
        const auto layout = Layout(text, style, {400, 500});
        EXPECT_EQ(layout.Lines().size(), count) << text;
        EXPECT_NEAR(layout.ContentSize().y, lineHeight * float(count), 1e-3f) << text;
    }
}

TEST_F(TextLayoutTest, LeadingAndRepeatedBlanksTakeTheirRoom) {
    // Found as a difference because a blank on its own is at the end of its line and would measure
    // as nothing.
    const float blank = Width(" x") - Width("x");
    EXPECT_GT(blank, 2);
    // All three blanks lead the line here and add their full width. In the next check "a b"
    // already holds one of the three, so only two more are added.
    EXPECT_NEAR(Width("   x"), Width("x") + 3 * blank, 1e-3f);
    EXPECT_NEAR(Width("a   b"), Width("a b") + 2 * blank, 1e-3f);
    // Blanks at the end of a line do not count for its width or alignment.
    EXPECT_FLOAT_EQ(Width("word   "), Width("word"));
}

TEST_F(TextLayoutTest, ReportsTextThatOverflowsItsBox) {
    // There is no place to break this word, so it stays whole on a line wider than 60 and
    // overflows sideways. The three short lines below overflow in height instead: they have width
    // to spare but need more than 40 units.
    const auto longWord = Layout("Unbreakablewordthatgoesonandon", Style(), {60, 500});
    EXPECT_TRUE(longWord.Overflows());
    EXPECT_GT(longWord.ContentSize().x, 60);
    EXPECT_TRUE(Layout("one\ntwo\nthree", Style(), {200, 40}).Overflows());
    EXPECT_FALSE(Layout("fits", Style(), {200, 40}).Overflows());
}

TEST_F(TextLayoutTest, AlignsLinesAcrossAndTheBlockUpAndDown) {
    const glm::vec2 box{300, 200};
    const float width = Width("centre");
    const struct {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        float left, top;
    } cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 200},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, (300 - width) / 2, 0},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 300 - width, 0},
    };
    for (const auto& [horizontal, vertical, left, top] : cases) {
        auto style = Style();
        style.horizontal = horizontal;
        style.vertical = vertical;
        const auto layout = Layout("centre", style, box);
        const auto& line = layout.Lines().front();
        EXPECT_NEAR(line.left, left, 1e-3f) << EnumName(horizontal);
        // The alignment has to reach the glyphs as well as the line's record: the first pen starts
        // where the line does.
        EXPECT_NEAR(layout.Glyphs().front().pen.x, left, 1e-3f) << EnumName(horizontal);
        const float height = layout.ContentSize().y;
        // The top of the block follows from its height. In the middle it is (200 - height) / 2 +
        // height, which is (200 + height) / 2, so a block 30 high has its top at 115. At the
        // bottom the block stands on 0 and its top equals its height.
        const float expectedTop = vertical == VerticalAlignment::Top      ? 200
                                  : vertical == VerticalAlignment::Middle ? (200 + height) / 2
                                                                          : height;
        EXPECT_NEAR(line.top, expectedTop, 1e-3f) << EnumName(vertical);
    }
}

TEST_F(TextLayoutTest, ShrinksToFitBetweenItsSmallestAndLargestSize) {
    auto style = Style();
    // With automatic size the layout picks a size between the two limits, so the 20 from Style()
    // does not decide the result.
    style.autoSize = true;
    style.minSize = 10;
    style.maxSize = 40;
    const std::string text = "A longer line of text that must shrink to fit";
    const auto fitted = Layout(text, style, {300, 60});
    EXPECT_LT(fitted.FontSize(), 40);
    EXPECT_GE(fitted.FontSize(), 10);
    EXPECT_FALSE(fitted.Overflows());
    // Builds once more at half a unit above the size that was found. This must overflow, which
    // means the search may stop at most half a unit short of the real limit.
    const auto tooLarge = Layout(text,
                                 [&] {
                                     // Works on a copy so that the style keeps its automatic size
                                     // for the checks below. Automatic size must be off in the
                                     // copy, or the layout would search again and ignore the size
                                     // set here.
                                     auto larger = style;
                                     larger.size = fitted.FontSize() + 0.5f;
                                     larger.autoSize = false;
                                     return larger;
                                 }(),
                                 {300, 60});
    EXPECT_TRUE(tooLarge.Overflows()) << "the fitted size is the largest that fits";

    // Text with room to spare stops at the largest size and does not grow to fill the box.
    EXPECT_EQ(Layout("Short", style, {300, 60}).FontSize(), 40);
    // When even the smallest size is too big, the layout stays at that size and reports the
    // overflow.
    const auto hopeless = Layout(text, style, {20, 5});
    EXPECT_EQ(hopeless.FontSize(), 10);
    EXPECT_TRUE(hopeless.Overflows());
}

TEST_F(TextLayoutTest, PreferredHeightGrowsAsTheWidthShrinks) {
    const auto text = RichText::Parse("one two three four five six seven");
    const float wide = TextLayout::PreferredHeight(text, Style(), 2000);
    const float narrow = TextLayout::PreferredHeight(text, Style(), 120);
    // Height comes in whole lines. One line at width 2000 against a ratio above 2.5 means at least
    // three lines at width 120.
    EXPECT_GT(narrow, wide * 2.5f);
    // The preferred width must be what a layout without bounds really takes up, or boxes sized by
    // it would wrap or overflow.
    EXPECT_NEAR(
        TextLayout::PreferredWidth(text, Style()),
        Layout("one two three four five six seven", Style(), {TextLayout::UNBOUNDED, TextLayout::UNBOUNDED})
            .ContentSize()
            .x,
        1e-3f);
}

TEST_F(TextLayoutTest, TallerMarkupMakesItsLineTaller) {
    const auto plain = Layout("small", Style(), {400, 500});
    const auto mixed = Layout("<size=48>Big</size> small", Style(), {400, 500});
    EXPECT_NEAR(mixed.ContentSize().y, plain.ContentSize().y * 48 / 20, 1e-3f);
    EXPECT_EQ(mixed.Glyphs().front().size, 48);
    EXPECT_EQ(mixed.Glyphs().back().size, 20);
}

TEST_F(TextLayoutTest, FindsTheLinkUnderAPoint) {
    const auto layout = Layout("Read <link=url>here</link> now", Style(), {400, 100});
    const auto& glyphs = layout.Glyphs();
    // Links are numbered from 0 in the order of the text, so this finds the first letter of
    // "here".
    const auto here =
        std::find_if(glyphs.begin(), glyphs.end(), [](const auto& glyph) { return glyph.link == 0; });
    ASSERT_NE(here, glyphs.end());
    const auto& line = layout.Lines()[0];
    // Half an advance to the right of the pen and halfway up the line, well clear of the edges, so
    // rounding cannot decide the hit.
    const glm::vec2 inside{here->pen.x + here->advance * 0.5f, (line.top + line.bottom) / 2};
    const auto* link = layout.LinkAt(inside);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->id, "url");
    EXPECT_EQ(link->text, "here");
    // The first miss is at the same height but over the "R" outside the link. The second is at the
    // link's own x but 5 units above the line, so each direction is tested by itself.
    EXPECT_EQ(layout.LinkAt({glyphs.front().pen.x + 1, inside.y}), nullptr);
    EXPECT_EQ(layout.LinkAt({inside.x, line.top + 5}), nullptr);
}

TEST_F(TextLayoutTest, DrawsCharactersTheMainFaceLacksWithTheFallbackAndSurvivesBadBytes) {
    const auto layout = Layout("a\u2605", Style(), {400, 100});
    ASSERT_EQ(layout.Glyphs().size(), 2u);
    // Faces are compared by address: the letter must come from the very face that Primary()
    // returns and the star from some other face that has it.
    EXPECT_EQ(layout.Glyphs()[0].font, &fonts->Primary(false));
    EXPECT_NE(layout.Glyphs()[1].font, &fonts->Primary(false));
    EXPECT_TRUE(layout.Glyphs()[1].font->HasGlyph(U'\u2605'));

    // The eight glyphs are o, k, two replacements, then (, e, n and d. The byte 0xC3 opens a
    // two-byte sequence which the bracket cannot complete, so only that byte is replaced and the
    // bracket is kept. The bracket also ends the hex escape, which would otherwise take in the "e"
    // as another digit.
    const auto broken = Layout("ok\xff\xc3(end", Style(), {400, 100});
    EXPECT_EQ(broken.Glyphs().size(), 8u) << "each bad byte shows as one replacement character";
}

TEST_F(TextLayoutTest, EmitsOneTintedQuadPerVisibleGlyphFromTheAtlas) {
    auto style = Style(24);
    style.color = {0.5f, 1, 1, 1};
    const auto layout = Layout("Hi <color=#ff0000>you</color>", style, {400, 100});
    GlyphAtlas atlas;
    DrawList list;
    // The last argument is a tint multiplied into each glyph's colour. The style's (0.5, 1, 1, 1)
    // becomes (0.5, 1, 1, 0.5). Red from the markup replaces the style's colour before tinting, so
    // it gives (1, 0, 0, 0.5) with its red not halved.
    layout.Emit(list, atlas, {}, 1.0f, {nullptr, 3}, {1, 1, 1, 0.5f});
    list.Finish();
    EXPECT_EQ(list.TriangleCount(), 2u * 5) << "five glyphs with pictures; the blank has none";
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture->Width(), GlyphAtlas::PAGE_SIZE);
    EXPECT_EQ(list.SortedVertices().front().color, (Color{0.5f, 1, 1, 0.5f}));
    EXPECT_EQ(list.SortedVertices().back().color, (Color{1, 0, 0, 0.5f}));
    // One more than the five glyphs drawn: the blank has an entry too, although it has no picture.
    EXPECT_EQ(atlas.GlyphCount(), 6u);

    // Uses the same atlas with a new list. Equal lists mean that each glyph was found again at the
    // same place on the page.
    DrawList again;
    layout.Emit(again, atlas, {}, 1.0f, {nullptr, 3}, {1, 1, 1, 0.5f});
    again.Finish();
    EXPECT_EQ(atlas.GlyphCount(), 6u) << "glyphs are drawn once";
    EXPECT_EQ(list, again);
}

TEST_F(TextLayoutTest, AnAtlasPageIsWhiteWithTheCoverageInAlphaHoweverItIsWritten) {
    const auto layout = Layout("Wq", Style(40), {400, 100});
    GlyphAtlas atlas;
    DrawList list;
    layout.Emit(list, atlas, {}, 1.0f, {});
    list.Finish();
    ASSERT_EQ(list.Batches().size(), 1u);
    const auto& page = *list.Batches()[0].texture;
    const auto pixels = page.Pixels();
    std::size_t covered = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The bitwise AND of the three colour bytes is 255 only if each of them is 255, so one
        // check covers red, green and blue. This holds for empty texels too, not just for covered
        // ones.
        ASSERT_EQ(pixels[i] & pixels[i + 1] & pixels[i + 2], 255) << "texel " << i / 4;
        covered += pixels[i + 3] > 0;
    }
    EXPECT_GT(covered, 100u);

    // Written straight into rows with room to spare, as a renderer's copy is.
    const std::size_t row = std::size_t(GlyphAtlas::PAGE_SIZE) * 4, pitch = row + 8;
    ASSERT_EQ(page.Height(), GlyphAtlas::FIRST_PAGE_HEIGHT) << "two glyphs fit a page as it starts";
    // The rows are filled with 7 as a marker. Each row has 8 bytes beyond its texels, and the
    // marker must still stand there after the copy.
    std::vector<std::uint8_t> rows(pitch * std::size_t(page.Height()), 7);
    page.WritePixels(rows.data(), pitch);
    for (std::size_t y = 0; y < std::size_t(page.Height()); ++y) {
        // Row y begins at y * row in the packed pixels but at y * pitch in the padded copy. Mixing
        // up the two would shift each row after the first by 8 more bytes.
        ASSERT_TRUE(
            std::equal(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, rows.begin() + y * pitch))
            << "row " << y;
        ASSERT_EQ(rows[y * pitch + row], 7) << "past the row, row " << y;
    }
}

TEST_F(TextLayoutTest, AnAtlasPageGrowsAsItFillsAndWhatWasDrawnFromTheShorterPageLooksTheSame) {
    const TextStyle small = Style(24);
    const auto greeting = Layout("Welcome, traveller!", small, {600, 100});
    GlyphAtlas atlas;
    // Renders a list on black in a device of its own and copies the bytes out, since the captured
    // frame is gone when the lambda returns.
    const auto draw = [&](const DrawList& list) {
        auto device = RenderDevice::Offscreen(600, 100);
        device->DrawFrame(list, {0, 0, 0, 1});
        const auto frame = device->CaptureFrame();
        const auto pixels = frame->Pixels();
        return std::vector<std::uint8_t>(pixels.begin(), pixels.end());
    };
    DrawList before;
    greeting.Emit(before, atlas, {}, 1.0f, {});
    before.Finish();
    // Kept for comparison after the page has grown.
    const auto shorter = before.Batches().at(0).texture;
    EXPECT_EQ(shorter->Height(), GlyphAtlas::FIRST_PAGE_HEIGHT);

    // Large letters fill shelves until the page must grow, at least once.
    const auto large =
        Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", Style(96), {6000, 200});
    DrawList filler;
    large.Emit(filler, atlas, {}, 1.0f, {});
    // Growing comes before opening another page, so there is still one page, and the generation
    // counts the change.
    EXPECT_EQ(atlas.PageCount(), 1u);
    EXPECT_GE(atlas.Generation(), 1u);
    DrawList after;
    greeting.Emit(after, atlas, {}, 1.0f, {});
    after.Finish();
    const auto taller = after.Batches().at(0).texture;
    // The earlier list must still refer to the shorter page. If the texture had been enlarged in
    // place, both heights would be the same.
    EXPECT_GT(taller->Height(), shorter->Height());
    EXPECT_EQ(taller->Width(), GlyphAtlas::PAGE_SIZE);
    // Compares pixels and not lists, because the two lists use different textures and only the
    // picture has to agree.
    EXPECT_EQ(draw(before), draw(after)) << "the same glyphs from either page";
}

TEST_F(TextLayoutTest, EmitsThroughACameraForCanvasesInTheWorld) {
    const auto layout = Layout("Name", Style(30), {200, 40});
    // A plate above a figure: 100 canvas units a world unit, turned a little about y.
    glm::mat4 plate = glm::translate(glm::mat4(1), glm::vec3(2, 1.65f, -0.1f)) *
                      glm::mat4_cast(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0))) *
                      glm::scale(glm::mat4(1), glm::vec3(0.01f));
    Camera camera;
    // In perspective the corners of the turned plate need a divide by their depth, so this covers
    // more than a flat scale and shift would.
    camera.orthographic = false;
    GlyphAtlas atlas;
    DrawList list;
    layout.Emit(list, atlas, camera.Projection(plate), 1.0f, {});
    list.Finish();
    ASSERT_EQ(list.TriangleCount(), 8u);
    const auto& first = layout.Glyphs().front();
    // Asks for the same face, glyph and size that Emit used, at size 30 and scale 1, to learn
    // where the picture lies relative to the pen.
    const auto& entry = atlas.Glyph(*first.font, first.id, 30);
    // The corner is the sum of the pen, the shaping offset and the picture's offset in canvas
    // units. Taking it through the plate and then WorldToScreenPoint() checks Projection() by a
    // separate route.
    const glm::vec2 topLeft = first.pen + first.offset + entry.offset;
    const auto expected = camera.WorldToScreenPoint(glm::vec3(plate * glm::vec4(topLeft, 0, 1)));
    const auto actual = list.SortedVertices()[1].position;  // The first quad's top-left corner.
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);

    camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));  // Looking away.
    DrawList behind;
    layout.Emit(behind, atlas, camera.Projection(plate), 1.0f, {});
    behind.Finish();
    // Points behind a camera have a negative w, and dividing by it would mirror them back onto the
    // screen, so such quads must be left out altogether.
    EXPECT_EQ(behind.TriangleCount(), 0u);
}

// Compares lengths and then each field exactly, without a tolerance: a kept result has to equal a
// newly shaped one in its floats too.
bool SameGlyphs(const std::vector<Font::Glyph>& a, const std::vector<Font::Glyph>& b) {
    return std::ranges::equal(a, b, [](const Font::Glyph& x, const Font::Glyph& y) {
        return x.id == y.id && x.cluster == y.cluster && x.advance == y.advance && x.offset == y.offset;
    });
}

TEST(FontShaping, AStretchShapedAgainInAnyTextMatchesAFreshFontsShaping) {
    const struct {
        std::u32string text;
        std::size_t start, length;
    } cases[] = {
        {U"office fir", 0, 10},  // A ligature.
        {U"office fir", 2, 2},   // The same letters as a stretch of their own, in context.
        {U"fi", 0, 2},
        {U"abc", 0, 2},  // A shorter stretch of the same characters.
        {U"abc", 0, 3},
        {U"xabc", 1, 3},
        {U"wolf takes 5 damage", 11, 8},
        {U"Opponent's wolf takes 5 damage", 16, 14},
        {U"The Opponent's wolf takes 5 damage", 20, 14},  // The same stretch and context further on.
        {std::u32string(200, U'w') + U"AV", 0, 202},      // Too long to be kept.
    };
    // One face serves all cases in both passes, so later calls can be answered from stretches it
    // has kept. Each answer is checked against a newly loaded set that has shaped nothing before.
    const auto kept = FontSet::LoadDefault();
    const Font& face = kept->FaceFor(U'a', false);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [text, start, length] : cases) {
            const auto fresh = FontSet::LoadDefault();
            const auto glyphs = face.Shape(text, start, length);
            SCOPED_TRACE(::testing::Message() << "pass " << pass << ", " << start << "+" << length);
            EXPECT_TRUE(SameGlyphs(glyphs, fresh->FaceFor(U'a', false).Shape(text, start, length)));
            ASSERT_FALSE(glyphs.empty());
            // A kept stretch may turn up at another place. "takes 5 damage" starts at 16 in one
            // text and at 20 in another, so its clusters must be moved along by 4 and not returned
            // as first shaped.
            EXPECT_EQ(glyphs.front().cluster, start) << "clusters index into the whole text";
            for (const auto& glyph : glyphs) EXPECT_LT(glyph.cluster, start + length);
        }
    // Past the stretches it keeps, it starts again and still answers right.
    for (char32_t c = 0; c < 1500; ++c) face.Shape(std::u32string{U'a', U'a' + c % 26, c + 0x100}, 0, 3);
    // The 1500 texts shaped above all differ in their last character, c + 0x100, so none of them
    // repeats. A stretch from the table must still come out right after them, with clusters
    // counted from 1.
    const auto fresh = FontSet::LoadDefault();
    EXPECT_TRUE(SameGlyphs(face.Shape(U"xabc", 1, 3), fresh->FaceFor(U'a', false).Shape(U"xabc", 1, 3)));
}

TEST(FontSet, NamesAFaceItCannotFind) {
    // Caught by hand because the message is checked as well as the type: it must name both the
    // missing file and the folder searched. FAIL() ends the test if nothing is thrown.
    try {
        FontSet::LoadDefault({"/nonexistent"});
        FAIL() << "loaded fonts from nowhere";
    } catch (const FontError& error) {
        EXPECT_STREQ(error.what(), "the font 'Vollkorn-Regular.ttf' is not under /nonexistent");
    }
    EXPECT_THROW(Font::Load("/nonexistent/font.ttf"), FontError);
}

}  // namespace
}  // namespace corvel::engine
