/*
 * Builds the live progress model for a quest criterion and decides whether an action moves it on.
 * ToProgressModel picks the model from the record's class, SetState loads progress from a state
 * record, and ProgressAffectedBy then tests an action against what was loaded. Item collection and
 * instance completion also change their own progress while they answer, so asking them twice about
 * one action can give two different answers. The other models only answer, and keep answering
 * alike until SetState brings something new.
 */
#include "quests/QuestProgress.h"

#include <algorithm>
#include <typeinfo>

#include "data/codex/Codex.h"
#include "data/world/InstanceContentData.h"
#include "foundation/util/Arithmetic.h"

namespace corvel {

namespace {

/// Matching is on the exact record class, as the server tells the kinds apart.
template <class T>
const T* As(const IQuestActionData& action) {
    // A class derived from T gives null as well. After an exact match the static_cast needs no
    // further check.
    return typeid(action) == typeid(T) ? static_cast<const T*>(&action) : nullptr;
}

// Null stands both for no progress and for progress of another kind, so callers need one test
// only.
template <class T>
const T* AsProgress(const IQuestProgressData* progress) {
    if (!progress) return nullptr;
    // typeid has to see the object: applied to the pointer, it would name the pointer's own type
    // and never equal T.
    const IQuestProgressData& held = *progress;
    return typeid(held) == typeid(T) ? static_cast<const T*>(progress) : nullptr;
}

// Without a boolean record the flag keeps its value, so missing progress does not reset a finished
// step. A record that says false does reset it.
void ReadDone(const IQuestProgressData* progress, bool& flag) {
    if (const auto* done = AsProgress<BooleanQuestProgressData>(progress)) flag = done->done;
}

// The record's count replaces the local one and is not added to it: a local 5 with a record of 3
// becomes 3. Without a count record the local value stays.
void ReadCount(const IQuestProgressData* progress, std::int64_t& count) {
    if (const auto* counted = AsProgress<CountQuestProgressData>(progress)) count = counted->count;
}

}  // namespace

// The classes are compared exactly, so a new criteria class needs its own branch here even if it
// derives from a listed one. The NPC models come back without their parent quest and match nothing
// until SetParentQuest has been called.
std::shared_ptr<IQuestProgress> ToProgressModel(const IQuestCriteriaData& criteria) {
    const auto& kind = typeid(criteria);
    if (kind == typeid(AutoQuestCriteriaData)) return std::make_shared<AutoQuestProgress>();
    if (kind == typeid(AcceptQuestFromNPCCriteriaData))
        return std::make_shared<AcceptQuestFromNPCProgress>(
            static_cast<const AcceptQuestFromNPCCriteriaData&>(criteria).npcID);
    if (kind == typeid(EndQuestWithNPCCriteriaData))
        return std::make_shared<EndQuestNPCProgress>(
            static_cast<const EndQuestWithNPCCriteriaData&>(criteria).npcID);
    if (kind == typeid(TalkToNPCQuestCriteriaData))
        return std::make_shared<TalkToNPCQuestProgress>(
            static_cast<const TalkToNPCQuestCriteriaData&>(criteria));
    if (kind == typeid(GoToPageQuestCriteriaData))
        return std::make_shared<GoToPageQuestProgress>(
            static_cast<const GoToPageQuestCriteriaData&>(criteria));
    if (kind == typeid(UnlockOnQuestCriteriaData))
        return std::make_shared<UnlockOnQuestProgress>(
            static_cast<const UnlockOnQuestCriteriaData&>(criteria));
    if (kind == typeid(PurchaseQuestCriteriaData))
        return std::make_shared<PurchaseQuestProgress>(
            static_cast<const PurchaseQuestCriteriaData&>(criteria));
    if (kind == typeid(CompleteBattleQuestCriteriaData))
        return std::make_shared<CompleteBattleQuestProgress>(
            static_cast<const CompleteBattleQuestCriteriaData&>(criteria));
    if (kind == typeid(KillCompletionCriteriaData))
        return std::make_shared<KillCompletionQuestProgress>(
            static_cast<const KillCompletionCriteriaData&>(criteria));
    if (kind == typeid(CollectItemQuestCriteriaData))
        return std::make_shared<CollectItemQuestProgress>(
            static_cast<const CollectItemQuestCriteriaData&>(criteria));
    if (kind == typeid(InstanceCompleteQuestCriteriaData))
        return std::make_shared<InstanceCompleteQuestProgress>(
            static_cast<const InstanceCompleteQuestCriteriaData&>(criteria));
    // A criterion of an unlisted class has no model, so the caller must be ready for null.
    return nullptr;
}

void NPCQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadDone(progress, ended);
}

