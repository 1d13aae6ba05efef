/*
 * Builds and drives the node map of solo and group instances. Setup makes a controller for the
 * scene's instance, then fills node and path models that the views share. A state change of the
 * controller runs Refresh, which rewrites those models in place and tells the views to redraw. A
 * tap runs the other way: it is checked, the controller is asked to travel, the avatar walks the
 * path it reports, and arrivals go back to the controller. The solo and group roots differ mainly
 * in how they fill the models, and the group root adds teammates' markers.
 */
#include "screens/world/instance/InstanceMapScreen.h"

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "screens/battle/AllyWindows.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstanceNodeView.h"
#include "screens/world/instance/InstancePaths.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/InstanceScenes.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "screens/world/instance/LootViewController.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "ui/UIManager.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/controllers/GroupInstanceController.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/model/GroupInstance.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel {

namespace {

/// Teammates' markers stand a little smaller, each a step to the right of the player's, so that a
/// group on one node stays readable.
void StandAside(PlayerAvatarViewController& avatar, std::size_t place) {
    // The shift is added to the offset the marker already has, so a second call on the same avatar
    // would move it again. Place 1 stands 0.55 to the right and place 2 stands 1.10, while the
    // changes in y and z are the same for every place.
    constexpr float TEAMMATE_SCALE = 0.8f;
    constexpr float STEP = 0.55f;
    avatar.Owner().SetLocalScale({TEAMMATE_SCALE, TEAMMATE_SCALE, 1});
    if (auto* movement = avatar.InstancePlayerMovement()) {
        const glm::vec3 offset = movement->PositionOffset();
        movement->SetPositionOffset(
            {offset.x + STEP * static_cast<float>(place), offset.y - 0.1f, offset.z + 0.01f});
    }
}

// Lifts a node's 2D position to the map plane at z 0. A null node gives the origin, so a lookup
// that finds nothing can be passed straight in: the map then centres on the origin, and a path end
// is placed there.
glm::vec3 OnMap(const IInstanceNode* node) {
    if (!node) return glm::vec3(0);
    const glm::vec2 at = node->Position();
    return {at.x, at.y, 0};
}

}  // namespace

// The base class describes its fields first, then the references to the map's parts are added
// under their names. The controller, the avatar and the models are left out because setup creates
// them at run time.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::Describe(engine::Fields& fields) {
    UIAssetRoot<S>::Describe(fields);
    fields("instanceUICanvas", instanceUICanvas);
    fields("instanceMapView", instanceMapView);
    fields("instanceNodesViewController", instanceNodesViewController);
    fields("instancePathsViewController", instancePathsViewController);
    fields("lootViewController", lootViewController);
}

// Null until OnSetup has made the controller. The setup and node refresh methods dereference the
// result unchecked, so they must run after that point.
template <class S, class C, class M>
std::shared_ptr<M> BaseInstanceUIAssetRoot<S, C, M>::Instance() const {
    return instanceController ? instanceController->Model() : nullptr;
}

// If the template yields no avatar, the reference stays empty and null is returned; the next call
// tries again. Code that merely wants an existing avatar reads _playerAvatar directly, so that it
// does not create one.
template <class S, class C, class M>
PlayerAvatarViewController* BaseInstanceUIAssetRoot<S, C, M>::PlayerAvatar() {
    if (!_playerAvatar)
        _playerAvatar = engine::Ref<PlayerAvatarViewController>(PlayerAvatarViewController::Create(
            this->Owner(), PlayerAvatarViewController::AVATAR_TEMPLATE_RESOURCE));
    return _playerAvatar.Get();
}

