#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/Quest.h"

namespace corvel {

/// Takes every action while its quest is in its phase: the start-up action after each log-in suffices.
class AutoQuestProgress final : public IQuestProgress {
public:
    bool ProgressAffectedBy(const IQuestActionData& action) override { return true; }
};

/// A step taken with this quest at one NPC, once: the parent quest tells which quest the action must name.
class NPCQuestProgress : public IQuestProgress {
public:
    explicit NPCQuestProgress(std::string npcID) : npcID(std::move(npcID)) {}
    void SetParentQuest(const std::shared_ptr<Quest>& parent) override { quest = parent; }
    void SetState(const IQuestProgressData* progress) override;
    const std::string& NpcID() const { return npcID; }

protected:
    /// Whether the action, of the kind this step takes, is for this NPC and the parent quest.
    template <class Action>
    bool Matches(const IQuestActionData& action) const;

private:
    std::weak_ptr<Quest> quest;
    std::string npcID;
    bool ended = false;
};

/// Accepting this quest at the NPC.
class AcceptQuestFromNPCProgress final : public NPCQuestProgress {
public:
    using NPCQuestProgress::NPCQuestProgress;
    bool ProgressAffectedBy(const IQuestActionData& action) override;
};

/// Turning this quest in at the NPC.
class EndQuestNPCProgress final : public NPCQuestProgress {
public:
    using NPCQuestProgress::NPCQuestProgress;
    bool ProgressAffectedBy(const IQuestActionData& action) override;
};

class TalkToNPCQuestProgress final : public IQuestProgress {
public:
    explicit TalkToNPCQuestProgress(const TalkToNPCQuestCriteriaData& criteria) : _npcID(criteria.npcID) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;

private:
    std::string _npcID;
    bool _hasTalkedToNPC = false;
};

class GoToPageQuestProgress final : public IQuestProgress {
public:
    explicit GoToPageQuestProgress(const GoToPageQuestCriteriaData& criteria) : _pageID(criteria.pageID) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;

private:
    std::string _pageID;
    bool _hasVisitedPage = false;
};

/// Unlocks when another quest has ended.
class UnlockOnQuestProgress final : public IQuestProgress {
public:
    explicit UnlockOnQuestProgress(UnlockOnQuestCriteriaData criteria) : criteria(std::move(criteria)) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;

    bool Done = false;

private:
    UnlockOnQuestCriteriaData criteria;
};

/// Every purchase of the package counts; the server decides when it is enough.
class PurchaseQuestProgress final : public IQuestProgress {
public:
    explicit PurchaseQuestProgress(const PurchaseQuestCriteriaData& criteria)
        : _packageID(criteria.packageID) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;

private:
    std::string _packageID;
    bool _purchaseMade = false;
};

/// Every win of the battle counts; the server keeps the count.
class CompleteBattleQuestProgress final : public IQuestProgress {
public:
    explicit CompleteBattleQuestProgress(const CompleteBattleQuestCriteriaData& criteria)
        : _battleID(criteria.battleID) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;

private:
    std::string _battleID;
};

/// A win over at least one of the fighter templates, until the server's count reaches the target.
class KillCompletionQuestProgress final : public IQuestProgress {
public:
    explicit KillCompletionQuestProgress(const KillCompletionCriteriaData& criteria)
        : _fighterTemplateIDs(criteria.fighterTemplateIDs), _maxCount(criteria.count) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;
    bool Done() const { return _currentCount >= _maxCount; }

private:
    std::vector<std::string> _fighterTemplateIDs;
    std::int32_t _maxCount = 0;
    std::int64_t _currentCount = 0;
};

/// Holding a quantity of an item. An action carries the whole held quantity, so the local count may run
/// ahead of the server's until the next state replaces it.
class CollectItemQuestProgress final : public IQuestProgress {
public:
    explicit CollectItemQuestProgress(const CollectItemQuestCriteriaData& criteria)
        : _itemQtyRef(criteria.itemQtyRef), _maxCount(criteria.itemQtyRef.quantity) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;
    bool Done() const { return _currentCount >= _maxCount; }

private:
    ItemQtyRef _itemQtyRef;
    std::int64_t _maxCount = 0;
    std::int64_t _currentCount = 0;
};

/// Closing the solo instance after its boss node was completed.
class InstanceCompleteQuestProgress final : public IQuestProgress {
public:
    explicit InstanceCompleteQuestProgress(const InstanceCompleteQuestCriteriaData& criteria)
        : _instanceID(criteria.instanceID) {}
    bool ProgressAffectedBy(const IQuestActionData& action) override;
    void SetState(const IQuestProgressData* progress) override;

private:
    std::string _instanceID;
    bool _instanceComplete = false;
};

}  // namespace corvel
