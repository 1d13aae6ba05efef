/*
 * Draws and measures labels, working out each stage on demand and keeping it: the text is parsed,
 * shaped in the current style, arranged in the rectangle and emitted as triangles. Changed drops
 * the results of every stage, while a new rectangle size or colour drops only the later ones. The
 * preferred sizes are measured from the same shaping that drawing uses. Faces and glyph atlas come
 * from the UIFonts service of the current application; without faces nothing is drawn and text
 * measures as 0.
 */
#include "engine/ui/text/Text.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"

namespace corvel::engine {

std::shared_ptr<FontSet> UIFonts::Fonts() {
    // A failed load is remembered, so labels that ask every frame neither retry nor log again.
    // Faces given through SetFonts still work afterwards, since whatever fonts holds is returned.
    if (!fonts && !failed) {
        try {
            fonts = FontSet::LoadDefault();
        } catch (const std::exception& error) {
            failed = true;
            Log::Error("Labels cannot be drawn: {}", error.what());
        }
    }
    return fonts;
}

GlyphAtlas& UIFonts::Atlas() {
    if (!atlas) atlas = std::make_shared<GlyphAtlas>();
    return *atlas;
}

const UIFonts::Look* UIFonts::FindLook(std::string_view name) const {
    // The map compares without building a string, and its entries stay in place, so the pointer
    // stays good when other looks are added later.
    auto it = looks.find(name);
    return it == looks.end() ? nullptr : &it->second;
}

namespace {

UIFonts& Shared() {
    return Application::Current().Service<UIFonts>();
}

}  // namespace

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("text", text);
    fields.Optional("richText", richText);
    fields.Optional("fontSize", fontSize);
    fields.Optional("bold", bold);
    fields.Optional("horizontal", horizontal);
    fields.Optional("vertical", vertical);
    fields.Optional("wrap", wrap);
    fields.Optional("autoSize", autoSize);
    fields.Optional("minSize", minSize);
    fields.Optional("maxSize", maxSize);
    fields.Optional("lineSpacing", lineSpacing);
    fields.Optional("style", style);
}

void Text::Awake() {
    if (style.empty()) return;
    const auto* look = Shared().FindLook(style);
    if (!look) {
        Log::Warning("{}: there is no text style \"{}\"", Owner().Path(), style);
        return;
    }
    // What the label sets itself wins over its style: only values still at their defaults take the look.
    const Text defaults;
    if (fontSize == defaults.fontSize) fontSize = look->size;
    if (GetColor() == defaults.GetColor()) Graphic::SetColor(look->color);
    if (bold == defaults.bold) bold = look->bold;
    Changed();
}

void Text::Changed() {
    parsed.reset();
    shapedValid = false;
    layoutValid = false;
    cacheValid = false;
    SceneChanges::Picture();
    preferredWidth.reset();
    preferredHeight.reset();
    SetLayoutDirty();
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Changed();
}

void Text::SetRichTextEnabled(bool value) {
    if (value == richText) return;
    richText = value;
    Changed();
}

void Text::SetFontSize(float value) {
    if (value == fontSize) return;
    fontSize = value;
    Changed();
}

void Text::SetBold(bool value) {
    if (value == bold) return;
    bold = value;
    Changed();
}

void Text::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    if (h == horizontal && v == vertical) return;
    horizontal = h;
    vertical = v;
    // Alignment is part of the style given to Shape, so clearing layoutValid alone would arrange
    // the text the old way.
    Changed();
}

void Text::SetWrap(bool value) {
    if (value == wrap) return;
    wrap = value;
    Changed();
}

void Text::SetAutoSize(bool value, float minimum, float maximum) {
    autoSize = value;
    minSize = minimum;
    maxSize = maximum;
    Changed();
}

void Text::SetLineSpacing(float value) {
    if (value == lineSpacing) return;
    lineSpacing = value;
    Changed();
}

void Text::SetColor(const Color& value) {
    if (value == GetColor()) return;
    Graphic::SetColor(value);
    // A label that fades changes its colour every frame: its glyphs take the new colour where the mark-up
    // gave them none, and the text is neither shaped nor set in its box again.
    if (shapedValid) layout.Recolor(VertexColor());
    // Draw compares the fade but not the label's own colour with what it kept, so the triangles
    // have to be dropped here.
    cacheValid = false;
    SceneChanges::Picture();
}

void Text::OnRectSizeChanged() {
    layoutValid = false;
    cacheValid = false;
    SetVerticesDirty();
    // The sizes that the layout reads change with the rectangle only through the width that wrapped text
    // was measured at. Marking the layout for any other change would have a group lay its whole tree out
    // again in the next frame each time it gives its labels their sizes, with nothing to change; a height
    // not yet measured is read fresh by whoever asks.
    const float width = Owner().Rect() ? Owner().Rect()->Size().x : 0;
    // A height measured at width 200 still holds after a resize from 200x40 to 200x60, but not at
    // width 150.
    if (wrap && preferredHeight && preferredHeight->first != width) SetLayoutDirty();
}

const RichText& Text::Parsed() {
    if (parsed) return *parsed;
    parsed = richText ? RichText::Parse(text) : RichText::Literal(text);
    if (richText && Application::HasCurrent()) {
        const auto& resources = Application::Current().Resources();
        for (auto& run : parsed->runs)
            if (run.color) run.color = resources.ShownMarkupColor(*run.color);
    }
    return *parsed;
}

