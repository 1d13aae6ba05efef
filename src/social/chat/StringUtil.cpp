/*
 * Finds and masks banned words in player text, and cleans text of mark-up, addresses, telephone
 * numbers and tags. The banned-word side rests on the callback form of FindBannedWords, which cuts
 * the text into tokens; the list form and HasBadWords call it, and ReplaceStrings uses the list.
 * The cleaning side is led by RemoveAllSpecialCharacters, which passes the text through the
 * removing functions in a fixed order and then filters what is left by character. The scanners in
 * the unnamed namespace do the matching on byte positions, and no state is kept between calls.
 */
#include "social/chat/StringUtil.h"

#include <array>

#include "data/social/SocialContent.h"
#include "foundation/util/TextUtil.h"
#include "foundation/util/Utf8.h"

namespace corvel {

namespace {

// Takes a decoded code point, not a byte: 0x85 and 0xA0 also occur as continuation bytes inside
// other UTF-8 characters, and testing raw bytes would split those.
bool IsWhiteSpace(char32_t c) {
    if (c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLowerAlnum(char c) {
    return (c >= 'a' && c <= 'z') || IsDigit(c);
}

bool IsAsciiAlnum(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWordChar(char c) {
    return IsAsciiAlnum(c) || c == '_';
}

// Empty words are skipped because find reports an empty string in any text, so one blank entry in
// a list would match every token.
bool ContainsAny(const std::string& text, const std::vector<std::string>& words) {
    for (const auto& word : words)
        if (!word.empty() && text.find(word) != std::string::npos) return true;
    return false;
}

/// Removes every opener...closer on one line with its shortest content, as "\[(.*?)\]" would.
std::string RemoveEnclosed(std::string_view input, char opener, char closer) {
    std::string out;
    out.reserve(input.size());
    std::size_t i = 0;
    while (i < input.size()) {
        if (input[i] != opener) {
            out += input[i++];
            continue;
        }
        // The scan runs past further openers to the first closer, so "a[b[c]d" loses "[b[c]" and
        // becomes "ad".
        std::size_t j = i + 1;
        while (j < input.size() && input[j] != closer && input[j] != '\n') ++j;
        if (j < input.size() && input[j] == closer) {
            i = j + 1;
            continue;
        }
        // No closer on this line: none of the openers up to here can close either.
        out.append(input.substr(i, j - i));
        // Goes on at the newline or the end of the text, so the stretch just copied is not scanned
        // again and the cost stays in proportion to the length.
        i = j;
    }
    return out;
}

/// The length of a telephone number "(ddd) ddd-dddd" in its loose forms starting at i, or 0.
std::size_t PhoneNumberAt(std::string_view s, std::size_t i) {
    // Each helper below moves j forward over what it accepts. For "(555) 123-4567" j goes to 1
    // after the bracket, 4 after the digits, 6 after the closing bracket and space, 9, 10 after
    // the hyphen and 14 at the end, so 14 is returned.
    std::size_t j = i;
    const auto optional = [&](char c) {
        if (j < s.size() && s[j] == c) ++j;
    };
    const auto digits = [&](int count) {
        for (int k = 0; k < count; ++k, ++j)
            if (j >= s.size() || !IsDigit(s[j])) return false;
        return true;
    };
    const auto spaces = [&] {
        while (j < s.size() && s[j] == ' ') ++j;
    };
    optional('(');
    if (!digits(3)) return 0;
    optional(')');
    optional('-');
    spaces();
    if (!digits(3)) return 0;
    optional('-');
    spaces();
    optional('-');
    if (!digits(4)) return 0;
    return j - i;
}

/// The end of "\w+([-.]\w+)*" from i when it holds at least one '.', else npos.
std::size_t DomainEnd(std::string_view s, std::size_t i) {
    if (i >= s.size() || !IsWordChar(s[i])) return std::string_view::npos;
    bool dotted = false;
    std::size_t j = i;
    while (true) {
        while (j < s.size() && IsWordChar(s[j])) ++j;
        // A joint is taken only when a word character follows it, so the full stop that ends a
        // sentence stays in the text: for "b.com." the end is 5, just after the "m".
        if (j + 1 < s.size() && (s[j] == '-' || s[j] == '.') && IsWordChar(s[j + 1])) {
            dotted = dotted || s[j] == '.';
            ++j;
            continue;
        }
        break;
    }
    return dotted ? j : std::string_view::npos;
}

/// The earliest start from `from` of a local part "\w+([-+.]\w+)*" that ends just before at, or npos.
std::size_t LocalPartStart(std::string_view s, std::size_t from, std::size_t at) {
    // Besides requiring a word character right before the '@', this keeps the part from starting
    // before from, which the caller sets to the end of the address it removed last.
    if (at == 0 || at <= from || !IsWordChar(s[at - 1])) return std::string_view::npos;
    const auto isSeparator = [](char c) { return c == '-' || c == '+' || c == '.'; };
    std::size_t start = at - 1;
    std::size_t best = at - 1;
    // Walk back while the run stays well formed; the earliest word character reached is the start.
    while (start > from) {
        // A separator is stepped over only with word characters on both sides, and start - 1 >
        // from keeps the look at s[start - 2] within bounds. Only word characters move best, so
        // the result is not a separator. For "x..joe@" the walk stops at the second dot and gives
        // 3, the "j".
        const char previous = s[start - 1];
        if (IsWordChar(previous)) {
            --start;
            best = start;
        } else if (isSeparator(previous) && start - 1 > from && IsWordChar(s[start - 2]) &&
                   IsWordChar(s[start])) {
            --start;
        } else {
            break;
        }
    }
    return best;
}

bool IsHost(std::string_view host) {
    // Labels of [a-z0-9] joined by single '-' or '.'; the last joint is a '.' and the last label 2 to 5
    // letters.
    if (host.empty() || !IsLowerAlnum(host.front()) || !IsLowerAlnum(host.back())) return false;
    std::size_t lastJoint = std::string_view::npos;
    for (std::size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        if (IsLowerAlnum(c)) continue;
        if (c != '-' && c != '.') return false;
        // The check on host.back() has made sure that the last character is no joint, so host[i +
        // 1] exists here. It also refuses two joints in a row, as in "a..com".
        if (!IsLowerAlnum(host[i + 1])) return false;
        lastJoint = i;
    }
    // Only the last joint has to be a dot: "my-site.com" passes with "com" after it, while
    // "my.site-com" fails.
    if (lastJoint == std::string_view::npos || host[lastJoint] != '.') return false;
    const auto tld = host.substr(lastJoint + 1);
    if (tld.size() < 2 || tld.size() > 5) return false;
    for (const char c : tld)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool IsAddressAfterScheme(std::string_view rest) {
    std::size_t end = 0;
    while (end < rest.size() && (IsLowerAlnum(rest[end]) || rest[end] == '-' || rest[end] == '.')) ++end;
    if (!IsHost(rest.substr(0, end))) return false;
    rest.remove_prefix(end);
    if (!rest.empty() && rest.front() == ':') {
        std::size_t digits = 1;
        while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
        // The count starts at 1 for the colon, so 1 means that no digit followed and more than 6
        // means a port of over five digits. ":8080" counts 5 and passes.
        if (digits == 1 || digits > 6) return false;
        rest.remove_prefix(digits);
    }
    if (rest.empty()) return true;
    // Whatever follows the host and port must be a path on the same line; an answer of true covers
    // the text to its end, not just a prefix.
    return rest.front() == '/' && rest.find('\n') == std::string_view::npos;
}

std::string CapLength(std::string_view input, std::size_t limit) {
    if (input.size() <= limit) return std::string(input);
    // input[end] is the first byte to be dropped. If it is a continuation byte the cut moves back
    // to the start of that character: with a limit of 500 and a three-byte character starting at
    // 499, the result has 499 bytes.
    std::size_t end = limit;
    // Never cut inside a character.
    while (end > 0 && (static_cast<unsigned char>(input[end]) & 0xC0) == 0x80) --end;
    return std::string(input.substr(0, end));
}

}  // namespace

void StringUtil::FindBannedWords(std::string_view value, const std::vector<std::string>& badWords,
                                 const std::vector<std::string>& allowedWords,
                                 const std::function<bool(const Token&)>& found) {
    std::size_t start = 0;
    std::size_t i = 0;
    // Returns whether the search should go on: true for a token that is not banned, otherwise
    // whatever found answers.
    const auto token = [&](std::size_t end) {
        const auto text = value.substr(start, end - start);
        const auto lower = ToLowerInvariant(text);
        // An allowed word anywhere in the token clears all of it: with "cat" banned and "catalog"
        // allowed, "Catalog," passes. Only the text is put in lower case, so the lists have to
        // hold lower-case words to match. The empty token between two white-space characters
        // contains no word and is passed over.
        if (ContainsAny(lower, allowedWords) || !ContainsAny(lower, badWords)) return true;
        return found(Token{start, std::string(text)});
    };
    while (i < value.size()) {
        const auto point = DecodeUtf8(value, i);
        if (IsWhiteSpace(point.value)) {
            if (!token(i)) return;
            start = i + point.length;
        }
        i += point.length;
    }
    // The last token has no white space after it to trigger the check in the loop. Its answer does
    // not matter, as nothing is left to search.
    token(value.size());
}

std::vector<StringUtil::Token> StringUtil::FindBannedWords(std::string_view value,
                                                           const std::vector<std::string>& badWords,
                                                           const std::vector<std::string>& allowedWords) {
    std::vector<Token> tokens;
    FindBannedWords(value, badWords, allowedWords, [&](const Token& token) {
        tokens.push_back(token);
        return true;
    });
    return tokens;
}

bool StringUtil::HasBadWords(const ProfanityFilterData& filter, std::string_view value) {
    bool any = false;
    FindBannedWords(value, filter.Words(), filter.Allowed(), [&](const Token&) {
        any = true;
        // Returning false ends the search at the first banned token.
        return false;
    });
    return any;
}

std::string StringUtil::ReplaceStrings(std::string_view value, const std::vector<std::string>& badWords,
                                       const std::vector<std::string>& allowedWords, char replacer) {
    // Masked where each token stands, so that a token beginning or ending in punctuation is masked too.
    std::string out;
    std::size_t copied = 0;
    for (const auto& token : FindBannedWords(value, badWords, allowedWords)) {
        // Relies on the tokens coming in text order without overlap. With "bad" banned and '*' as
        // replacer, "hi bad! yo" has a token at 3 of 4 bytes: "hi " is copied, four stars follow,
        // and copying resumes at 7.
        out.append(value.substr(copied, token.offset - copied));
        // Counted in code points while copied advances in bytes, so a masked character of several
        // bytes still gives one replacer and the result may be shorter in bytes.
        out.append(CodePointCount(token.text), replacer);
        copied = token.offset + token.text.size();
    }
    out.append(value.substr(copied));
    return out;
}

// The order matters. The cut comes first to bound the work of all later steps, and the patterns
// run before the character filter because they need the dots, colons, '@' and brackets that it
// drops. Mark-up goes before addresses, so "exa[b]mple.com" has become "example.com" when
// RemoveURL looks at it.
std::string StringUtil::RemoveAllSpecialCharacters(std::string_view input, std::string_view exceptions) {
    auto text = CapLength(input, MAX_INPUT_LENGTH);
    text = StripWikiMarkup(text);
    text = RemoveURL(text);
    text = RemovePhoneNumber(text);
    text = RemoveEmail(text);
    text = RemoveHTMLTags(text);
    std::u32string allowed;
    for (std::size_t i = 0; i < exceptions.size();) {
        const auto point = DecodeUtf8(exceptions, i);
        allowed += point.value;
        i += point.length;
    }
    std::string kept;
    for (std::size_t i = 0; i < text.size();) {
        const auto point = DecodeUtf8(text, i);
        // A length of 1 makes text[i] the whole character. Anything else, a space included,
        // survives only if exceptions lists it, and bytes that do not decode are dropped in any
        // case.
        const bool alnum = point.length == 1 && IsAsciiAlnum(text[i]);
        if (alnum || (point.valid && allowed.find(point.value) != std::u32string::npos))
            kept.append(text, i, point.length);
        i += point.length;
    }
    // Trimmed after the filter, since dropping a character at either end can leave white space
    // exposed there.
    return std::string(Trim(kept));
}

std::string StringUtil::StripWikiMarkup(std::string_view input) {
    return RemoveEnclosed(input, '[', ']');
}

std::string StringUtil::RemoveHTMLTags(std::string_view source) {
    return RemoveEnclosed(source, '<', '>');
}

bool StringUtil::IsWebAddress(std::string_view text) {
    static constexpr std::array<std::string_view, 6> schemes = {"http://www.", "https://www.", "http://",
                                                                "https://",    "ftps:",        "ftp:"};
    for (const auto scheme : schemes)
        if (text.starts_with(scheme) && IsAddressAfterScheme(text.substr(scheme.size()))) return true;
    return IsAddressAfterScheme(text);
}

std::string StringUtil::RemoveURL(std::string_view input) {
    std::string text = IsWebAddress(input) ? std::string() : std::string(input);
    // Addresses are copied and erased only after the scan, because erasing during it would shift
    // the positions and invalidate the views into text.
    std::vector<std::string> addresses;
    for (std::size_t start = 0; start <= text.size();) {
        auto end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const auto piece = std::string_view(text).substr(start, end - start);
        if (!piece.empty() && IsWebAddress(piece)) addresses.emplace_back(piece);
        start = end + 1;
    }
    for (const auto& address : addresses) {
        // After an erase the search resumes at the same place, where the following text has moved
        // up. The spaces around an address stay, so "go example.com now" keeps two between the
        // words.
        for (auto at = text.find(address); at != std::string::npos; at = text.find(address, at))
            text.erase(at, address.size());
    }
    return text;
}

std::string StringUtil::RemovePhoneNumber(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        // A length of 0 means no number starts here, and one byte is copied; otherwise the whole
        // number is skipped and the scan goes on behind it.
        if (const auto length = PhoneNumberAt(input, i)) {
            i += length;
        } else {
            out += input[i++];
        }
    }
    return out;
}

std::string StringUtil::RemoveEmail(std::string_view input) {
    std::string out;
    std::size_t copied = 0;
    for (auto at = input.find('@'); at != std::string_view::npos; at = input.find('@', at + 1)) {
        const auto start = LocalPartStart(input, copied, at);
        // A '@' without a valid address around it is left alone: copied does not move, so its text
        // goes out with the next append.
        if (start == std::string_view::npos) continue;
        const auto end = DomainEnd(input, at + 1);
        if (end == std::string_view::npos) continue;
        out.append(input.substr(copied, start - copied));
        copied = end;
        // The loop searches from at + 1, which makes end the next position looked at.
        at = end - 1;
    }
    out.append(input.substr(copied));
    return out;
}

std::string StringUtil::FirstCharToUpper(std::string_view input) {
    if (input.empty()) return {};
    // Decoded first so that a leading character of several bytes is raised as a whole and not cut
    // apart.
    const auto first = DecodeUtf8(input, 0);
    return ToUpperInvariant(input.substr(0, first.length)) + std::string(input.substr(first.length));
}

std::string StringUtil::AddSpacesBeforeUpper(std::string_view input) {
    if (input.empty()) return {};
    std::string out;
    char32_t previous = 0;
    for (std::size_t i = 0; i < input.size();) {
        const auto point = DecodeUtf8(input, i);
        const auto character = input.substr(i, point.length);
        // A character counts as a capital when lowering changes it, which leaves digits and
        // punctuation out. "GuildHall" becomes "Guild Hall", and in a run each capital is parted:
        // "ABC" gives "A B C".
        const bool upper = ToLowerInvariant(character) != character;
        if (upper && i > 0 && previous != U' ') out += ' ';
        out.append(character);
        previous = point.value;
        i += point.length;
    }
    return out;
}

}  // namespace corvel
