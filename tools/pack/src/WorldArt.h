#pragma once

#include "Archive.h"
#include "IconShapes.h"
#include "Painter.h"
#include "Palette.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace corvel::pack {

/// The art of the sample world: an archive for every id of art/roster.json, drawn from the recipes in
/// art/world/, and the pictures that its contact sheets show.
struct WorldArt {
    std::vector<Archive> archives;
    /// Archives that ship in the package; the stand-in serves the rest.
    std::set<std::string> shipped;
    using Named = std::vector<std::pair<std::string, Image>>;
    Named icons, figures, dolls, scenery;
};

WorldArt DrawWorld(const std::filesystem::path& art, const Palette& palette, const IconShapes& shapes,
                   const Painter& painter);

/// Whether a family of archive names ships in the package rather than coming from the content server.
bool ShipsInPackage(std::string_view archive);

}  // namespace corvel::pack
