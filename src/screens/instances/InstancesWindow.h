#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/DateTime.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class Image;
class RowList;
class Text;
}  // namespace engine

class BaseGroupInstanceContentData;
class BaseGroupInstanceTileData;
class BaseInstanceContentData;
class BaseInstanceTileData;
class GroupInstanceTileData;
class GuildInstanceTileData;
class SoloInstanceTileData;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// The instances as tiles: for type None the player's live instances ("Active"), for Group the territory
/// group instances the player may summon, for Guild the guild instances of the guild's level. Shown once
/// the server's list of live instances is in.
class InstancesWindowUIAsset final : public WindowUIAsset<InstancesWindowUIAsset> {
public:
    static constexpr const char* SCENE = "InstancesWindow";
    using TileList = std::vector<std::shared_ptr<BaseInstanceTileData>>;

    /// Asks for the live instances of the type and shows the window with them; a refusal shows the error
    /// box and no window.
    static std::shared_ptr<InstancesWindowUIAsset> CreateAndShowInScene(InstanceType instanceType);

    InstanceType GetInstanceType() const { return instanceType; }
    const TileList& TileDatas() const { return tileDatas; }
    /// Replaces the list and raises OnTileDatasChanged, unless it holds the same records in the same order.
    void SetTileDatas(TileList value);
    void RemoveTile(const std::shared_ptr<BaseInstanceTileData>& tileToRemove);

    /// Asks again for the live instances of the type, under the loading screen.
    void RefreshFromServer(InstanceType type);
    void SummonGroupInstance(const InstanceRef& instanceRef);
    /// Opens the group's lobby, after the chat agreement the first time, and closes this window.
    void GoToLobby(const std::shared_ptr<BaseGroupInstanceTileData>& instanceTileData);
    void EnterActiveSoloInstance(const InstanceRef& instanceRef);

    engine::Event<> OnTileDatasChanged;

    using AbstractUIAsset::OnPopped;
    using AbstractUIAsset::OnPushed;

protected:
    void OnPushed() override;
    void OnPopped() override;

private:
    InstanceType instanceType = InstanceType::None;
    TileList tileDatas;
    bool summoning = false;
    /// While on a stack, every answer of live instances, from here or elsewhere, replaces the list.
    engine::Lifetime onStack;
};

/// The root of "InstancesWindow": a tile for each live instance, or for each instance to summon.
class InstancesWindow final : public TrackedPageUIAssetRoot<InstancesWindowUIAsset> {
public:
    void Describe(engine::Fields& fields) override;
    /// Builds the tiles again.
    void Refresh();

protected:
    void OnSetup() override;

private:
    void OnTileDatasChanged();
    void SpawnTiles();

    engine::Widget<WindowFrameSpawner> window{this, "Frame"};
    engine::Widget<engine::RowList> listTileParent{this, "Rows"};
};

/// The end time of a live group ("Ends in ...", counting down) or the length of one to summon.
class InstanceTileTime final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetupAsTimeRemaining(DateTime expiration);
    void SetupAsDuration(std::int32_t timeToRunInHours);
    void Hide();

protected:
    void Awake() override;
    void Update() override;

private:
    void FillTimeRemaining();

    engine::Widget<engine::Text> durationText{this, "Duration"};
    engine::Widget<engine::Text> timeRemainingText{this, "Remaining"};
    std::string durationFormat;
    std::string timeRemainingFormat;
    DateTime expiration;
};

/// How many players a group holds, or may hold.
class InstanceTilePlayerCount final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void SetupAsSlotsFilled(std::int32_t numPlayers, std::int32_t maxPlayers);
    void SetupAsMaxPlayers(std::int32_t maxPlayers);
    void Hide();

protected:
    void Awake() override;

private:
    engine::Widget<engine::Text> slotsFilledText{this, "SlotsFilled"};
    engine::Widget<engine::Text> maxPlayersText{this, "MaxPlayers"};
    std::string slotsFilledTextFormat;
    std::string maxPlayersTextFormat;
};

/// One ally of the player's run, by its headshot.
class InstanceTileAllyTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(const std::string& allyId);

private:
    engine::Widget<engine::Image> allyPortrait{this, "Portrait"};
};

/// One instance: its name, boss, a few lines about it, its time, its players, the allies of the player's
/// run and one action.
class InstanceTile final : public engine::Component {
public:
    static constexpr const char* INSTANCE_TYPE_TEXT_FORMAT = "<b>Instance Type:</b> {0}";
    static constexpr const char* FORMATION_TEXT_FORMAT = "<b>Form:</b> {0}";
    static constexpr const char* BOSS_NAME_TEXT_FORMAT = "<b>Boss:</b> {0}";
    static constexpr const char* RECOMENDED_POWER_LEVEL_TEXT_FORMAT = "<b>Recomended Power Level:</b> {0}";

    void Describe(engine::Fields& fields) override;

    void SetupActiveTile(const std::shared_ptr<BaseInstanceTileData>& instanceTileData,
                         const std::shared_ptr<InstancesWindowUIAsset>& asset);
    void SetupAsSoloInstanceTile(const std::shared_ptr<SoloInstanceTileData>& soloInstanceTileData);
    void SetupAsGroupInstanceTile(const std::shared_ptr<GroupInstanceTileData>& groupInstanceTileData);
    void SetupAsGroupInstanceTile(const std::shared_ptr<GuildInstanceTileData>& guildInstanceTileData);
    void SetupAsGroupInstanceTile(const std::shared_ptr<BaseGroupInstanceTileData>& groupInstanceTileData,
                                  const std::shared_ptr<BaseGroupInstanceContentData>& contentData,
                                  InstanceType instanceType);
    void SetupAsSummonableGroupInstanceTile(const std::shared_ptr<BaseGroupInstanceContentData>& contentData,
                                            const std::shared_ptr<InstancesWindowUIAsset>& asset,
                                            InstanceType instanceType,
                                            std::function<void(const InstanceRef&)> onClick);
    void ResetToCleanState();
    void SetInstanceNameText(const std::string& name);
    void OnButtonClickHandler();

    /// The description's lines joined; an empty line keeps its place.
    static std::string JoinLines(const std::vector<std::string>& lines);
    /// "<b>Form:</b> name", or empty for an id that the formation book lacks.
    static std::string FormationLine(const std::string& formationID);

    const std::shared_ptr<BaseInstanceContentData>& InstanceContentData() const {
        return instanceContentData;
    }

private:
    void DrawBoss(const BaseInstanceContentData& content);
    void AddAllyTiles(const BaseInstanceTileData& record);
    void SetButton(int color, const std::string& text, std::function<void()> action);

    engine::Widget<engine::Image> bossImage{this, "Portrait/Boss"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> lootButton{this, "Loot"};
    engine::Widget<engine::RowList> allyTiles{this, "Allies"};
    engine::Widget<InstanceTileTime> time{this, "Time"};
    engine::Widget<InstanceTilePlayerCount> playerCount{this, "Players"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> button{this, "Action"};
    engine::Widget<engine::Text> descriptionText{this, "Description"};
    engine::Widget<engine::Text> instanceNameText{this, "InstanceName"};
    std::weak_ptr<InstancesWindowUIAsset> asset;
    std::shared_ptr<BaseInstanceContentData> instanceContentData;
    std::function<void()> OnButtonClick = [] {};
};

/// Registers the instances window, its tiles and the windows of a group's lobby.
void RegisterInstanceWindowTypes(engine::Application& app);

}  // namespace corvel
