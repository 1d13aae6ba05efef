#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "screens/world/scenes/MapScenes.h"

namespace corvel {

class QuestStateData;
class TutorialAsset;

/// The tutorial town: the bars step aside, every town button but Anton's is greyed, a hand points at
/// Anton, and the town step is done once a quest of the tutorial has started.
class TutorialTownCreateStrategy final : public ITownCreateStrategy,
                                         public std::enable_shared_from_this<TutorialTownCreateStrategy> {
public:
    static constexpr std::string_view BUTTON_NAME = "Anton";

    explicit TutorialTownCreateStrategy(std::shared_ptr<const TutorialAsset> tutorialAsset);

    void TownCreate(engine::Node& sceneRoot, const std::vector<TownButton*>& townButtons) override;
    /// Completes the town step at the first started quest whose first automatic unlock condition is the
    /// tutorial's.
    void OnQuestUpdatesRecieved(const std::vector<QuestStateData>& quests);

private:
    std::shared_ptr<const TutorialAsset> tutorialAsset;
    /// The quest subscription's number: it keeps the strategy, and outlives the town scene, until the step
    /// is done.
    std::optional<int> questUpdates;
};

}  // namespace corvel
