// The cinematic of the guided tutorial: three full-screen pictures, each a backdrop with a figure
// standing in it, and the template that shows them with their lines.

#include "WorldParts.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

namespace fs = std::filesystem;

std::string ReadTemplate(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Where each picture's figure stands, as shares of the picture from its lower left, by picture name.
const std::map<std::string, std::pair<float, float>, std::less<>> FIGURE_PLACES = {
    {"panel1", {0.70f, 0.60f}}, {"panel2", {0.30f, 0.50f}}, {"panel3", {0.50f, 0.46f}}};

}  // namespace

void AddTutorialCinematic(const WorldContext& context, Archive& archive) {
    const fs::path folder = context.art / "tutorials" / "cinematic";
    std::map<std::string, Image, std::less<>> figures;
    for (const IconRecipe& figure : ReadIconRecipes(folder / "figures.json", context.palette))
        figures.emplace(figure.name, context.painter.Paint(figure));
    std::vector<SheetSprite> panels;
    for (const PictureRecipe& recipe : ReadPictureRecipes(folder / "pictures.json", context.palette)) {
        Image picture = context.painter.Paint(recipe).image;
        const auto figure = figures.find(recipe.name);
        const auto place = FIGURE_PLACES.find(recipe.name);
        if (figure == figures.end() || place == FIGURE_PLACES.end())
            throw std::runtime_error(fmt::format("cinematic: the picture \"{}\" has no figure", recipe.name));
        const Image& drawn = figure->second;
        // Image rows run from the top, the places from the bottom.
        const int x = static_cast<int>(place->second.first * picture.Width()) - drawn.Width() / 2;
        const int y = static_cast<int>((1 - place->second.second) * picture.Height()) - drawn.Height() / 2;
        picture.Composite(drawn, x, y);
        panels.emplace_back(recipe.name, std::move(picture));
    }
    if (panels.size() != 3) throw std::runtime_error("cinematic: it shows three pictures");
    archive.AddSheet("cinematic", panels, 1);
    archive.AddText("TutorialCinematic.xml", ReadTemplate(folder / "TutorialCinematic.xml"));
}

}  // namespace corvel::pack