// The order of the steps matters. The controller comes first because the others read the instance
// through it, the avatar comes before the loot because the loot listens to its movement, and
// Refresh needs the node and path models to exist. Without a scene or an instance nothing is set
// up and the controller stays null, which is why later methods test for it.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::OnSetup() {
    auto scene = this->TypedAsset();
    if (!scene || !scene->Instance()) return;
    // The flag keeps a repeated setup from adding this handler a second time.
    if (!listening && UIManager::InstanceExists()) {
        UIManager::Instance()->OnChanged.Add(this, &BaseInstanceUIAssetRoot::OnUIManagerStackChange);
        listening = true;
    }
    if (!instanceController) {
        instanceController = std::make_shared<C>();
        // Both handlers are attached before Setup, so a state change raised while the controller
        // sets itself up is not lost. Refresh copes with that early call, since its loops simply
        // find no models yet.
        instanceController->OnStateChange().Add(this, &BaseInstanceUIAssetRoot::Refresh);
        instanceController->OnStateChange().Add(this, &BaseInstanceUIAssetRoot::CheckForAllyDefeat);
        instanceController->Setup(scene->Instance());
    }
    SetupAvatarViewControllers();
    SetupInstanceUICanvas();
    SetupInstanceMap();
    SetupNodesViewController();
    SetupPathsViewController();
    SetupLootViewController();
    Refresh();
    // Covers a team that is already dead when the map opens, for which no further state change
    // need come.
    CheckForAllyDefeat();
    // Comes after SetupInstanceMap, which sets the bounds and zoom that the camera moves within.
    if (auto* map = instanceMapView.Get()) map->CenterOn(OnMap(instanceController->GetCurrentNode()));
    if (UIManager::InstanceExists()) CurrencyBar::Instance()->Show(scene);
}

// A missing avatar template is treated as fatal and throws, unlike the other parts of the map,
// which are skipped when absent. An empty node ID stands for a player who is on no node yet.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::SetupAvatarViewControllers() {
    auto* avatar = PlayerAvatar();
    if (!avatar) throw std::runtime_error("the player's avatar template is missing");
    const auto* current = instanceController->GetCurrentNode();
    avatar->Setup(Instance(), Corvel2::Instance().character(), current ? current->NodeID() : std::string());
    // First half of the travel loop: the controller announces a path and the avatar walks it. The
    // subscription to OnNodeArrival below closes the loop by reporting arrivals back to the
    // controller.
    instanceController->OnPlayerTravel().Add(this, &BaseInstanceUIAssetRoot::TravelAlong);
    if (auto* movement = avatar->InstancePlayerMovement())
        movement->OnNodeArrival.Add(this, &BaseInstanceUIAssetRoot::ArrivedAt);
    // Reaches RefreshAvatars, which is virtual, so in a group a change of the player's character
    // redraws the teammates' markers too.
    Corvel2::Instance().character().OnChanged.Add(this, &BaseInstanceUIAssetRoot::CharacterChanged);
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::TravelAlong(const std::vector<NodeResult>& path) {
    if (auto* avatar = _playerAvatar.Get())
        if (auto* movement = avatar->InstancePlayerMovement()) movement->TravelAlong(path);
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::ArrivedAt(const NodeResult& step) {
    // The controller may start a battle, which leaves the scene; it holds itself meanwhile.
    if (const auto controller = instanceController) controller->OnNodeArrival(step);
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::SetupInstanceUICanvas() {
    if (auto* canvas = instanceUICanvas.Get()) canvas->Setup(instanceController);
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::SetupInstanceMap() {
    if (auto* map = instanceMapView.Get())
        map->Setup(Instance()->BackgroundAssetID(), Instance()->ViewBounds());
}

// The map and the view controller share the same model objects. That is what lets RefreshNodes
// change a model through the map and have the view show it after a plain Refresh, with no new list
// handed over.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::SetupNodesViewController() {
    const auto instance = Instance();
    std::vector<std::shared_ptr<InstanceNodeViewModel>> models;
    instanceNodeViewModels.clear();
    for (const auto& nodeID : instance->NodeIDs()) {
        const auto* node = instance->GetNodeByID(nodeID);
        if (!node) continue;
        auto model = std::make_shared<InstanceNodeViewModel>(nodeID);
        // NodeType, Cost and CostResourceID are set here and not touched by the refresh methods,
        // so a change to them during a run would not show. Position and the boss fields are
        // written again on refresh.
        model->NodeType = node->NodeType();
        model->Position = node->Position();
        model->IsBossNode = nodeID == instance->BossNodeID();
        model->BossTemplateID = instance->GetBossTemplateID();
        model->Cost = node->Cost();
        model->CostResourceID = instance->CostType();
        // Stored before the move below; the other way round the map would receive an emptied
        // pointer.
        instanceNodeViewModels[nodeID] = model;
        models.push_back(std::move(model));
    }
    auto* nodes = instanceNodesViewController.Get();
    if (!nodes) return;
    nodes->Setup(models);
    nodes->OnNodeClick.Listen(this, &BaseInstanceUIAssetRoot::OnInstanceNodeClick);
}

// Just the two end IDs are known here. Start, End and State are filled by the Refresh that ends
// OnSetup, so the views should not rely on them before it.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::SetupPathsViewController() {
    instancePathSegmentViewModels.clear();
    for (const auto& segment : Instance()->GetAllPathSegments())
        instancePathSegmentViewModels.push_back(
            std::make_shared<InstancePathViewModel>(segment.startNodeID, segment.endNodeID));
    if (auto* paths = instancePathsViewController.Get()) paths->Setup(instancePathSegmentViewModels);
}

// Must run after SetupAvatarViewControllers: with no avatar yet, the loot view would be set up but
// would not hear of arrivals.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::SetupLootViewController() {
    auto* loot = lootViewController.Get();
    if (!loot) return;
    loot->Setup(Instance());
    if (auto* avatar = _playerAvatar.Get())
        if (auto* movement = avatar->InstancePlayerMovement())
            movement->OnNodeArrival.Add(loot, &LootViewController::OnNodeArrival);
}

