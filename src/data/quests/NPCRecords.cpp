/*
 * Names the fields of the NPC, dialogue and conversation records, and keeps the pronoun
 * replacements for dialogue words. The string keys are independent of the member names, so
 * renaming a member does not change its key.
 */
#include "data/quests/NPCRecords.h"

namespace corvel {

void QuestDialogueData::Describe(engine::Fields& fields) {
    fields("startDialogueLink", startDialogueLink);
    fields("inProgressLink", inProgressLink);
    fields("turnInLink", turnInLink);
}

void NPCContentData::Describe(engine::Fields& fields) {
    fields("id", id);
    fields("displayName", displayName);
    fields("assetID", assetID);
    fields("avatarID", avatarID);
    fields("backgroundID", backgroundID);
    fields("firstTimeDialogueLink", firstTimeDialogueLink);
    fields("quests", quests);
    fields("questResponses", questResponses);
    fields("defaultDialogueLink", defaultDialogueLink);
}

void YarnLink::Describe(engine::Fields& fields) {
    fields("id", id);
    fields("displayText", displayText);
}

void YarnDialogueData::Describe(engine::Fields& fields) {
    fields("title", title);
    fields("tags", tags);
    fields("body", body);
    fields("buttonLinks", buttonLinks);
}

void DialogueContentData::Describe(engine::Fields& fields) {
    fields("id", id);
    fields("dialogues", dialogues);
}

void DialogueConversionContentData::Describe(engine::Fields& fields) {
    fields("target", target);
    fields("conversions", conversions);
}

void ConversationStateData::Describe(engine::Fields& fields) {
    fields("npcsTalkedTo", npcsTalkedTo);
}

}  // namespace corvel

namespace corvel {

// Fills all three pronouns, so a record built this way finds a replacement for They, He and She,
// though the text may be empty. A default-constructed record starts without any.
DialogueConversionContentData::DialogueConversionContentData(std::string target, std::string theyConversion,
                                                             std::string heConversion,
                                                             std::string sheConversion)
    : target(std::move(target)) {
    conversions.insert_or_assign(Pronoun::They, std::move(theyConversion));
    conversions.insert_or_assign(Pronoun::He, std::move(heConversion));
    conversions.insert_or_assign(Pronoun::She, std::move(sheConversion));
}

// The pointer leads into this record's own map, so it must not be kept beyond the record or a
// change to its conversions. Null means that the pronoun has no entry, which differs from an entry
// with empty text.
const std::string* DialogueConversionContentData::GetConversion(Pronoun pronoun) const {
    const auto it = conversions.find(pronoun);
    return it == conversions.end() ? nullptr : &it->second;
}

}  // namespace corvel
