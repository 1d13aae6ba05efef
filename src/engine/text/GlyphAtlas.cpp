#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace corvel::engine {
namespace {

// Clear texels around each glyph, so that filtering never reaches a neighbour.
constexpr int PADDING = 1;

/// Writes the rows of a page of white texels whose alpha is the coverage, each pitch bytes after the last.
void WriteWhiteWithAlpha(const std::vector<std::uint8_t>& coverage, int height, std::uint8_t* rows,
                         std::size_t pitch) {
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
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

std::shared_ptr<Texture> GlyphAtlas::PageTexture(std::shared_ptr<std::vector<std::uint8_t>> coverage,
                                                 int height) {
    return Texture::Written(
        PAGE_SIZE, height,
        [coverage = std::move(coverage), height](std::uint8_t* rows, std::size_t pitch) {
            WriteWhiteWithAlpha(*coverage, height, rows, pitch);
        },
        "glyphs");
}

GlyphAtlas::Page& GlyphAtlas::PageFor(int cellWidth, int cellHeight) {
    if (!pages.empty()) {
        auto& page = pages.back();
        if (page.cursor + cellWidth > PAGE_SIZE) {
            page.shelfTop += page.shelfHeight;
            page.shelfHeight = 0;
            page.cursor = 0;
        }
        while (page.shelfTop + cellHeight > page.height && page.height < PAGE_SIZE) Grow(page);
        if (page.shelfTop + cellHeight <= page.height) return page;
    }
    const int height =
        std::clamp(std::bit_ceil(unsigned(cellHeight)), unsigned(FIRST_PAGE_HEIGHT), unsigned(PAGE_SIZE));
    auto coverage = std::make_shared<std::vector<std::uint8_t>>(std::size_t(PAGE_SIZE) * height);
    auto texture = PageTexture(coverage, height);
    pages.push_back({std::move(coverage), std::move(texture), height});
    return pages.back();
}

void GlyphAtlas::Grow(Page& page) {
    const int height = std::min(page.height * 2, PAGE_SIZE);
    // The rows kept are the same, so the shorter page's texture, which shares them, still shows its glyphs
    // for text that draws from it until that text fetches them again.
    page.coverage->resize(std::size_t(PAGE_SIZE) * height);
    const auto shorter = std::exchange(page.texture, PageTexture(page.coverage, height));
    const float grown = float(page.height) / float(height);
    for (auto& [key, entry] : entries) {
        if (entry.page != shorter) continue;
        entry.page = page.texture;
        // Rows are counted from the top and texture coordinates from the bottom: 1 - v shrinks with the
        // page's growth. Heights are powers of two, so this is exact.
        entry.uv.min.y = 1 - (1 - entry.uv.min.y) * grown;
        entry.uv.max.y = 1 - (1 - entry.uv.max.y) * grown;
    }
    page.height = height;
    ++generation;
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
    auto& page = PageFor(cellWidth, cellHeight);
    const int x = page.cursor + PADDING;
    const int top = page.shelfTop + PADDING;

    for (int row = 0; row < height; ++row) {
        std::copy_n(bitmap.coverage.begin() + std::ptrdiff_t(row) * bitmap.width, width,
                    page.coverage->begin() + (std::ptrdiff_t(top) + row) * PAGE_SIZE + x);
    }
    page.texture->Remade();
    page.cursor += cellWidth;
    page.shelfHeight = std::max(page.shelfHeight, cellHeight);

    const float across = float(PAGE_SIZE), down = float(page.height);
    // Texture coordinates count from the bottom; the block was written counting from the top.
    entry.page = page.texture;
    entry.uv = {{float(x) / across, float(page.height - top - height) / down},
                {float(x + width) / across, float(page.height - top) / down}};
    entry.size = {float(width), float(height)};
    entry.offset = {float(bitmap.left), float(bitmap.top)};
    return entry;
}

}  // namespace corvel::engine
