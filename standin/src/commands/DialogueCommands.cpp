// Quests and conversations as far as the start of a session needs them: the quest states and the
// non-player characters the player has talked to.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Returns the conversation state inside the player's own state, so that changes to it stay with
// the player. Whatever is missing or of the wrong type is replaced first, which lets callers use
// "npcsTalkedTo" as an array unchecked. It does not mark the player as changed; a caller that adds
// something has to.
boost::json::object& Conversation(Player& player) {
    auto& conversation = player.State()["conversation"];
    if (!conversation.is_object()) conversation = boost::json::object{{"npcsTalkedTo", boost::json::array()}};
    auto& talkedTo = conversation.as_object()["npcsTalkedTo"];
    if (!talkedTo.is_array()) talkedTo.emplace_array();
    return conversation.as_object();
}

// Only reads the state: a player without a quest array is answered with an empty one, and nothing
// is stored.
VarnObject GetQuests(CommandContext& context, const VarnObject&) {
    const auto* quests = context.player.State().if_contains("quests");
    VarnObject answer;
    PutJson(answer, "queststates", quests && quests->is_array() ? *quests : boost::json::array());
    return answer;
}

VarnObject GetConversationState(CommandContext& context, const VarnObject&) {
    VarnObject answer;
    PutJson(answer, "convstate", Conversation(context.player));
    return answer;
}

VarnObject TalkToNpc(CommandContext& context, const VarnObject& parameters) {
    const auto npc = RequireText(parameters, "npcid");
    // The name is checked against the world's records before it is stored, so that a client cannot
    // fill the saved state with invented names.
    if (!context.player.Content().Record("NPCs", npc))
        throw CommandError(ErrorCodes::NOT_FOUND, "There is nobody called that here.");
    auto& talkedTo = Conversation(context.player)["npcsTalkedTo"].as_array();
    // Each character is listed once. Talking to the same one again leaves the list and the changed
    // mark alone, and the answer is the same as the first time.
    if (std::find(talkedTo.begin(), talkedTo.end(), boost::json::value(npc)) == talkedTo.end()) {
        talkedTo.emplace_back(npc);
        context.player.MarkChanged();
    }
    VarnObject answer;
    answer.PutUtfString("npcid", npc);
    return answer;
}

}  // namespace

void AddDialogueCommands(CommandTable& table) {
    table.Add("get_quests", GetQuests);
    table.Add("get_conv_state", GetConversationState);
    table.Add("track_talk_to_npc", TalkToNpc);
}

}  // namespace corvel::standin
