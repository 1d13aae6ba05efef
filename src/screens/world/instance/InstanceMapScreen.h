#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class GroupInstance;
class GroupInstanceController;
class GroupInstanceScene;
class InstanceMapView;
class InstanceNodesViewController;
class InstancePathsViewController;
class InstanceUICanvas;
class LootViewController;
class PlayerAvatarViewController;
class SoloInstance;
class SoloInstanceController;
class SoloInstanceScene;
struct InstanceNodeViewModel;
struct InstancePathViewModel;
struct NodeResult;

/// The node map of one live instance: its picture, a view per node and per path, the player's avatar
/// on the current node and the heads-up display. A tap on a node makes the party travel there; every
/// change of the instance's state redraws nodes, paths and avatars. The root makes and owns the
/// instance's controller for as long as the map is shown.
template <class TInstanceScene, class TInstanceController, class TInstanceModel>
class BaseInstanceUIAssetRoot : public UIAssetRoot<TInstanceScene> {
public:
    void Describe(engine::Fields& fields) override;

    const std::shared_ptr<TInstanceController>& InstanceController() const { return instanceController; }
    std::shared_ptr<TInstanceModel> Instance() const;
    /// Made on first use.
    PlayerAvatarViewController* PlayerAvatar();
    InstanceNodesViewController* NodesViewController() const { return instanceNodesViewController.Get(); }
    InstanceMapView* MapView() const { return instanceMapView.Get(); }
    const std::map<std::string, std::shared_ptr<InstanceNodeViewModel>>& NodeViewModels() const {
        return instanceNodeViewModels;
    }
    const std::vector<std::shared_ptr<InstancePathViewModel>>& PathViewModels() const {
        return instancePathSegmentViewModels;
    }

    void OnInstanceNodeClick(const std::string& nodeID);
    void Refresh();
    void CheckForAllyDefeat();

protected:
    void OnSetup() override;
    virtual void SetupAvatarViewControllers();
    virtual void SetupInstanceUICanvas();
    virtual void SetupInstanceMap();
    virtual void SetupNodesViewController();
    virtual void SetupPathsViewController();
    virtual void SetupLootViewController();
    virtual void OnUIManagerStackChange();
    virtual void RefreshNodeViewModel(InstanceNodeViewModel& viewModel) = 0;
    virtual void RefreshPathSegmentViewModel(InstancePathViewModel& viewModel) = 0;
    virtual void RefreshAvatars();
    /// The run's controller is disposed with the map that made it.
    void OnDestroy() override;

    void RefreshNodes();
    void RefreshPathSegments();

    std::shared_ptr<TInstanceController> instanceController;
    engine::Ref<InstanceUICanvas> instanceUICanvas;
    engine::Ref<InstanceMapView> instanceMapView;
    engine::Ref<InstanceNodesViewController> instanceNodesViewController;
    engine::Ref<InstancePathsViewController> instancePathsViewController;
    engine::Ref<LootViewController> lootViewController;
    engine::Ref<PlayerAvatarViewController> _playerAvatar;
    std::vector<std::shared_ptr<InstancePathViewModel>> instancePathSegmentViewModels;
    std::map<std::string, std::shared_ptr<InstanceNodeViewModel>> instanceNodeViewModels;
    bool teamAlreadyDead = false;

private:
    void TravelAlong(const std::vector<NodeResult>& path);
    void ArrivedAt(const NodeResult& step);
    void CharacterChanged() { RefreshAvatars(); }
    bool listening = false;
};

class SoloInstanceUIAssetRoot final
    : public BaseInstanceUIAssetRoot<SoloInstanceScene, SoloInstanceController, SoloInstance> {
protected:
    void OnSetup() override;
    void RefreshNodeViewModel(InstanceNodeViewModel& viewModel) override;
    void RefreshPathSegmentViewModel(InstancePathViewModel& viewModel) override;
    void OnDestroy() override;
};

/// The map of a group or guild instance, with a marker for each other active player.
class GroupInstanceUIAssetRoot final
    : public BaseInstanceUIAssetRoot<GroupInstanceScene, GroupInstanceController, GroupInstance> {
public:
    const std::map<std::string, engine::Ref<PlayerAvatarViewController>>& TeammateAvatars() const {
        return _teammateAvatars;
    }
    /// Moves each teammate that stands still in one step to its newest node.
    void MoveTeammates(const std::map<std::string, std::string>& playerNodes);

protected:
    void SetupAvatarViewControllers() override;
    void RefreshNodeViewModel(InstanceNodeViewModel& viewModel) override;
    void RefreshPathSegmentViewModel(InstancePathViewModel& viewModel) override;
    void RefreshAvatars() override;

private:
    std::map<std::string, engine::Ref<PlayerAvatarViewController>> _teammateAvatars;
};

}  // namespace corvel
