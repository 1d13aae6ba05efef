#pragma once

#include "Image.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace corvel::pack {

/// Draws lines of text in one font for the contact sheets, which show the art as the game will.
class Text {
public:
    explicit Text(const std::filesystem::path& font);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    /// The advance width of a line at `pixels` high.
    int Measure(std::string_view line, int pixels) const;
    /// Draws a line with its baseline's left end at (x, y); a shadow, when `shadow` is above 0, sits
    /// under it as the look asks of text over pictures.
    void Draw(Image& into, std::string_view line, int x, int y, int pixels, Colour colour,
              float shadow = 0) const;

private:
    struct Face;
    std::unique_ptr<Face> face;
};

}  // namespace corvel::pack
