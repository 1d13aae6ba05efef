/*
 * Names the fields of quest content, quest state and the three tagged families around them:
 * criteria, actions and progress. For each family, Tag turns an object's exact class into a string
 * and Make turns that string into a default object of the class, whose Describe then names the
 * fields to fill. The two functions hold separate lists that must agree, so adding a class means a
 * Describe, a line in Tag and a line in Make.
 */
#include "data/quests/QuestRecords.h"

namespace corvel {

// The base has no fields, and the derived versions do not call it. A field added here would
// therefore not reach them unless each one were changed to call the base first.
void IQuestCriteriaData::Describe(engine::Fields& fields) {}

void AutoQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("isTutorial", isTutorial);
}

void AcceptQuestFromNPCCriteriaData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
}

void TalkToNPCQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
}

void EndQuestWithNPCCriteriaData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
}

// The criterion holds a battle and a count, whereas the matching action further down holds only
// the battle. The number wanted thus belongs to the criterion and is not repeated in the action.
void CompleteBattleQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("battleID", battleID);
    fields("count", count);
}

// Lists fighter templates and a count, but the matching action carries only a battle id. Which
// fighters fell cannot be read from the action itself and has to come from the battle it names.
void KillCompletionCriteriaData::Describe(engine::Fields& fields) {
    fields("fighterTemplateIDs", fighterTemplateIDs);
    fields("count", count);
}

void CollectItemQuestCriteriaData::Describe(engine::Fields& fields) {
    // The key is "itemQty" although the member is itemQtyRef. The collect action uses the same
    // key, so take care not to align either with the member name.
    fields("itemQty", itemQtyRef);
}

void InstanceCompleteQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("instanceID", instanceID);
}

void PurchaseQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("packageID", packageID);
}

void GoToPageQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("pageID", pageID);
}

void UnlockOnQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("questID", questID);
}

void IQuestActionData::Describe(engine::Fields& fields) {}

// An action without fields: its tag is all the information it carries.
void StartupQuestActionData::Describe(engine::Fields& fields) {}

// Carries the quest as well as the NPC, unlike the accept criterion, which names only the NPC. The
// action for ending a quest differs from its criterion in the same way, while the one for talking
// holds just the NPC.
void AcceptQuestFromNPCQuestActionData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
    fields("questID", questID);
}

void TalkToNPCQuestActionData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
}

void EndQuestWithNPCQuestActionData::Describe(engine::Fields& fields) {
    fields("npcID", npcID);
    fields("questID", questID);
}

void CompleteBattleQuestActionData::Describe(engine::Fields& fields) {
    fields("battleID", battleID);
}

void KillCompletionQuestActionData::Describe(engine::Fields& fields) {
    fields("battleID", battleID);
}

void CollectItemQuestActionData::Describe(engine::Fields& fields) {
    fields("itemQty", itemQtyRef);
}

void InstanceCompleteQuestActionData::Describe(engine::Fields& fields) {
    fields("instanceID", instanceID);
}

void PurchaseQuestActionData::Describe(engine::Fields& fields) {
    fields("packageID", packageID);
}

void GoToPageQuestActionData::Describe(engine::Fields& fields) {
    fields("pageID", pageID);
}

void UnlockOnQuestActionData::Describe(engine::Fields& fields) {
    fields("questID", questID);
}

// Empty like the other two family bases; the boolean and count kinds each name their single field
// without calling it.
void IQuestProgressData::Describe(engine::Fields& fields) {}

void BooleanQuestProgressData::Describe(engine::Fields& fields) {
    fields("done", done);
}

void CountQuestProgressData::Describe(engine::Fields& fields) {
    fields("count", count);
}

// Some actions, such as accepting or ending a quest, have a questID field of their own. The one
// here is a separate field beside the action and is named whatever the action's kind.
void QuestProgressUpdateData::Describe(engine::Fields& fields) {
    fields("questID", questID);
    fields("questAction", questAction);
}

// Three ids stand side by side here under different keys: the content id, the source instance id
// and the quest instance id. They are separate fields and must not be swapped. The criteria are
// likewise split by stage into unlock, start, completion and end.
void QuestContentData::Describe(engine::Fields& fields) {
    fields("questContentID", questContentID);
    fields("sourceInstanceID", sourceInstanceID);
    fields("questInstanceID", questInstanceID);
    fields("displayName", displayName);
    fields("npcID", npcID);
    fields("shortDescription", shortDescription);
    fields("location", location);
    fields("description", description);
    fields("unlockCriterias", unlockCriterias);
    fields("startCriteria", startCriteria);
    fields("completionCriteria", completionCriteria);
    fields("endCriteria", endCriteria);
    fields("rewards", rewards);
    fields("startDeepLink", startDeepLink);
    fields("completionDeepLink", completionDeepLink);
    fields("powerLevel", powerLevel);
    fields("territoriesUnlocked", territoriesUnlocked);
}

