#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/quests/QuestRecords.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class Battle;
class Inventory;
class InstanceRun;
class Item;
class Quest;
class QuestController;
class QuestStorage;
class ServerConnectionFlow;
class SoloInstanceController;

/// Turns the events of one kind of source into quest actions for the controller's next batch.
template <class T>
class BaseQuestListener : public std::enable_shared_from_this<BaseQuestListener<T>> {
public:
    explicit BaseQuestListener(std::weak_ptr<QuestController> controller)
        : controller(std::move(controller)) {}
    virtual ~BaseQuestListener() = default;

    virtual void Setup(T& value) = 0;
    virtual void Cleanup(T& value) = 0;

protected:
    void Send(std::vector<std::shared_ptr<IQuestActionData>> actions);
    std::shared_ptr<QuestController> Controller() const { return controller.lock(); }

    std::weak_ptr<QuestController> controller;
    /// A listener follows one target at a time: what it hears of it, from Setup to Cleanup.
    engine::Lifetime following;
};

/// The end of every connection flow, successful or not.
class StartupQuestListener final : public BaseQuestListener<ServerConnectionFlow> {
public:
    using BaseQuestListener::BaseQuestListener;
    void Setup(ServerConnectionFlow& flow) override;
    void Cleanup(ServerConnectionFlow& flow) override;
    void OnServerConnectionComplete(bool success);
};

/// A shop package bought. The purchasers reach it through the root's quest sink.
class PurchaseQuestListener final {
public:
    explicit PurchaseQuestListener(std::weak_ptr<QuestController> controller)
        : controller(std::move(controller)) {}
    void OnPurchaseSuccessful(const std::string& packageID);

private:
    std::weak_ptr<QuestController> controller;
};

/// A won battle, told to the quests as the action that each kind makes of it. The battle is the one most
/// recently followed, which is the one being fought.
class BattleWonQuestListener : public BaseQuestListener<Battle> {
public:
    using BaseQuestListener::BaseQuestListener;
    void Setup(Battle& battle) override;
    void Cleanup(Battle& battle) override;
    void Follow(const std::shared_ptr<Battle>& battle);

protected:
    virtual std::shared_ptr<IQuestActionData> ActionFor(const Battle& battle) const = 0;

private:
    void OnBattleWon(const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& firstTime);
    std::weak_ptr<Battle> _currentBattle;
};

/// A won battle, by its id.
class CompleteBattleQuestListener final : public BattleWonQuestListener {
public:
    using BattleWonQuestListener::BattleWonQuestListener;

protected:
    std::shared_ptr<IQuestActionData> ActionFor(const Battle& battle) const override;
};

/// The enemies of a won battle.
class KillCompletionQuestListener final : public BattleWonQuestListener {
public:
    using BattleWonQuestListener::BattleWonQuestListener;

protected:
    std::shared_ptr<IQuestActionData> ActionFor(const Battle& battle) const override;
};

/// A completed solo instance, closed, with the nodes that its run completed.
class InstanceCompleteQuestListener final : public BaseQuestListener<SoloInstanceController> {
public:
    using BaseQuestListener::BaseQuestListener;
    void Setup(SoloInstanceController& controller) override;
    void Cleanup(SoloInstanceController& controller) override;
    void OnInstanceCompleteQuest(const std::string& instanceID, const std::shared_ptr<InstanceRun>& run);
};

/// Every quest that reaches Ended or Looted, also while the storage fills: quests that unlock on it.
class UnlockOnQuestListener final : public BaseQuestListener<QuestStorage> {
public:
    using BaseQuestListener::BaseQuestListener;
    void Setup(QuestStorage& storage) override;
    void Cleanup(QuestStorage& storage) override;

private:
    void OnQuestPhaseChanged(const std::shared_ptr<Quest>& quest, bool storageIsPopulating);
};

/// Each item update, with the whole quantity held.
class CollectItemQuestListener final : public BaseQuestListener<Inventory> {
public:
    using BaseQuestListener::BaseQuestListener;
    /// Attaching again, after another full item list, does not count an item twice.
    void Setup(Inventory& inventory) override;
    void Cleanup(Inventory& inventory) override;

private:
    void OnItemUpdated(const std::shared_ptr<Item>& item);
};

/// A tracked page opened: sent at once with everything pending, unless a quest request is unanswered.
class GoToPageQuestListener final {
public:
    explicit GoToPageQuestListener(std::weak_ptr<QuestController> controller)
        : controller(std::move(controller)) {}
    void OnGoToPageQuest(const std::string& pageID);

private:
    std::weak_ptr<QuestController> controller;
};

}  // namespace corvel
