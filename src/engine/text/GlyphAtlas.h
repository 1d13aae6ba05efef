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
/// only its coverage, a byte a texel; an upload writes the texture's pixels from it.
class GlyphAtlas {
public:
    /// A page holds the text of a busy screen at several sizes, and costs a megabyte where the renderer
    /// keeps its copy; a page twice as wide would cost four.
    static constexpr int PAGE_SIZE = 512;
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
        std::shared_ptr<std::vector<std::uint8_t>> coverage;  // PAGE_SIZE rows, top first.
        std::shared_ptr<Texture> texture;
        int shelfTop = 0;
        int shelfHeight = 0;
        int cursor = 0;
    };

    Entry Place(const Font& font, std::uint32_t glyph, int pixelSize);

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::vector<Page> pages;
};

}  // namespace corvel::engine
