#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class Quest;
class StandardCorvelButtonSpawnerBehaviour;
class VerticalItemsList;

/// The rewards of a quest that has ended; accepting them loots the quest.
class QuestLootWindowAsset final : public WindowUIAsset<QuestLootWindowAsset> {
public:
    static constexpr const char* SCENE = "QuestLoot";

    explicit QuestLootWindowAsset(std::shared_ptr<Quest> quest) : quest(std::move(quest)) {}
    /// Above every scene window, on the error stack.
    static std::shared_ptr<QuestLootWindowAsset> CreateAndShowInScene(std::shared_ptr<Quest> quest) {
        return ShowOnErrorStack(std::move(quest));
    }

    const std::shared_ptr<Quest>& GetQuest() const { return quest; }
    /// Asks the server for the rewards and closes; what they bring arrives with the answer.
    void Accept();
    /// The window's one way out is taking the rewards.
    void OnBackButtonPressed() override { Accept(); }

private:
    std::shared_ptr<Quest> quest;
};

class QuestLootWindow final : public UIAssetRoot<QuestLootWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<VerticalItemsList> rewardList{this, "Rewards"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> acceptButton{this, "Accept"};
};

}  // namespace corvel
