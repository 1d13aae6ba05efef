/*
 * Loads a typeface, shapes stretches of text with it and draws its glyphs. Load fills a Handles
 * with the FreeType face and the HarfBuzz font made from it; Shape answers from memory or through
 * ShapeNow, and Draw rasterises one glyph by the id that shaping gave. Shape and Draw are const,
 * yet they change the shared buffer, the face's pixel size and the remembered stretches, so calls
 * on one font must not overlap between threads.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

// Atomic, so that fonts loaded on different threads get different ids. Counting up before use
// makes the first id 1.
std::atomic<std::uint64_t> lastFontId{0};

/// Stretches longer than this are rarely shaped twice; a paragraph is not kept.
constexpr std::size_t LONGEST_REMEMBERED_STRETCH = 96;
/// Past this many stretches the memory starts again, so that chat and names cannot grow it for ever.
constexpr std::size_t REMEMBERED_STRETCHES = 1024;

/// The characters on each side of a stretch that its shaping may depend on: HarfBuzz keeps five.
constexpr std::size_t CONTEXT = 8;

/// The stretch with the characters around it that shaping may look at, and the lengths that tell them
/// apart.
std::u32string StretchKey(std::u32string_view text, std::size_t start, std::size_t length) {
    // The caller keeps start + length within the text, or the subtraction for after would wrap.
    // Both lengths go into the key because the same characters can be cut differently: in "abcd",
    // the stretch "bc" gives 1, 2, "abcd" while "ab" gives 0, 2, "abcd".
    const std::size_t before = std::min(start, CONTEXT);
    const std::size_t after = std::min(text.size() - start - length, CONTEXT);
    std::u32string key;
    key.reserve(2 + before + length + after);
    key.push_back(char32_t(before));
    key.push_back(char32_t(length));
    key.append(text.substr(start - before, before + length + after));
    return key;
}

}  // namespace

// Defined here so that the header needs neither library's headers.
struct Font::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;
    float unitsPerEm = 1000;
    // The pixel size last set on the face, so that Draw can skip setting it again; 0 before the
    // first.
    int sizeSet = 0;

    // Releases in the reverse order of creation: the shaper holds a reference to the face, and the
    // face lives in the library. The null checks let a Load that threw halfway clean up what it
    // had opened.
    ~Handles() {
        if (buffer) hb_buffer_destroy(buffer);
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::shared_ptr<Font> font(new Font());
    font->handles = std::make_unique<Handles>();
    auto& handles = *font->handles;
    if (FT_Init_FreeType(&handles.library) != 0) throw FontError("cannot start the font rasteriser");
    // Index 0 takes the first face of a file that holds several.
    if (FT_New_Face(handles.library, path.string().c_str(), 0, &handles.face) != 0) {
        throw FontError(fmt::format("cannot read the font '{}'", path.string()));
    }
    // The units per em, by which everything below divides, mean something only for scalable
    // outlines.
    if (!FT_IS_SCALABLE(handles.face))
        throw FontError(fmt::format("the font '{}' does not scale", path.string()));
    handles.unitsPerEm = float(handles.face->units_per_EM);
    // Unhinted outlines at the font's own units: advances then scale to any size.
    hb_face_t* face = hb_ft_face_create_referenced(handles.face);
    // The font takes its own reference to the face, so the local one is dropped at once.
    handles.shaper = hb_font_create(face);
    hb_face_destroy(face);
    // With the scale equal to the units per em, HarfBuzz reports positions in font units, which
    // ShapeNow divides back into ems.
    hb_font_set_scale(handles.shaper, int(handles.unitsPerEm), int(handles.unitsPerEm));
    handles.buffer = hb_buffer_create();

    font->id = ++lastFontId;
    font->name = path.filename().string();
    font->ascender = float(handles.face->ascender) / handles.unitsPerEm;
    font->descender = float(handles.face->descender) / handles.unitsPerEm;
    font->lineHeight = float(handles.face->height) / handles.unitsPerEm;
    // For a face that states no usable line height. The descender is negative, so 0.8 and -0.2
    // give 1.0.
    if (!(font->lineHeight > 0)) font->lineHeight = font->ascender - font->descender;
    return font;
}

// Has to stand where Handles is complete, since the unique_ptr deletes it here.
Font::~Font() = default;

// FreeType gives index 0, the missing glyph, for a character that the face does not map.
bool Font::HasGlyph(char32_t character) const {
    return FT_Get_Char_Index(handles->face, FT_ULong(character)) != 0;
}

std::vector<Font::Glyph> Font::Shape(std::u32string_view text, std::size_t start, std::size_t length) const {
    start = std::min(start, text.size());
    // Cannot wrap, as start was clamped first: in a text of 10, start 8 and length 5 leave 2.
    length = std::min(length, text.size() - start);
    if (length > LONGEST_REMEMBERED_STRETCH) return ShapeNow(text, start, length);
    auto key = StretchKey(text, start, length);
    auto found = shapedStretches.find(key);
    if (found == shapedStretches.end()) {
        auto glyphs = ShapeNow(text, start, length);
        // Clusters are remembered from the stretch's start, so that the entry serves the same
        // stretch at another place: cluster 43 of a stretch at 40 is kept as 3, and comes back as
        // 103 when the stretch begins at 100.
        for (auto& glyph : glyphs) glyph.cluster -= std::uint32_t(start);
        // Cleared before the new entry goes in, so that found stays valid.
        if (shapedStretches.size() >= REMEMBERED_STRETCHES) shapedStretches.clear();
        found = shapedStretches.emplace(std::move(key), std::move(glyphs)).first;
    }
    // A copy, because the remembered clusters must stay relative.
    auto glyphs = found->second;
    for (auto& glyph : glyphs) glyph.cluster += std::uint32_t(start);
    return glyphs;
}

std::vector<Font::Glyph> Font::ShapeNow(std::u32string_view text, std::size_t start,
                                        std::size_t length) const {
    auto* buffer = handles->buffer;
    hb_buffer_clear_contents(buffer);
    // HarfBuzz gets the whole text and the stretch's place in it, which lets it see the context
    // and makes clusters index into text.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), int(text.size()),
                        unsigned(start), int(length));
    hb_buffer_guess_segment_properties(buffer);
    // Lines run left to right; a right-to-left run is shaped as it is written.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Lining figures: numbers in a game (health, gold, levels) read better at full height than old-style.
    static const hb_feature_t FEATURES[] = {
        {HB_TAG('l', 'n', 'u', 'm'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
    hb_shape(handles->shaper, buffer, FEATURES, 1);

    unsigned count = 0;
    const auto* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const auto* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<Glyph> glyphs(count);
    const float scale = 1.0f / handles->unitsPerEm;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph id and no longer a character. Ligatures and marks
        // can make the count differ from the stretch's length.
        glyphs[i] = {infos[i].codepoint,
                     infos[i].cluster,
                     float(positions[i].x_advance) * scale,
                     {float(positions[i].x_offset) * scale, float(positions[i].y_offset) * scale}};
    }
    return glyphs;
}

// A failure at any step gives an empty bitmap, which GlyphAtlas keeps as a glyph with no picture.
Font::Bitmap Font::Draw(std::uint32_t glyph, int pixelSize) const {
    auto* face = handles->face;
    if (handles->sizeSet != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return {};
        // Noted only once FreeType has accepted the size, so a refused one is tried again next
        // time.
        handles->sizeSet = pixelSize;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return {};
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
    const auto& source = face->glyph->bitmap;
    Bitmap bitmap;
    bitmap.width = int(source.width);
    bitmap.height = int(source.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    bitmap.coverage.resize(std::size_t(bitmap.width) * bitmap.height);
    for (int row = 0; row < bitmap.height; ++row) {
        // FreeType's rows lie pitch bytes apart, which may exceed the width; the copy packs them
        // without gaps.
        std::memcpy(bitmap.coverage.data() + std::size_t(row) * bitmap.width,
                    source.buffer + std::ptrdiff_t(row) * source.pitch, std::size_t(bitmap.width));
    }
    return bitmap;
}

}  // namespace corvel::engine
