#pragma once

#include "Image.h"
#include "Palette.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvel::pack {

class JsonNode;

/// A soft shadow cast by everything drawn before it.
struct Shadow {
    float blur = 0;
    int x = 0, y = 0;
    float opacity = 0;
    Colour colour;
};

/// One rasterised SVG of a picture, optionally blurred (haze for distant layers) and faded.
struct PictureLayer {
    std::filesystem::path svg;
    float blur = 0;
    float opacity = 1;
    int x = 0, y = 0;
    std::map<std::string, std::string> values;
};

/// A picture drawn from layered SVG: a frame (with nine-slice borders) or a backdrop.
struct PictureRecipe {
    std::string name;
    std::string folder;
    /// Written beside the content server's archives rather than into the package: a picture that the
    /// game downloads.
    bool served = false;
    std::string where;
    int width = 0, height = 0;
    int pixelsPerUnit = 1;
    std::optional<Edges> border;
    std::optional<Shadow> shadow;
    std::vector<PictureLayer> layers;
    std::map<std::string, std::string> values;
};

enum class Backing { None, Circle, Square, Shield, Diamond };

/// An icon: a shape from the icon set filled with a gradient, outlined, lifted by a shadow and
/// set on a backing plate.
struct IconRecipe {
    std::string name;
    std::string folder;
    std::string where;
    std::string shape;
    int size = 128;
    Gradient fill;
    Backing backing = Backing::None;
    Gradient backingFill;
    Colour rim;
    float scale = 0;
    float outline = 0;
    Colour outlineColour;
    Shadow shadow;
    bool sheen = true;
    bool mirrored = false;  ///< the shape turned to face the other way
};

/// Reads a pictures file: {"folder", "pixelsPerUnit", "pictures": [...]}, expanding each picture's
/// "variants" into pictures of their own.
std::vector<PictureRecipe> ReadPictureRecipes(const std::filesystem::path& path, const Palette& palette);
/// Reads an icons file: {"folder", "size", "icons": [...]}.
std::vector<IconRecipe> ReadIconRecipes(const std::filesystem::path& path, const Palette& palette);

}  // namespace corvel::pack
