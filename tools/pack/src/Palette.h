#pragma once

#include "Image.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::pack {

struct GradientStop {
    float at = 0;
    Colour colour;
};

/// Stops from 0 to 1, in order.
using Gradient = std::vector<GradientStop>;

/// Parses "#rgb", "#rrggbb" or "#rrggbbaa"; throws naming `where` otherwise.
Colour ParseHexColour(std::string_view text, std::string_view where);
/// "#rrggbb" for an SVG attribute; the alpha goes into a separate opacity attribute.
std::string HexOf(Colour colour);
/// The `<stop>` elements of an SVG gradient.
std::string SvgStops(const Gradient& gradient);

/// The named colours and gradients that all the art draws with, read from art/palette.json, so that
/// the whole game changes colour in one place.
class Palette {
public:
    static Palette Load(const std::filesystem::path& path);

    /// A palette name or a hex colour.
    Colour ColourNamed(std::string_view nameOrHex, std::string_view where) const;
    bool HasGradient(std::string_view name) const { return gradients.find(name) != gradients.end(); }
    const Gradient& GradientNamed(std::string_view name, std::string_view where) const;
    /// Every colour as "#rrggbb" by name, and every gradient's stops as "<name>Stops", for SVG templates.
    std::map<std::string, std::string> SvgValues() const;

private:
    std::map<std::string, Colour, std::less<>> colours;
    std::map<std::string, Gradient, std::less<>> gradients;
};

}  // namespace corvel::pack
