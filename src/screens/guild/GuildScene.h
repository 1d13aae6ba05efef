#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/social/GuildRecords.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/SortOrder.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/GameScene.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class Dropdown;
class RowList;
class Text;
}  // namespace engine

class ColumnHeader;

/// The guild's own scene, where a member goes for the hall, the guild's raids and its shop.
class GuildScene final : public GameScene {
public:
    GuildScene() : GameScene("GuildScene") {}

    /// Makes sure the guild is known (fetching it behind the loading screen when the last sync is a
    /// minute old), then enters the guild. A player in no guild gets the fallback, or an error box
    /// without one.
    static void LoadIfInGuild(std::function<void()> elseCallback);
    /// Home, as the back button goes.
    void Back() override;
};

/// The root of "GuildScene": the guild's buttons, with the cached guild kept at most a minute old while it
/// shows; a player who is no longer in the guild goes home.
class GuildSceneRoot final : public UIAssetRoot<GuildScene> {
public:
    void Describe(engine::Fields& fields) override;
    void SyncGuildDataIfStale();

protected:
    void OnSetup() override;

private:
    bool syncPending = false;
};

/// The guild hall: the guild's name, level, experience and members above its sortable roster.
class GuildHallUIWindowAsset final : public WindowUIAsset<GuildHallUIWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildHall";
    /// Shows the hall only to a member; the asset is returned either way.
    static std::shared_ptr<GuildHallUIWindowAsset> CreateAndShowInScene();
};

/// The roster's four sortable columns and the sort they stand at.
class GuildMemberListHeaders final : public engine::Component {
public:
    enum class GuildMemberSorts { Name = 0, Level = 1, Login = 2, Rank = 3 };
    using Sorting = std::pair<GuildMemberSorts, SortOrder>;

    void Describe(engine::Fields& fields) override;
    const Sorting& SortingState() const { return sorting; }
    /// A different sort is stored, shown on the headers and reported; the same one does nothing.
    void SetSortingState(Sorting value);
    /// The roster in the sort's order; members with equal keys keep the roster's order.
    static std::vector<GuildRosterData> Sort(std::vector<GuildRosterData> roster, Sorting sorting);

    engine::Event<> OnSortingChanged;

protected:
    void Awake() override;

private:
    void Click(GuildMemberSorts key);
    void ShowIndicators();

    engine::Widget<ColumnHeader> nameHeader{this, "Name"};
    engine::Widget<ColumnHeader> levelHeader{this, "Level"};
    engine::Widget<ColumnHeader> loginHeader{this, "Login"};
    engine::Widget<ColumnHeader> rankHeader{this, "Rank"};
    Sorting sorting{GuildMemberSorts::Name, SortOrder::Ascending};
};

/// One member of the roster: name, level, last log-in and rank; to a viewer allowed to, the rank as a
/// choice and, for other members, the kick.
class GuildRosterSummary final : public engine::Component {
public:
    static constexpr std::string_view KICK = "KICK";

    void Describe(engine::Fields& fields) override;
    /// The rank names run from Recruit to Leader; none when the guild has no rank data.
    void Set(const GuildRosterData& member, const std::optional<std::vector<std::string>>& rankNames,
             bool canChangeRank, bool canKick);
    /// The choice of an option: a rank, or the kick when the list holds one past the ranks.
    void OnRankChange(int index);

    /// The last log-in as the roster reads it: the largest whole unit, hours at the least.
    static std::string LoginText(DateTime lastLogin, DateTime now);

private:
    void PutBack();
    void Kick();
    void SetRank(GuildRank rank);

    engine::Widget<engine::Text> charName{this, "Name"};
    engine::Widget<engine::Text> level{this, "Level"};
    engine::Widget<engine::Text> loginDate{this, "Login"};
    engine::Widget<engine::Text> rank{this, "Rank"};
    engine::Widget<engine::Dropdown> rankDropdown{this, "RankChoice"};
    std::string charID;
    std::string shownName;
    int oldValue = 0;
    /// The index of the kick entry, or -1 when the list has none.
    int kickIndex = -1;
};

/// The root of "GuildHall".
class GuildHallWindow final : public UIAssetRoot<GuildHallUIWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    /// "300/2000": the experience within the level and what the level asks; at the top level, where no
    /// level follows, only the total.
    static std::string ExperienceText(const GuildSettingsData& settings, std::int32_t level,
                                      std::int64_t totalXp);

protected:
    void OnSetup() override;

private:
    void RefreshHeader();
    void RebuildRoster();
    void GetUpdatedRoster(std::function<void()> onSuccess);
    bool CloseIfNotInGuild();
    void Leave();

    engine::Widget<engine::Text> guildName{this, "GuildName"};
    engine::Widget<engine::Text> guildLevel{this, "GuildLevel"};
    engine::Widget<engine::Text> guildExp{this, "GuildExp"};
    engine::Widget<engine::Text> memberCount{this, "MemberCount"};
    engine::Widget<GuildMemberListHeaders> guildMemberListHeaders{this, "Headers"};
    engine::Widget<engine::RowList> guildMembers{this, "Rows"};
    bool closing = false;
};

/// Registers the guild scene's and the hall's types.
void RegisterGuildHallTypes(engine::Application& app);

}  // namespace corvel
