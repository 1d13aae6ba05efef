// The screen tutorials' archive: the pop-ups' texts by kind, the pointing hand and the two pop-ups.

#include "WorldParts.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <boost/json/parse.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

namespace fs = std::filesystem;

constexpr const char* SCREEN_TUTORIALS = "tutorial";

/// The kinds of screen tutorial, each of which has its text.
const std::set<std::string, std::less<>> KINDS = {
    "PlayerProfile", "Shop",      "Territory",  "Province",        "World",          "Guild",
    "Ally",          "Formation", "RaidFinder", "InstanceTracker", "AbilityDetails", "PlayerAbility"};

/// The templates of the archive, as they are written in its folder.
constexpr const char* TEMPLATES[] = {"Pointer.xml", "SmallPopup.xml", "LargePopup.xml"};

std::string ReadSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The texts, checked to name every kind once and nothing else, each a short line.
std::string TextsOf(const fs::path& folder) {
    const std::string text = ReadSource(folder / "texts.json");
    const boost::json::value parsed = JsonNode::ParseFile(folder / "texts.json");
    const JsonNode root(parsed, "tutorial/texts.json");
    std::set<std::string, std::less<>> missing = KINDS;
    for (const auto& [kind, value] : root.Members()) {
        if (!missing.erase(kind)) value.Fail(fmt::format("\"{}\" is no kind of screen tutorial", kind));
        if (value.String().empty() || value.String().size() > 160)
            value.Fail("a text is 1 to 160 characters");
    }
    if (!missing.empty()) root.Fail(fmt::format("the kind \"{}\" has no text", *missing.begin()));
    return text;
}

void DrawScreenTutorialArchive(const WorldContext& context, const RosterEntry& entry, WorldArt& world) {
    const fs::path folder = context.art / "tutorials" / entry.id;
    Archive archive("tutorial_" + entry.id);
    archive.AddText("texts.json", TextsOf(folder));
    // The templates name each picture as a sprite of this sheet: "tutorial_tutorial/icons/gauntlet".
    std::vector<SheetSprite> icons;
    for (const IconRecipe& icon : ReadIconRecipes(folder / "icons.json", context.palette)) {
        const Image picture = context.painter.Paint(icon);
        icons.emplace_back(icon.name, picture);
        world.icons.emplace_back("Tutorial " + icon.name, picture);
    }
    archive.AddSheet("icons", icons, 100);
    for (const char* file : TEMPLATES) archive.AddText(file, ReadSource(folder / file));
    archive.AddDataAsset(SCREEN_TUTORIALS,
                         "<TutorialAsset triggeredTutorial=\"texts.json\" pointerTemplate=\"Pointer.xml\"\n"
                         "    tutorialTextTemplate=\"SmallPopup.xml\" "
                         "triggeredTutorialTemplate=\"LargePopup.xml\"/>\n");
    world.archives.push_back(std::move(archive));
}

}  // namespace

void DrawScreenTutorials(const WorldContext& context, WorldArt& world) {
    for (const RosterEntry& entry : context.roster.Family("tutorials"))
        if (entry.id == SCREEN_TUTORIALS) DrawScreenTutorialArchive(context, entry, world);
}

}  // namespace corvel::pack
