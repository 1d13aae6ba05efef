/*
 * Builds finished images by drawing SVG text through RasteriseSvg and stacking the results on a
 * canvas, lowest first. A picture reads its layer files from the art folder, fills in their
 * placeholders and may grow by a margin for its shadow. An icon generates its own SVG for the
 * plate and the shape, and keeps its fixed square size. The painter holds a reference to the
 * palette and a plain pointer to the shapes, so both must outlive it.
 */
#include "Painter.h"

#include "Svg.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Replace(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

Image WithShadow(const Image& drawn, const Shadow& shadow, Edges margin) {
    // Padding comes first so that the blurred copy has empty pixels to spread into. The shadow is
    // made from the whole padded drawing, then the drawing goes back on top of it.
    Image result = drawn.Padded(margin);
    Image cast = result.Silhouette(shadow.colour).Blurred(shadow.blur);
    Image under(result.Width(), result.Height());
    under.Composite(cast, shadow.x, shadow.y, shadow.opacity);
    under.Composite(result, 0, 0);
    return under;
}

/// A light that falls from above: white over the top of the coverage, fading out by its middle.
Image Sheen(const Image& coverage) {
    Image light = coverage.Silhouette({1, 1, 1, 1});
    const float reach = static_cast<float>(coverage.Height()) * 0.55f;
    for (int y = 0; y < light.Height(); ++y) {
        // Strength falls in a straight line and stays at zero below `reach`. For a height of 100,
        // reach is 55: row 0 gets 0.32, row 11 gets 0.256, and rows from 55 down get nothing.
        const float strength = 0.32f * std::max(0.0f, 1 - static_cast<float>(y) / reach);
        for (int x = 0; x < light.Width(); ++x) {
            Pixel& p = light.At(x, y);
            // Alpha is scaled along with the colour channels, so the light thins out instead of
            // turning grey.
            p = {p.r * strength, p.g * strength, p.b * strength, p.a * strength};
        }
    }
    return light;
}

/// Backing plates on a 100-unit square; the fill runs top to bottom across the whole plate.
std::string BackingSvg(Backing backing) {
    switch (backing) {
        case Backing::Circle:
            return R"~(<circle cx="50" cy="50" r="44"/>)~";
        case Backing::Square:
            return R"~(<rect x="7" y="7" width="86" height="86" rx="14" ry="14"/>)~";
        case Backing::Shield:
            return R"~(<path d="M50 5 C62 12 76 14 89 13 L89 46 C89 70 72 86 50 96 C28 86 11 70 11 46 L11 13 )~"
                   R"~(C24 14 38 12 50 5 Z"/>)~";
        case Backing::Diamond:
            return R"~(<path d="M50 3 L97 50 L50 97 L3 50 Z"/>)~";
        case Backing::None:
            break;
    }
    return {};
}

}  // namespace

int BlurReach(float radius) {
    // A radius of 8 gives ceil(12.8) + 1 = 14 pixels. Zero or less means no blur and so no reach.
    return radius <= 0 ? 0 : static_cast<int>(std::ceil(radius * 1.6f)) + 1;
}

Painter::Painter(std::filesystem::path artFolder, const Palette& palette, const IconShapes* shapes)
    : artFolder(std::move(artFolder)), palette(palette), shapes(shapes) {}

Painted Painter::Paint(const PictureRecipe& recipe) const {
    // Later writes win: palette entries first, then the picture's size, then the recipe's values,
    // then the layer's own. A recipe can therefore recolour a palette name for one picture.
    std::map<std::string, std::string> values = palette.SvgValues();
    values["width"] = std::to_string(recipe.width);
    values["height"] = std::to_string(recipe.height);
    for (const auto& [key, value] : recipe.values) values[key] = value;

    Image drawn(recipe.width, recipe.height);
    for (const PictureLayer& layer : recipe.layers) {
        // A fresh copy per layer keeps one layer's values from leaking into the next.
        std::map<std::string, std::string> layerValues = values;
        for (const auto& [key, value] : layer.values) layerValues[key] = value;
        const std::string where = fmt::format("{} ({})", recipe.where, layer.svg);
        const std::string svg = Substitute(ReadText(artFolder / layer.svg), layerValues, where);
        // The layer is drawn at the full picture size whatever its offset; x and y shift the
        // finished raster afterwards.
        Image raster = RasteriseSvg(svg, recipe.width, recipe.height, where);
        // Haze for distant layers: the picture's edges continue outward rather than fading.
        if (layer.blur > 0) raster = raster.Blurred(layer.blur, Image::Edge::Clamp);
        drawn.Composite(raster, layer.x, layer.y, layer.opacity);
    }
    if (!recipe.shadow) return {std::move(drawn), {}};

    const Shadow& shadow = *recipe.shadow;
    const int reach = BlurReach(shadow.blur);
    // The shadow's offset moves its reach from one side to the other. With blur 8 (reach 14), x 0
    // and y 4, the margins are left 14, top 10, right 14, bottom 18. An offset larger than the
    // reach would make one side negative, hence the clamp to 0.
    const Edges outset{std::max(0, reach - shadow.x), std::max(0, reach - shadow.y),
                       std::max(0, reach + shadow.x), std::max(0, reach + shadow.y)};
    return {WithShadow(drawn, shadow, outset), outset};
}

