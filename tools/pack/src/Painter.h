#pragma once

#include "IconShapes.h"
#include "Image.h"
#include "Palette.h"
#include "Recipes.h"

#include <filesystem>

namespace corvel::pack {

/// A finished picture and how far its shadow reaches past the rectangle it stands for.
struct Painted {
    Image image;
    Edges outset;
};

/// Turns recipes into pictures: rasterises their SVG layers and composites the blur, shadow, outline
/// and sheen layers that the SVG reader cannot draw itself.
class Painter {
public:
    Painter(std::filesystem::path artFolder, const Palette& palette, const IconShapes* shapes);

    Painted Paint(const PictureRecipe& recipe) const;
    Image Paint(const IconRecipe& recipe) const;

private:
    Image DrawBacking(const IconRecipe& recipe) const;
    Image DrawShape(const IconRecipe& recipe, const Gradient& fill, int pixels) const;

    std::filesystem::path artFolder;
    const Palette& palette;
    const IconShapes* shapes;
};

/// How far a blur of `radius` visibly spreads.
int BlurReach(float radius);

}  // namespace corvel::pack
