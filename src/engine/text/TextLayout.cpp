/*
 * Turns styled runs into positioned glyphs and quads, in stages. Shape decodes the runs into one
 * array of characters and keeps their advances and offsets in ems; Fill cuts the characters into
 * line ranges at a given size, Measure sums those ranges, and Place turns them into glyphs and
 * lines. Because shaping does not depend on the size, Arrange can try many sizes on one shaping.
 * Shape must come before MeasuredSize or Arrange, and LinkAt and Emit read what the last Arrange
 * placed.
 */
#include "engine/text/TextLayout.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Utf8.h"

namespace corvel::engine {
namespace {

// Slack in box units, shared by Fill, the fitting test in Arrange and the overflow flag, so that a
// box made exactly as wide as the measured text does not wrap or overflow from float rounding. A
// box 100 wide takes a line of up to 100.01.
constexpr float FIT_TOLERANCE = 0.01f;

// 0x3000 is the ideographic space. The no-break space is not counted, so it keeps its width at the
// end of a line.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

/// The line-break rules, opened once for each thread and given each text in turn: opening them reads
/// the rule tables anew, which cost more than shaping a label.
UBreakIterator* LineBreaker() {
    struct Closer {
        void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
    };
    // A failed opening is kept as null for the life of the thread, so later calls there return
    // null too and the caller breaks after blanks instead.
    thread_local const std::unique_ptr<UBreakIterator, Closer> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* opened = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        if (U_FAILURE(status) && opened) {
            ubrk_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<UBreakIterator, Closer>(opened);
    }();
    return iterator.get();
}

/// Where a line may start, by the language's rules: breakBefore[i] for each character and the end.
std::vector<bool> LineBreakOpportunities(const std::u32string& text) {
    std::vector<bool> breaks(text.size() + 1, false);
    // The iterator answers in UTF-16 positions while the layout counts whole characters, so
    // characterOf maps each unit back. The iterator reads units in place: they must stay unchanged
    // until the walk below is done.
    std::u16string units;
    std::vector<std::size_t> characterOf;  // For each UTF-16 unit, its character.
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0x10000) {
            // U+1F600 leaves 0xf600, whose upper bits 0x3d give 0xd83d and whose lower ten bits
            // 0x200 give 0xde00.
            units.push_back(char16_t(0xd800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xdc00 + ((c - 0x10000) & 0x3ff)));
            characterOf.push_back(i);
            characterOf.push_back(i);
        } else {
            units.push_back(char16_t(c));
            characterOf.push_back(i);
        }
    }
    // One more entry, as the iterator reports the end of the text as a boundary too. For a,
    // U+1F600, b the table is 0, 1, 1, 2, 3.
    characterOf.push_back(text.size());
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator = LineBreaker();
    if (iterator)
        ubrk_setText(iterator, reinterpret_cast<const UChar*>(units.data()), std::int32_t(units.size()),
                     &status);
    if (U_FAILURE(status) || !iterator) {
        // Without the rules, break after blanks.
        for (std::size_t i = 1; i < text.size(); ++i) breaks[i] = IsBlank(text[i - 1]) && !IsBlank(text[i]);
        return breaks;
    }
    for (auto position = ubrk_first(iterator); position != UBRK_DONE; position = ubrk_next(iterator)) {
        if (position >= 0 && std::size_t(position) < characterOf.size()) breaks[characterOf[position]] = true;
    }
    return breaks;
}

// Alpha is multiplied like the other channels: a tint at alpha 0.5 over a glyph at 0.5 draws it at
// 0.25.
Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void TextLayout::Build(const RichText& text, const TextStyle& newStyle, glm::vec2 box) {
    Shape(text, newStyle);
    Arrange(box);
}

glm::vec2 TextLayout::MeasuredSize(float size, float width) const {
    glm::vec2 measured;
    Measure(Fill(size, width), size, measured);
    return measured;
}

// Settles the font size first, then fills the lines once more at that size and places them. An
// infinite side of the box passes the fitting test at any finite size.
void TextLayout::Arrange(glm::vec2 box) {
    auto fits = [&](float size) {
        const glm::vec2 measured = MeasuredSize(size, box.x);
        return measured.x <= box.x + FIT_TOLERANCE && measured.y <= box.y + FIT_TOLERANCE;
    };
    float size = style.size;
    if (style.autoSize) {
        // The two limits may be given in either order.
        float low = std::min(style.minSize, style.maxSize), high = std::max(style.minSize, style.maxSize);
        if (fits(high)) {
            size = high;
        } else if (!fits(low)) {
            // Even the smallest size is too large. It is used all the same, and Place sets the
            // overflow flag.
            size = low;
        } else {
            // The largest fitting size, to a twentieth of a unit.
            while (high - low > 0.05f) {
                // Here low fits and high does not, and each halving keeps it so. From 12 and 72
                // the gap of 60 falls below 0.05 after 11 halvings, each costing one Fill and one
                // Measure.
                const float middle = (low + high) * 0.5f;
                (fits(middle) ? low : high) = middle;
            }
            // low is the last size that passed the test; high is known not to fit.
            size = low;
        }
    }
    fontSize = size;
    Place(Fill(size, box.x), size, box);
}

