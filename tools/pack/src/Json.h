#pragma once

#include <boost/json/value.hpp>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::pack {

/// A read-only view of one JSON value in an art source, which names the file and the key path in every
/// error, so that a typo in a recipe points at itself.
class JsonNode {
public:
    JsonNode(const boost::json::value& value, std::string where);

    static boost::json::value ParseFile(const std::filesystem::path& path);

    const std::string& Where() const { return where; }
    bool Has(std::string_view key) const;
    bool IsNumber() const { return value->is_number(); }
    bool IsString() const { return value->is_string(); }
    bool IsBool() const { return value->is_bool(); }
    JsonNode operator[](std::string_view key) const;
    std::vector<JsonNode> Items() const;
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    std::string String() const;
    double Number() const;
    int Int() const;
    bool Bool() const;

    std::string String(std::string_view key, std::string_view fallback) const;
    double Number(std::string_view key, double fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;

    /// Refuses members other than `keys`, so that a misspelt key is an error rather than ignored.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    [[noreturn]] void Fail(std::string_view message) const;

private:
    const boost::json::value* value;
    std::string where;
};

}  // namespace corvel::pack
