/*
 * Lays out and paints single lines of UTF-8 text with FreeType. Measure and Draw walk the code
 * points the same way, adding kerning and advance glyph by glyph, so a change to one walk belongs
 * in both. Draw paints into a layer of its own first, then composites the layer's blurred
 * silhouette as the shadow and the layer itself on top. The face's pixel size is shared state:
 * Measure sets it, and Draw relies on having called Measure.
 */
#include "Text.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <vector>

namespace corvel::pack {

namespace {

/// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xe  ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            points.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask strips the length marker: 0x1f, 0x0f and 0x07 for 2, 3 and 4 bytes. C3 A9 gives
        // 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        points.push_back(point);
        i += length;
    }
    return points;
}

}  // namespace

struct Text::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Text::Text(const std::filesystem::path& font) : face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face->library) != 0) throw std::runtime_error("cannot start the font renderer");
    if (FT_New_Face(face->library, font.c_str(), 0, &face->face) != 0) {
        // A constructor that throws gets no destructor call, so the library must be released here.
        FT_Done_FreeType(face->library);
        throw std::runtime_error(fmt::format("cannot read the font {}", font));
    }
}

Text::~Text() {
    // The face belongs to the library and goes first.
    FT_Done_Face(face->face);
    FT_Done_FreeType(face->library);
}

int Text::Measure(std::string_view line, int pixels) const {
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixels));
    long width = 0;
    FT_UInt previous = 0;
    for (char32_t point : CodePoints(line)) {
        const FT_UInt glyph = FT_Get_Char_Index(face->face, point);
        if (previous != 0 && glyph != 0) {
            FT_Vector kerning;
            FT_Get_Kerning(face->face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
            width += kerning.x;
        }
        if (FT_Load_Glyph(face->face, glyph, FT_LOAD_DEFAULT) == 0) width += face->face->glyph->advance.x;
        previous = glyph;
    }
    // FreeType counts in 64ths of a pixel: 640 becomes 10.
    return static_cast<int>(width >> 6);
}

void Text::Draw(Image& into, std::string_view line, int x, int y, int pixels, Colour colour,
                float shadow) const {
    const int width = Measure(line, pixels) + pixels;
    // The margins hold the blur and what reaches past the advance width: one `pixels` on the left,
    // two on the right, and a baseline two thirds down.
    Image layer(width + 2 * pixels, pixels * 3);
    const int baseline = pixels * 2;
    long pen = static_cast<long>(pixels) << 6;
    FT_UInt previous = 0;
    const Pixel paint = colour.Premultiplied();
    for (char32_t point : CodePoints(line)) {
        const FT_UInt glyph = FT_Get_Char_Index(face->face, point);
        if (previous != 0 && glyph != 0) {
            FT_Vector kerning;
            FT_Get_Kerning(face->face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
            pen += kerning.x;
        }
        previous = glyph;
        if (FT_Load_Glyph(face->face, glyph, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = static_cast<int>(pen >> 6) + slot->bitmap_left, top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = left + static_cast<int>(column), py = top + static_cast<int>(row);
                if (px < 0 || py < 0 || px >= layer.Width() || py >= layer.Height()) continue;
                const float cover = bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
                Pixel& p = layer.At(px, py);
                // Coverage scales all four channels because the paint is premultiplied.
                p = {paint.r * cover, paint.g * cover, paint.b * cover, paint.a * cover};
            }
        }
        pen += slot->advance.x;
    }
    // Takes the margins back so that the pen's start lands on (x, y).
    const int atX = x - pixels, atY = y - baseline;
    if (shadow > 0) {
        // At least one pixel, so that small text keeps an offset; 28 pixels high gives 2.
        const int drop = std::max(1, pixels / 14);
        into.Composite(layer.Silhouette({0, 0, 0, 1}).Blurred(static_cast<float>(pixels) / 8), atX,
                       atY + drop, shadow);
    }
    into.Composite(layer, atX, atY);
}

}  // namespace corvel::pack
