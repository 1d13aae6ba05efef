#pragma once

#include <memory>
#include <string>

#include "data/rules/RaidCalendar.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/DateTime.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class Image;
class RowList;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// The guild's raids that run now, a tile each, and the way to the guild's instances.
class GuildActivitiesWindow final : public WindowUIAsset<GuildActivitiesWindow> {
public:
    static constexpr const char* SCENE = "GuildActivities";
    /// Shows the window once the guild is known to be the player's; otherwise says the player is in none.
    static std::shared_ptr<GuildActivitiesWindow> CreateAndShowInScene();
};

/// The root of "GuildActivities": its tiles are built once, at set-up.
class GuildActivitiesWindowRoot final : public UIAssetRoot<GuildActivitiesWindow> {
public:
    void Describe(engine::Fields& fields) override;
    void RebuildGuildRaidTiles();

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::RowList> guildRaidsList{this, "Rows"};
};

/// One running guild raid: its boss, its name, how long since it started and until it ends, ticking each
/// second, and its leaderboard and entry, offered only while it runs.
class GuildActivitiesGuildRaidTile final : public engine::Component {
public:
    static constexpr float TEXT_INTERVAL = 1.0f;

    void Describe(engine::Fields& fields) override;
    void Setup(const RaidCalendarEntry& entry);
    void UpdateStartEndText();

    /// "Started: 2d 3h 4m 5s ago", or "Starts in: ..." for a start ahead.
    static std::string StartText(DateTime now, DateTime start);
    /// "Ends in: ...", or "Ended: ... ago" for an end behind.
    static std::string EndText(DateTime now, DateTime end);

protected:
    void Awake() override;
    void Update() override;

private:
    void GoNow();

    engine::Widget<engine::Image> raidPic{this, "Portrait"};
    engine::Widget<engine::Text> currentRaidText{this, "RaidName"};
    engine::Widget<engine::Text> raidStartText{this, "Started"};
    engine::Widget<engine::Text> raidEndText{this, "Ends"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> leaderboardButton{this, "Leaderboard"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> goNowButton{this, "GoNow"};
    std::string currentRaidTextFormat;
    DateTime serverTime;
    float elapsedTime = 0;
    std::optional<RaidCalendarEntry> raidCalendarEntry;
};

/// Registers the activities window and its tile.
void RegisterGuildActivitiesTypes(engine::Application& app);

}  // namespace corvel