Image Painter::DrawBacking(const IconRecipe& recipe) const {
    const std::string plate = BackingSvg(recipe.backing);
    // The plate outline is used twice: once with the gradient fill and the rim stroke, then shrunk
    // to 0.9 about the centre (50, 50) with the glow and a thin ink line. The circle's radius of
    // 44 becomes 39.6, which leaves the rim visible around the inner line. The view box keeps all
    // of these numbers in 100ths of the plate, whatever the icon's size.
    const std::string svg = fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100"><defs>)~"
        R"~(<linearGradient id="plate" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="96">{}</linearGradient>)~"
        R"~(<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="50" cy="38" r="46">)~"
        R"~(<stop offset="0" stop-color="#ffffff" stop-opacity="0.16"/>)~"
        R"~(<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>)~"
        R"~(<g fill="url(#plate)" stroke="{}" stroke-width="2.6">{}</g>)~"
        R"~(<g fill="url(#glow)" stroke="{}" stroke-opacity="0.55" stroke-width="1" transform="translate(50 50) )~"
        R"~(scale(0.9) translate(-50 -50)">{}</g></svg>)~",
        SvgStops(recipe.backingFill), HexOf(recipe.rim), plate,
        HexOf(palette.ColourNamed("ink", recipe.where)), plate);
    return RasteriseSvg(svg, recipe.size, recipe.size, recipe.where);
}

Image Painter::DrawShape(const IconRecipe& recipe, const Gradient& fill, int pixels) const {
    // Pictures never come through here, so a painter without shapes can still draw them.
    if (shapes == nullptr) throw std::logic_error("icons need the icon set's shapes");
    std::string body = shapes->Body(recipe.shape, recipe.where);
    // The shape's own references to the current colour become references to the gradient defined
    // below.
    Replace(body, "currentColor", "url(#fill)");
    const int view = shapes->ViewSize();
    // The gradient is laid out in the view's coordinates, so a shape made of several paths shares
    // one run of colour instead of restarting it in each. It spans the middle of the view: for a
    // view of 512 it runs from y 51 to y 461.
    const std::string svg = fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}"><defs>)~"
        R"~(<linearGradient id="fill" gradientUnits="userSpaceOnUse" x1="0" y1="{1}" x2="0" y2="{2}">{3})~"
        R"~(</linearGradient></defs>{4}</svg>)~",
        view, view / 10, view - view / 10, SvgStops(fill), body);
    return RasteriseSvg(svg, pixels, pixels, recipe.where);
}

Image Painter::Paint(const IconRecipe& recipe) const {
    const int size = recipe.size;
    Image icon(size, size);
    if (recipe.backing != Backing::None) {
        const Image plate = DrawBacking(recipe);
        const Shadow& shadow = recipe.shadow;
        // The plate casts its own shadow, a little fainter than the one the shape casts on it
        // later.
        Image cast = plate.Silhouette(shadow.colour).Blurred(shadow.blur);
        icon.Composite(cast, shadow.x, shadow.y, shadow.opacity * 0.8f);
        icon.Composite(plate, 0, 0);
    }

    // A size of 128 at scale 0.6 gives 76.8, rounded to 77 pixels, placed at (128 - 77) / 2 = 25.
    // The floor of 8 keeps the raster size positive for tiny scales.
    const int pixels = std::max(8, static_cast<int>(std::lround(static_cast<float>(size) * recipe.scale)));
    const int at = (size - pixels) / 2;
    Image shape(size, size);
    shape.Composite(DrawShape(recipe, recipe.fill, pixels), at, at);
    // Mirroring comes before the outline and shadow are derived, so they follow the turned shape
    // while the shadow's offset keeps its direction.
    if (recipe.mirrored) shape = shape.Mirrored();

    // The widened silhouette lies under the shape, so just its extra rim shows as an outline.
    const Image outline = shape.Silhouette(recipe.outlineColour).Dilated(recipe.outline);
    const Shadow& shadow = recipe.shadow;
    // The shadow is cast from the outline rather than the bare shape, since the outline is the
    // wider of the two and would otherwise cover part of it.
    icon.Composite(outline.Silhouette(shadow.colour).Blurred(shadow.blur), shadow.x, shadow.y,
                   shadow.opacity);
    icon.Composite(outline, 0, 0);
    icon.Composite(shape, 0, 0);
    if (recipe.sheen) icon.Composite(Sheen(shape), 0, 0);
    return icon;
}

}  // namespace corvel::pack
