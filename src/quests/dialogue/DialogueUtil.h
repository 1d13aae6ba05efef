#pragma once

#include <string>
#include <string_view>

namespace corvel {

class CharacterData;

/// Puts the player into dialogue text: the name for "%Name%", and each conversion record's word for the
/// player's pronoun.
class DialogueUtil {
public:
    static std::string Convert(std::string dialogue, const CharacterData& characterData);
    /// Three case-sensitive passes: the value as given, in lower case, then in upper case.
    static std::string ReplaceCaseInsensitive(std::string text, std::string_view oldValue,
                                              std::string_view newValue);
};

}  // namespace corvel
