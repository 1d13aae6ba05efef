#pragma once

// The steps that draw the sample world's archives, shared by the files that hold them.

#include "Archive.h"
#include "IconShapes.h"
#include "Json.h"
#include "Painter.h"
#include "Palette.h"
#include "Recipes.h"
#include "WorldArt.h"

#include <boost/json/value.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvel::pack {

/// One id of the roster with its other fields as text ("name", "race", "figure", ...).
struct RosterEntry {
    std::string id;
    std::map<std::string, std::string> fields;
    std::vector<std::string> list;

    std::string Field(const std::string& key, const std::string& fallback = {}) const {
        const auto found = fields.find(key);
        return found == fields.end() ? fallback : found->second;
    }
};

struct Roster {
    std::map<std::string, std::vector<RosterEntry>> families;
    const std::vector<RosterEntry>& Family(const std::string& name) const {
        static const std::vector<RosterEntry> none;
        const auto found = families.find(name);
        return found == families.end() ? none : found->second;
    }
};

/// The recipes of art/world/looks.json: "shape gradient [backing] [mirror]" by family and id.
class Looks {
public:
    Looks(const std::filesystem::path& file, const Palette& palette);
    IconRecipe Icon(std::string_view family, std::string_view id, int size,
                    std::string_view fallbackBacking = "none") const;
    std::vector<std::string> Names(std::string_view family) const;

private:
    JsonNode Family(std::string_view path) const;
    IconRecipe ParseLook(const std::string& text, const std::string& at, int size,
                         std::string_view fallbackBacking) const;

    boost::json::value document;
    std::string where;
    const Palette& palette;
};

struct WorldContext {
    const std::filesystem::path& art;
    const Palette& palette;
    const IconShapes& shapes;
    const Painter& painter;
    const Looks& looks;
    const Roster& roster;
};

inline std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

/// Runs job(0) .. job(count - 1) on a few threads; rethrows the first failure in job order.
void RunInParallel(size_t count, const std::function<void(size_t)>& job);

/// Ids and archive names are lower-case letters, digits and '_', so that they can never leave a folder.
bool IsArchiveSafe(std::string_view id);

void DrawBattleIcons(const WorldContext& context, WorldArt& world);
void DrawIconArchives(const WorldContext& context, WorldArt& world);
void DrawFigures(const WorldContext& context, WorldArt& world);
void DrawAbilities(const WorldContext& context, WorldArt& world);
void DrawDolls(const WorldContext& context, WorldArt& world);
void DrawScenery(const WorldContext& context, WorldArt& world);
void DrawPeople(const WorldContext& context, WorldArt& world);
void DrawScreenTutorials(const WorldContext& context, WorldArt& world);
/// Adds the guided tutorial's cinematic to the archive: its pictures, the sheet "cinematic", and its
/// template "TutorialCinematic.xml".
void AddTutorialCinematic(const WorldContext& context, Archive& archive);
void DrawTutorials(const WorldContext& context, WorldArt& world);

/// An archive of one sprite asset ("SpriteAsset" with its sprite in the sheet "icon").
Archive SpriteAssetArchive(const std::string& archive, const std::string& asset, const Image& icon);
/// A sprite reference inside an archive's files, "<archive>/<sheet>/<sprite>", the path by which a
/// skeleton finds the regions of its atlas.
std::string SpriteRef(const std::string& archive, const std::string& sheet, const std::string& sprite);

}  // namespace corvel::pack