// Also the handler for state changes, so it can be called before the models or the avatar exist.
// Models are updated first and views redrawn after them, in both the node and the path step.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::Refresh() {
    if (!instanceController) return;
    RefreshNodes();
    RefreshPathSegments();
    RefreshAvatars();
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::RefreshNodes() {
    for (auto& [id, model] : instanceNodeViewModels) RefreshNodeViewModel(*model);
    if (auto* nodes = instanceNodesViewController.Get()) nodes->Refresh();
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::RefreshPathSegments() {
    for (const auto& model : instancePathSegmentViewModels) RefreshPathSegmentViewModel(*model);
    if (auto* paths = instancePathsViewController.Get()) paths->Refresh();
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::RefreshAvatars() {
    if (auto* avatar = _playerAvatar.Get()) avatar->UpdateAvatar(Corvel2::Instance().character());
}

// Ignores the tap while the avatar is walking, when the team is dead or when there is no run.
// Leaving a node requires that it be completed, and the target must be reachable from it; the
// first refusal shows a message, the second is silent. With the party on an unfinished node A, a
// tap on B shows the message, while a tap on A skips both checks and goes to TravelToNode.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::OnInstanceNodeClick(const std::string& nodeID) {
    if (!instanceController) return;
    if (auto* avatar = _playerAvatar.Get())
        if (auto* movement = avatar->InstancePlayerMovement(); movement && movement->IsMoving()) return;
    if (instanceController->IsTeamDead()) return;
    const auto instance = Instance();
    const auto& run = instance->Run();
    if (!run) return;
    const std::string current = run->CurrentNodeID();
    if (nodeID != current) {
        if (!instance->IsNodeCompleted(current)) {
            MessageBoxUIAsset::ShowAsError("Error", "You need to finish the current node first.", "OK");
            return;
        }
        if (!instance->IsNodeReachableFrom(nodeID, current)) return;
    }
    instanceController->TravelToNode(nodeID);
}

// Holds the player's walk while at least one window is on this scene's stack and lets it go on
// when the count is back to 0. Teammates' markers are not paused.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::OnUIManagerStackChange() {
    auto* avatar = _playerAvatar.Get();
    auto* movement = avatar ? avatar->InstancePlayerMovement() : nullptr;
    const auto scene = this->TypedAsset();
    if (!movement || !scene) return;
    movement->SetPaused(scene->WindowStack().Count() > 0);
}