// The colour is also written to the characters, because a later Arrange makes its glyphs from them
// and would otherwise bring the old colour back.
void TextLayout::Recolor(const Color& color) {
    style.color = color;
    for (auto& character : info)
        if (!character.markupColor) character.color = color;
    for (auto& glyph : glyphs)
        if (!glyph.markupColor) glyph.color = color;
}

// Flattens the runs into parallel arrays: info[i] describes characters[i], and clusters and break
// positions index the same text. Glyphs and lines of an earlier text stay until Arrange replaces
// them, so Arrange must follow before LinkAt or Emit is used.
void TextLayout::Shape(const RichText& text, const TextStyle& newStyle) {
    // Checked before any member changes, so a refused style leaves the former text in place.
    if (!newStyle.fonts) throw std::invalid_argument("a text style needs fonts");
    style = newStyle;
    fonts = style.fonts;
    links = text.links;
    characters.clear();
    info.clear();
    shaped.clear();
    std::u32string decoded;
    for (const auto& run : text.runs) {
        decoded.clear();
        DecodeUtf8(run.text, decoded);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            // A carriage return before a line feed is dropped.
            if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') continue;
            characters.push_back(decoded[i]);
            info.push_back({run.size, run.bold || style.bold, run.color.value_or(style.color),
                            run.color.has_value(), run.link, 0});
        }
    }
    // The rules see the whole text at once, so a change of style inside a word does not by itself
    // offer a break.
    breakBefore = LineBreakOpportunities(characters);

    // Shape stretches that share a face, never across a line feed.
    std::size_t start = 0;
    while (start < characters.size()) {
        if (characters[start] == '\n') {
            ++start;
            continue;
        }
        // Only a line feed, bold or another face ends a stretch. Colour, size and link may change
        // inside it, and each glyph later takes them from the character of its cluster.
        const Font* face = &fonts->FaceFor(characters[start], info[start].bold);
        std::size_t end = start + 1;
        while (end < characters.size() && characters[end] != '\n' && info[end].bold == info[start].bold) {
            const auto c = characters[end];
            // Blanks stay with the face around them.
            if (!IsBlank(c) && &fonts->FaceFor(c, info[end].bold) != face) break;
            ++end;
        }
        for (const auto& glyph : face->Shape(characters, start, end - start)) {
            shaped.push_back({face, glyph.id, glyph.cluster, glyph.advance, glyph.offset});
            // Several glyphs may share a cluster, so their advances add up. Where one glyph stands
            // for two characters, the cluster's character holds the whole advance and the other
            // stays at 0.
            if (glyph.cluster < info.size()) info[glyph.cluster].advance += glyph.advance;
        }
        start = end;
    }
    // Left-to-right shaping gives clusters in rising order, which Place relies on.
}

float TextLayout::SizeOf(std::size_t character, float baseSize) const {
    return info[character].size.value_or(baseSize);
}

// Blanks and line feeds at the end are trimmed before summing, so a word with its space is as wide
// as the word alone, and a range of nothing but blanks gives 0.
float TextLayout::VisibleWidth(LineRange range, float baseSize) const {
    auto end = range.end;
    while (end > range.begin && (IsBlank(characters[end - 1]) || characters[end - 1] == '\n')) --end;
    float width = 0;
    for (auto i = range.begin; i < end; ++i) width += info[i].advance * SizeOf(i, baseSize);
    return width;
}

