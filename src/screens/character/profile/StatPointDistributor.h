#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/Stats.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class Text;
}  // namespace corvel::engine

namespace corvel {

class StandardCorvelButtonSpawnerBehaviour;
class StatInfoAsset;
class StatPointDistributorIndividualStat;

/// The hero's stats raised point by point for stat points, which are spent only when the server answers
/// the confirmation; every stat raised goes in one request, with its new value and the expected price.
class StatPointDistributorUIAsset final : public WindowUIAsset<StatPointDistributorUIAsset> {
public:
    static constexpr const char* SCENE = "StatPointDistributor";
    /// The stat points, a currency of the inventory.
    static constexpr const char* STAT_POINTS = "sp";

    static std::shared_ptr<StatPointDistributorUIAsset> CreateAndShowInScene() { return Show(); }

    /// The chosen value of the stat, or the hero's present one.
    std::int64_t GetNewStatValue(StatType stat) const;
    /// Records a chosen value; one equal to the hero's present value forgets the stat.
    void SetNewStatValue(StatType stat, std::int64_t increaseStatTo);
    /// The price in stat points of the whole choice, at the hero's level.
    std::int64_t GetSPSpent() const;
    void Clear();
    /// Sends the choice, unless one is already waiting for its answer.
    void SubmitRequest();
    bool WaitingForResponse() const { return waitingForResponse; }
    const std::map<StatType, std::int64_t>& IncreaseStatsTo() const { return increaseStatsTo; }

    /// Raised whenever the choice changes. A change made by a handler is raised after the raise that it
    /// heard, so that no handler runs inside itself.
    engine::Event<> OnChanged;

private:
    void RaiseChanged();
    void OnResponse();
    void OnError(std::int16_t code, const std::optional<std::string>& reason);

    bool waitingForResponse = false;
    bool raising = false;
    bool changedAgain = false;
    std::map<StatType, std::int64_t> increaseStatsTo;
    /// The span in which the window hears the answer to its confirmation.
    engine::Lifetime answer;
};

/// The window: one row per stat that the scene lists, the stat points left and Confirm.
class StatPointDistributor final : public UIAssetRoot<StatPointDistributorUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void OnChanged();

    std::vector<engine::Ref<StatPointDistributorIndividualStat>> statPointDistributorIndividualStats;
    engine::Widget<engine::Text> spAvailible{this, "PointsValue"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> confirmButton{this, "Confirm"};
};

/// One stat's row: the pending change, the price of the next point, the present value, plus and minus.
class StatPointDistributorIndividualStat final : public UIAssetRoot<StatPointDistributorUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

    corvel::StatType StatType() const { return statType; }
    /// The chosen value less the present one; 0 without a window.
    std::int64_t NumberOfIncreases() const;
    /// The price of the point that the plus button would add.
    std::int64_t CostOfNextStatPoint() const;
    void SpendMore();
    void SpendLess();

protected:
    void OnSetup() override;

private:
    void OnChanged();
    std::string DisplayName() const;

    engine::Ref<StatInfoAsset> statTypeData;
    corvel::StatType statType = corvel::StatType::None;
    engine::Widget<engine::Image> statIcon{this, "Icon", engine::OPTIONAL};
    engine::Widget<engine::Text> statNameAndAmount{this, "Name"};
    engine::Widget<engine::Text> currentStatAmount{this, "Current"};
    engine::Widget<engine::Text> costPerIncrease{this, "Cost"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> spendMoreButton{this, "More"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> spendLessButton{this, "Less"};
};

}  // namespace corvel