// Reacts to the change from alive to dead and not to the state itself, since it runs on every
// state change. For the readings alive, dead, dead, alive, dead the window opens at the second and
// the fifth.
template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::CheckForAllyDefeat() {
    if (!instanceController) return;
    const bool dead = instanceController->IsTeamDead();
    if (dead && !teamAlreadyDead && !instanceController->IsInstanceReadyToComplete())
        AllyDefeatUIAsset::CreateAndShowInScene(instanceController);
    // Recorded even when the window was held back because the instance was ready to complete, so
    // that defeat does not open it later unless the team is first seen alive again.
    teamAlreadyDead = dead;
}

template <class S, class C, class M>
void BaseInstanceUIAssetRoot<S, C, M>::OnDestroy() {
    if (instanceController) instanceController->Dispose();
    UIAssetRoot<S>::OnDestroy();
}

// The base setup may return early without a controller, hence the test after it. EnterInstance
// takes the canvas, nodes and avatar by reference, so it is called only when all three exist.
void SoloInstanceUIAssetRoot::OnSetup() {
    BaseInstanceUIAssetRoot::OnSetup();
    const auto scene = TypedAsset();
    if (!scene || !scene->UpdateStrategy || !instanceController) return;
    auto* canvas = instanceUICanvas.Get();
    auto* nodes = instanceNodesViewController.Get();
    auto* avatar = PlayerAvatar();
    if (canvas && nodes && avatar)
        scene->UpdateStrategy->EnterInstance(instanceController, *canvas, *nodes, *avatar);
}

void SoloInstanceUIAssetRoot::RefreshNodeViewModel(InstanceNodeViewModel& model) {
    const auto instance = Instance();
    const auto& run = instance->Run();
    const std::string current = run ? run->CurrentNodeID() : std::string();
    model.IsComplete = instance->IsNodeCompleted(model.NodeID);
    model.IsTraveled = run && run->HasTraveledNode(model.NodeID);
    model.WasPreviouslyCompleted = instance->GetWasCompletedPreviously(model.NodeID);
    // The test for a run keeps the empty ID that stands in for a missing run from being compared
    // with a node's ID.
    model.IsCurrentNode = run && model.NodeID == current;
    model.IsReachable = instance->IsNodeReachable(model.NodeID);
    model.IsBossNode = instance->IsBossNode(model.NodeID);
    model.BossTemplateID = instance->GetBossTemplateID();
    if (const auto* node = instance->GetNodeByID(model.NodeID)) model.Position = node->Position();
}

void SoloInstanceUIAssetRoot::RefreshPathSegmentViewModel(InstancePathViewModel& model) {
    const auto instance = Instance();
    model.Start = OnMap(instance->GetNodeByID(model.startNodeID));
    model.End = OnMap(instance->GetNodeByID(model.endNodeID));
    const auto& run = instance->Run();
    // Both ends must qualify by the same measure: travelled in this run, or completed before. If
    // the start was travelled just in this run and the end was completed just before it, neither
    // condition holds and the segment stays Untraveled.
    const bool traveled =
        run && run->HasTraveledNode(model.startNodeID) && run->HasTraveledNode(model.endNodeID);
    const bool before = instance->GetWasCompletedPreviously(model.startNodeID) &&
                        instance->GetWasCompletedPreviously(model.endNodeID);
    model.State = traveled || before ? InstancePathState::Traveled : InstancePathState::Untraveled;
}

// Scene and instance are fetched first because the base call disposes the controller through which
// Instance() finds the model. The local pointer keeps the instance alive for ExitInstance.
void SoloInstanceUIAssetRoot::OnDestroy() {
    const auto scene = TypedAsset();
    const auto instance = Instance();
    BaseInstanceUIAssetRoot::OnDestroy();
    if (scene && scene->UpdateStrategy) scene->UpdateStrategy->ExitInstance(instance);
}

