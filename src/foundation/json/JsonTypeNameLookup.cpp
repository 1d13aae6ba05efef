/*
 * Keeps the registered classes in two maps, from tag to class and from class to tag, so that
 * writing can look up a tag and reading can make an object from one. Add fills both together and
 * keeps them in step; the other methods only look things up. Registration therefore has to come
 * before the first read or write that needs a tag.
 */
#include "foundation/json/JsonTypeNameLookup.h"

#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "foundation/json/JsonError.h"
#include "foundation/util/TypeName.h"

namespace corvel {
namespace {

// One tagged class. The makers are keyed by the type through which the new object will be seen:
// the class itself or one of its registered bases.
struct Row {
    std::type_index type;
    std::string name;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> makers;
};

struct Table {
    std::unordered_map<std::string, Row> byName;
    std::unordered_map<std::type_index, std::string> byType;
};

// Filled by the folders' registration functions before any JSON is read; never by static initialisers.
Table table;

}  // namespace

// Both conflict checks come before the maps change, so a refused registration leaves the table as
// it was.
void JsonTypeNameLookup::Add(const std::type_info& type, std::string_view name, Makers makers) {
    const std::type_index key(type);
    if (auto known = table.byType.find(key); known != table.byType.end()) {
        if (known->second != name)
            throw std::logic_error(
                fmt::format("A class can only have one JsonTypeNameAttribute! {} has more than one.", name));
        // Cannot miss, because a class enters byType only together with its row in byName.
        auto& row = table.byName.at(known->second);
        // Adds makers for bases not yet known and keeps those already there, so a class may be
        // registered again with further bases.
        row.makers.merge(makers);
        return;
    }
    // The class itself is new at this point, so a row under this name must belong to another one.
    if (auto taken = table.byName.find(std::string(name)); taken != table.byName.end()) {
        throw std::invalid_argument(fmt::format(
            "JsonTypeNameAttributes must all have unique values! name \"{}\" is used on both {} and {}!",
            name, ClassName(taken->second.type), ClassName(type)));
    }
    table.byType.emplace(key, std::string(name));
    table.byName.emplace(std::string(name), Row{key, std::string(name), std::move(makers)});
}

bool JsonTypeNameLookup::ContainsJsonTypeName(std::string_view name) {
    return table.byName.contains(std::string(name));
}

std::optional<std::type_index> JsonTypeNameLookup::GetType(std::string_view name) {
    auto it = table.byName.find(std::string(name));
    if (it == table.byName.end()) return std::nullopt;
    return it->second.type;
}

bool JsonTypeNameLookup::ContainsType(std::type_index type) {
    return table.byType.contains(type);
}

std::optional<std::string> JsonTypeNameLookup::GetJsonTypeName(std::type_index type) {
    auto it = table.byType.find(type);
    if (it == table.byType.end()) return std::nullopt;
    return it->second;
}

// Throws where GetJsonTypeName returns none: a value written without its tag could not be read
// back into its class.
std::string JsonTypeNameLookup::TagOf(const std::type_info& concrete) {
    auto it = table.byType.find(std::type_index(concrete));
    if (it == table.byType.end())
        throw std::logic_error(ShortClassName(concrete) + " need to have a JsonTypeName Attribute defined");
    return it->second;
}

// An unknown tag gives null, but a known tag without a maker for this base throws, so callers can
// tell the two apart.
std::shared_ptr<void> JsonTypeNameLookup::MakeAs(std::string_view name, const std::type_info& base) {
    auto it = table.byName.find(std::string(name));
    if (it == table.byName.end()) return nullptr;
    auto maker = it->second.makers.find(std::type_index(base));
    if (maker == it->second.makers.end())
        throw JsonError(fmt::format("the tag \"{}\" names {}, which is not a {}", name,
                                    ClassName(it->second.type), ClassName(base)));
    return maker->second();
}

}  // namespace corvel
