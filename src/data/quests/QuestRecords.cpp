#include "data/quests/QuestRecords.h"

namespace corvel {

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

void CompleteBattleQuestCriteriaData::Describe(engine::Fields& fields) {
    fields("battleID", battleID);
    fields("count", count);
}

void KillCompletionCriteriaData::Describe(engine::Fields& fields) {
    fields("fighterTemplateIDs", fighterTemplateIDs);
    fields("count", count);
}

void CollectItemQuestCriteriaData::Describe(engine::Fields& fields) {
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

void StartupQuestActionData::Describe(engine::Fields& fields) {}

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

void IQuestProgressData::Describe(engine::Fields& fields) {}

void BooleanQuestProgressData::Describe(engine::Fields& fields) {
    fields("done", done);
}

void CountQuestProgressData::Describe(engine::Fields& fields) {
    fields("count", count);
}

void QuestProgressUpdateData::Describe(engine::Fields& fields) {
    fields("questID", questID);
    fields("questAction", questAction);
}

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

std::string PolymorphicTags<IQuestCriteriaData>::Tag(const IQuestCriteriaData& value) {
    if (dynamic_cast<const AutoQuestCriteriaData*>(&value)) return "AutoQuestCriteriaData";
    if (dynamic_cast<const AcceptQuestFromNPCCriteriaData*>(&value)) return "AcceptQuestFromNPCCriteriaData";
    if (dynamic_cast<const TalkToNPCQuestCriteriaData*>(&value)) return "TalkToNPCQuestCriteriaData";
    if (dynamic_cast<const EndQuestWithNPCCriteriaData*>(&value)) return "EndQuestWithNPCCriteriaData";
    if (dynamic_cast<const CompleteBattleQuestCriteriaData*>(&value)) return "CompleteBattleCriteriaData";
    if (dynamic_cast<const KillCompletionCriteriaData*>(&value)) return "KillCompletionCriteriaData";
    if (dynamic_cast<const CollectItemQuestCriteriaData*>(&value)) return "CollectItemQuestCriteriaData";
    if (dynamic_cast<const InstanceCompleteQuestCriteriaData*>(&value))
        return "InstanceCompleteQuestCriteriaData";
    if (dynamic_cast<const PurchaseQuestCriteriaData*>(&value)) return "PurchaseQuestCriteriaData";
    if (dynamic_cast<const GoToPageQuestCriteriaData*>(&value)) return "GoToPageQuestCriteriaData";
    if (dynamic_cast<const UnlockOnQuestCriteriaData*>(&value)) return "UnlockOnQuestCriteriaData";
    return {};
}

std::shared_ptr<IQuestCriteriaData> PolymorphicTags<IQuestCriteriaData>::Make(std::string_view tag) {
    if (tag == "AutoQuestCriteriaData") return std::make_shared<AutoQuestCriteriaData>();
    if (tag == "AcceptQuestFromNPCCriteriaData") return std::make_shared<AcceptQuestFromNPCCriteriaData>();
    if (tag == "TalkToNPCQuestCriteriaData") return std::make_shared<TalkToNPCQuestCriteriaData>();
    if (tag == "EndQuestWithNPCCriteriaData") return std::make_shared<EndQuestWithNPCCriteriaData>();
    if (tag == "CompleteBattleCriteriaData") return std::make_shared<CompleteBattleQuestCriteriaData>();
    if (tag == "KillCompletionCriteriaData") return std::make_shared<KillCompletionCriteriaData>();
    if (tag == "CollectItemQuestCriteriaData") return std::make_shared<CollectItemQuestCriteriaData>();
    if (tag == "InstanceCompleteQuestCriteriaData")
        return std::make_shared<InstanceCompleteQuestCriteriaData>();
    if (tag == "PurchaseQuestCriteriaData") return std::make_shared<PurchaseQuestCriteriaData>();
    if (tag == "GoToPageQuestCriteriaData") return std::make_shared<GoToPageQuestCriteriaData>();
    if (tag == "UnlockOnQuestCriteriaData") return std::make_shared<UnlockOnQuestCriteriaData>();
    return nullptr;
}

}  // namespace corvel::engine

namespace corvel::engine {

std::string PolymorphicTags<IQuestActionData>::Tag(const IQuestActionData& value) {
    if (dynamic_cast<const StartupQuestActionData*>(&value)) return "StartupQuestActionData";
    if (dynamic_cast<const AcceptQuestFromNPCQuestActionData*>(&value))
        return "AcceptQuestFromNPCQuestActionData";
    if (dynamic_cast<const TalkToNPCQuestActionData*>(&value)) return "TalkToNPCQuestActionData";
    if (dynamic_cast<const EndQuestWithNPCQuestActionData*>(&value)) return "EndQuestWithNPCQuestActionData";
    if (dynamic_cast<const CompleteBattleQuestActionData*>(&value)) return "CompleteBattleQuestActionData";
    if (dynamic_cast<const KillCompletionQuestActionData*>(&value)) return "KillCompletionQuestActionData";
    if (dynamic_cast<const CollectItemQuestActionData*>(&value)) return "CollectItemQuestActionData";
    if (dynamic_cast<const InstanceCompleteQuestActionData*>(&value))
        return "InstanceCompleteQuestActionData";
    if (dynamic_cast<const PurchaseQuestActionData*>(&value)) return "PurchaseQuestActionData";
    if (dynamic_cast<const GoToPageQuestActionData*>(&value)) return "GoToPageQuestActionData";
    if (dynamic_cast<const UnlockOnQuestActionData*>(&value)) return "UnlockOnQuestActionData";
    return {};
}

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

std::string PolymorphicTags<IQuestProgressData>::Tag(const IQuestProgressData& value) {
    if (dynamic_cast<const BooleanQuestProgressData*>(&value)) return "BooleanQuestProgressData";
    if (dynamic_cast<const CountQuestProgressData*>(&value)) return "CountQuestProgressData";
    return {};
}

std::shared_ptr<IQuestProgressData> PolymorphicTags<IQuestProgressData>::Make(std::string_view tag) {
    if (tag == "BooleanQuestProgressData") return std::make_shared<BooleanQuestProgressData>();
    if (tag == "CountQuestProgressData") return std::make_shared<CountQuestProgressData>();
    return nullptr;
}

}  // namespace corvel::engine
