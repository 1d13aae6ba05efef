#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/json/JsonError.h"

namespace corvel {

/// How an enumeration travels in JSON. Every form reads a member name in any case or a number.
enum class JsonEnumForm {
    /// Written as its number (the default).
    Number,
    /// Written as its name.
    Name,
    /// Written as its name; an unknown name, a number that parses to nothing or null reads as the zero value.
    NameOrZero,
    /// Read from an object whose "_itemName" member holds the name (as the chat server sends statuses);
    /// null or an unknown name reads as the zero value. Written as its number.
    ItemNameObject,
};

struct JsonReadOptions {
    /// A null member keeps the record's value instead of clearing it.
    bool ignoreNulls = false;
};

/// The one way into and out of JSON for records that list their fields in Describe: content books, cached
/// records, settings and configuration. Members keep their declared order; members that the input does
/// not name keep the record's defaults, members the record does not declare are ignored, and empty
/// optionals are written as null. Values of a tagged family carry "__serializedType" first.
///
/// Input nests at most MAX_DEPTH deep; malformed or unfitting input throws JsonError naming the place.
class JsonUtilFacade {
public:
    static constexpr std::size_t MAX_DEPTH = 128;

    template <class T>
    static std::string WriteToJson(const T& value, bool indented = false) {
        // The writer only reads the fields, but Describe lists them through non-const references.
        return WriteWith(
            [&](engine::Fields& fields) { fields.Visit(engine::FieldInfo{}, const_cast<T&>(value)); },
            indented);
    }

    template <class T>
    static T ReadFromJson(std::string_view text, const JsonReadOptions& options = {}) {
        T value{};
        ReadJsonInto(text, value, options);
        return value;
    }

    /// Reads into an existing value: what the text does not name keeps its present value.
    template <class T>
    static void ReadJsonInto(std::string_view text, T& value, const JsonReadOptions& options = {}) {
        ReadWith(text, [&](engine::Fields& fields) { fields.Visit(engine::FieldInfo{}, value); }, options);
    }

    /// Replaces the file with the value's JSON and a line break. Throws std::runtime_error when it cannot.
    template <class T>
    static bool WriteToJsonFile(const T& value, const std::filesystem::path& path, bool indented = false) {
        WriteTextFile(path, WriteToJson(value, indented) + "\n");
        return true;
    }

    template <class T>
    static T ReadFromJsonFile(const std::filesystem::path& path) {
        return ReadFromJson<T>(ReadTextFile(path));
    }

    /// Sets how an enumeration is written and read; called from a folder's registration function.
    template <engine::DescribedEnum E>
    static void SetEnumForm(JsonEnumForm form) {
        SetEnumForm(engine::EnumTableOf<E>(), form);
    }
    static void SetEnumForm(const engine::EnumTable& table, JsonEnumForm form);
    static JsonEnumForm EnumForm(const engine::EnumTable& table);

    using Visit = std::function<void(engine::Fields&)>;
    static std::string WriteWith(const Visit& visit, bool indented);
    static void ReadWith(std::string_view text, const Visit& visit, const JsonReadOptions& options);

private:
    static void WriteTextFile(const std::filesystem::path& path, const std::string& text);
    static std::string ReadTextFile(const std::filesystem::path& path);
};

}  // namespace corvel
