#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {

class FontSet;
class GlyphAtlas;

/// The faces and the glyph atlas that every label shares, and the named looks that the theme gives
/// labels ("body", "title"). The default faces are loaded on first use.
class UIFonts {
public:
    struct Look {
        float size = 24;
        Color color{1, 1, 1, 1};
        bool bold = false;
    };

    /// The faces, or null when they could not be loaded (said once in the log).
    std::shared_ptr<FontSet> Fonts();
    void SetFonts(std::shared_ptr<FontSet> value) { fonts = std::move(value); }
    GlyphAtlas& Atlas();

    void SetLook(std::string name, Look look) { looks[std::move(name)] = look; }
    const Look* FindLook(std::string_view name) const;

private:
    std::shared_ptr<FontSet> fonts;
    std::shared_ptr<GlyphAtlas> atlas;
    std::map<std::string, Look, std::less<>> looks;
    bool failed = false;
};

/// A label: text in a rectangle, read as mark-up (colour, size, bold, links; unknown tags shown as they
/// are) or, in literal mode, shown exactly as written, for what players typed. It wraps at the
/// rectangle's width, aligns, and shrinks to fit when asked. It tells the layout pass its preferred
/// width (on one line) and height (wrapped at its width).
class Text : public Graphic, public ILayoutElement {
public:
    void Describe(Fields& fields) override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    /// False shows the text as written, mark-up and all.
    bool RichTextEnabled() const { return richText; }
    void SetRichTextEnabled(bool value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    HorizontalAlignment Horizontal() const { return horizontal; }
    VerticalAlignment Vertical() const { return vertical; }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v);
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);
    /// Shrink to fit between the two sizes.
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value, float minimum = 12, float maximum = 72);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    /// The theme's look that the label starts from; sizes, colours and weights set on the label win.
    const std::string& Style() const { return style; }

    /// The text as laid out in the rectangle now.
    const TextLayout& Layout();
    /// The text as read, runs and links.
    const RichText& Parsed();
    /// The width of text on one line in the label's look, read as written; for carets.
    float MeasureLiteral(std::string_view literal) const;
    /// The link under a world point on the label's plane (a pointer event's world position), or null.
    const TextLink* LinkAt(const glm::vec3& worldPoint);

    void SetColor(const Color& value) override;
    void Draw(const UIDrawContext& context) override;
    /// The rectangle with room for glyphs that reach a little past it; none when the text overflows it.
    std::optional<engine::Rect> LocalDrawBounds() override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    int LayoutPriority() const override { return 0; }

protected:
    void Awake() override;
    void OnPopulateMesh(UIMesh&) override {}
    void OnRectSizeChanged() override;

private:
    TextStyle CurrentStyle() const;
    void Changed();
    /// The layout with the text shaped in the present look, or null without fonts. Measuring and
    /// setting the text share that shaping.
    TextLayout* Shaped();
    /// The size at which the preferred sizes are measured: the largest that shrinking to fit allows.
    float PreferredFontSize() const;

    std::string text;
    bool richText = true;
    float fontSize = 24;
    bool bold = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = true;
    bool autoSize = false;
    float minSize = 12;
    float maxSize = 72;
    float lineSpacing = 1;
    std::string style;

    std::optional<RichText> parsed;
    TextLayout layout;
    bool shapedValid = false;
    glm::vec2 layoutBox{-1};
    bool layoutValid = false;
    mutable std::optional<float> preferredWidth;
    mutable std::optional<std::pair<float, float>> preferredHeight;  // Width, height.

    DrawList cache;
    glm::mat4 cacheMatrix{0};
    float cacheAlpha = -1;
    Color cacheFade{-1, -1, -1, -1};
    /// The atlas's generation that the kept triangles took their glyphs at.
    std::uint64_t cacheAtlas = 0;
    bool cacheValid = false;
};

}  // namespace corvel::engine
