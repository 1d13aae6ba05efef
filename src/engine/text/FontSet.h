#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace corvel::engine {

class Font;

/// The typefaces that text is set in: a regular and a bold face, and behind them faces for the characters
/// that they lack (other scripts, symbols).
class FontSet {
public:
    struct Faces {
        std::shared_ptr<Font> regular;
        std::shared_ptr<Font> bold;
    };

    /// A missing bold face is drawn with the regular one.
    FontSet(Faces primary, std::vector<Faces> fallbacks = {});

    /// Vollkorn with DejaVu Sans behind it, found under the given folders (the system's font folders by
    /// default). Throws FontError naming a face that is not there.
    static std::shared_ptr<FontSet> LoadDefault();
    static std::shared_ptr<FontSet> LoadDefault(const std::vector<std::filesystem::path>& folders);
    static std::vector<std::filesystem::path> SystemFolders();

    Font& Primary(bool bold) const;
    /// The first face with a glyph for the character; the primary one when none has.
    Font& FaceFor(char32_t character, bool bold) const;

private:
    Faces primary;
    std::vector<Faces> fallbacks;
};

}  // namespace corvel::engine
