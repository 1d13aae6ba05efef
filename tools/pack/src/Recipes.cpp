/*
 * Reads the pictures and icons files into recipes with defaults filled in, colours resolved and
 * ranges checked, so that mistakes are reported against their place in the JSON before drawing
 * starts. Both readers refuse unknown keys, so a misspelt option is an error. A picture is read
 * into a base recipe, and each variant starts as a copy of that base and is read over it by the
 * same function. Checks that need the whole recipe wait until that overlay is done. Gradients and
 * colours are copied into icon recipes, so drawing needs no further lookup for them.
 */
#include "Recipes.h"

#include "Json.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace corvel::pack {

namespace {

/// Template values: numbers as written; strings must be a palette colour or a hex colour, so that a
/// misspelt colour is an error rather than black. (A gradient's stops are {{<name>Stops}} in any SVG.)
void ReadValues(const JsonNode& node, const Palette& palette, std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : node.Members()) {
        if (value.IsNumber()) {
            // The format drops needless zeros and keeps six significant digits: 4.0 becomes "4"
            // and 2.5 stays "2.5".
            values[key] = fmt::format("{:g}", value.Number());
            continue;
        }
        const std::string text = value.String();
        // The alpha is lost here, so a template has to set opacity through a value of its own.
        // Writing by key lets a variant's entry replace the picture's and leaves its other entries
        // alone.
        values[key] = HexOf(palette.ColourNamed(text, value.Where()));
    }
}

Shadow ReadShadow(const JsonNode& node, const Palette& palette) {
    node.AllowOnly({"blur", "x", "y", "opacity", "colour"});
    // An empty shadow object is valid and gives the defaults: blur 8, 4 pixels down, half opaque,
    // black.
    Shadow shadow;
    shadow.blur = static_cast<float>(node.Number("blur", 8));
    shadow.x = node.Int("x", 0);
    shadow.y = node.Int("y", 4);
    shadow.opacity = static_cast<float>(node.Number("opacity", 0.5));
    shadow.colour = palette.ColourNamed(node.String("colour", "#000000"), node.Where());
    if (shadow.blur < 0 || shadow.blur > 256) node.Fail("blur runs from 0 to 256 pixels");
    if (shadow.opacity < 0 || shadow.opacity > 1) node.Fail("opacity runs from 0 to 1");
    return shadow;
}

std::pair<int, int> ReadSize(const JsonNode& node) {
    const std::vector<JsonNode> items = node.Items();
    if (items.size() != 2) node.Fail("a size is [width, height]");
    const int width = items[0].Int(), height = items[1].Int();
    // Refusing zero here is what lets CheckPicture treat a width of 0 as "no size given".
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        node.Fail("sizes run from 1 to 8192 pixels");
    return {width, height};
}

void ReadLayers(const JsonNode& node, const Palette& palette, std::vector<PictureLayer>& layers) {
    // A variant arrives with its picture's layers already in the list; its own list replaces them
    // as a whole and does not add to them.
    layers.clear();
    for (const JsonNode& item : node.Items()) {
        item.AllowOnly({"svg", "blur", "opacity", "x", "y", "values"});
        PictureLayer layer;
        layer.svg = item["svg"].String();
        // The path is normalised before the test, so "a/../../b.svg" becomes "../b.svg" and is
        // refused, while "a/../b.svg" becomes "b.svg" and passes. The path is stored as written.
        if (layer.svg.is_absolute() || layer.svg.lexically_normal().string().starts_with("..")) {
            item.Fail("an SVG path is relative to the art folder and stays inside it");
        }
        layer.blur = static_cast<float>(item.Number("blur", 0));
        layer.opacity = static_cast<float>(item.Number("opacity", 1));
        layer.x = item.Int("x", 0);
        layer.y = item.Int("y", 0);
        if (layer.blur < 0 || layer.blur > 256) item.Fail("blur runs from 0 to 256 pixels");
        if (layer.opacity < 0 || layer.opacity > 1) item.Fail("opacity runs from 0 to 1");
        if (item.Has("values")) ReadValues(item["values"], palette, layer.values);
        layers.push_back(std::move(layer));
    }
    if (layers.empty()) node.Fail("a picture needs at least one layer");
}

