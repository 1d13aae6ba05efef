#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

class ProfanityFilterData;

/// The text rules for what players write: finding and masking banned words, and cleaning a chat message
/// of mark-up, addresses, telephone numbers and unwanted characters before it is sent. All pure functions.
///
/// The patterns are matched by hand-written scanners rather than a regular-expression engine, so that a
/// long or hostile text costs time in proportion to its length and never exhausts the stack. Word
/// characters are the ASCII letters, digits and the underscore.
class StringUtil {
public:
    /// The longest text, in bytes, that RemoveAllSpecialCharacters reads; the rest is dropped. The chat's
    /// input field takes no more than this either.
    static constexpr std::size_t MAX_INPUT_LENGTH = 500;

    /// A banned token found in a text: where it stands (bytes) and its text as written.
    struct Token {
        std::size_t offset = 0;
        std::string text;
    };

    /// Calls found for each banned token of value, in order, until it returns false. A token is a run
    /// between white-space characters; it is banned when its lower-case form contains a banned word and
    /// no allowed word.
    static void FindBannedWords(std::string_view value, const std::vector<std::string>& badWords,
                                const std::vector<std::string>& allowedWords,
                                const std::function<bool(const Token&)>& found);
    static std::vector<Token> FindBannedWords(std::string_view value,
                                              const std::vector<std::string>& badWords,
                                              const std::vector<std::string>& allowedWords);
    /// Whether the text holds a banned word of the filter.
    static bool HasBadWords(const ProfanityFilterData& filter, std::string_view value);
    /// The text with every banned token replaced, where it stands, by one replacer per character.
    static std::string ReplaceStrings(std::string_view value, const std::vector<std::string>& badWords,
                                      const std::vector<std::string>& allowedWords, char replacer);

    /// Strips bracketed mark-up, web addresses, telephone numbers, e-mail addresses and tags, keeps only
    /// ASCII letters, digits and the given exceptions, and trims white space at both ends.
    static std::string RemoveAllSpecialCharacters(std::string_view input, std::string_view exceptions);
    /// Removes every "[...]" on one line, with its shortest content.
    static std::string StripWikiMarkup(std::string_view input);
    /// Empties a text that is one web address, then removes each space-separated piece that is one.
    static std::string RemoveURL(std::string_view input);
    static std::string RemovePhoneNumber(std::string_view input);
    static std::string RemoveEmail(std::string_view input);
    /// Removes every "<...>" on one line, with its shortest content.
    static std::string RemoveHTMLTags(std::string_view source);

    /// Whether the whole text is a web address, scheme and path optional: "www.example.com/a".
    static bool IsWebAddress(std::string_view text);

    static std::string FirstCharToUpper(std::string_view input);
    /// One space before each capital that is not the first character and not already after a space.
    static std::string AddSpacesBeforeUpper(std::string_view input);
};

}  // namespace corvel
