#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "data/world/DeepLinkInstructionData.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// On the wire as its number.
CORVEL_ENUM(QuestProgressionPhase, std::int32_t, Locked = 0, Unlocked = 1, Started = 2, Completed = 3,
            Ended = 4, Looted = 5)

struct QuestProgressionPhase_EXT {
    /// True when the phase is the given one or a later one.
    static bool isOrIsAfter(QuestProgressionPhase thisPhase, QuestProgressionPhase phase) {
        return static_cast<std::int32_t>(thisPhase) >= static_cast<std::int32_t>(phase);
    }
};

/// A condition with a target count.
class ICountQuestCriteriaData {
public:
    virtual ~ICountQuestCriteriaData() = default;
    virtual std::int64_t GetCount() const = 0;
};

/// A condition of a quest phase; each kind travels tagged.
class IQuestCriteriaData {
public:
    virtual ~IQuestCriteriaData() = default;
    virtual void Describe(engine::Fields& fields);
};

class AutoQuestCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    /// Marks the quest whose instance is the guided tutorial's.
    bool isTutorial = false;
};

class AcceptQuestFromNPCCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string npcID;
};

class TalkToNPCQuestCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string npcID;
};

class EndQuestWithNPCCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string npcID;
};

/// Tagged "CompleteBattleCriteriaData", not with its class name.
class CompleteBattleQuestCriteriaData final : public IQuestCriteriaData, public ICountQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;
    std::int64_t GetCount() const override { return count; }

    std::string battleID;
    std::int32_t count = 0;
};

class KillCompletionCriteriaData final : public IQuestCriteriaData, public ICountQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;
    std::int64_t GetCount() const override { return count; }

    std::vector<std::string> fighterTemplateIDs;
    std::int32_t count = 0;
};

class CollectItemQuestCriteriaData final : public IQuestCriteriaData, public ICountQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;
    std::int64_t GetCount() const override { return itemQtyRef.quantity; }

    ItemQtyRef itemQtyRef;
};

class InstanceCompleteQuestCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string instanceID;
};

class PurchaseQuestCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string packageID;
};

class GoToPageQuestCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string pageID;
};

class UnlockOnQuestCriteriaData final : public IQuestCriteriaData {
public:
    void Describe(engine::Fields& fields) override;

    std::string questID;
};

/// One game event that moves quests on, sent to the server; each kind travels tagged.
class IQuestActionData {
public:
    virtual ~IQuestActionData() = default;
    virtual void Describe(engine::Fields& fields);
};

class StartupQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;
};

class AcceptQuestFromNPCQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string npcID;
    std::string questID;
};

class TalkToNPCQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string npcID;
};

class EndQuestWithNPCQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string npcID;
    std::string questID;
};

class CompleteBattleQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string battleID;
};

class KillCompletionQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;
    /// For the client's own matching; not sent.
    std::vector<std::string> fighterTemplateIDs;

    std::string battleID;
};

class CollectItemQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    ItemQtyRef itemQtyRef;
};

class InstanceCompleteQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string instanceID;
    /// For the client's own matching; not sent: the nodes that the finished run completed.
    std::vector<std::string> completedNodeIDs;
};

class PurchaseQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string packageID;
};

class GoToPageQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string pageID;
};

class UnlockOnQuestActionData final : public IQuestActionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string questID;
};

/// The server's progress of one condition; each kind travels tagged.
class IQuestProgressData {
public:
    virtual ~IQuestProgressData() = default;
    virtual void Describe(engine::Fields& fields);
};

class BooleanQuestProgressData final : public IQuestProgressData {
public:
    void Describe(engine::Fields& fields) override;

    bool done = false;
};

class CountQuestProgressData final : public IQuestProgressData {
public:
    void Describe(engine::Fields& fields) override;

    std::int64_t count = 0;
};

/// An action paired with a quest; no flow of the client sends or reads it.
class QuestProgressUpdateData final {
public:
    void Describe(engine::Fields& fields);

    std::string questID;
    std::shared_ptr<IQuestActionData> questAction;
};

/// One quest of the "Quests" book.
class QuestContentData final {
public:
    void Describe(engine::Fields& fields);

    std::string questContentID;
    /// While the quest is started, opening this solo instance opens questInstanceID instead.
    std::optional<std::string> sourceInstanceID;
    std::optional<std::string> questInstanceID;
    std::string displayName;
    std::string npcID;
    std::string shortDescription;
    std::string location;
    std::string description;
    /// Null entries are ignored.
    std::vector<std::shared_ptr<IQuestCriteriaData>> unlockCriterias;
    std::shared_ptr<IQuestCriteriaData> startCriteria;
    std::shared_ptr<IQuestCriteriaData> completionCriteria;
    std::shared_ptr<IQuestCriteriaData> endCriteria;
    std::vector<ItemQtyRef> rewards;
    std::shared_ptr<DeepLinkInstructionData> startDeepLink;
    std::shared_ptr<DeepLinkInstructionData> completionDeepLink;
    std::int64_t powerLevel = 0;
    /// Carried; the client does not read it.
    std::vector<std::string> territoriesUnlocked;
};

/// The server's state of one quest for the player.
class QuestStateData final {
public:
    void Describe(engine::Fields& fields);

    QuestProgressionPhase phase = QuestProgressionPhase::Locked;
    std::string charID;
    std::string questID;
    DateTime dateCreated;
    std::optional<DateTime> dateUnlocked;
    std::optional<DateTime> dateLastProgress;
    DateTime dateLastUpdated;
    /// By position: entry i belongs to the i-th non-null unlock criterion.
    std::vector<std::shared_ptr<IQuestProgressData>> unlockCriteriaProgresses;
    std::shared_ptr<IQuestProgressData> completionCriteriaProgress;
    bool viewed = false;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::IQuestCriteriaData> {
    static std::string Tag(const corvel::IQuestCriteriaData& value);
    static std::shared_ptr<corvel::IQuestCriteriaData> Make(std::string_view tag);
};

template <>
struct corvel::engine::PolymorphicTags<corvel::IQuestActionData> {
    static std::string Tag(const corvel::IQuestActionData& value);
    static std::shared_ptr<corvel::IQuestActionData> Make(std::string_view tag);
};

template <>
struct corvel::engine::PolymorphicTags<corvel::IQuestProgressData> {
    static std::string Tag(const corvel::IQuestProgressData& value);
    static std::shared_ptr<corvel::IQuestProgressData> Make(std::string_view tag);
};
