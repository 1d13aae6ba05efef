#pragma once

#include "Image.h"
#include "Painter.h"
#include "Palette.h"
#include "Recipes.h"
#include "Synth.h"
#include "WorldArt.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvel::pack {

struct PackOptions {
    std::filesystem::path art;      ///< the art sources
    std::filesystem::path iconSet;  ///< the icon set's JSON file
    std::filesystem::path out;      ///< the package folder that receives PNG, JSON and WAV files
    std::filesystem::path sheets;   ///< where the contact sheets go; empty for none
    /// The content server's archive folder, which receives "<platform>/<name>" for every archive that
    /// does not ship in the package, and the manifest; empty to write no archives.
    std::filesystem::path archives;
    std::string platform = "Linux";
};

/// What one run made, kept for the contact sheets.
struct PackedPicture {
    PictureRecipe recipe;
    Painted painted;
};
struct PackedIcon {
    IconRecipe recipe;
    Image image;
};
struct PackedSound {
    std::string name;
    Score score;
    Sound sound;
};
struct PackResult {
    Palette palette;
    std::vector<PackedPicture> pictures;
    std::vector<PackedIcon> icons;
    std::vector<PackedSound> sounds;
    WorldArt world;
    std::map<std::string, std::string> hashes;  ///< by archive name
    std::vector<std::filesystem::path> written;
};

/// Reads every source under the art folder (palette.json, pictures/*.json, icons/*.json,
/// sound/*.notes, and the sample world of roster.json), draws and synthesises them all, and only then writes
/// the package's files, so that one bad source leaves no half-written package behind.
PackResult Pack(const PackOptions& options);

/// The nine-slice description written beside a sliced PNG (see the packer's README).
std::string NineSliceJson(const PictureRecipe& recipe, const Painted& painted, const std::string& image);

}  // namespace corvel::pack