// Progress is named for the unlock and completion criteria only; the start and end criteria of the
// content have no progress field here. The phase is a field of its own, not something worked out
// in this method from the dates or progresses.
void QuestStateData::Describe(engine::Fields& fields) {
    fields("phase", phase);
    fields("charID", charID);
    fields("questID", questID);
    fields("dateCreated", dateCreated);
    fields("dateUnlocked", dateUnlocked);
    fields("dateLastProgress", dateLastProgress);
    fields("dateLastUpdated", dateLastUpdated);
    fields("unlockCriteriaProgresses", unlockCriteriaProgresses);
    fields("completionCriteriaProgress", completionCriteriaProgress);
    fields("viewed", viewed);
}

}  // namespace corvel

namespace corvel::engine {

// Compares exact types, so a class derived from a listed one would not match its parent's line, as
// it would with dynamic_cast. Each class needs a line of its own.
std::string PolymorphicTags<IQuestCriteriaData>::Tag(const IQuestCriteriaData& value) {
    if (typeid(value) == typeid(AutoQuestCriteriaData)) return "AutoQuestCriteriaData";
    if (typeid(value) == typeid(AcceptQuestFromNPCCriteriaData)) return "AcceptQuestFromNPCCriteriaData";
    if (typeid(value) == typeid(TalkToNPCQuestCriteriaData)) return "TalkToNPCQuestCriteriaData";
    if (typeid(value) == typeid(EndQuestWithNPCCriteriaData)) return "EndQuestWithNPCCriteriaData";
    // The tag lacks the "Quest" of the class name. Make expects the same shorter string, so
    // changing it to match the class in one place would break the round trip, and changing it in
    // both would reject data that carries the present tag.
    if (typeid(value) == typeid(CompleteBattleQuestCriteriaData)) return "CompleteBattleCriteriaData";
    if (typeid(value) == typeid(KillCompletionCriteriaData)) return "KillCompletionCriteriaData";
    if (typeid(value) == typeid(CollectItemQuestCriteriaData)) return "CollectItemQuestCriteriaData";
    if (typeid(value) == typeid(InstanceCompleteQuestCriteriaData))
        return "InstanceCompleteQuestCriteriaData";
    if (typeid(value) == typeid(PurchaseQuestCriteriaData)) return "PurchaseQuestCriteriaData";
    if (typeid(value) == typeid(GoToPageQuestCriteriaData)) return "GoToPageQuestCriteriaData";
    if (typeid(value) == typeid(UnlockOnQuestCriteriaData)) return "UnlockOnQuestCriteriaData";
    // Reached for a class that is not listed. Make has no entry for an empty tag and answers it
    // with null, so such an object cannot be restored from its tag.
    return {};
}

// Matching is exact and case-sensitive. The returned object has only its default members, because
// the tag selects the class and nothing more.
std::shared_ptr<IQuestCriteriaData> PolymorphicTags<IQuestCriteriaData>::Make(std::string_view tag) {
    if (tag == "AutoQuestCriteriaData") return std::make_shared<AutoQuestCriteriaData>();
    if (tag == "AcceptQuestFromNPCCriteriaData") return std::make_shared<AcceptQuestFromNPCCriteriaData>();
    if (tag == "TalkToNPCQuestCriteriaData") return std::make_shared<TalkToNPCQuestCriteriaData>();
    if (tag == "EndQuestWithNPCCriteriaData") return std::make_shared<EndQuestWithNPCCriteriaData>();
    // Pairs with the shortened string in Tag; the full class name
    // "CompleteBattleQuestCriteriaData" is not recognized and would give null.
    if (tag == "CompleteBattleCriteriaData") return std::make_shared<CompleteBattleQuestCriteriaData>();
    if (tag == "KillCompletionCriteriaData") return std::make_shared<KillCompletionCriteriaData>();
    if (tag == "CollectItemQuestCriteriaData") return std::make_shared<CollectItemQuestCriteriaData>();
    if (tag == "InstanceCompleteQuestCriteriaData")
        return std::make_shared<InstanceCompleteQuestCriteriaData>();
    if (tag == "PurchaseQuestCriteriaData") return std::make_shared<PurchaseQuestCriteriaData>();
    if (tag == "GoToPageQuestCriteriaData") return std::make_shared<GoToPageQuestCriteriaData>();
    if (tag == "UnlockOnQuestCriteriaData") return std::make_shared<UnlockOnQuestCriteriaData>();
    // Null is the only sign of an unknown tag, so callers must test the result before describing
    // or using it.
    return nullptr;
}

}  // namespace corvel::engine

