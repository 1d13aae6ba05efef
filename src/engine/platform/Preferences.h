#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvel::engine {

/// What went wrong with the file of settings, for the player to be told.
enum class PreferencesTrouble {
    /// Entries that could not be read were dropped, so their settings are back to their defaults.
    SomeReset,
    /// A change could not be written, so it lasts only until the program ends.
    CannotSave,
};

/// The device's store of named settings: texts, 32-bit integers and floats. Every write is on disk
/// before it returns, written atomically to an owner-only file. Of a damaged file every entry that reads
/// well is kept: the file is set aside with a warning and written again without the bad entries.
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

    /// A trouble that the player has not been told of yet, each kind once a run; none when all is well.
    std::optional<PreferencesTrouble> TakeUntoldTrouble();

private:
    using Value = std::variant<std::string, std::int32_t, float>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    /// Whether the value would be written as the stored one is.
    static bool WritesAs(const Value& stored, const Value& value);
    /// Why the file could not be read whole: the first fault found, and how many there were.
    struct Damage {
        std::string first;
        std::size_t count = 0;
        /// Whether an entry, or the whole file, was lost; a header of another version loses nothing.
        bool lostEntries = false;
        void Add(std::string reason, bool lost);
    };

    void Load();
    /// Keeps every entry that reads well and tells what was left out.
    void Parse(std::string_view text, Damage& damage);
    void ParseEntry(std::string_view line);
    /// Sets the damaged file aside, with a warning, and writes what was kept in its place.
    void Mend(const Damage& damage);
    void Save();

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool someReset = false;
    bool cannotSave = false;
    bool toldReset = false;
    bool toldCannotSave = false;
};

}  // namespace corvel::engine
