/*
 * Joins a quest's content with the server's state and answers questions about the current phase.
 * SetContent builds the progress models and picks out the NPC ids; SetState rebuilds them from the
 * book, sets the phase and then feeds the server's progress into the models. The phase drives
 * nearly everything else: which models are current, which NPC is active, and whether actions can
 * still matter. The comparers at the top give the display order by power level or date.
 */
#include "quests/Quest.h"

#include <stdexcept>

#include "data/codex/Codex.h"
#include "quests/QuestProgress.h"

namespace corvel {

namespace {

/// -1, 0 or 1: compared whole, never as a cut difference, so that every pair orders one way.
int Order(std::int64_t a, std::int64_t b) {
    // Subtracting the two values could overflow or lose its sign when narrowed to int; the
    // comparisons cannot.
    return (a > b) - (a < b);
}

[[noreturn]] void UnknownOrder() {
    // Reached when the order holds a value outside the enum's two names, for instance one cast
    // from a raw integer.
    throw std::logic_error("Quest sort order not implemented.");
}

template <class T>
bool Is(const std::shared_ptr<IQuestCriteriaData>& criteria) {
    if (!criteria) return false;
    const IQuestCriteriaData& held = *criteria;
    // Compares exact types, so a class derived from T does not match. The static_casts in
    // SetContent rely on this check having passed.
    return typeid(held) == typeid(T);
}

}  // namespace

int QuestPowerLevelComparer::Compare(const Quest& x, const Quest& y) const {
    // The arguments are swapped: for powers 50 and 10, Order(10, 50) is -1, so the quest with 50
    // comes first.
    if (SortOrder == QuestSortOrder::Ascending) return Order(y.PowerLevel, x.PowerLevel);
    if (SortOrder == QuestSortOrder::Descending) return Order(x.PowerLevel, y.PowerLevel);
    UnknownOrder();
}

int QuestDateComparer::Compare(const Quest& x, const Quest& y) const {
    const auto a = x.DateCreated.Ticks();
    const auto b = y.DateCreated.Ticks();
    if (SortOrder == QuestSortOrder::Ascending) return Order(a, b);
    if (SortOrder == QuestSortOrder::Descending) return Order(b, a);
    UnknownOrder();
}

std::shared_ptr<QuestComparer> Quest::GetQuestComparer(QuestSort sort, QuestSortOrder order) {
    switch (sort) {
        case QuestSort::PowerLevel:
            return std::make_shared<QuestPowerLevelComparer>(order);
        case QuestSort::Date:
            return std::make_shared<QuestDateComparer>(order);
    }
    // Placed after the switch rather than in a default case, it catches values that are no named
    // sort.
    throw std::logic_error("Unknown quest sort.");
}

// The content is set only once a shared_ptr owns the quest, because MakeModel calls
// shared_from_this, which throws std::bad_weak_ptr on an unowned object. Without content the quest
// stays empty and Locked.
std::shared_ptr<Quest> Quest::Create(std::shared_ptr<QuestContentData> content) {
    auto quest = std::make_shared<Quest>();
    if (content) quest->SetContent(content);
    return quest;
}

// Returns null for a condition kind without a model, so callers must be ready for an absent one.
std::shared_ptr<IQuestProgress> Quest::MakeModel(const IQuestCriteriaData& criteria) {
    auto model = ToProgressModel(criteria);
    if (model) model->SetParentQuest(shared_from_this());
    return model;
}

// The content must not be null, as it is read at once; Create and SetState check before calling.
void Quest::SetContent(const std::shared_ptr<QuestContentData>& newContent) {
    content = newContent;
    QuestID = content->questContentID;
    PowerLevel = content->powerLevel;

    // This list is appended to, so it has to be emptied first or a second call would double the
    // unlock models.
    _unlockProgresses.clear();
    for (const auto& criteria : content->unlockCriterias)
        if (criteria)
            if (auto model = MakeModel(*criteria)) _unlockProgresses.push_back(std::move(model));

    if (content->startCriteria) {
        _startProgress = MakeModel(*content->startCriteria);
        if (Is<AcceptQuestFromNPCCriteriaData>(content->startCriteria))
            _acceptNPC = static_cast<const AcceptQuestFromNPCCriteriaData&>(*content->startCriteria).npcID;
    }
    if (content->completionCriteria) {
        _completionProgress = MakeModel(*content->completionCriteria);
        if (Is<TalkToNPCQuestCriteriaData>(content->completionCriteria))
            _completeNPC = static_cast<const TalkToNPCQuestCriteriaData&>(*content->completionCriteria).npcID;
    }
    if (content->endCriteria) {
        _endProgress = MakeModel(*content->endCriteria);
        if (Is<EndQuestWithNPCCriteriaData>(content->endCriteria))
            _endNPC = static_cast<const EndQuestWithNPCCriteriaData&>(*content->endCriteria).npcID;
    }
}

void Quest::SetState(const QuestStateData& state) {
    // The book is searched by the QuestID that SetContent stored, so a quest needs its content
    // before its first state.
    CharID = state.charID;
    // Every state starts from fresh models. A quest gone from the book keeps the ones it has.
    if (auto record = Codex::QuestBook().Lookup(QuestID)) SetContent(record);
    DateCreated = state.dateCreated;
    _viewed = state.viewed;
    // The phase has to be in place before the checks below, which decide by it where the progress
    // goes.
    Phase = state.phase;
    CompletionCriteriaProgress = state.completionCriteriaProgress;

    if (Phase == QuestProgressionPhase::Locked) {
        // The shorter list sets the limit: with three models and two records, the third model
        // stays fresh.
        for (std::size_t i = 0; i < _unlockProgresses.size() && i < state.unlockCriteriaProgresses.size();
             ++i)
            _unlockProgresses[i]->SetState(state.unlockCriteriaProgresses[i].get());
    }
    // From Ended on the completion model stays fresh, while CompletionCriteriaProgress still holds
    // the server's record.
    if (QuestProgressionPhase_EXT::isOrIsAfter(Phase, QuestProgressionPhase::Ended)) return;
    if (state.completionCriteriaProgress && _completionProgress)
        _completionProgress->SetState(state.completionCriteriaProgress.get());
}

std::vector<std::shared_ptr<IQuestProgress>> Quest::GetCurrentPhaseProgressions() const {
    // A missing model gives an empty list rather than a list with a null in it, so callers can use
    // each entry unchecked.
    const auto single = [](const std::shared_ptr<IQuestProgress>& model) {
        return model ? std::vector<std::shared_ptr<IQuestProgress>>{model}
                     : std::vector<std::shared_ptr<IQuestProgress>>{};
    };
    switch (Phase) {
        case QuestProgressionPhase::Locked:
            return _unlockProgresses;
        case QuestProgressionPhase::Unlocked:
            return single(_startProgress);
        case QuestProgressionPhase::Started:
            return single(_completionProgress);
        case QuestProgressionPhase::Completed:
            return single(_endProgress);
        default:
            return {};
    }
}

// Even in an NPC phase the result may be none, when the condition of that phase is not the kind
// that names an NPC.
std::optional<std::string> Quest::ActiveNPC() const {
    switch (Phase) {
        case QuestProgressionPhase::Unlocked:
            return _acceptNPC;
        case QuestProgressionPhase::Started:
            return _completeNPC;
        case QuestProgressionPhase::Completed:
            return _endNPC;
        default:
            return std::nullopt;
    }
}

std::vector<std::optional<std::string>> Quest::VisibleNPCs() const {
    std::vector<std::optional<std::string>> npcs;
    const auto after = [this](QuestProgressionPhase phase) {
        // The comparison is strict and works on the enum's numbers, so the phases must be numbered
        // in the order they are passed through. A Started quest then lists its complete NPC and
        // its accept NPC, but not yet its end NPC.
        return static_cast<std::int32_t>(Phase) > static_cast<std::int32_t>(phase);
    };
    if (after(QuestProgressionPhase::Started)) npcs.push_back(_endNPC);
    if (after(QuestProgressionPhase::Unlocked)) npcs.push_back(_completeNPC);
    if (after(QuestProgressionPhase::Locked)) npcs.push_back(_acceptNPC);
    return npcs;
}

// An Ended quest that is not yet looted counts as both open and completed.
bool Quest::IsOpen() const {
    return IsUnlocked() && !QuestProgressionPhase_EXT::isOrIsAfter(Phase, QuestProgressionPhase::Looted);
}

bool Quest::IsUnlocked() const {
    return QuestProgressionPhase_EXT::isOrIsAfter(Phase, QuestProgressionPhase::Unlocked);
}

bool Quest::IsCompleted() const {
    return QuestProgressionPhase_EXT::isOrIsAfter(Phase, QuestProgressionPhase::Ended);
}

const std::vector<ItemQtyRef>& Quest::getRewards() const {
    // Static, so that the returned reference stays valid for a quest without content.
    static const std::vector<ItemQtyRef> none;
    return content ? content->rewards : none;
}

// Not a pure query: asking a model may make it count the action. The first model that takes the
// action ends the search, and later ones are not asked.
bool Quest::UnlockProgressAffectedBy(const IQuestActionData& action) {
    if (IsUnlocked()) return false;
    for (const auto& model : _unlockProgresses)
        if (model->ProgressAffectedBy(action)) return true;
    return false;
}

bool Quest::CompletionProgressAffectedBy(const IQuestActionData& action) {
    // Once the quest is completed the model is not even asked, so it cannot count anything
    // further.
    if (IsCompleted() || !_completionProgress) return false;
    return _completionProgress->ProgressAffectedBy(action);
}

}  // namespace corvel
