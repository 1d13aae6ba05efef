#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Image;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class AllyContentData;
class AllyItem;
class AllyPortrait;
class FighterClassIcon;
class FighterRaceIcon;
class FighterRoleIcon;
class FighterSourceIcon;
class ProfileAbilityTile;
class ProfileStat;
class WindowFrameSpawner;

/// An ally from its content alone, held or not: its art, name, power level and traits, the abilities it
/// starts with, its base stats and the shards held against its summoning, with its story and all its
/// stats a press away.
class AllyItemInfoWindowAsset final : public WindowUIAsset<AllyItemInfoWindowAsset> {
public:
    static constexpr const char* SCENE = "AllyItemInfo";

    explicit AllyItemInfoWindowAsset(std::shared_ptr<const AllyContentData> ally) : ally(std::move(ally)) {}
    static std::shared_ptr<AllyItemInfoWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const AllyContentData> allyToView) {
        return Show(std::move(allyToView));
    }

    const std::shared_ptr<const AllyContentData>& Ally() const { return ally; }
    void OnAllyStatsClicked();

private:
    std::shared_ptr<const AllyContentData> ally;
};

/// The power level, race, class, role and source of an ally with their icons, and its story button.
class AllyItemInfoGrid final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetValues(std::int64_t powerLvl, std::shared_ptr<const AllyContentData> allyContent);
    /// Empty texts, no icons, and a story button that does nothing.
    void SetDefaultValues();
    void OnClickStoryButton();

private:
    engine::Widget<engine::Text> powerLevelText{this, "PowerLevel"};
    engine::Widget<engine::Text> raceText{this, "Race/Text"};
    engine::Widget<engine::Text> classText{this, "Class/Text"};
    engine::Widget<engine::Text> roleText{this, "Role/Text"};
    engine::Widget<engine::Text> sourceText{this, "Source/Text"};
    engine::Widget<FighterRaceIcon> raceIcon{this, "Race/Icon"};
    engine::Widget<FighterClassIcon> classIcon{this, "Class/Icon"};
    engine::Widget<FighterRoleIcon> roleIcon{this, "Role/Icon"};
    engine::Widget<FighterSourceIcon> sourceIcon{this, "Source/Icon"};
    /// The ally whose story the Story button opens; none opens nothing.
    std::shared_ptr<const AllyContentData> allyContent;
};

/// The attribute grid and one tile per ability that the ally starts with.
class AllyItemInfoContent final : public engine::Component {
public:
    void SetAlly(std::shared_ptr<const AllyContentData> ally);
    void SetDefaultValues();
    void SetUpAbilityTiles();

    std::size_t TileCount() const;

protected:
    void Awake() override;

private:
    engine::Widget<AllyItemInfoGrid> allyItemInfoGrid{this, "Traits"};
    /// The ability tiles, copies of their template.
    engine::Widget<engine::RowList> abilityTileGroup{this, "Abilities"};
    std::shared_ptr<const AllyContentData> allyContent;
    bool isReadyToShow = false;
};

class AllyItemInfoWindow final : public UIAssetRoot<AllyItemInfoWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    void SetupStats();
    void SetupShardProgress();

protected:
    void OnSetup() override;

private:
    std::shared_ptr<const AllyContentData> allyContent;
    engine::Widget<AllyItemInfoContent> infoContent{this, "Info"};
    engine::Widget<AllyPortrait> portrait{this, "PortraitWell/Portrait"};
    engine::Widget<engine::Image> allyShardIcon{this, "Shards/Icon"};
    engine::Widget<engine::Text> progressText{this, "Shards/Count"};
    std::vector<engine::Ref<ProfileStat>> stats;
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
};

/// Every stat of one ally: a held ally's own values with its gear's bonus, else its content's base values.
class AllyStatsWindowAsset final : public WindowUIAsset<AllyStatsWindowAsset> {
public:
    static constexpr const char* SCENE = "AllyStats";

    explicit AllyStatsWindowAsset(std::shared_ptr<const AllyContentData> ally) : ally(std::move(ally)) {}
    static std::shared_ptr<AllyStatsWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const AllyContentData> allyToView) {
        return Show(std::move(allyToView));
    }

    const std::shared_ptr<const AllyContentData>& Ally() const { return ally; }

private:
    std::shared_ptr<const AllyContentData> ally;
};

class AllyStatsWindow final : public UIAssetRoot<AllyStatsWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    void SetUpFromData();
    void SetUpFromContentData();

protected:
    void OnSetup() override;

private:
    std::shared_ptr<const AllyContentData> allyContent;
    std::shared_ptr<AllyItem> allyItem;
    std::vector<engine::Ref<ProfileStat>> stats;
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
};

/// An ally's story under its name, with OK to close.
class AllyStoryAsset final : public WindowUIAsset<AllyStoryAsset> {
public:
    static constexpr const char* SCENE = "AllyStory";

    AllyStoryAsset(std::string allyName, std::string allyDescription)
        : AllyName(std::move(allyName)), AllyDescription(std::move(allyDescription)) {}
    using AbstractWindowedUIAsset::ShowInScene;
    static std::shared_ptr<AllyStoryAsset> ShowInScene(std::string allyName, std::string allyDescription) {
        return Show(std::move(allyName), std::move(allyDescription));
    }

    void CallOnOkayEvent() { OnOkayEvent.Raise(); }
    void RemoveListeners() { OnOkayEvent.Clear(); }

    std::string AllyName;
    std::string AllyDescription;
    engine::Event<> OnOkayEvent;
};

class AllyStory final : public UIAssetRoot<AllyStoryAsset> {
public:
    void Describe(engine::Fields& fields) override;
    void Okay();

protected:
    void OnSetup() override;

private:
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<engine::Text> description{this, "Story/Viewport/Text"};
};

}  // namespace corvel
