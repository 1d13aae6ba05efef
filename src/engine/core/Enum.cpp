/*
 * Pairs the names in an enumeration's declaration text with their already evaluated numbers, then
 * answers lookups either way by scanning those pairs in declaration order.
 */
#include "engine/core/Enum.h"

#include <charconv>
#include <stdexcept>

namespace corvel::engine {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, whatever the locale; other bytes must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

void EnumTable::Build(std::string_view declaration, const std::vector<std::int64_t>& values) {
    std::size_t index = 0;
    while (!declaration.empty()) {
        const auto comma = declaration.find(',');
        auto item = declaration.substr(0, comma);
        // Without the npos case, comma + 1 would wrap to 0 and the last item would repeat.
        declaration = comma == std::string_view::npos ? std::string_view{} : declaration.substr(comma + 1);
        // " Epic = 5" becomes "Epic"; its 5 comes from values, not from this text.
        item = Trim(item.substr(0, item.find('=')));
        // A trailing comma leaves an empty item, which must not use up a value.
        if (item.empty()) continue;
        if (index >= values.size())
            throw std::logic_error("enum declaration of " + typeName + " does not parse");
        members.push_back({std::string(item), values[index++]});
    }
}

const std::string* EnumTable::NameOf(std::int64_t value) const {
    for (const auto& member : members) {
        if (member.value == value) return &member.name;
    }
    return nullptr;
}

std::optional<std::int64_t> EnumTable::ValueOf(std::string_view name) const {
    name = Trim(name);
    for (const auto& member : members) {
        if (EqualIgnoringCase(member.name, name)) return member.value;
    }
    std::int64_t number = 0;
    const auto* end = name.data() + name.size();
    // The whole text must be numeric: "7" gives 7 even if undeclared, "7x" gives none. Without the
    // empty check, empty text would pass as 0.
    if (!name.empty() && std::from_chars(name.data(), end, number).ptr == end) return number;
    return std::nullopt;
}

}  // namespace corvel::engine