// Both the NPC and the quest must agree: a step of quest q1 at NPC n1 refuses an action that names
// n1 with q2. The definition can stay in this file because the two steps that use it are defined
// just below.
template <class Action>
bool NPCQuestProgress::Matches(const IQuestActionData& action) const {
    const auto* taken = As<Action>(action);
    if (ended || !taken || taken->npcID != npcID) return false;
    // The parent is held weakly. Before it is set, or once the quest is gone, the lock gives null
    // and the action is refused.
    const auto parent = quest.lock();
    return parent && taken->questID == parent->QuestID;
}

bool AcceptQuestFromNPCProgress::ProgressAffectedBy(const IQuestActionData& action) {
    return Matches<AcceptQuestFromNPCQuestActionData>(action);
}

bool EndQuestNPCProgress::ProgressAffectedBy(const IQuestActionData& action) {
    return Matches<EndQuestWithNPCQuestActionData>(action);
}

// The talk is matched by NPC alone, unlike the accept and turn-in steps, so one conversation can
// serve several quests. The flag is not raised here: a second talk still counts until SetState
// reports the first.
bool TalkToNPCQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* talk = As<TalkToNPCQuestActionData>(action);
    return talk && !_hasTalkedToNPC && talk->npcID == _npcID;
}

void TalkToNPCQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadDone(progress, _hasTalkedToNPC);
}

bool GoToPageQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* visit = As<GoToPageQuestActionData>(action);
    return visit && !_hasVisitedPage && visit->pageID == _pageID;
}

void GoToPageQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadDone(progress, _hasVisitedPage);
}

// The action names the quest that ended, which is compared with the criterion's quest and not with
// the one being unlocked.
bool UnlockOnQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* ended = As<UnlockOnQuestActionData>(action);
    return ended && !Done && ended->questID == criteria.questID;
}

void UnlockOnQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadDone(progress, Done);
}

bool PurchaseQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* purchase = As<PurchaseQuestActionData>(action);
    return purchase && purchase->packageID == _packageID;
}

void PurchaseQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadDone(progress, _purchaseMade);
}

bool CompleteBattleQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* won = As<CompleteBattleQuestActionData>(action);
    return won && won->battleID == _battleID;
}

// One shared template is enough, and a win over three matching enemies still gives a single yes.
// The count is left alone: with a target of 3 and a count of 2, wins go on matching until SetState
// brings 3.
bool KillCompletionQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* kills = As<KillCompletionQuestActionData>(action);
    if (!kills || _currentCount >= _maxCount) return false;
    return std::ranges::any_of(kills->fighterTemplateIDs, [this](const std::string& id) {
        return std::ranges::find(_fighterTemplateIDs, id) != _fighterTemplateIDs.end();
    });
}

void KillCompletionQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadCount(progress, _currentCount);
}

// All refusals come before the count is touched, so a false answer leaves the model as it was.
bool CollectItemQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* collected = As<CollectItemQuestActionData>(action);
    if (!collected || _currentCount >= _maxCount) return false;
    if (!(collected->itemQtyRef.Item == _itemQtyRef.Item)) return false;
    // An update that leaves none of the item is no progress, and a negative quantity would lower
    // the count.
    if (collected->itemQtyRef.quantity < 1) return false;
    // The held quantity is added to the count, then capped. With a target of 10 and a count of 4,
    // an update holding 3 gives 7, and the next one holding 5 gives 12, stored as 10. The
    // saturating sum keeps a huge quantity from wrapping round before the cap applies.
    _currentCount = std::min(_maxCount, SaturatingAdd(_currentCount, collected->itemQtyRef.quantity));
    return true;
}

void CollectItemQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadCount(progress, _currentCount);
}

// A run counts only if its completed nodes include the boss node. An instance that the codex
// lacks, or that has no boss node, cannot complete this step.
bool InstanceCompleteQuestProgress::ProgressAffectedBy(const IQuestActionData& action) {
    const auto* completed = As<InstanceCompleteQuestActionData>(action);
    if (_instanceComplete || !completed) return false;
    const auto instance = Codex::SoloInstanceBook().Lookup(completed->instanceID);
    if (!instance || instance->instanceID != _instanceID) return false;
    const auto* boss = instance->GetBossNode();
    if (!boss) return false;
    // With boss node b, a run that completed a and b sets the flag, while one that completed only
    // a leaves it false, so a later run can still succeed.
    _instanceComplete =
        std::ranges::find(completed->completedNodeIDs, boss->nodeID) != completed->completedNodeIDs.end();
    return _instanceComplete;
}

void InstanceCompleteQuestProgress::SetState(const IQuestProgressData* progress) {
    ReadDone(progress, _instanceComplete);
}

}  // namespace corvel