TextStyle Text::CurrentStyle() const {
    TextStyle result;
    if (Application::HasCurrent()) result.fonts = Shared().Fonts();
    result.size = fontSize;
    result.color = VertexColor();
    result.bold = bold;
    result.horizontal = horizontal;
    result.vertical = vertical;
    result.wrap = wrap;
    result.autoSize = autoSize;
    result.minSize = minSize;
    result.maxSize = maxSize;
    result.lineSpacing = lineSpacing;
    return result;
}

TextLayout* Text::Shaped() {
    if (!shapedValid) {
        const TextStyle current = CurrentStyle();
        if (!current.fonts) return nullptr;
        layout.Shape(Parsed(), current);
        shapedValid = true;
        // Layout marks itself valid even when it had no faces to shape with; a shaping done later
        // for a measurement must make it arrange again.
        layoutValid = false;
    }
    return &layout;
}

const TextLayout& Text::Layout() {
    const glm::vec2 box = OwnerOrNull() && Owner().Rect() ? Owner().Rect()->Size() : glm::vec2(0);
    if (!layoutValid || box != layoutBox) {
        if (auto* shaped = Shaped()) shaped->Arrange(box);
        layoutBox = box;
        layoutValid = true;
        cacheValid = false;
    }
    return layout;
}

const TextLink* Text::LinkAt(const glm::vec3& worldPoint) {
    const glm::vec4 rect = Rect().LocalRect();
    const glm::vec3 local = Owner().InverseTransformPoint(worldPoint);
    // The layout counts from the rectangle's bottom-left corner: with the left edge at -100, a
    // local x of -30 becomes 70.
    return Layout().LinkAt({local.x - rect.x, local.y - rect.y});
}

void Text::Draw(const UIDrawContext& context) {
    if (text.empty() || !Shared().Fonts()) return;
    const glm::vec4 rect = Rect().LocalRect();
    // Must come before the check of cacheValid, which it clears when it arranges the text again.
    Layout();
    auto& atlas = Shared().Atlas();
    // A grown atlas page moved the glyphs: the page they were kept from is let go once nothing draws it.
    const bool same = cacheValid && cacheMatrix == context.projection.matrix &&
                      cacheAlpha == context.groupAlpha && cacheFade == FadeColor() &&
                      cacheAtlas == atlas.Generation();
    if (!same) {
        cache.Clear();
        // The layout's box has its origin at the rectangle's bottom-left corner.
        const ScreenProjection projection =
            context.projection.Child(glm::translate(glm::mat4(1), glm::vec3(rect.x, rect.y, 0)));
        const auto origin = projection.Apply({0, 0, 0});
        const auto unit = projection.Apply({1, 0, 0});
        // How many pixels one layout unit covers: 2 when the projection doubles sizes. The lower
        // bound keeps a label squeezed to nothing from giving 0.
        const float pixelsPerUnit = std::max(glm::length(unit.screen - origin.screen), 0.01f);
        Color tint = FadeColor();
        tint.a *= context.groupAlpha;
        // Read before Emit, which can itself add glyphs: if that moves the generation on, the next
        // Draw sees a difference and emits again.
        cacheAtlas = atlas.Generation();
        layout.Emit(cache, atlas, projection, pixelsPerUnit, DrawState{}, tint);
        cacheMatrix = context.projection.matrix;
        cacheAlpha = context.groupAlpha;
        cacheFade = FadeColor();
        cacheValid = true;
    }
    // The context's state is not part of the check above, so the kept triangles are emitted with a
    // plain state and get the present one here.
    context.list.AddItems(cache, context.State(nullptr));
}

std::optional<engine::Rect> Text::LocalDrawBounds() {
    if (!OwnerOrNull() || !Owner().Rect() || !Shared().Fonts()) return std::nullopt;
    if (Layout().Overflows()) return std::nullopt;
    const glm::vec4 rect = Rect().LocalRect();
    // Half the font size on each side: a 100x30 rectangle at size 24 grows by 12 all round, to
    // 124x54.
    const glm::vec2 overhang(Layout().FontSize() * 0.5f);
    return engine::Rect{glm::vec2(rect.x, rect.y) - overhang,
                        glm::vec2(rect.x + rect.z, rect.y + rect.w) + overhang};
}

float Text::MeasureLiteral(std::string_view literal) const {
    // Measures apart from the kept layout, so asking for a caret position leaves the label's
    // shaping alone.
    const TextStyle current = CurrentStyle();
    return current.fonts ? TextLayout::PreferredWidth(RichText::Literal(literal), current) : 0;
}

float Text::PreferredFontSize() const {
    // The shrunk size depends on the rectangle, which a layout group may set from these measures;
    // measuring at the largest size avoids that circle.
    return autoSize ? std::max(minSize, maxSize) : fontSize;
}

float Text::PreferredWidth() const {
    if (!preferredWidth) {
        const auto* shaped = const_cast<Text*>(this)->Shaped();
        // Measured on one line whatever wrap says, so a resize leaves the kept width valid.
        preferredWidth = shaped ? shaped->MeasuredSize(PreferredFontSize(), TextLayout::UNBOUNDED).x : 0;
    }
    return *preferredWidth;
}

float Text::PreferredHeight() const {
    const float width = OwnerOrNull() && Owner().Rect() ? Owner().Rect()->Size().x : 0;
    // The height is kept with the width it was wrapped at. Unwrapped text uses UNBOUNDED for that,
    // so a resize does not make it measure again.
    const float wrapAt = wrap ? width : TextLayout::UNBOUNDED;
    if (!preferredHeight || preferredHeight->first != wrapAt) {
        const auto* shaped = const_cast<Text*>(this)->Shaped();
        preferredHeight = {wrapAt, shaped ? shaped->MeasuredSize(PreferredFontSize(), wrapAt).y : 0};
    }
    return preferredHeight->second;
}

}  // namespace corvel::engine
