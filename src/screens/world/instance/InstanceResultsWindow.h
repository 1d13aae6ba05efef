#pragma once

#include <optional>
#include <string>

#include "data/world/InstanceRef.h"
#include "engine/core/Ref.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "world/records/InstanceTileData.h"

namespace corvel::engine {
class Node;
class Text;
}  // namespace corvel::engine

namespace corvel {

class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;

/// The end of a run, won or not: what it gave and, when known, how much of the instance is now complete.
/// Callers hear OnClose to go on.
class InstanceResultsWindowAsset : public AbstractWindowedUIAsset {
public:
    const corvel::InstanceRef InstanceRef;
    const corvel::InstanceCompletionResults InstanceCompletionResults;
    const std::optional<float> InstanceCompletionPercentage;

protected:
    InstanceResultsWindowAsset(std::string sceneName, corvel::InstanceRef instanceRef,
                               corvel::InstanceCompletionResults results,
                               std::optional<float> completionPercentage);
};

/// Shows a run's results: the completion share, one tile per reward, and Continue, which closes.
class InstanceResultsWindow : public UIAssetRoot<InstanceResultsWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnEnable() override;
    void OnSetup() override;
    void OnDestroy() override;

private:
    void Continue();

    engine::Ref<StandardCorvelButtonSpawnerBehaviour> continueButton;
    engine::Ref<engine::Text> completionText;
    engine::Ref<engine::Node> rewardGroup;
    engine::Ref<RewardTile> rewardTemplate;
};

}  // namespace corvel