/// The fields a picture and each of its variants may set; a variant's override the picture's.
void ReadPictureFields(const JsonNode& node, const Palette& palette, PictureRecipe& recipe) {
    // Absent keys leave the recipe untouched, which is how a variant inherits from its picture.
    if (node.Has("size")) std::tie(recipe.width, recipe.height) = ReadSize(node["size"]);
    if (node.Has("border")) {
        const std::vector<JsonNode> items = node["border"].Items();
        if (items.size() != 4) node["border"].Fail("a border is [left, top, right, bottom]");
        recipe.border = Edges{items[0].Int(), items[1].Int(), items[2].Int(), items[3].Int()};
    }
    // The shadow is replaced as a unit. A variant that gives just a blur gets the default offset,
    // opacity and colour from ReadShadow, not those of its picture.
    if (node.Has("shadow")) recipe.shadow = ReadShadow(node["shadow"], palette);
    if (node.Has("layers")) ReadLayers(node["layers"], palette, recipe.layers);
    // Unlike the fields above, values are merged key by key.
    if (node.Has("values")) ReadValues(node["values"], palette, recipe.values);
}

// Runs on the finished recipe because a picture may leave its size or layers to its variants.
// Testing the base earlier would refuse such a picture.
void CheckPicture(const PictureRecipe& recipe) {
    auto fail = [&](std::string_view message) {
        throw std::runtime_error(fmt::format("{}: {}", recipe.where, message));
    };
    if (recipe.width == 0) fail("a picture needs a size");
    if (recipe.layers.empty()) fail("a picture needs layers");
    if (recipe.border) {
        const Edges& b = *recipe.border;
        // At least one pixel must remain between opposite borders. For a width of 64, left 32 and
        // right 32 add up to 64 and fail, while 31 and 32 leave one column and pass.
        if (b.left < 0 || b.top < 0 || b.right < 0 || b.bottom < 0 || b.left + b.right >= recipe.width ||
            b.top + b.bottom >= recipe.height) {
            fail("the border must leave a middle to stretch");
        }
    }
}

/// The game names some sprites in mixed case ("iconNPC"), so both cases are names.
void CheckName(const JsonNode& node, const std::string& name) {
    if (name.empty() ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string::npos) {
        node.Fail(fmt::format("\"{}\" is not a name: use letters, digits and '_'", name));
    }
}

std::string ReadFolder(const JsonNode& root) {
    const std::string folder = root["folder"].String();
    const std::filesystem::path path(folder);
    // The same rule as for SVG paths, with an empty folder refused as well.
    if (folder.empty() || path.is_absolute() || path.lexically_normal().string().starts_with("..")) {
        root["folder"].Fail("the folder is relative to the package and stays inside it");
    }
    return folder;
}

Backing ReadBacking(const JsonNode& node) {
    const std::string name = node.String();
    if (name == "none") return Backing::None;
    if (name == "circle") return Backing::Circle;
    if (name == "square") return Backing::Square;
    if (name == "shield") return Backing::Shield;
    if (name == "diamond") return Backing::Diamond;
    // No return follows, so this function depends on Fail not returning.
    node.Fail(fmt::format("\"{}\" is not a backing: none, circle, square, shield or diamond", name));
}

}  // namespace

