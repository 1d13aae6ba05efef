/*
 * Checks the chat's text helpers: finding and masking banned words, stripping markup, addresses
 * and numbers, and small changes of case. The helpers take their word lists and exceptions as
 * arguments, so no client has to run.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "data/social/SocialContent.h"
#include "social/chat/StringUtil.h"

namespace corvel {
namespace {

// "badge" contains "bad", so a token holding it matches both lists, and the allowed one must win.
const std::vector<std::string> BAD = {"bad"};
const std::vector<std::string> ALLOWED = {"badge"};

TEST(BannedWords, SkipTokensHoldingAnAllowedWordAndMaskWholeTokensWhereTheyStand) {
    // A token is what stands between spaces and is judged as a whole: "badly" is masked to its
    // full length, while "bad-badge" escapes because part of it is allowed. Stars count
    // characters, not bytes, so the dragon, four bytes in UTF-8, gives one.
    const struct {
        std::string text;
        std::string masked;
    } cases[] = {
        {"badges and badly", "badges and *****"},
        {"BAD news", "*** news"},
        // Punctuation at either end is part of the token and is masked with it.
        {"that was bad!", "that was ****"},
        {"(bad) day", "***** day"},
        {"bad  bad", "***  ***"},
        {"bad-badge", "bad-badge"},
        {"🐉bad", "****"},
        {"nothing here", "nothing here"},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(StringUtil::ReplaceStrings(text, BAD, ALLOWED, '*'), masked) << text;
        EXPECT_EQ(StringUtil::HasBadWords(ProfanityFilterData(BAD, ALLOWED), text), text != masked) << text;
    }
}

TEST(BannedWords, AreProducedOnePerOccurrenceAndTheSearchStopsWhenAsked) {
    const auto tokens = StringUtil::FindBannedWords("bad x Bad", BAD, ALLOWED);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].text, "Bad");
    // "bad x " takes up six bytes, so the second hit starts at 6.
    EXPECT_EQ(tokens[1].offset, 6u);
    int seen = 0;
    // The callback returns whether to go on: true at the first hit, false at the second, so the
    // third is never reported.
    StringUtil::FindBannedWords("bad bad bad", BAD, {}, [&](const StringUtil::Token&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST(SpecialCharacters, GoWithMarkupAddressesNumbersAndTags) {
    const struct {
        std::string text;
        std::string exceptions;
        std::string cleaned;
    } cases[] = {
        {"hello [b]bold[/b] call 555-123-4567!", "", "helloboldcall"},
        {"www.example.com", "", ""},
        {"see http://example.com/a?b now", " ", "see  now"},
        {"WWW.EXAMPLE.COM", "", "WWWEXAMPLECOM"},
        {"mail me at first.last+tag@mail.example.org ok", " ", "mail me at  ok"},
        {"not@mail and a@b", " ", "notmail and ab"},
        {"<i>tagged</i> text", " ", "tagged text"},
        {"(555) 123-4567 or 555 123 4567", " ", "or"},
        {"[open but not closed", " ", "open but not closed"},
        {"  keep, these! ", ",!", "keep,these!"},
        {"héllo 🐉", "", "hllo"},
    };
    for (const auto& [text, exceptions, cleaned] : cases)
        EXPECT_EQ(StringUtil::RemoveAllSpecialCharacters(text, exceptions), cleaned) << text;
}

TEST(SpecialCharacters, ReadAtMostTheInputLimitAndStayFastOnHostileText) {
    const std::string hostile(200'000, 'a');
    const auto started = std::chrono::steady_clock::now();
    // The text is cut to the limit first, so the @ at its end is never read.
    EXPECT_EQ(StringUtil::RemoveAllSpecialCharacters(hostile + "@", "").size(), StringUtil::MAX_INPUT_LENGTH);
    EXPECT_EQ(StringUtil::RemoveEmail(std::string(100'000, 'a') + "@" + std::string(100'000, '.')).size(),
              200'001u);
    EXPECT_EQ(StringUtil::StripWikiMarkup(std::string(100'000, '[')).size(), 100'000u);
    // A search that rescans the rest from each of 100,000 brackets would take about five billion
    // steps and miss this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(TextCase, CapitalisesTheFirstLetterAndSpacesJoinedWords) {
    EXPECT_EQ(StringUtil::FirstCharToUpper("dragon"), "Dragon");
    EXPECT_EQ(StringUtil::FirstCharToUpper(""), "");
    EXPECT_EQ(StringUtil::AddSpacesBeforeUpper("GuildHall"), "Guild Hall");
    EXPECT_EQ(StringUtil::AddSpacesBeforeUpper("Guild Hall"), "Guild Hall");
}

}  // namespace
}  // namespace corvel
