#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rect.h"

namespace corvel::engine {

class Font;
class Texture;

/// Glyph pictures packed into a few large textures (white, coverage in alpha), so that a screen of text
/// draws in a batch or two. A glyph is drawn once for each pixel size it is shown at and kept. A page keeps
/// only its coverage, a byte a texel; an upload writes the texture's pixels from it. A page starts a few
/// shelves high and doubles its height as they fill: the glyphs move to the taller page, and text that was
/// drawn from the shorter one, which stays as it was while anything draws from it, fetches them again.
class GlyphAtlas {
public:
    /// A full page holds the text of a busy screen at several sizes, and costs a megabyte where the
    /// renderer keeps its copy; a page twice as wide would cost four.
    static constexpr int PAGE_SIZE = 512;
    /// The height that a page starts at: the text of a town's screen fits.
    static constexpr int FIRST_PAGE_HEIGHT = 128;
    /// Sizes are rasterised up to this many pixels and scaled beyond it.
    static constexpr int MAX_PIXEL_SIZE = 256;

    struct Entry {
        /// Null for a glyph with no picture (a space).
        std::shared_ptr<Texture> page;
        Rect uv;
        /// In pixels of the size it was drawn at: the picture's size, and its top-left corner from the pen.
        glm::vec2 size{0};
        glm::vec2 offset{0};
        int pixelSize = 0;
    };

    /// The glyph at a pixel size (clamped to 1..MAX_PIXEL_SIZE).
    const Entry& Glyph(const Font& font, std::uint32_t glyph, int pixelSize);
    std::size_t PageCount() const { return pages.size(); }
    std::size_t GlyphCount() const { return entries.size(); }
    /// Grows each time a page grows: what was drawn from the atlas before should fetch its glyphs again.
    std::uint64_t Generation() const { return generation; }

private:
    struct Key {
        std::uint64_t font;
        std::uint32_t glyph;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::uint64_t>()(key.font * 0x9e3779b97f4a7c15ull ^
                                              (std::uint64_t(key.glyph) << 12) ^
                                              std::uint64_t(key.pixelSize));
        }
    };
    struct Page {
        std::shared_ptr<std::vector<std::uint8_t>> coverage;  // height rows of PAGE_SIZE, top first.
        std::shared_ptr<Texture> texture;
        int height = 0;
        int shelfTop = 0;
        int shelfHeight = 0;
        int cursor = 0;
    };

    Entry Place(const Font& font, std::uint32_t glyph, int pixelSize);
    /// The page that a cell of this size goes into, grown or begun for it, its shelf chosen.
    Page& PageFor(int cellWidth, int cellHeight);
    /// Doubles the page's height under a new texture, and moves its glyphs there.
    void Grow(Page& page);
    static std::shared_ptr<Texture> PageTexture(std::shared_ptr<std::vector<std::uint8_t>> coverage,
                                                int height);

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::vector<Page> pages;
    std::uint64_t generation = 0;
};

}  // namespace corvel::engine
