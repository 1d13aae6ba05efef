#include "engine/platform/Preferences.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/OwnerOnlyFile.h"

namespace corvel::engine {
namespace {

// The file is text, one entry a line: "<type> <key> <value>". Keys and values are escaped so that an
// entry always fits on its line: a backslash, a control character and, in keys, a blank are written as
// "\xHH"; a value runs to the end of its line.
constexpr std::string_view HEADER = "corvel-preferences 1";
constexpr std::string_view HEADER_NAME = "corvel-preferences ";
constexpr std::size_t MAX_FILE_BYTES = 16 << 20;

/// Why an entry of the file could not be read.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Escape(std::string& out, std::string_view text, bool escapeBlanks) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '\\' || (escapeBlanks && ch == ' ')) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += ch;
        }
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        const auto digits = text.substr(i + 1).substr(0, 3);
        if (digits.size() < 3 || digits[0] != 'x' ||
            std::from_chars(digits.data() + 1, digits.data() + 3, value, 16).ptr != digits.data() + 3)
            throw BadEntry("a bad escape");
        out += static_cast<char>(value);
        i += 3;
    }
    return out;
}

template <class T>
T ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw BadEntry("a bad number");
    // No setting is ever meant to be NaN or infinite, and a volume of NaN would silence the game.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) throw BadEntry("a number that is not finite");
    return value;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file(std::move(file)) {
    Load();
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const auto* value = Find<float>(key);
    return value ? *value : fallback;
}

void Preferences::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    Save();
}

void Preferences::Set(std::string_view key, Value value) {
    const auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        // The file holds the value already, unless the last write failed: each write waits for the disk.
        if (!cannotSave && WritesAs(it->second, value)) return;
        it->second = std::move(value);
    }
    Save();
}

bool Preferences::WritesAs(const Value& stored, const Value& value) {
    if (stored.index() != value.index()) return false;
    if (const auto* number = std::get_if<float>(&value))  // Bit for bit, as its text is: -0 is not 0.
        return std::bit_cast<std::uint32_t>(*number) == std::bit_cast<std::uint32_t>(std::get<float>(stored));
    return stored == value;
}

void Preferences::Damage::Add(std::string reason, bool lost) {
    if (count++ == 0) first = std::move(reason);
    lostEntries = lostEntries || lost;
}

void Preferences::Load() {
    Damage damage;
    try {
        const auto head = ReadFileHead(file, MAX_FILE_BYTES);
        if (!head) return;
        Parse(head->contents, damage);
        if (!head->whole) damage.Add(fmt::format("longer than {} bytes", MAX_FILE_BYTES), true);
    } catch (const std::exception& error) {
        damage.Add(error.what(), true);
    }
    if (damage.count > 0) Mend(damage);
}

void Preferences::Parse(std::string_view text, Damage& damage) {
    if (text.empty()) return damage.Add("an empty file", true);
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        // The file is written whole with a line end after every entry: a last line without one was cut.
        if (end == std::string_view::npos) return damage.Add(fmt::format("no end to line {}", number), true);
        const auto line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (number == 1 && line.starts_with(HEADER_NAME)) {
            // Another version's entries are read as this version writes them; those that read well stay.
            if (line != HEADER) damage.Add("another version", false);
            continue;
        }
        if (number == 1) damage.Add("no header", false);
        try {
            ParseEntry(line);
        } catch (const BadEntry& bad) {
            damage.Add(fmt::format("{} on line {}", bad.what(), number), true);
        }
    }
}

void Preferences::ParseEntry(std::string_view line) {
    const auto typeEnd = line.find(' ');
    const auto keyEnd = typeEnd == std::string_view::npos ? typeEnd : line.find(' ', typeEnd + 1);
    if (keyEnd == std::string_view::npos) throw BadEntry("an incomplete entry");
    const auto type = line.substr(0, typeEnd);
    auto key = Unescape(line.substr(typeEnd + 1, keyEnd - typeEnd - 1));
    const auto value = line.substr(keyEnd + 1);
    if (type == "string") {
        values[std::move(key)] = Unescape(value);
    } else if (type == "int") {
        values[std::move(key)] = ParseNumber<std::int32_t>(value);
    } else if (type == "float") {
        values[std::move(key)] = ParseNumber<float>(value);
    } else {
        throw BadEntry("an unknown type");
    }
}

void Preferences::Mend(const Damage& damage) {
    someReset = someReset || damage.lostEntries;
    // The warning names the place, never the contents: the file may hold a credential.
    std::string kept;
    try {
        std::error_code missing;
        if (std::filesystem::exists(file, missing))
            kept = fmt::format(", the old file is kept as {}", SetAsideDamagedFile(file).string());
    } catch (const std::exception& setAside) {
        kept = fmt::format(" ({})", setAside.what());
    }
    Log::Warning("Could not read all of {} ({}; {} fault{} in all); {} entries that read well are kept{}",
                 file.string(), damage.first, damage.count, damage.count == 1 ? "" : "s", values.size(),
                 kept);
    Save();
}

std::optional<PreferencesTrouble> Preferences::TakeUntoldTrouble() {
    if (someReset && !toldReset) {
        toldReset = true;
        return PreferencesTrouble::SomeReset;
    }
    if (cannotSave && !toldCannotSave) {
        toldCannotSave = true;
        return PreferencesTrouble::CannotSave;
    }
    return std::nullopt;
}

void Preferences::Save() {
    std::string text(HEADER);
    text += '\n';
    for (const auto& [key, value] : values) {
        std::visit(
            [&](const auto& typed) {
                using T = std::decay_t<decltype(typed)>;
                text += std::is_same_v<T, std::string> ? "string "
                        : std::is_same_v<T, float>     ? "float "
                                                       : "int ";
                Escape(text, key, true);
                text += ' ';
                if constexpr (std::is_same_v<T, std::string>) {
                    Escape(text, typed, false);
                } else {
                    text += fmt::format("{}", typed);  // The shortest text that reads back as the same value.
                }
            },
            value);
        text += '\n';
    }
    try {
        WriteOwnerOnlyFile(file, text);
        cannotSave = false;
    } catch (const std::exception& error) {
        // Said once for a run of failed saves, not at every change.
        if (!cannotSave) Log::Error("Could not save the preferences: {}", error.what());
        cannotSave = true;
    }
}

}  // namespace corvel::engine