namespace corvel::engine {

// Works as for the criteria, by exact type, with an empty string for an unlisted class. Here every
// tag equals its class name, including the battle one, so criterion tags cannot be derived from
// action tags by swapping the last words.
std::string PolymorphicTags<IQuestActionData>::Tag(const IQuestActionData& value) {
    if (typeid(value) == typeid(StartupQuestActionData)) return "StartupQuestActionData";
    if (typeid(value) == typeid(AcceptQuestFromNPCQuestActionData))
        return "AcceptQuestFromNPCQuestActionData";
    if (typeid(value) == typeid(TalkToNPCQuestActionData)) return "TalkToNPCQuestActionData";
    if (typeid(value) == typeid(EndQuestWithNPCQuestActionData)) return "EndQuestWithNPCQuestActionData";
    if (typeid(value) == typeid(CompleteBattleQuestActionData)) return "CompleteBattleQuestActionData";
    if (typeid(value) == typeid(KillCompletionQuestActionData)) return "KillCompletionQuestActionData";
    if (typeid(value) == typeid(CollectItemQuestActionData)) return "CollectItemQuestActionData";
    if (typeid(value) == typeid(InstanceCompleteQuestActionData)) return "InstanceCompleteQuestActionData";
    if (typeid(value) == typeid(PurchaseQuestActionData)) return "PurchaseQuestActionData";
    if (typeid(value) == typeid(GoToPageQuestActionData)) return "GoToPageQuestActionData";
    if (typeid(value) == typeid(UnlockOnQuestActionData)) return "UnlockOnQuestActionData";
    return {};
}

// Accepts the strings of the Tag above and no criterion tags: "PurchaseQuestCriteriaData" gives
// null here, while "PurchaseQuestActionData" gives an empty purchase action.
std::shared_ptr<IQuestActionData> PolymorphicTags<IQuestActionData>::Make(std::string_view tag) {
    if (tag == "StartupQuestActionData") return std::make_shared<StartupQuestActionData>();
    if (tag == "AcceptQuestFromNPCQuestActionData")
        return std::make_shared<AcceptQuestFromNPCQuestActionData>();
    if (tag == "TalkToNPCQuestActionData") return std::make_shared<TalkToNPCQuestActionData>();
    if (tag == "EndQuestWithNPCQuestActionData") return std::make_shared<EndQuestWithNPCQuestActionData>();
    if (tag == "CompleteBattleQuestActionData") return std::make_shared<CompleteBattleQuestActionData>();
    if (tag == "KillCompletionQuestActionData") return std::make_shared<KillCompletionQuestActionData>();
    if (tag == "CollectItemQuestActionData") return std::make_shared<CollectItemQuestActionData>();
    if (tag == "InstanceCompleteQuestActionData") return std::make_shared<InstanceCompleteQuestActionData>();
    if (tag == "PurchaseQuestActionData") return std::make_shared<PurchaseQuestActionData>();
    if (tag == "GoToPageQuestActionData") return std::make_shared<GoToPageQuestActionData>();
    if (tag == "UnlockOnQuestActionData") return std::make_shared<UnlockOnQuestActionData>();
    return nullptr;
}

}  // namespace corvel::engine

namespace corvel::engine {

// Progress has two kinds, a done flag and a count, which do not mirror the criteria classes one to
// one. The tag tells which of the two fields the object has.
std::string PolymorphicTags<IQuestProgressData>::Tag(const IQuestProgressData& value) {
    if (typeid(value) == typeid(BooleanQuestProgressData)) return "BooleanQuestProgressData";
    if (typeid(value) == typeid(CountQuestProgressData)) return "CountQuestProgressData";
    return {};
}

// A tag for either kind gives fresh progress with default members, and any other tag gives null. A
// new kind of progress must be added both here and in Tag, or its objects cannot make the trip in
// both directions.
std::shared_ptr<IQuestProgressData> PolymorphicTags<IQuestProgressData>::Make(std::string_view tag) {
    if (tag == "BooleanQuestProgressData") return std::make_shared<BooleanQuestProgressData>();
    if (tag == "CountQuestProgressData") return std::make_shared<CountQuestProgressData>();
    return nullptr;
}

}  // namespace corvel::engine
