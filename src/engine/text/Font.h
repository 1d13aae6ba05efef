#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace corvel::engine {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One typeface file: HarfBuzz shapes text with it, FreeType draws its glyphs at any pixel size. Shaping is
/// in ems (multiples of the font size), so that a text shaped once can be laid out at every size.
class Font {
public:
    struct Glyph {
        std::uint32_t id;
        /// The index, in the shaped text, of the first character this glyph shows.
        std::uint32_t cluster;
        float advance;
        glm::vec2 offset;
    };

    /// Coverage (0..255) of a glyph drawn at a pixel size, and where it sits from the pen: left of the
    /// pen by -left pixels, its top row top pixels above the baseline.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };

    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Unique among the fonts of the process; keys glyph caches.
    std::uint64_t Id() const { return id; }
    const std::string& Name() const { return name; }
    bool HasGlyph(char32_t character) const;

    /// Vertical metrics in ems: ascender above the baseline, descender below it (negative), and the distance
    /// from one baseline to the next.
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }
    float LineHeight() const { return lineHeight; }

    /// Shapes text[start, start + length), with the rest of text as context. Clusters index into text. A
    /// short stretch shaped before with the same context is answered from memory: a battle log writes the
    /// same lines turn after turn.
    std::vector<Glyph> Shape(std::u32string_view text, std::size_t start, std::size_t length) const;
    Bitmap Draw(std::uint32_t glyph, int pixelSize) const;

private:
    struct Handles;
    Font() = default;
    std::vector<Glyph> ShapeNow(std::u32string_view text, std::size_t start, std::size_t length) const;

    std::unique_ptr<Handles> handles;
    std::uint64_t id = 0;
    std::string name;
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineHeight = 1.2f;
    /// Keyed by the stretch and as much context as the shaper reads; clusters from the stretch's start.
    mutable std::unordered_map<std::u32string, std::vector<Glyph>> shapedStretches;
};

}  // namespace corvel::engine