std::vector<PictureRecipe> ReadPictureRecipes(const std::filesystem::path& path, const Palette& palette) {
    const boost::json::value document = JsonNode::ParseFile(path);
    const JsonNode root(document, path.filename().string());
    root.AllowOnly({"folder", "served", "pixelsPerUnit", "pictures"});
    const std::string folder = ReadFolder(root);
    const bool served = root.Bool("served", false);
    const int pixelsPerUnit = root.Int("pixelsPerUnit", 1);
    // The default of 1 passes the test, so a failure means the key is present and can be named in
    // the error.
    if (pixelsPerUnit < 1 || pixelsPerUnit > 8) root["pixelsPerUnit"].Fail("runs from 1 to 8");
    std::vector<PictureRecipe> recipes;
    for (const JsonNode& item : root["pictures"].Items()) {
        item.AllowOnly({"name", "size", "border", "shadow", "layers", "values", "variants"});
        PictureRecipe base;
        base.name = item["name"].String();
        CheckName(item, base.name);
        base.folder = folder;
        base.served = served;
        base.where = item.Where();
        base.pixelsPerUnit = pixelsPerUnit;
        ReadPictureFields(item, palette, base);
        // A picture with variants is just a template: it yields one recipe per variant and none
        // for itself.
        if (!item.Has("variants")) {
            CheckPicture(base);
            recipes.push_back(std::move(base));
            continue;
        }
        for (const JsonNode& variant : item["variants"].Items()) {
            variant.AllowOnly({"name", "size", "border", "shadow", "layers", "values"});
            // Each variant copies the untouched base, so variants do not affect one another.
            PictureRecipe recipe = base;
            // A picture "frame" with a variant "hover" becomes "frame_hover"; the joined name is
            // what gets checked.
            recipe.name = fmt::format("{}_{}", base.name, variant["name"].String());
            CheckName(variant, recipe.name);
            // Errors found from here on, including those while drawing, point at the variant and
            // not at its picture.
            recipe.where = variant.Where();
            ReadPictureFields(variant, palette, recipe);
            CheckPicture(recipe);
            recipes.push_back(std::move(recipe));
        }
    }
    return recipes;
}

std::vector<IconRecipe> ReadIconRecipes(const std::filesystem::path& path, const Palette& palette) {
    const boost::json::value document = JsonNode::ParseFile(path);
    const JsonNode root(document, path.filename().string());
    root.AllowOnly({"folder", "size", "icons"});
    const std::string folder = ReadFolder(root);
    const int size = root.Int("size", 128);
    std::vector<IconRecipe> recipes;
    for (const JsonNode& item : root["icons"].Items()) {
        item.AllowOnly({"name", "shape", "size", "gradient", "backing", "backingGradient", "rim", "scale",
                        "outline", "outlineColour", "shadow", "sheen", "mirror"});
        IconRecipe recipe;
        recipe.name = item["name"].String();
        CheckName(item, recipe.name);
        recipe.folder = folder;
        recipe.where = item.Where();
        recipe.shape = item["shape"].String();
        // The file's size is a default for icons that give none. It is range-checked here, once
        // per icon, whichever of the two it came from.
        recipe.size = item.Int("size", size);
        if (recipe.size < 16 || recipe.size > 1024) item.Fail("an icon's size runs from 16 to 1024 pixels");
        recipe.fill = palette.GradientNamed(item["gradient"].String(), item["gradient"].Where());
        recipe.backing = item.Has("backing") ? ReadBacking(item["backing"]) : Backing::None;
        // This default and the rim's are looked up even for an icon without a backing, so the
        // palette must hold "plate" and "gold" unless the icon names others.
        recipe.backingFill = palette.GradientNamed(item.String("backingGradient", "plate"), item.Where());
        recipe.rim = palette.ColourNamed(item.String("rim", "gold"), item.Where());
        // Bare shapes fill the icon; on a backing they leave room for its rim.
        recipe.scale = static_cast<float>(item.Number("scale", recipe.backing == Backing::None ? 0.86 : 0.6));
        if (recipe.scale <= 0 || recipe.scale > 1) item.Fail("scale runs from 0 to 1");
        // The outline is given for a 128-pixel icon and scales with the size: 2.5 at 256 pixels
        // becomes 5. Shadow blur and offsets are not scaled and stay in pixels.
        recipe.outline =
            static_cast<float>(item.Number("outline", 2.5)) * static_cast<float>(recipe.size) / 128;
        recipe.outlineColour = palette.ColourNamed(item.String("outlineColour", "ink"), item.Where());
        // With no shadow key, an icon gets blur 4, 3 pixels down and opacity 0.6. A shadow object
        // replaces all of this, and its missing fields take ReadShadow's defaults instead.
        recipe.shadow =
            item.Has("shadow") ? ReadShadow(item["shadow"], palette) : Shadow{4, 0, 3, 0.6f, {0, 0, 0, 1}};
        recipe.sheen = item.Bool("sheen", true);
        // A shape that faces one way only, turned to face the other: the left of a pair of arrows.
        recipe.mirrored = item.Bool("mirror", false);
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

}  // namespace corvel::pack
