#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Routine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "screens/world/instance/InstanceScenes.h"

namespace corvel {

struct NodeResult;
class TutorialAsset;
class TutorialPointer;

/// The tutorial's instance: the bars' buttons are hidden, a hand shows the first node, the chest is
/// explained when the second node yields loot, and once the boss is beaten and the player leaves, a hand
/// over Quests waits for the tap that ends the guided tutorial.
class TutorialSoloInstanceUpdateStrategy final : public ISoloInstanceUpdateStrategy {
public:
    static constexpr std::string_view START_NODE = "1";
    static constexpr std::string_view LOOT_NODE = "2";
    static constexpr std::string_view LOOT_TEXT =
        "You have found a piece of loot. It will be stored in the chest until you complete the instance. If "
        "you "
        "don't complete an instance you will lose anything in the chest.";

    explicit TutorialSoloInstanceUpdateStrategy(std::shared_ptr<const TutorialAsset> tutorialAsset);

    void EnterInstance(const std::shared_ptr<IInstanceController>& instanceController,
                       InstanceUICanvas& instanceUICanvas,
                       InstanceNodesViewController& instanceNodesViewController,
                       PlayerAvatarViewController& playerAvatar) override;
    void ExitInstance(const std::shared_ptr<SoloInstance>& instance) override;

    void CreateWorldPointer(const std::shared_ptr<SoloInstance>& instance,
                            InstanceNodesViewController& instanceNodesViewController,
                            std::string_view nodeID);
    static engine::Routine WaitAndSetupPointer(engine::Ref<TutorialPointer> tutorialPointer);
    void CreateTutorialText(std::string text, bool destroyWhenDone);

private:
    void OnNodeArrival(const NodeResult& result);

    std::shared_ptr<const TutorialAsset> tutorialAsset;
    /// The map's subscriptions, which end with this strategy's scene.
    engine::Lifetime subscriptions;
};

}  // namespace corvel
