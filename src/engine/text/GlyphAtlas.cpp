#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace corvel::engine {
namespace {

// Clear texels around each glyph, so that filtering never reaches a neighbour.
constexpr int PADDING = 1;

/// Writes a page of white texels whose alpha is the coverage into rows, each pitch bytes after the last.
void WriteWhiteWithAlpha(const std::vector<std::uint8_t>& coverage, std::uint8_t* rows, std::size_t pitch) {
    for (std::size_t y = 0; y < std::size_t(GlyphAtlas::PAGE_SIZE); ++y) {
        const std::uint8_t* alpha = coverage.data() + y * GlyphAtlas::PAGE_SIZE;
        std::uint8_t* texel = rows + y * pitch;
        for (int x = 0; x < GlyphAtlas::PAGE_SIZE; ++x, texel += 4) {
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = alpha[x];
        }
    }
}

}  // namespace

const GlyphAtlas::Entry& GlyphAtlas::Glyph(const Font& font, std::uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const Key key{font.Id(), glyph, pixelSize};
    if (auto found = entries.find(key); found != entries.end()) return found->second;
    return entries.emplace(key, Place(font, glyph, pixelSize)).first->second;
}

GlyphAtlas::Entry GlyphAtlas::Place(const Font& font, std::uint32_t glyph, int pixelSize) {
    const auto bitmap = font.Draw(glyph, pixelSize);
    Entry entry;
    entry.pixelSize = pixelSize;
    if (bitmap.width == 0 || bitmap.height == 0) return entry;

    const int width = std::min(bitmap.width, PAGE_SIZE - 2 * PADDING);
    const int height = std::min(bitmap.height, PAGE_SIZE - 2 * PADDING);
    const int cellWidth = width + 2 * PADDING;
    const int cellHeight = height + 2 * PADDING;
    if (pages.empty() || [&] {
            auto& page = pages.back();
            if (page.cursor + cellWidth > PAGE_SIZE) {
                page.shelfTop += page.shelfHeight;
                page.shelfHeight = 0;
                page.cursor = 0;
            }
            return page.shelfTop + cellHeight > PAGE_SIZE;
        }()) {
        auto coverage = std::make_shared<std::vector<std::uint8_t>>(std::size_t(PAGE_SIZE) * PAGE_SIZE);
        auto texture = Texture::Written(
            PAGE_SIZE, PAGE_SIZE,
            [coverage](std::uint8_t* rows, std::size_t pitch) {
                WriteWhiteWithAlpha(*coverage, rows, pitch);
            },
            "glyphs");
        pages.push_back({std::move(coverage), std::move(texture)});
    }
    auto& page = pages.back();
    const int x = page.cursor + PADDING;
    const int top = page.shelfTop + PADDING;

    for (int row = 0; row < height; ++row) {
        std::copy_n(bitmap.coverage.begin() + std::ptrdiff_t(row) * bitmap.width, width,
                    page.coverage->begin() + (std::ptrdiff_t(top) + row) * PAGE_SIZE + x);
    }
    page.texture->Remade();
    page.cursor += cellWidth;
    page.shelfHeight = std::max(page.shelfHeight, cellHeight);

    const float side = float(PAGE_SIZE);
    // Texture coordinates count from the bottom; the block was written counting from the top.
    entry.page = page.texture;
    entry.uv = {{float(x) / side, float(PAGE_SIZE - top - height) / side},
                {float(x + width) / side, float(PAGE_SIZE - top) / side}};
    entry.size = {float(width), float(height)};
    entry.offset = {float(bitmap.left), float(bitmap.top)};
    return entry;
}

}  // namespace corvel::engine
