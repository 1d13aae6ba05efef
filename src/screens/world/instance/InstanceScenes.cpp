/*
 * Builds and loads the map scenes of solo and group instances. A static loader makes a scene,
 * whose constructor turns content and state into the instance model, and hands it to
 * LoadGameScene. The two solo loaders differ only in the update strategy they pass. Back asks the
 * model for its territory to pick where to go next.
 */
#include "screens/world/instance/InstanceScenes.h"

#include "screens/tutorial/TutorialSoloInstanceUpdateStrategy.h"
#include "screens/world/scenes/MapScenes.h"
#include "world/WorldViews.h"
#include "world/maps/MapUtil.h"
#include "world/model/GroupInstance.h"
#include "world/model/SoloInstance.h"

namespace corvel {

// The model is created here and shared from then on through Instance(). The strategy member is
// const, so a scene keeps the one it was loaded with.
SoloInstanceScene::SoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> contentData,
                                     const SoloInstanceStateData& stateData,
                                     std::shared_ptr<ISoloInstanceUpdateStrategy> updateStrategy)
    : BaseInstanceScene(SoloInstance::Create(std::move(contentData), stateData), SCENE),
      UpdateStrategy(std::move(updateStrategy)) {}

void SoloInstanceScene::Load(std::shared_ptr<const SoloInstanceContentData> contentData,
                             const SoloInstanceStateData& stateData) {
    LoadGameScene(std::make_shared<SoloInstanceScene>(std::move(contentData), stateData,
                                                      std::make_shared<NormalSoloInstanceUpdateStrategy>()));
}

void SoloInstanceScene::LoadTutorial(std::shared_ptr<const SoloInstanceContentData> contentData,
                                     const SoloInstanceStateData& stateData,
                                     std::shared_ptr<const TutorialAsset> tutorialAsset) {
    LoadGameScene(std::make_shared<SoloInstanceScene>(
        std::move(contentData), stateData,
        std::make_shared<TutorialSoloInstanceUpdateStrategy>(std::move(tutorialAsset))));
}

void SoloInstanceScene::Back() {
    // Without a model there is no territory to open, so Back does nothing.
    if (instance) TerritoryUtil::OpenTerritory(instance->TerritoryID());
}

GroupInstanceScene::GroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                       const BaseGroupInstanceStateData& state)
    : BaseInstanceScene(GroupInstance::Create(std::move(content), state), SCENE) {}

void GroupInstanceScene::Load(std::shared_ptr<const BaseGroupInstanceContentData> content,
                              const BaseGroupInstanceStateData& state) {
    LoadGameScene(std::make_shared<GroupInstanceScene>(std::move(content), state));
}

void GroupInstanceScene::Back() {
    if (!instance) return;
    // The territory is optional here, unlike in the solo scene. The return keeps the guild
    // fallback from loading a second destination after it.
    if (const auto territory = instance->TerritoryID()) {
        TerritoryUtil::OpenTerritory(*territory);
        return;
    }
    // Going home is handed over as a callback, for the player who is in no guild.
    WorldViews::Current().LoadGuildSceneIfInGuild([] { HomeUtil::GoHome(); });
}

}  // namespace corvel
