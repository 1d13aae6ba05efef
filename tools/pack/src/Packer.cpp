/*
 * Builds a package in one run. Pack reads the palette and all recipes and note lists, makes sure
 * no two claim the same output, then paints and synthesises into memory, and the writing loops
 * come last. Recipes travel with their results in PackResult, where those loops find folders and
 * names, and the caller gets it back with a list of the paths written. The world's archives join
 * in only when an archive folder is set and the art folder has a roster.
 */
#include "Packer.h"

#include "IconShapes.h"
#include "Painter.h"
#include "Palette.h"
#include "WorldParts.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

namespace fs = std::filesystem;

// A missing folder counts as one without sources, so art with no icons or sounds still packs.
// Directory iteration has no fixed order; sorting gives recipes and results the same order on each
// run. Subfolders are not searched.
std::vector<fs::path> SourcesIn(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> found;
    if (!fs::is_directory(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // This catches a failed open as well, since a stream that did not open stays in its failed
    // state through the write.
    if (!out) throw std::runtime_error(fmt::format("cannot write {}", path));
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(fmt::format("cannot write {}", path));
}

/// Two sources that would write one file are an error, not a silent overwrite.
void Claim(std::set<fs::path>& claimed, const fs::path& path, std::string_view where) {
    // Normalising lets two spellings of one path meet: "a/./b" and "a/b" are a single claim.
    if (!claimed.insert(path.lexically_normal()).second) {
        throw std::runtime_error(fmt::format("{}: {} is already made by another source", where, path));
    }
}

/// The shipped package names the shapes it draws on and their licence, as CC BY asks.
std::string IconCredits(const std::vector<PackedIcon>& icons) {
    // A set names a shape once however many icons use it, and keeps the list in sorted order.
    std::set<std::string> shapes;
    for (const PackedIcon& icon : icons) shapes.insert(icon.recipe.shape);
    std::string text =
        "Icon shapes from game-icons.net by Lorc, Delapouite and contributors, licensed under CC BY 3.0\n"
        "(https://creativecommons.org/licenses/by/3.0/). Corvel fills, outlines and frames them.\n\n";
    for (const std::string& shape : shapes) text += shape + "\n";
    return text;
}

}  // namespace

// Writes the border as border plus outset on each side: a left border of 12 with a left outset of
// 4 is written as 16, and the 4 is also given under "outset". A recipe without a border counts as
// zero on all sides. The doubled braces are how fmt writes a single brace.
std::string NineSliceJson(const PictureRecipe& recipe, const Painted& painted, const std::string& image) {
    const Edges border = recipe.border.value_or(Edges{});
    const Edges& outset = painted.outset;
    return fmt::format(
        "{{\n"
        "  \"image\": \"{}\",\n"
        "  \"size\": [{}, {}],\n"
        "  \"pixelsPerUnit\": {},\n"
        "  \"border\": {{\"left\": {}, \"top\": {}, \"right\": {}, \"bottom\": {}}},\n"
        "  \"outset\": {{\"left\": {}, \"top\": {}, \"right\": {}, \"bottom\": {}}}\n"
        "}}\n",
        image, painted.image.Width(), painted.image.Height(), recipe.pixelsPerUnit, border.left + outset.left,
        border.top + outset.top, border.right + outset.right, border.bottom + outset.bottom, outset.left,
        outset.top, outset.right, outset.bottom);
}

PackResult Pack(const PackOptions& options) {
    // The palette comes first because both recipe readers take it.
    const Palette palette = Palette::Load(options.art / "palette.json");
    std::vector<PictureRecipe> pictures;
    for (const fs::path& file : SourcesIn(options.art / "pictures", ".json")) {
        std::vector<PictureRecipe> read = ReadPictureRecipes(file, palette);
        pictures.insert(pictures.end(), read.begin(), read.end());
    }
    std::vector<IconRecipe> icons;
    for (const fs::path& file : SourcesIn(options.art / "icons", ".json")) {
        std::vector<IconRecipe> read = ReadIconRecipes(file, palette);
        icons.insert(icons.end(), read.begin(), read.end());
    }
    std::vector<PackedSound> sounds;
    for (const fs::path& file : SourcesIn(options.art / "sound", ".notes")) {
        Score score = ParseNoteList(ReadText(file), file.filename().string());
        sounds.push_back({file.stem().string(), std::move(score), {}});
    }

    // Pictures and icons claim a path without its extension, so one claim covers both the PNG and
    // the JSON of a picture. Sounds claim their "out" path as written.
    std::set<fs::path> claimed;
    for (const PictureRecipe& recipe : pictures)
        Claim(claimed, fs::path(recipe.folder) / recipe.name, recipe.where);
    for (const IconRecipe& recipe : icons)
        Claim(claimed, fs::path(recipe.folder) / recipe.name, recipe.where);
    for (const PackedSound& sound : sounds) Claim(claimed, sound.score.out, sound.score.where);

    const bool drawWorld = !options.archives.empty() && fs::exists(options.art / "roster.json");
    std::optional<IconShapes> shapes;
    // The icon set is loaded only when icons or the world will use it, so other packs can do
    // without the file and the painter gets a null pointer. The same condition is what makes
    // `*shapes` valid in the world step below.
    if (!icons.empty() || drawWorld) shapes = IconShapes::Load(options.iconSet);
    const Painter painter(options.art, palette, shapes ? &*shapes : nullptr);

    PackResult result;
    result.palette = palette;
    for (const PictureRecipe& recipe : pictures) result.pictures.push_back({recipe, painter.Paint(recipe)});
    for (const IconRecipe& recipe : icons) result.icons.push_back({recipe, painter.Paint(recipe)});
    for (PackedSound& sound : sounds) {
        sound.sound = Synthesise(sound.score);
        // The sound is moved, not copied, so `sounds` must not be read after this loop.
        result.sounds.push_back(std::move(sound));
    }
    std::map<std::string, std::vector<uint8_t>> zipped;
    if (drawWorld) {
        result.world = DrawWorld(options.art, palette, *shapes, painter);
        const std::vector<Archive>& archives = result.world.archives;
        // One slot for each archive is made up front, so that parallel jobs write to separate
        // elements and the vector is not resized while they run.
        std::vector<std::vector<uint8_t>> bytes(archives.size());
        RunInParallel(archives.size(), [&](size_t i) { bytes[i] = archives[i].Zip(); });
        for (size_t i = 0; i < archives.size(); ++i) {
            // The hash has to be taken before the next line moves the bytes away.
            result.hashes[archives[i].Name()] = ArchiveHash(bytes[i]);
            zipped.emplace(archives[i].Name(), std::move(bytes[i]));
        }
        std::vector<const Archive*> listed;
        for (const Archive& archive : result.world.archives) listed.push_back(&archive);
        // The manifest is zipped last because it is built from the hashes of the archives above.
        // It is stored under the platform's name and gets no entry in the hashes itself.
        zipped.emplace(options.platform, ManifestArchive(options.platform, listed, result.hashes).Zip());
    }

    for (const PackedPicture& picture : result.pictures) {
        // A served picture goes to the archive folder when one is set and otherwise falls back to
        // the package.
        const fs::path& root =
            picture.recipe.served && !options.archives.empty() ? options.archives : options.out;
        const fs::path png = root / picture.recipe.folder / (picture.recipe.name + ".png");
        picture.painted.image.Save(png);
        result.written.push_back(png);
        if (picture.recipe.border) {
            // replace_extension changes the path in place, so it works on a copy: "panel.png"
            // stays as it is and "panel.json" is written beside it.
            const fs::path json = fs::path(png).replace_extension(".json");
            WriteText(json, NineSliceJson(picture.recipe, picture.painted, png.filename().string()));
            result.written.push_back(json);
        }
    }
    for (const PackedIcon& icon : result.icons) {
        const fs::path png = options.out / icon.recipe.folder / (icon.recipe.name + ".png");
        icon.image.Save(png);
        result.written.push_back(png);
    }
    if (!result.icons.empty()) {
        const fs::path credits = options.out / "Credits" / "IconShapes.txt";
        WriteText(credits, IconCredits(result.icons));
        result.written.push_back(credits);
    }
    for (const PackedSound& sound : result.sounds) {
        const fs::path wav = options.out / sound.score.out;
        SaveWav(sound.sound, wav);
        result.written.push_back(wav);
    }
    if (drawWorld) {
        // Both folders hold nothing but archives of this run: one left from an earlier run would be
        // found first and shadow the other road.
        const fs::path packaged = options.out / "AssetBundles";
        const fs::path served = options.archives / options.platform;
        // Removing a folder that does not exist is no error, so a first run passes too. WriteBytes
        // makes the folders again as files arrive.
        fs::remove_all(packaged);
        fs::remove_all(served);
        for (const auto& [name, bytes] : zipped) {
            // Each archive, the manifest included, lands in just one of the two folders: packaged
            // if its name is in the shipped set, served if not.
            const bool ships = result.world.shipped.contains(name);
            const fs::path file = (ships ? packaged : served) / name;
            WriteBytes(file, bytes);
            result.written.push_back(file);
        }
    }
    return result;
}

}  // namespace corvel::pack
