/*
 * Keeps each credential as a string entry of its own Preferences, so a change is saved the way a
 * setting is.
 */
#include "engine/platform/SecretFile.h"

namespace corvel::engine {

std::optional<std::string> SecretFile::Get(std::string_view name) const {
    // Asked first because GetString gives an empty text for a missing key, just as for a stored
    // empty one.
    if (!entries.HasKey(name)) return std::nullopt;
    return entries.GetString(name);
}

void SecretFile::Set(std::string_view name, std::string_view value) {
    entries.SetString(name, std::string(value));
}

void SecretFile::Remove(std::string_view name) {
    entries.DeleteKey(name);
}

}  // namespace corvel::engine
