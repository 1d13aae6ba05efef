/*
 * Puts player-specific words into dialogue by plain text search. Convert inserts the name first
 * and then applies the conversion records in book order, so each record also searches the text
 * that earlier replacements put in.
 */
#include "quests/dialogue/DialogueUtil.h"

#include "data/character/CharacterData.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "foundation/util/TextUtil.h"

namespace corvel {

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty word would match everywhere and never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the word cannot
    // loop: "a" to "aa" turns "aba" into "aabaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string DialogueUtil::ReplaceCaseInsensitive(std::string text, std::string_view oldValue,
                                                 std::string_view newValue) {
    text = ReplaceAll(std::move(text), oldValue, newValue);
    // With "%Name%" and "Ana", "%name%" becomes "ana" and "%NAME%" becomes "ANA"; other mixtures
    // such as "%nAME%" stay as they are.
    text = ReplaceAll(std::move(text), ToLowerInvariant(oldValue), ToLowerInvariant(newValue));
    return ReplaceAll(std::move(text), ToUpperInvariant(oldValue), ToUpperInvariant(newValue));
}

std::string DialogueUtil::Convert(std::string dialogue, const CharacterData& characterData) {
    dialogue = ReplaceCaseInsensitive(std::move(dialogue), "%Name%", characterData.name.value_or(""));
    for (const auto& record : Codex::DialogueConversionBook().Contents()) {
        if (!record) continue;
        const auto* conversion = record->GetConversion(characterData.pronoun);
        // The records name no form for a player without a pronoun; the neutral one fits.
        if (!conversion) conversion = record->GetConversion(Pronoun::They);
        if (conversion) dialogue = ReplaceCaseInsensitive(std::move(dialogue), record->target, *conversion);
    }
    return dialogue;
}

}  // namespace corvel
