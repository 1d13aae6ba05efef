#pragma once

#include <memory>
#include <string>

#include "ui/assets/GameScene.h"

namespace corvel {

class BaseGroupInstanceContentData;
class BaseGroupInstanceStateData;
class GroupInstance;
class IInstanceController;
class InstanceNodesViewController;
class InstanceUICanvas;
class PlayerAvatarViewController;
class SoloInstance;
class SoloInstanceContentData;
class SoloInstanceStateData;
class TutorialAsset;

/// What a solo instance's map does beyond the ordinary when it opens and when it is left: the guided
/// tutorial greys parts of the HUD and points at a node through it.
class ISoloInstanceUpdateStrategy {
public:
    virtual ~ISoloInstanceUpdateStrategy() = default;
    virtual void EnterInstance(const std::shared_ptr<IInstanceController>& instanceController,
                               InstanceUICanvas& instanceUICanvas,
                               InstanceNodesViewController& instanceNodesViewController,
                               PlayerAvatarViewController& playerAvatar) = 0;
    virtual void ExitInstance(const std::shared_ptr<SoloInstance>& instance) = 0;
};

class NormalSoloInstanceUpdateStrategy final : public ISoloInstanceUpdateStrategy {
public:
    void EnterInstance(const std::shared_ptr<IInstanceController>&, InstanceUICanvas&,
                       InstanceNodesViewController&, PlayerAvatarViewController&) override {}
    void ExitInstance(const std::shared_ptr<SoloInstance>&) override {}
};

/// The screen of one live instance's node map. It carries the instance model that its map screen
/// drives; Back leaves for the instance's territory and the run goes on existing.
template <class TInstanceModel>
class BaseInstanceScene : public GameScene {
public:
    BaseInstanceScene(std::shared_ptr<TInstanceModel> instance, std::string sceneName)
        : GameScene(std::move(sceneName)), instance(std::move(instance)) {}
    const std::shared_ptr<TInstanceModel>& Instance() const { return instance; }

protected:
    std::shared_ptr<TInstanceModel> instance;
};

class SoloInstanceScene final : public BaseInstanceScene<SoloInstance> {
public:
    static constexpr const char* SCENE = "SoloInstance";

    SoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> contentData,
                      const SoloInstanceStateData& stateData,
                      std::shared_ptr<ISoloInstanceUpdateStrategy> updateStrategy);
    static void Load(std::shared_ptr<const SoloInstanceContentData> contentData,
                     const SoloInstanceStateData& stateData);
    /// The guided tutorial's instance, shown with the tutorial's strategy.
    static void LoadTutorial(std::shared_ptr<const SoloInstanceContentData> contentData,
                             const SoloInstanceStateData& stateData,
                             std::shared_ptr<const TutorialAsset> tutorialAsset);
    void Back() override;

    const std::shared_ptr<ISoloInstanceUpdateStrategy> UpdateStrategy;
};

class GroupInstanceScene final : public BaseInstanceScene<GroupInstance> {
public:
    static constexpr const char* SCENE = "GroupInstance";

    GroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                       const BaseGroupInstanceStateData& state);
    static void Load(std::shared_ptr<const BaseGroupInstanceContentData> content,
                     const BaseGroupInstanceStateData& state);
    /// To the instance's territory; a guild instance, which has none, goes to the guild or home.
    void Back() override;
};

}  // namespace corvel
