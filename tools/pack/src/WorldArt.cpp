/*
 * Draws the world's art from the roster and the look descriptions, and checks the result.
 * DrawWorld reads the roster into families of entries, bundles them with the palette, shapes,
 * painter and looks in one context, and runs the drawing steps one after another on the same
 * WorldArt. When all archives exist it checks their names, marks those that ship, and checks that
 * dependencies can be met. Looks turns a short text of shape, gradient and backing into an icon
 * recipe, and RunInParallel spreads independent jobs over a few threads.
 */
#include "WorldArt.h"

#include "Json.h"
#include "WorldParts.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace corvel::pack {

namespace {

namespace fs = std::filesystem;

/// The roster's entries of one family, in order, with the fields the art needs.
std::vector<RosterEntry> ReadFamily(const JsonNode& root, std::string_view family) {
    std::vector<RosterEntry> entries;
    // A family the roster lacks counts as empty.
    if (!root.Has(family)) return entries;
    for (const JsonNode& item : root[family].Items()) {
        RosterEntry entry;
        // An item may be a bare id or an object; a bare id has no fields.
        if (item.IsString()) {
            entry.id = item.String();
        } else {
            entry.id = item["id"].String();
            for (const auto& [key, value] : item.Members()) {
                if (key == "id") continue;
                if (value.IsNumber()) {
                    // Numbers and booleans become text, so that all fields share one type: 3.0 is
                    // stored as "3".
                    entry.fields[key] = fmt::format("{:g}", value.Number());
                } else if (key == "abilities") {
                    for (const JsonNode& ability : value.Items()) entry.list.push_back(ability.String());
                } else if (value.IsBool()) {
                    entry.fields[key] = value.Bool() ? "true" : "false";
                } else {
                    entry.fields[key] = value.String();
                }
            }
        }
        // Ids end up in archive names, so a bad one is reported here, where the roster's item is
        // known.
        if (!IsArchiveSafe(entry.id)) item.Fail(fmt::format("\"{}\" cannot name an archive", entry.id));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

void RunInParallel(size_t count, const std::function<void(size_t)>& job) {
    // Half the hardware threads, held between 1 and 4, and no more than there are jobs: 6 threads
    // give 3 workers, 16 give 4, and a count reported as 0 gives 1.
    const size_t workers =
        std::min<size_t>(count, std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4));
    std::atomic<size_t> next = 0;
    std::vector<std::exception_ptr> failures(count);
    auto work = [&] {
        // The atomic counter hands each index to one worker, which alone writes that index's
        // failure slot, so no lock is needed.
        for (size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                // An exception that left a thread would end the program; kept here, it lets the
                // other jobs finish.
                failures[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker too.
    for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    // The first failure in job order, so that a broken source always reports the same error.
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

bool IsArchiveSafe(std::string_view id) {
    // "ember_blade" passes; "Ember" and "a/b" do not.
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; });
}

bool ShipsInPackage(std::string_view archive) {
    // What start-up, the first town and every battle need comes with the game; the world beyond it,
    // its creatures and their effects come from the content server.
    for (const std::string_view family :
         {"battleicons", "avatar_", "equipment_", "item_", "monster_dummy", "tutorial_",
          "town_town_burdens_rest", "town_bg_burdens_rest", "world_"}) {
        // Prefixes, not whole names: "avatar_" covers avatar_male.
        if (archive.starts_with(family)) return true;
    }
    return false;
}

Looks::Looks(const fs::path& file, const Palette& palette) : palette(palette) {
    document = JsonNode::ParseFile(file);
    where = file.filename().string();
}

IconRecipe Looks::Icon(std::string_view family, std::string_view id, int size,
                       std::string_view fallbackBacking) const {
    const JsonNode familyNode = Family(family);
    if (!familyNode.Has(id)) familyNode.Fail(fmt::format("no look for \"{}\"", id));
    const JsonNode look = familyNode[id];
    return ParseLook(look.String(), look.Where(), size, fallbackBacking);
}

std::vector<std::string> Looks::Names(std::string_view family) const {
    std::vector<std::string> names;
    for (const auto& [name, value] : Family(family).Members()) names.push_back(name);
    return names;
}

JsonNode Looks::Family(std::string_view path) const {
    JsonNode node(document, where);
    // Walks one level per slash: "a/b" looks up a, then b in it. The last part moves `from` past
    // the end, which stops the loop.
    for (size_t from = 0; from <= path.size();) {
        const size_t to = std::min(path.find('/', from), path.size());
        node = node[path.substr(from, to - from)];
        from = to + 1;
    }
    return node;
}

IconRecipe Looks::ParseLook(const std::string& text, const std::string& at, int size,
                            std::string_view fallbackBacking) const {
    std::vector<std::string> words;
    for (size_t from = 0; from < text.size();) {
        const size_t to = std::min(text.find(' ', from), text.size());
        // Skips the empty words between repeated spaces.
        if (to > from) words.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    if (words.size() < 2)
        throw std::runtime_error(fmt::format("{}: a look is \"shape gradient [backing]\"", at));
    IconRecipe recipe;
    recipe.name = words[0];
    recipe.where = at;
    recipe.shape = words[0];
    recipe.size = size;
    recipe.fill = palette.GradientNamed(words[1], at);
    std::string backing(fallbackBacking);
    // After shape and gradient the words may come in either order; the last one that is not
    // "mirror" replaces the fallback backing.
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "mirror") {
            recipe.mirrored = true;
        } else {
            backing = words[i];
        }
    }
    static const std::map<std::string, Backing, std::less<>> backings = {{"none", Backing::None},
                                                                         {"circle", Backing::Circle},
                                                                         {"square", Backing::Square},
                                                                         {"shield", Backing::Shield},
                                                                         {"diamond", Backing::Diamond}};
    const auto found = backings.find(backing);
    if (found == backings.end()) throw std::runtime_error(fmt::format("{}: no backing \"{}\"", at, backing));
    recipe.backing = found->second;
    recipe.backingFill = palette.GradientNamed("plate", at);
    recipe.rim = palette.ColourNamed("gold", at);
    recipe.scale = recipe.backing == Backing::None ? 0.86f : 0.6f;
    // Sizes are written for a 128-pixel icon and scaled: 256 pixels give an outline of 5.
    recipe.outline = 2.5f * static_cast<float>(size) / 128;
    recipe.outlineColour = palette.ColourNamed("ink", at);
    // The third value is a whole-number division and rounds down: size 64 gives 1, not 1.5.
    recipe.shadow = Shadow{4.0f * static_cast<float>(size) / 128, 0, 3 * size / 128, 0.6f, {0, 0, 0, 1}};
    return recipe;
}

WorldArt DrawWorld(const fs::path& art, const Palette& palette, const IconShapes& shapes,
                   const Painter& painter) {
    const boost::json::value document = JsonNode::ParseFile(art / "roster.json");
    const JsonNode root(document, "roster.json");
    Roster roster;
    for (const std::string_view family :
         {"world", "provinces", "territories", "towns", "instances", "dungeons", "raids", "allies",
          "tutorialAllies", "monsters", "npcs", "abilities", "equipment", "items", "itemSets", "shopPackages",
          "tutorials"}) {
        // The world is a single object in the roster, not a list, so it becomes a family of one.
        if (family == "world") {
            RosterEntry world;
            world.id = root["world"]["id"].String();
            world.fields["name"] = root["world"]["name"].String();
            roster.families["world"] = {world};
            continue;
        }
        roster.families[std::string(family)] = ReadFamily(root, family);
    }
    const Looks looks(art / "world" / "looks.json", palette);
    const WorldContext context{art, palette, shapes, painter, looks, roster};

    WorldArt world;
    for (const auto step : {DrawBattleIcons, DrawIconArchives, DrawFigures, DrawAbilities, DrawDolls,
                            DrawScenery, DrawPeople, DrawScreenTutorials, DrawTutorials}) {
        step(context, world);
    }

    std::set<std::string> names;
    for (const Archive& archive : world.archives) {
        // insert() reports false for a name already present, which catches two steps making the
        // same archive.
        if (!IsArchiveSafe(archive.Name()) || !names.insert(archive.Name()).second)
            throw std::runtime_error(
                fmt::format("archive \"{}\" is made twice or has an unsafe name", archive.Name()));
        if (ShipsInPackage(archive.Name())) world.shipped.insert(archive.Name());
    }
    // A second pass, since an archive may need one that was made after it.
    for (const Archive& archive : world.archives) {
        for (const std::string& dependency : archive.Dependencies()) {
            if (!names.contains(dependency))
                throw std::runtime_error(
                    fmt::format("archive {} needs {}, which nothing makes", archive.Name(), dependency));
        }
    }
    return world;
}

}  // namespace corvel::pack
