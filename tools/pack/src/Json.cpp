/*
 * Walks a parsed JSON document with typed checks that throw instead of guessing. Each step down to
 * a member or list item makes a new node holding a pointer into the document and a longer path
 * text, and that path is what Fail puts in front of its message. Nodes own no JSON, so the value
 * returned by ParseFile has to outlive every node made from it.
 */
#include "Json.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

JsonNode::JsonNode(const boost::json::value& value, std::string where)
    : value(&value), where(std::move(where)) {}

boost::json::value JsonNode::ParseFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("cannot open {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    // With an error code the parser reports instead of throwing, so the message can carry the
    // file's path.
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(text.str(), error);
    if (error) throw std::runtime_error(fmt::format("{}: not valid JSON: {}", path, error.message()));
    return parsed;
}

void JsonNode::Fail(std::string_view message) const {
    throw std::runtime_error(fmt::format("{}: {}", where, message));
}

void JsonNode::AllowOnly(std::initializer_list<std::string_view> keys) const {
    if (!value->is_object()) Fail("expected an object");
    // Just this object's own members are compared; nested objects need their own call.
    for (const auto& member : value->as_object()) {
        if (std::find(keys.begin(), keys.end(), std::string_view(member.key())) == keys.end()) {
            Fail(fmt::format("unknown key \"{}\"", std::string_view(member.key())));
        }
    }
}

bool JsonNode::Has(std::string_view key) const {
    // Anything but an object has no members, so here the answer is false rather than an error.
    return value->is_object() && value->as_object().contains(key);
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!value->is_object()) Fail("expected an object");
    const boost::json::value* member = value->as_object().if_contains(key);
    if (member == nullptr) Fail(fmt::format("missing \"{}\"", key));
    return JsonNode(*member, fmt::format("{}.{}", where, key));
}

std::vector<JsonNode> JsonNode::Items() const {
    if (!value->is_array()) Fail("expected a list");
    std::vector<JsonNode> items;
    const boost::json::array& array = value->as_array();
    // Indices count from 0: the second item under "a.layers" is named "a.layers[1]".
    for (size_t i = 0; i < array.size(); ++i) items.emplace_back(array[i], fmt::format("{}[{}]", where, i));
    return items;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    if (!value->is_object()) Fail("expected an object");
    std::vector<std::pair<std::string, JsonNode>> members;
    for (const auto& member : value->as_object()) {
        const std::string key(member.key());
        members.emplace_back(key, JsonNode(member.value(), fmt::format("{}.{}", where, key)));
    }
    return members;
}

std::string JsonNode::String() const {
    if (!value->is_string()) Fail("expected a string");
    return std::string(value->as_string());
}

double JsonNode::Number() const {
    if (!value->is_number()) Fail("expected a number");
    return value->to_number<double>();
}

int JsonNode::Int() const {
    const double number = Number();
    // Going through a double lets 3.0 pass as 3, while 2.5 is refused. The limit of a million
    // keeps the cast inside int's range.
    if (number != std::floor(number) || std::abs(number) > 1e6)
        Fail("expected a whole number of modest size");
    return static_cast<int>(number);
}

bool JsonNode::Bool() const {
    if (!value->is_bool()) Fail("expected true or false");
    return value->as_bool();
}

// The fallback stands in for a missing key alone: one that is present with the wrong type, null
// included, still fails in the plain getter.
std::string JsonNode::String(std::string_view key, std::string_view fallback) const {
    return Has(key) ? (*this)[key].String() : std::string(fallback);
}

double JsonNode::Number(std::string_view key, double fallback) const {
    return Has(key) ? (*this)[key].Number() : fallback;
}

int JsonNode::Int(std::string_view key, int fallback) const {
    return Has(key) ? (*this)[key].Int() : fallback;
}

bool JsonNode::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? (*this)[key].Bool() : fallback;
}

}  // namespace corvel::pack
