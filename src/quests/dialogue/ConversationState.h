#pragma once

#include <memory>
#include <set>
#include <string>

#include "client/root/Corvel2.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "quests/QuestListeners.h"

namespace corvel {

class ConversationStateData;

/// The NPCs the player has talked to, and the talks, accepts and turn-ins that quests hear of.
class ConversationState final : public ConversationStateModel,
                                public std::enable_shared_from_this<ConversationState> {
public:
    bool HasTalkedToNPC(const std::string& npcID) const { return npcsTalkedTo.contains(npcID); }
    /// Replaces the set and lets the quest controller follow this state.
    void SetData(const ConversationStateData& state) override;
    /// Raises the talk at once for a known NPC; asks the server to record a new one first.
    void TalkToNPC(const std::string& npcID);
    void TrackTalkedToNPC(const std::string& npcID) override;
    /// True when the quest is Unlocked and its start is accepting it at an NPC: the action is queued.
    bool AcceptQuestFromNPC(const std::string& npcID, const std::string& questID);
    /// True when the quest is Completed and its end is turning it in at an NPC: the action is queued.
    bool FinishQuestWithNPC(const std::string& npcID, const std::string& questID);

    const std::set<std::string>& NpcsTalkedTo() const { return npcsTalkedTo; }

    engine::Event<const std::string&> OnTalkToNPC;
    engine::Event<const std::string&, const std::string&> OnAcceptQuestFromNPC;
    engine::Event<const std::string&, const std::string&> OnFinishQuestWithNPC;

private:
    std::set<std::string> npcsTalkedTo;
};

/// Turns conversations into quest actions: talks wait for the batch, accepts and turn-ins leave at once
/// unless a quest request is unanswered.
class ConversationQuestListener final : public BaseQuestListener<ConversationState> {
public:
    using BaseQuestListener::BaseQuestListener;
    void Setup(ConversationState& state) override;
    void Cleanup(ConversationState& state) override;

    void OnTalkToNPC(const std::string& npcID);
    void OnAcceptQuestFromNPC(const std::string& npcID, const std::string& questID);
    void OnFinishQuestWithNPC(const std::string& npcID, const std::string& questID);
    void TriggerServerCall();

private:
    std::weak_ptr<ConversationState> _convState;
    /// The followed state's events, heard until the next Setup or Cleanup.
    engine::Lifetime following;
};

}  // namespace corvel
