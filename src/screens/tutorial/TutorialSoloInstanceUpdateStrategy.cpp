/*
 * Guides the player through the tutorial's solo instance with pointing hands and a text pop-up.
 * Entering switches the currency bar's buttons off, listens for arrivals at nodes and puts a hand
 * on the start node. Leaving switches the buttons back on and, if the boss node is completed,
 * starts a routine that waits for the main navigation before it places the last hand. Handlers set
 * up on entry are tied to one shared lifetime, which is renewed on both entry and exit.
 */
#include "screens/tutorial/TutorialSoloInstanceUpdateStrategy.h"

#include "assets/content/TutorialAssets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/instance/InstanceNodeView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "screens/world/navigation/MainNavigation.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"
#include "world/controllers/InstanceController.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

// The asset is dereferenced unchecked whenever a hand or pop-up is made, so it must not be null.
TutorialSoloInstanceUpdateStrategy::TutorialSoloInstanceUpdateStrategy(
    std::shared_ptr<const TutorialAsset> tutorialAsset)
    : tutorialAsset(std::move(tutorialAsset)) {}

void TutorialSoloInstanceUpdateStrategy::EnterInstance(
    const std::shared_ptr<IInstanceController>& instanceController, InstanceUICanvas& instanceUICanvas,
    InstanceNodesViewController& instanceNodesViewController, PlayerAvatarViewController& playerAvatar) {
    subscriptions.Renew();
    if (auto* bar = CurrencyBar::Instance()) bar->EnableButtons(false);
    instanceUICanvas.EnableUI(false, false);
    if (auto* movement = playerAvatar.InstancePlayerMovement())
        movement->OnNodeArrival.Add(subscriptions,
                                    [this](const NodeResult& result) { OnNodeArrival(result); });
    // The cast gives null for an instance that is not a solo one, and then no hand is shown.
    const auto instance = instanceController
                              ? std::dynamic_pointer_cast<SoloInstance>(instanceController->Instance())
                              : nullptr;
    if (instance) CreateWorldPointer(instance, instanceNodesViewController, START_NODE);
}

void TutorialSoloInstanceUpdateStrategy::OnNodeArrival(const NodeResult& result) {
    // Arriving at node "2" with no loot, or with an empty list of it, brings up no text.
    if (result.nodeID == LOOT_NODE && result.gainedLoot && !result.gainedLoot->empty())
        CreateTutorialText(std::string(LOOT_TEXT), true);
}

void TutorialSoloInstanceUpdateStrategy::CreateWorldPointer(
    const std::shared_ptr<SoloInstance>& instance, InstanceNodesViewController& instanceNodesViewController,
    std::string_view nodeID) {
    const std::string node(nodeID);
    // Coming back to a run that has already passed this node needs no hand. An instance without a
    // run still gets one.
    if (instance->Run() && instance->Run()->HasTraveledNode(node)) return;
    auto* view = instanceNodesViewController.GetNodeView(node);
    if (!view) return;
    auto& pointer = tutorialAsset->InstantiatePointer(&view->Owner());
    const auto* collider = view->Owner().GetComponentInChildren<engine::BoxCollider2D>();
    const auto bounds = collider ? collider->WorldBounds() : engine::BoxCollider2D::Bounds{};
    // A little left of the node's middle, where the fingertip reads as pointing at it.
    const glm::vec3 target{bounds.center.x - 0.05f, bounds.center.y, view->Owner().WorldPosition().z};
    // The hand is a child of the node's object and is placed in that object's local space, so the
    // world position has to be converted first.
    const glm::vec3 local = view->Owner().InverseTransformPoint(target);
    const glm::vec3 end{local.x, local.y, local.z};
    // The hand starts straight above its end point. The scaler converts the 50 to world size: at
    // 0.01, the start would lie 0.5 above the end.
    const glm::vec3 start =
        end + glm::vec3(0, 50, 0) * TutorialPointer::CalcOthroCameraWorldSpaceToUIScreenSpaceScaler();
    pointer.SetupInLocalWorldSpace(start, end, false, true, &view->Owner());

    auto* touch = view->Owner().GetComponentInChildren<InstanceNodeTouchHandler>();
    if (!touch) return;
    // The first tap on the node takes the hand away; later taps find nothing more to do.
    auto hand = std::make_shared<engine::Ref<TutorialPointer>>(&pointer);
    // Shared through a pointer, so that copies of the handler agree on whether the first tap has
    // happened.
    auto once = std::make_shared<bool>(false);
    touch->OnClick.Add(subscriptions, [hand, once] {
        // The exchange returns the old value: false on the first tap, which goes on, and true on
        // later ones, which stop here.
        if (std::exchange(*once, true)) return;
        if (auto* shown = hand->Get()) engine::Application::Current().Destroy(shown->Owner());
        *hand = nullptr;
    });
}

void TutorialSoloInstanceUpdateStrategy::CreateTutorialText(std::string text, bool destroyWhenDone) {
    auto& popup = tutorialAsset->InstantiateTutorialTextPopup(TutorialTextPopupStyle::Small);
    popup.SetPositioning({1, 1}, {-10, -360});
    popup.Set(std::move(text), destroyWhenDone);
}

void TutorialSoloInstanceUpdateStrategy::ExitInstance(const std::shared_ptr<SoloInstance>& instance) {
    // Comes before the check below, so that the map's handlers are let go even when the game is
    // shutting down.
    subscriptions.Renew();
    // A map taken down with the whole game is not one that the player left.
    if (!engine::Application::HasCurrent() || !engine::Application::Current().IsPlaying()) return;
    if (auto* bar = CurrencyBar::Instance()) bar->EnableButtons(true);
    // Navigation is not switched off on entry here; it is the tutorial town's strategy that does
    // so.
    if (auto* navigation = MainNavigation::Instance()) navigation->EnableNavigation(true);
    // A player who leaves before beating the boss gets the buttons back, but no hand over Quests.
    if (!instance || !instance->IsNodeCompleted(instance->BossNodeID())) return;
    auto& pointer = tutorialAsset->InstantiatePointer();
    // The routine lives on the hand's own object, so that it goes with the hand.
    engine::Scheduler::Of(engine::Application::Current()).Start(pointer, WaitAndSetupPointer(&pointer));
}

// Static, and given a Ref by value, because the routine outlasts the call that starts it: it
// depends neither on the strategy nor on a raw pointer to a hand that may go during the wait.
engine::Routine TutorialSoloInstanceUpdateStrategy::WaitAndSetupPointer(
    engine::Ref<TutorialPointer> tutorialPointer) {
    // A missing navigation counts as not ready, so the wait also covers the time before it exists.
    co_yield engine::WaitWhile([] {
        auto* navigation = MainNavigation::Instance();
        return !navigation || !navigation->IsActiveAndEnabled();
    });
    // Both are looked up only after the wait, since the hand may have gone and the navigation may
    // have been created in the meantime.
    auto* pointer = tutorialPointer.Get();
    auto* navigation = MainNavigation::Instance();
    auto* quests = navigation ? navigation->GetButton(MainNavigation::NavButtons::Quests) : nullptr;
    if (!pointer || !quests) co_return;
    pointer->SetupAsLocalScreenSpaceOverlay({0, 95, 0}, {0, 45, 0}, true, false, &quests->Owner());
    // A dismissable hand goes at the first tap anywhere, and that tap ends the guided tutorial.
    pointer->OnClick.AddOnce([] {
        if (auto* tutorial = TutorialController::Instance())
            tutorial->GuidedTutorial().CompleteAndStartNext(GuidedTutorialType::Instance);
    });
}

}  // namespace corvel