// The base call sets up the player's own avatar, so the player is skipped in the loop. Teammates
// who have no current node are set up with an empty node ID.
void GroupInstanceUIAssetRoot::SetupAvatarViewControllers() {
    BaseInstanceUIAssetRoot::SetupAvatarViewControllers();
    const auto instance = Instance();
    const std::string self = Corvel2::Instance().character().ID.value_or(std::string());
    for (const auto& player : instance->ActivePlayers()) {
        if (player.charID == self) continue;
        auto* avatar =
            PlayerAvatarViewController::Create(Owner(), PlayerAvatarViewController::AVATAR_TEMPLATE_RESOURCE);
        if (!avatar) continue;
        _teammateAvatars[player.charID] = engine::Ref<PlayerAvatarViewController>(avatar);
        // The marker has just been inserted, so the size counts it: the first teammate gets place
        // 1, leaving place 0 to the player.
        StandAside(*avatar, _teammateAvatars.size());
        const auto* node = instanceController->GetCurrentNodeByCharID(player.charID);
        avatar->Setup(instance, player.GetHeadshotVisual(), node ? node->NodeID() : std::string());
    }
    instanceController->OnTeammateTravel.Add(this, &GroupInstanceUIAssetRoot::MoveTeammates);
}

// A teammate absent from the given map stays put, and one still walking is passed over. The
// skipped step is not queued, so that marker catches up with a later update that finds it standing
// still.
void GroupInstanceUIAssetRoot::MoveTeammates(const std::map<std::string, std::string>& playerNodes) {
    for (const auto& [charID, avatar] : _teammateAvatars) {
        const auto found = playerNodes.find(charID);
        auto* live = avatar.Get();
        auto* movement = live ? live->InstancePlayerMovement() : nullptr;
        if (found == playerNodes.end() || !movement || movement->IsMoving()) continue;
        movement->TravelAlong({NodeResult(found->second)});
    }
}

// Unlike the solo version, completion is read from the run and earlier completion from the
// instance's CompletedNodes. Reachability is measured from the current node, so without a run no
// node is reachable.
void GroupInstanceUIAssetRoot::RefreshNodeViewModel(InstanceNodeViewModel& model) {
    const auto instance = Instance();
    const auto& run = instance->Run();
    const std::string current = run ? run->CurrentNodeID() : std::string();
    model.IsComplete = run && run->HasCompletedNode(model.NodeID);
    model.IsTraveled = run && run->HasTraveledNode(model.NodeID);
    model.WasPreviouslyCompleted = instance->CompletedNodes().contains(model.NodeID);
    model.IsCurrentNode = run && model.NodeID == current;
    model.IsReachable = run && instance->IsNodeReachableFrom(model.NodeID, current);
    model.IsBossNode = instance->IsBossNode(model.NodeID);
    model.BossTemplateID = instance->GetBossTemplateID();
    if (const auto* node = instance->GetNodeByID(model.NodeID)) model.Position = node->Position();
}

void GroupInstanceUIAssetRoot::RefreshPathSegmentViewModel(InstancePathViewModel& model) {
    const auto instance = Instance();
    model.Start = OnMap(instance->GetNodeByID(model.startNodeID));
    model.End = OnMap(instance->GetNodeByID(model.endNodeID));
    // Taken from the instance and not from the run, so paths can show as travelled even when there
    // is no run. Earlier completion does not count here, as it does in the solo map.
    const auto& traveled = instance->TraveledNodes();
    model.State = traveled.contains(model.startNodeID) && traveled.contains(model.endNodeID)
                      ? InstancePathState::Traveled
                      : InstancePathState::Untraveled;
}

// Also runs on a change of the player's character, so the instance is tested for null. The
// player's own avatar is refreshed by the base call in either case.
void GroupInstanceUIAssetRoot::RefreshAvatars() {
    const auto instance = Instance();
    if (instance) {
        for (const auto& player : instance->ActivePlayers()) {
            // A player who joined after the map was set up has no marker.
            const auto found = _teammateAvatars.find(player.charID);
            if (found == _teammateAvatars.end()) continue;
            if (auto* avatar = found->second.Get()) avatar->UpdateAvatar(player.GetHeadshotVisual());
        }
    }
    BaseInstanceUIAssetRoot::RefreshAvatars();
}

// The template's members are defined in this source file, so other files can link only to the
// combinations instantiated here. A new kind of instance needs its own line.
template class BaseInstanceUIAssetRoot<SoloInstanceScene, SoloInstanceController, SoloInstance>;
template class BaseInstanceUIAssetRoot<GroupInstanceScene, GroupInstanceController, GroupInstance>;

}  // namespace corvel
