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
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;

/// The end of a run, won or not: what it gave and, when known, how much of the instance is now complete.
/// Callers hear OnClose to go on.
class InstanceResultsWindowAsset : public AbstractWindowedUIAsset {
public:
    InstanceResultsWindowAsset(std::string sceneName, corvel::InstanceRef instanceRef,
                               corvel::InstanceCompletionResults results,
                               std::optional<float> completionPercentage);

    const corvel::InstanceRef InstanceRef;
    const corvel::InstanceCompletionResults InstanceCompletionResults;
    const std::optional<float> InstanceCompletionPercentage;
};

/// Shows a run's results: the completion share, one tile per reward, and Continue, which closes.
class InstanceResultsWindow : public UIAssetRoot<InstanceResultsWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnEnable() override;
    void OnSetup() override;

private:
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> continueButton;
    engine::Ref<engine::Text> completionText;
    engine::Ref<engine::Node> rewardGroup;
    engine::Ref<RewardTile> rewardTemplate;
    engine::Ref<engine::RowList> rewards;
};

}  // namespace corvel
