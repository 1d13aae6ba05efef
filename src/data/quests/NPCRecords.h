#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/character/Appearance.h"
#include "engine/scene/Fields.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// The dialogues of one quest that an NPC offers; each a dialogue id or none.
class QuestDialogueData final {
public:
    void Describe(engine::Fields& fields);

    std::optional<std::string> startDialogueLink;
    std::optional<std::string> inProgressLink;
    std::optional<std::string> turnInLink;
};

/// An NPC of the "NPCs" book.
class NPCContentData final {
public:
    void Describe(engine::Fields& fields);

    std::string id;
    std::string displayName;
    /// The NPC's own asset, in the archive "npc_" + the id in lower case.
    std::optional<std::string> assetID;
    /// An avatar preset, used when there is no asset id.
    std::optional<std::string> avatarID;
    /// A town asset whose background stands behind the NPC.
    std::optional<std::string> backgroundID;
    std::optional<std::string> firstTimeDialogueLink;
    /// The quests the NPC offers, by quest id.
    OrderedMap<std::string, QuestDialogueData> quests;
    /// Carried; the client reads nothing from it.
    OrderedMap<std::string, std::string> questResponses;
    /// Carried; the client reads nothing from it.
    std::optional<std::string> defaultDialogueLink;
};

/// One choice of a dialogue node.
class YarnLink final {
public:
    void Describe(engine::Fields& fields);

    /// The title of the node to go to, or "exit" or "accept_quest".
    std::string id;
    std::string displayText;
};

/// One node of a dialogue.
class YarnDialogueData final {
public:
    void Describe(engine::Fields& fields);

    std::string title;
    /// Empty, or the id of the NPC who speaks the node.
    std::string tags;
    std::string body;
    std::vector<YarnLink> buttonLinks;
};

/// A dialogue of the "Dialogues" book; it starts at its first node.
class DialogueContentData final {
public:
    void Describe(engine::Fields& fields);

    std::string id;
    std::vector<YarnDialogueData> dialogues;
};

/// A word of dialogue text and its replacement for each pronoun.
class DialogueConversionContentData final {
public:
    void Describe(engine::Fields& fields);
    DialogueConversionContentData() = default;
    DialogueConversionContentData(std::string target, std::string theyConversion, std::string heConversion,
                                  std::string sheConversion);
    /// The replacement for the pronoun; none when the record has none.
    const std::string* GetConversion(Pronoun pronoun) const;

    std::string target;
    OrderedMap<Pronoun, std::string> conversions;
};

/// The server's record of the NPCs the player has talked to ("convstate").
class ConversationStateData final {
public:
    void Describe(engine::Fields& fields);

    /// A set: each id once.
    std::vector<std::string> npcsTalkedTo;
};

}  // namespace corvel