// Greedy filling: each stretch between two break positions joins the line while its visible part
// fits. Even an empty text gives one range, {0, 0}, and so has the height of one line.
std::vector<TextLayout::LineRange> TextLayout::Fill(float baseSize, float width) const {
    std::vector<LineRange> ranges;
    const bool wrap = style.wrap && std::isfinite(width);
    std::size_t paragraph = 0;
    while (paragraph <= characters.size()) {
        auto paragraphEnd = characters.find(U'\n', paragraph);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = characters.size();
        std::size_t lineStart = paragraph;
        float lineWidth = 0;
        std::size_t segment = paragraph;
        while (segment < paragraphEnd) {
            std::size_t next = segment + 1;
            while (next < paragraphEnd && !breakBefore[next]) ++next;
            // The test below counts only the visible part of the stretch, while the running width
            // takes its blanks too. At width 50 with 30 used, a word of 20 followed by a blank of
            // 5 still fits; the line then stands at 55 and the next word wraps.
            float full = 0;
            for (auto i = segment; i < next; ++i) full += info[i].advance * SizeOf(i, baseSize);
            const float visible = VisibleWidth({segment, next}, baseSize);
            // A line keeps at least one stretch, so a word wider than the box stands alone and
            // overflows, with no empty line pushed before it.
            if (wrap && lineStart < segment && lineWidth + visible > width + FIT_TOLERANCE) {
                ranges.push_back({lineStart, segment});
                lineStart = segment;
                lineWidth = 0;
            }
            lineWidth += full;
            segment = next;
        }
        // The line feed belongs to its line, so that an empty line still has a size.
        ranges.push_back({lineStart, std::min(characters.size(), paragraphEnd + 1)});
        if (paragraphEnd >= characters.size()) break;
        paragraph = paragraphEnd + 1;
        // For two letters and a line feed, {0, 3} has been pushed and paragraph is now 3, the
        // length of the text.
        if (paragraph == characters.size()) {
            ranges.push_back({paragraph, paragraph});  // A text ending in a line feed has an empty last line.
            break;
        }
    }
    return ranges;
}

// The line height comes from the regular primary face, even for bold or fallback glyphs, times the
// largest size in the line. With a line height of 1.2, size 24 and spacing 1.5, a line takes 43.2.
float TextLayout::Measure(const std::vector<LineRange>& ranges, float baseSize, glm::vec2& size) const {
    const auto& face = fonts->Primary(false);
    size = {0, 0};
    for (const auto& range : ranges) {
        float largest = 0;
        for (auto i = range.begin; i < range.end; ++i) largest = std::max(largest, SizeOf(i, baseSize));
        // An empty range has no character to take a size from.
        if (largest == 0) largest = baseSize;
        size.x = std::max(size.x, VisibleWidth(range, baseSize));
        size.y += face.LineHeight() * largest * style.lineSpacing;
    }
    return size.y;
}

// Works from the top line down. Its line heights must be computed as in Measure, because the
// vertical alignment starts from contentSize.
void TextLayout::Place(const std::vector<LineRange>& ranges, float baseSize, glm::vec2 box) {
    glyphs.clear();
    lines.clear();
    Measure(ranges, baseSize, contentSize);
    overflows = contentSize.x > box.x + FIT_TOLERANCE || contentSize.y > box.y + FIT_TOLERANCE;

    // An infinite side is replaced by the content's own, as aligning within it would give infinite
    // positions.
    const float boxWidth = std::isfinite(box.x) ? box.x : contentSize.x;
    const float boxHeight = std::isfinite(box.y) ? box.y : contentSize.y;
    float top = boxHeight;
    // y points up, so top is the upper edge of the first line. With a box of 100 and content of 60
    // it is 80 here, leaving 20 above and below; content of 140 starts at 120 and spills 20 over
    // both edges.
    if (style.vertical == VerticalAlignment::Middle) top = (boxHeight + contentSize.y) * 0.5f;
    if (style.vertical == VerticalAlignment::Bottom) top = contentSize.y;

    const auto& face = fonts->Primary(false);
    // One index runs forward through the shaped glyphs across all lines and never goes back, which
    // works because clusters rise.
    std::size_t glyph = 0;
    for (const auto& range : ranges) {
        float largest = 0;
        for (auto i = range.begin; i < range.end; ++i) largest = std::max(largest, SizeOf(i, baseSize));
        if (largest == 0) largest = baseSize;
        const float height = face.LineHeight() * largest * style.lineSpacing;
        const float width = VisibleWidth(range, baseSize);
        float left = 0;
        if (style.horizontal == HorizontalAlignment::Center) left = (boxWidth - width) * 0.5f;
        // width leaves out the blanks at the end, so these hang past the right edge and the last
        // visible character ends on it.
        if (style.horizontal == HorizontalAlignment::Right) left = boxWidth - width;
        // The line's extra spacing goes below it; its baseline sits under the tallest ascender.
        const float baseline = top - face.Ascender() * largest;
        const int lineIndex = int(lines.size());
        lines.push_back({top, baseline, top - height, left, width});

        while (glyph < shaped.size() && shaped[glyph].cluster < range.begin) ++glyph;
        float pen = left;
        for (; glyph < shaped.size() && shaped[glyph].cluster < range.end; ++glyph) {
            const auto& source = shaped[glyph];
            const auto& character = info[source.cluster];
            const float size = SizeOf(source.cluster, baseSize);
            glyphs.push_back({source.font,
                              source.id,
                              {pen, baseline},
                              source.offset * size,
                              size,
                              source.advance * size,
                              character.color,
                              character.link,
                              lineIndex,
                              character.markupColor});
            // The offset shifts only its own glyph. The pen moves by the advance alone, which
            // keeps the line in step with VisibleWidth.
            pen += source.advance * size;
        }
        top -= height;
    }
}

