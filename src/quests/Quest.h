#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/quests/QuestRecords.h"
#include "engine/core/Enum.h"
#include "foundation/util/DateTime.h"

namespace corvel {

class Quest;

/// The client's reading of one quest condition: whether a game event concerns the quest now. It never
/// moves the quest; the server does, in its answer.
class IQuestProgress {
public:
    virtual ~IQuestProgress() = default;
    virtual bool ProgressAffectedBy(const IQuestActionData& action) = 0;
    virtual void SetParentQuest(const std::shared_ptr<Quest>& quest) {}
    /// A null record, or one of the other kind, changes nothing.
    virtual void SetState(const IQuestProgressData* progress) {}
};

/// A fresh model for the condition; none for a kind that has no model.
std::shared_ptr<IQuestProgress> ToProgressModel(const IQuestCriteriaData& criteria);

CORVEL_ENUM(QuestSort, std::int32_t, PowerLevel = 0, Date = 1)
CORVEL_ENUM(QuestSortOrder, std::int32_t, Ascending = 0, Descending = 1)

/// Orders quests for display; Compare is negative when x comes first.
class QuestComparer {
public:
    explicit QuestComparer(QuestSortOrder order) : SortOrder(order) {}
    virtual ~QuestComparer() = default;
    /// Throws std::logic_error for an order that is neither ascending nor descending.
    virtual int Compare(const Quest& x, const Quest& y) const = 0;
    bool operator()(const std::shared_ptr<Quest>& x, const std::shared_ptr<Quest>& y) const {
        return Compare(*x, *y) < 0;
    }

    QuestSortOrder SortOrder;
};

/// Ascending puts the HIGHEST power level first, descending the lowest.
class QuestPowerLevelComparer final : public QuestComparer {
public:
    using QuestComparer::QuestComparer;
    int Compare(const Quest& x, const Quest& y) const override;
};

/// Ascending puts the oldest quest first, descending the newest.
class QuestDateComparer final : public QuestComparer {
public:
    using QuestComparer::QuestComparer;
    int Compare(const Quest& x, const Quest& y) const override;
};

/// One quest of the content joined with the server's last state of it, with one progress model per
/// condition of its phases. Made with Create, since its models point back at it.
class Quest final : public std::enable_shared_from_this<Quest> {
public:
    static std::shared_ptr<Quest> Create(std::shared_ptr<QuestContentData> content);

    /// Takes the content's id, rewards and power level and builds fresh models; an absent condition
    /// leaves its model and NPC as they were.
    void SetContent(const std::shared_ptr<QuestContentData>& content);
    /// Applies a server state: fresh models from the book, then the state's progress for the phase.
    void SetState(const QuestStateData& state);

    /// The models of the current phase, in order.
    std::vector<std::shared_ptr<IQuestProgress>> GetCurrentPhaseProgressions() const;

    /// The NPC to visit now; none outside the three NPC phases.
    std::optional<std::string> ActiveNPC() const;
    /// End, complete and accept NPC, each when the phase has passed its start; entries may be none.
    std::vector<std::optional<std::string>> VisibleNPCs() const;

    bool IsOpen() const;
    bool IsUnlocked() const;
    bool IsCompleted() const;
    bool IsLooted() const { return Phase == QuestProgressionPhase::Looted; }
    bool IsViewed() const { return _viewed; }
    const std::vector<ItemQtyRef>& getRewards() const;

    bool UnlockProgressAffectedBy(const IQuestActionData& action);
    bool CompletionProgressAffectedBy(const IQuestActionData& action);

    /// A comparer for the sort and order.
    static std::shared_ptr<QuestComparer> GetQuestComparer(QuestSort sort, QuestSortOrder order);

    const std::shared_ptr<QuestContentData>& Content() const { return content; }

    QuestProgressionPhase Phase = QuestProgressionPhase::Locked;
    std::shared_ptr<IQuestProgressData> CompletionCriteriaProgress;
    std::string CharID;
    std::string QuestID;
    std::int64_t PowerLevel = 0;
    DateTime DateCreated;

private:
    std::shared_ptr<IQuestProgress> MakeModel(const IQuestCriteriaData& criteria);

    std::shared_ptr<QuestContentData> content;
    bool _viewed = false;
    std::optional<std::string> _acceptNPC;
    std::optional<std::string> _completeNPC;
    std::optional<std::string> _endNPC;
    std::vector<std::shared_ptr<IQuestProgress>> _unlockProgresses;
    std::shared_ptr<IQuestProgress> _startProgress;
    std::shared_ptr<IQuestProgress> _completionProgress;
    std::shared_ptr<IQuestProgress> _endProgress;
};

}  // namespace corvel
