#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "screens/world/instance/InstanceResultsWindow.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class Node;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AllyContentData;
class AllyFighter;
class BuffIconsPanel;
class HealthBar;
class IInstanceController;
class InstanceAlly;
class ProfileAbilityTile;
class ProfileStat;
class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// One ally's details: name, headshot, health, buffs, abilities and stats, from a battle, an instance run
/// or the ally's content alone; each source shows what it knows.
class BattleAllyWindowAsset final : public AbstractWindowedUIAsset {
public:
    static constexpr const char* SCENE = "BattleAllyWindow";

    BattleAllyWindowAsset();
    static std::shared_ptr<BattleAllyWindowAsset> CreateAndShowInBattle(
        std::shared_ptr<corvel::AllyFighter> ally);
    static std::shared_ptr<BattleAllyWindowAsset> CreateAndShowInInstance(
        std::shared_ptr<corvel::InstanceAlly> instanceAlly);
    static std::shared_ptr<BattleAllyWindowAsset> CreateAndShowInFormations(
        std::shared_ptr<const AllyContentData> allyContent);

    std::shared_ptr<corvel::AllyFighter> BattleAlly() const { return battleAlly.lock(); }
    std::shared_ptr<corvel::InstanceAlly> InstanceAlly() const { return instanceAlly.lock(); }
    const std::shared_ptr<const AllyContentData>& AllyContent() const { return allyContent; }

private:
    std::weak_ptr<corvel::AllyFighter> battleAlly;
    std::weak_ptr<corvel::InstanceAlly> instanceAlly;
    std::shared_ptr<const AllyContentData> allyContent;
};

class BattleAllyWindow final : public UIAssetRoot<BattleAllyWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void FillFromBattle(corvel::AllyFighter& ally);
    void FillFromInstance(corvel::InstanceAlly& ally);
    void FillFromContent(const AllyContentData& content);
    void ShowIdentity(const AllyContentData& content);

    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<engine::Image> allyPortrait{this, "Portrait"};
    engine::Widget<HealthBar> healthBar{this, "Health"};
    engine::Widget<BuffIconsPanel> buffIconsPanel{this, "Buffs"};
    engine::Widget<ProfileAbilityTile> abilityTileTemplate{this, "AbilityTile"};
    engine::Widget<engine::Node> statsArea{this, "Stats"};
    std::vector<engine::Ref<ProfileStat>> profileStats;
};

/// Opens on the instance screens when the whole party has just fallen: leave the run, revive the allies,
/// or go back to the map for now. Shows a battle tip.
class AllyDefeatUIAsset final : public WindowUIAsset<AllyDefeatUIAsset> {
public:
    static constexpr const char* SCENE = "AllyDefeat";

    explicit AllyDefeatUIAsset(std::shared_ptr<IInstanceController> instanceController)
        : InstanceController(std::move(instanceController)) {}
    static std::shared_ptr<AllyDefeatUIAsset> CreateAndShowInScene(
        std::shared_ptr<IInstanceController> instanceController) {
        return Show(std::move(instanceController));
    }

    /// Asks to confirm quitting the run; this window stays beneath.
    void CallOnLeaveInstanceEvent();
    /// Closes, so that the run's allies can be tended to.
    void CallOnReviveAlliesEvent();
    /// Leaves the instance screens for the map, the run kept.
    void CallOnQuitInstanceEvent();

    const std::shared_ptr<IInstanceController> InstanceController;
};

class AllyDefeat final : public UIAssetRoot<AllyDefeatUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> leaveButton{this, "Leave"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> reviveButton{this, "Revive"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> quitButton{this, "Map"};
    engine::Widget<engine::Text> tipsText{this, "Tip", engine::OPTIONAL};
};

/// The rewards of a completed run and, for a solo instance, how much of it is now complete. Callers hear
/// OnClose to go on.
class AllyVictoryWindowAsset final
    : public WindowUIAsset<AllyVictoryWindowAsset, InstanceResultsWindowAsset> {
public:
    static constexpr const char* SCENE = "AllyVictory";
    using WindowUIAsset::WindowUIAsset;

    /// A solo run's controller gives its completion share; any other gives none.
    static std::shared_ptr<AllyVictoryWindowAsset> CreateAndShowInScene(
        const IInstanceController& instanceController, corvel::InstanceCompletionResults results);
    static std::shared_ptr<AllyVictoryWindowAsset> CreateAndShowInScene(
        corvel::InstanceRef instanceRef, corvel::InstanceCompletionResults results,
        std::optional<float> completionPercentage) {
        return Show(std::move(instanceRef), std::move(results), completionPercentage);
    }
};

class AllyVictoryWindow final : public InstanceResultsWindow {};

}  // namespace corvel