namespace {

/// The font size at which a text measures its preferred sizes: the largest it may take when it shrinks to
/// fit.
float PreferredFontSize(const TextStyle& style) {
    return style.autoSize ? std::max(style.minSize, style.maxSize) : style.size;
}

}  // namespace

// Uses a temporary layout and stops after measuring, so nothing is placed.
float TextLayout::PreferredWidth(const RichText& text, const TextStyle& style) {
    TextLayout layout;
    layout.Shape(text, style);
    return layout.MeasuredSize(PreferredFontSize(style), UNBOUNDED).x;
}

float TextLayout::PreferredHeight(const RichText& text, const TextStyle& style, float width) {
    TextLayout layout;
    layout.Shape(text, style);
    return layout.MeasuredSize(PreferredFontSize(style), width).y;
}

// Tests the advance of each linked glyph over the full height of its line, not its drawn shape, so
// the gaps in and around letters answer too. Edges count as inside, and where two glyphs touch the
// earlier one wins. The pointer leads into links, which the next Shape replaces.
const TextLink* TextLayout::LinkAt(glm::vec2 point) const {
    for (const auto& glyph : glyphs) {
        if (glyph.link < 0 || std::size_t(glyph.link) >= links.size()) continue;
        const auto& line = lines[std::size_t(glyph.line)];
        if (point.x >= glyph.pen.x && point.x <= glyph.pen.x + glyph.advance && point.y >= line.bottom &&
            point.y <= line.top) {
            return &links[std::size_t(glyph.link)];
        }
    }
    return nullptr;
}

void TextLayout::Emit(DrawList& list, GlyphAtlas& atlas, const ScreenProjection& projection,
                      float pixelsPerUnit, const DrawState& state, const Color& tint) const {
    const auto& m = projection.matrix;
    // On a flat, unturned canvas each glyph is moved onto whole pixels, which keeps small text crisp.
    const bool snap = m[0][1] == 0 && m[1][0] == 0 && m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 &&
                      m[0][0] > 0 && m[1][1] > 0 && m[3][3] == 1;
    // Null at first, so the first glyph drawn opens an item before any quad is added.
    const Texture* currentPage = nullptr;
    for (const auto& glyph : glyphs) {
        const float pixels = glyph.size * pixelsPerUnit;
        if (!(pixels >= 0.5f)) continue;  // Too small to see, or a projection that makes no sense.
        // Clamped before the conversion, since a huge or infinite value would not fit an int.
        const int pixelSize = int(std::lround(std::min(pixels, float(GlyphAtlas::MAX_PIXEL_SIZE))));
        const auto& entry = atlas.Glyph(*glyph.font, glyph.id, pixelSize);
        if (!entry.page) continue;
        // Scaled by the size the atlas entry really has: a glyph of 24 units held at 48 pixels
        // gives 0.5 units per pixel. Past MAX_PIXEL_SIZE the same division stretches the bitmap to
        // the full glyph size.
        const float unitsPerPixel = glyph.size / float(entry.pixelSize);
        glm::vec2 corner =
            glyph.pen + glyph.offset + glm::vec2(entry.offset.x, entry.offset.y) * unitsPerPixel;
        if (snap) {
            const glm::vec2 screen{m[0][0] * corner.x + m[3][0], m[1][1] * corner.y + m[3][1]};
            // The shift is found in pixels and turned back into box units. At scale 2 with no
            // translation, 10.3 lands on 20.6, rounds to 21 and becomes 10.5.
            corner += (glm::round(screen) - screen) / glm::vec2(m[0][0], m[1][1]);
        }
        const Rect quad{{corner.x, corner.y - entry.size.y * unitsPerPixel},
                        {corner.x + entry.size.x * unitsPerPixel, corner.y}};
        // Neighbouring glyphs on one page share an item; going back to an earlier page opens a new
        // one.
        if (entry.page.get() != currentPage) {
            list.Begin({entry.page, state.sortingOrder, state.distance, state.clip});
            currentPage = entry.page.get();
        }
        list.AddRect(projection, quad, entry.uv, Multiply(glyph.color, tint));
    }
}

}  // namespace corvel::engine
