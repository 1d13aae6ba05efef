#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"

namespace corvel::engine {

class Font;
class FontSet;
class GlyphAtlas;

CORVEL_ENUM(HorizontalAlignment, std::int32_t, Left, Center, Right)
CORVEL_ENUM(VerticalAlignment, std::int32_t, Top, Middle, Bottom)

/// How a label sets its text. Sizes are in canvas (or world) units.
struct TextStyle {
    std::shared_ptr<FontSet> fonts;
    float size = 24;
    Color color{1, 1, 1, 1};
    bool bold = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = true;
    /// Shrink to fit: the largest size between minSize and maxSize at which the text fits its box replaces
    /// size. Sizes given by mark-up stay as given.
    bool autoSize = false;
    float minSize = 12;
    float maxSize = 72;
    /// A multiple of the font's own distance between lines.
    float lineSpacing = 1;
};

/// Text set in a box: shaped once, broken into lines where the language allows (and at each line feed),
/// aligned, and shrunk to fit when asked. The box's origin is its bottom-left corner and y points up; an
/// infinite width never wraps and an infinite height never overflows. The result answers for preferred
/// sizes, overflow and links under a point, and draws itself into a draw list through any projection.
class TextLayout {
public:
    static constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

    struct Glyph {
        const Font* font;
        std::uint32_t id;
        /// The pen on the baseline, in box units.
        glm::vec2 pen;
        glm::vec2 offset;
        float size;
        float advance;
        Color color;
        int link;
        int line;
        /// Coloured by the mark-up, not by the style.
        bool markupColor;
    };

    struct Line {
        float top;
        float baseline;
        float bottom;
        float left;
        /// Without the blanks at its end.
        float width;
    };

    void Build(const RichText& text, const TextStyle& style, glm::vec2 box);
    /// Build in two steps, for a label that measures its text before it sets it: Shape reads the text in
    /// the style, after which MeasuredSize and Arrange may be asked as often as needed without shaping it
    /// again.
    void Shape(const RichText& text, const TextStyle& style);
    /// The size that the shaped text takes at a font size (for text without a size of its own) when
    /// wrapped at the width.
    glm::vec2 MeasuredSize(float size, float width) const;
    /// Sets the shaped text in the box, shrinking it to fit when its style asks.
    void Arrange(glm::vec2 box);
    /// Gives the style a new colour, keeping the shaping and the lines: the glyphs that take the style's
    /// colour take the new one, those that the mark-up coloured keep theirs.
    void Recolor(const Color& color);

    /// The width the text takes on one line per paragraph.
    static float PreferredWidth(const RichText& text, const TextStyle& style);
    /// The height the text takes when wrapped at this width.
    static float PreferredHeight(const RichText& text, const TextStyle& style, float width);

    glm::vec2 ContentSize() const { return contentSize; }
    /// The size used for text without a size of its own; differs from the style's when shrunk to fit.
    float FontSize() const { return fontSize; }
    /// The text is wider or taller than its box, even at the smallest size allowed.
    bool Overflows() const { return overflows; }
    const std::vector<Glyph>& Glyphs() const { return glyphs; }
    const std::vector<Line>& Lines() const { return lines; }
    const std::vector<TextLink>& Links() const { return links; }
    /// The link whose text lies under a point in box units, or null.
    const TextLink* LinkAt(glm::vec2 point) const;

    /// Adds the glyphs as quads, each atlas page its own item in the given state. pixelsPerUnit is the
    /// number of screen pixels per box unit, at which the glyphs are drawn sharp; tint multiplies colours.
    void Emit(DrawList& list, GlyphAtlas& atlas, const ScreenProjection& projection, float pixelsPerUnit,
              const DrawState& state, const Color& tint = {}) const;

private:
    struct Character {
        std::optional<float> size;
        bool bold;
        Color color;
        bool markupColor;
        int link;
        float advance;  // In ems.
    };
    struct ShapedGlyph {
        const Font* font;
        std::uint32_t id;
        std::uint32_t cluster;
        float advance;
        glm::vec2 offset;
    };
    struct LineRange {
        std::size_t begin, end;
    };

    std::vector<LineRange> Fill(float baseSize, float width) const;
    float Measure(const std::vector<LineRange>& ranges, float baseSize, glm::vec2& size) const;
    void Place(const std::vector<LineRange>& ranges, float baseSize, glm::vec2 box);
    float SizeOf(std::size_t character, float baseSize) const;
    float VisibleWidth(LineRange range, float baseSize) const;

    std::shared_ptr<FontSet> fonts;
    TextStyle style;
    std::u32string characters;
    std::vector<Character> info;
    std::vector<ShapedGlyph> shaped;
    std::vector<bool> breakBefore;

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<TextLink> links;
    glm::vec2 contentSize{0};
    float fontSize = 0;
    bool overflows = false;
};

}  // namespace corvel::engine
