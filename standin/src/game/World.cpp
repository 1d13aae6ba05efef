/*
 * Loads the whole sample world from a content folder in the constructor and then answers lookups
 * from memory. Each content entry is parsed, written out again as compact text, and packed and
 * hashed from that one text, so the three forms agree. The new player, battles, guilds and
 * calendars are kept as plain JSON objects. Lookups build on each other: an item type picks a
 * book, the book gives a record, and a miss at any step comes back as null rather than as an
 * exception. The pointers handed out lead into the World's own data, so they must not outlive it.
 */
#include "game/World.h"

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/binary/Zip.h"
#include "foundation/util/MD5.h"

namespace corvel::standin {

// Each name is used twice: as the key that FindEntry compares and as the file name under codex/.
// Entries are loaded in this order, so moving a name changes the order of Entries(). The array's
// size is also fixed in the class declaration, and both must change together when a name is added.
const std::array<std::string_view, 31> World::ENTRY_NAMES = {"Abilities",
                                                             "SoloInstances",
                                                             "GroupInstances",
                                                             "GuildInstances",
                                                             "InstanceConsumables",
                                                             "Currencies",
                                                             "Equipment",
                                                             "FighterTemplates",
                                                             "World",
                                                             "Provinces",
                                                             "Territories",
                                                             "Allies",
                                                             "Formations",
                                                             "Resources",
                                                             "Shards",
                                                             "Seals",
                                                             "AllyExperience",
                                                             "Rules",
                                                             "ShopPackages",
                                                             "Raids",
                                                             "RaidCalendar",
                                                             "Towns",
                                                             "Dialogues",
                                                             "DialogueConversions",
                                                             "NPCs",
                                                             "Quests",
                                                             "LootPools",
                                                             "GuildSettings",
                                                             "ProfanityFilter",
                                                             "PlayerConsumables",
                                                             "Avatars"};

namespace {

// The value may be of any JSON kind; each caller checks for an object itself, because only it
// knows how to name what was wrong.
boost::json::value ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the sample world lacks " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    auto value = boost::json::parse(text.str(), error);
    if (error) throw std::runtime_error(file.string() + " is not JSON: " + error.message());
    return value;
}

/// Lays the patch over the base: an object member merges into an object, any other member replaces.
void LayOver(boost::json::object& base, const boost::json::object& patch) {
    // For example, a base of {"a": {"x": 1, "y": 2}} under a patch of {"a": {"y": 3}} becomes
    // {"a": {"x": 1, "y": 3}}. Arrays are not merged: a list in the patch takes the place of the
    // whole list below it. A null in the patch is stored as null and does not remove the member.
    for (const auto& [key, value] : patch) {
        auto* present = base.if_contains(key);
        // Both sides must be objects to recurse. A key new to the base, or one whose kind differs,
        // falls to the assignment, which inserts or overwrites.
        if (present && present->is_object() && value.is_object())
            LayOver(present->as_object(), value.as_object());
        else
            base[key] = value;
    }
}

/// A start's name becomes a file name, so it may not leave the starts folder or name a hidden file.
bool IsStartName(std::string_view start) {
    // Dots and slashes are outside the allowed set, so "../x" fails on its first character. The
    // size check before front() matters, since front() of an empty view is undefined. "no-gold"
    // passes; "No-gold" and "-gold" do not.
    return !start.empty() && start.size() <= 64 && start.front() != '-' &&
           std::all_of(start.begin(), start.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

// Any failure throws out of the constructor, so a World that exists has every entry loaded and
// each of them is an object. Book relies on that.
World::World(const std::filesystem::path& contentFolder, std::string_view start) {
    entries.reserve(ENTRY_NAMES.size());
    for (const auto name : ENTRY_NAMES) {
        Entry entry;
        entry.name = std::string(name);
        entry.json = ReadJsonFile(contentFolder / "codex" / (entry.name + ".json"));
        if (!entry.json.is_object())
            throw std::runtime_error("the content entry " + entry.name + " is not a JSON object");
        // The client reads the text whole; sending it compact keeps the packed bytes small.
        const std::string text = boost::json::serialize(entry.json);
        // Packed bytes and hash must come from the same serialized text. Hashing the file's own
        // bytes instead would change the hash when only its white space changed.
        entry.packed = Zip::Compress(text);
        entry.hash = MD5::MD5Sum(text);
        entries.push_back(std::move(entry));
    }
    auto player = ReadJsonFile(contentFolder / "new-player.json");
    if (!player.is_object()) throw std::runtime_error("new-player.json is not a JSON object");
    newPlayer = std::move(player.as_object());
    // An empty start means the plain new player, with no patch looked for.
    if (!start.empty()) {
        // The name is checked before it becomes part of a path, so a refused name never touches
        // the disk.
        if (!IsStartName(start))
            throw std::runtime_error("the start \"" + std::string(start) +
                                     "\" is not a name of lower-case letters, digits and dashes");
        const auto file = contentFolder / "starts" / (std::string(start) + ".json");
        // Tested apart from the read so that a mistyped start is reported as such, not as a gap in
        // the sample world.
        if (!std::filesystem::exists(file)) throw std::runtime_error("there is no start " + file.string());
        const auto patch = ReadJsonFile(file);
        if (!patch.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
        // The patch changes only the copy in memory; new-player.json stays the common base for all
        // starts.
        LayOver(newPlayer, patch.as_object());
    }
    // This file is required, unlike the three after it: without it ReadJsonFile throws.
    auto battleBook = ReadJsonFile(contentFolder / "battles.json");
    if (!battleBook.is_object()) throw std::runtime_error("battles.json is not a JSON object");
    battles = std::move(battleBook.as_object());
    // The guilds that stand in the world before any player founds one; a world may have none.
    if (std::filesystem::exists(contentFolder / "guilds.json")) {
        // Only absence is allowed. A guild file that is there but broken still stops the load, and
        // without one the member stays an empty object.
        auto guildList = ReadJsonFile(contentFolder / "guilds.json");
        if (!guildList.is_object()) throw std::runtime_error("guilds.json is not a JSON object");
        guilds = std::move(guildList.as_object());
    }
    if (std::filesystem::exists(contentFolder / "daily-login.json")) {
        auto calendar = ReadJsonFile(contentFolder / "daily-login.json");
        if (!calendar.is_object()) throw std::runtime_error("daily-login.json is not a JSON object");
        dailyLogin = std::move(calendar.as_object());
    }
    if (std::filesystem::exists(contentFolder / "shop-calendar.json")) {
        auto calendar = ReadJsonFile(contentFolder / "shop-calendar.json");
        if (!calendar.is_object()) throw std::runtime_error("shop-calendar.json is not a JSON object");
        shopCalendar = std::move(calendar.as_object());
    }
}

// An unknown id and an id whose value is not an object look the same to the caller: null.
const boost::json::object* World::Battle(std::string_view battleID) const {
    const auto* battle = battles.if_contains(battleID);
    return battle && battle->is_object() ? &battle->as_object() : nullptr;
}

// A linear search is enough for 31 names. The match is exact, so "allies" does not find "Allies".
const World::Entry* World::FindEntry(std::string_view name) const {
    for (const auto& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

const boost::json::object* World::Book(std::string_view book) const {
    const auto* entry = FindEntry(book);
    // as_object() cannot fail here, as the constructor refused every entry that was not an object.
    return entry ? &entry->json.as_object() : nullptr;
}

const boost::json::object* World::Record(std::string_view book, std::string_view id) const {
    const auto* records = Book(book);
    if (!records) return nullptr;
    const auto* record = records->if_contains(id);
    // Members that hold a plain value or a list are not records and give null, so a caller may
    // read fields without checking the kind again.
    return record && record->is_object() ? &record->as_object() : nullptr;
}

// The views returned point at string literals, so they stay valid for the whole run.
std::string_view World::BookOfItemType(std::string_view itemType) {
    static constexpr std::pair<std::string_view, std::string_view> BOOKS[] = {
        {"Currency", "Currencies"},
        {"Equipment", "Equipment"},
        {"Formation", "Formations"},
        {"Ally", "Allies"},
        {"Resource", "Resources"},
        {"Shard", "Shards"},
        {"Seal", "Seals"},
        {"InstanceConsumable", "InstanceConsumables"},
        {"AllyExperience", "AllyExperience"},
        {"PlayerConsumable", "PlayerConsumables"}};
    // The book's name cannot be built from the type by adding an "s": "Ally" leads to "Allies",
    // while "Equipment" and "AllyExperience" keep their own names.
    for (const auto& [type, book] : BOOKS)
        if (type == itemType) return book;
    return {};
}

// Item("Ally", id) becomes Record("Allies", id). A type outside the table stops before any lookup.
const boost::json::object* World::Item(std::string_view itemType, std::string_view itemID) const {
    const auto book = BookOfItemType(itemType);
    return book.empty() ? nullptr : Record(book, itemID);
}

}  // namespace corvel::standin
