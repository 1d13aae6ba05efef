#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvel::engine {

/// The device's store of named settings: texts, 32-bit integers and floats. Every write is on disk
/// before it returns, written atomically to an owner-only file. A file that cannot be read is set aside
/// with a warning, and the store starts empty.
class Preferences {
public:
    /// Reads the file, when there is one.
    explicit Preferences(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    /// The value stored under the key, or the fallback when there is none or it has another type.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);

    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<std::string, std::int32_t, float>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Load();
    void Parse(std::string_view text);
    /// Forgets what was read and sets the file aside, with a warning.
    void StartEmpty(const std::string& reason);
    void Save() const;

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace corvel::engine
