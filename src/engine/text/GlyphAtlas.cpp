#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace corvel::engine {
namespace {

// Clear texels around each glyph, so that filtering never reaches a neighbour.
constexpr int PADDING = 1;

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
        pages.push_back({Texture::Solid(PAGE_SIZE, PAGE_SIZE, {1, 1, 1, 0}, "glyphs")});
    }
    auto& page = pages.back();
    const int x = page.cursor + PADDING;
    const int top = page.shelfTop + PADDING;

    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 255);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            rgba[(std::size_t(row) * width + column) * 4 + 3] =
                bitmap.coverage[std::size_t(row) * bitmap.width + column];
        }
    }
    page.texture->WriteBlock(x, top, width, height, rgba);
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
