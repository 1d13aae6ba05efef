#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "data/social/GuildRecords.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/SortOrder.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class InputField;
class RowList;
class Text;
}  // namespace engine

class ColumnHeader;
class HorizontalIncrementalNumberInput;
class StandardCorvelButtonSpawnerBehaviour;

/// The guild list: a page of the server's guilds at a time, sorted and filtered by the server.
class GuildListWindowAsset final : public WindowUIAsset<GuildListWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildList";
    static std::shared_ptr<GuildListWindowAsset> CreateAndShowInScene() { return Show(); }
};

/// The three sortable columns of the guild list and the sort they stand at.
class GuildListHeaders final : public engine::Component {
public:
    using Sorting = std::pair<GuildSort, SortOrder>;

    void Describe(engine::Fields& fields) override;
    const Sorting& SortingState() const { return sorting; }
    /// A different sort is stored, shown on the headers and reported; the same one does nothing.
    void SetSortingState(Sorting value);

    engine::Event<> OnSortingChanged;

protected:
    void Awake() override;

private:
    void Click(GuildSort key);
    void ShowIndicators();

    engine::Widget<ColumnHeader> nameHeader{this, "Name"};
    engine::Widget<ColumnHeader> levelHeader{this, "Level"};
    engine::Widget<ColumnHeader> memberCountHeader{this, "Members"};
    Sorting sorting{GuildSort::Name, SortOrder::Ascending};
};

/// The advanced search's choice of open guilds, guilds taking applications, or either.
class GuildListRecruitmentFilters final : public engine::Component {
public:
    /// Bit 0: open guilds; bit 1: guilds that take applications.
    enum class Selected { Open = 1, Application = 2, Any = 3 };

    void Describe(engine::Fields& fields) override;
    Selected Selection() const { return selection; }
    void SetSelection(Selected value);

    engine::Event<> OnValueChanged;

protected:
    void Awake() override { ShowSelection(); }

private:
    void ShowSelection();

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> openButton{this, "Open"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> applicationButton{this, "Application"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> anyButton{this, "Any"};
    Selected selection = Selected::Any;
};

/// The switch between the plain search by name and the advanced one, which shows its own controls.
class GuildListSearchTypeMenu final : public engine::Component {
public:
    enum class SearchMode { Basic = 0, Advanced = 1 };

    void Describe(engine::Fields& fields) override;
    SearchMode Mode() const { return mode; }
    /// A different mode is stored and reported; the buttons and the advanced controls follow either way.
    void SetMode(SearchMode value);

    engine::Event<> OnSearchModeChanged;

private:
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> basicViewButton{this, "Basic"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> advancedViewButton{this, "Advanced"};
    engine::Ref<engine::Node> showOnlyIfAdvancedMode;
    SearchMode mode = SearchMode::Basic;
};

/// One guild of the list: its name, level and members, its recruitment message, and Join or Apply.
class GuildListing final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    /// Fills the row; the function runs once the player has joined the row's guild.
    void Setup(const GuildDisplayData& shown, std::function<void()> onGuildJoin);
    void AttemptToJoin();

    static std::string MemberCountText(const GuildDisplayData& guild);

private:
    engine::Widget<engine::Text> guildNameText{this, "Name"};
    engine::Widget<engine::Text> guildLevelText{this, "Level"};
    engine::Widget<engine::Text> guildMemberCountText{this, "Members"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> recruitmentButton{this, "Recruit"};
    GuildDisplayData guild;
    std::function<void()> onGuildJoin;
};

/// The root of "GuildList": asks the server for a page at each search, sort, page or mode change.
class GuildListWindow final : public TrackedPageUIAssetRoot<GuildListWindowAsset> {
public:
    using SearchMode = GuildListSearchTypeMenu::SearchMode;

    void Describe(engine::Fields& fields) override;
    void RequestUpdatedGuildList();
    GuildListFilterData GetFilterData() const;

    /// The page spinner's maximum for a total of guilds: the ceiling of total / per page, computed in
    /// floating point as the server's page count is.
    static int PageCount(std::int64_t totalGuilds, int guildsPerPage);

protected:
    void OnSetup() override;

private:
    void OnSearchModeChanged();
    void ShowGuilds(const std::vector<GuildDisplayData>& guilds, std::int64_t total);
    void Search();

    int page = 0;
    int guildsPerPage = 0;
    std::int64_t totalGuilds = 0;
    engine::Widget<HorizontalIncrementalNumberInput> minGuildMemberFilterValue{this, "Filters/MinMembers"};
    engine::Widget<HorizontalIncrementalNumberInput> maxGuildMemberFilterValue{this, "Filters/MaxMembers"};
    engine::Widget<HorizontalIncrementalNumberInput> minGuildLevelFilterValue{this, "Filters/MinLevel"};
    engine::Widget<HorizontalIncrementalNumberInput> pageNumberInput{this, "Pages"};
    engine::Widget<GuildListRecruitmentFilters> recruitmentFilters{this, "Filters/Recruitment"};
    engine::Widget<GuildListHeaders> guildListHeaders{this, "Headers"};
    engine::Widget<GuildListSearchTypeMenu> guildListSearchTypeMenu{this, "SearchType"};
    engine::Widget<engine::InputField> nameInputField{this, "SearchName"};
    engine::Widget<engine::RowList> guildListings{this, "Rows"};
};

/// The form that founds a guild, opened only for a player in no guild who can pay the fee.
class GuildCreationWindowAsset final : public WindowUIAsset<GuildCreationWindowAsset> {
public:
    static constexpr const char* SCENE = "GuildCreationWindow";
    /// Checks the membership and the fee first; either refusal shows its box and opens nothing.
    static void CreateAndShowInScene();
};

/// The root of "GuildCreationWindow": the name, checked before it is sent.
class GuildCreationWindow final : public UIAssetRoot<GuildCreationWindowAsset> {
public:
    static constexpr std::string_view VALID_CHARACTERS_FOR_NAMES = "[a-zA-Z0-9]+";

    void Describe(engine::Fields& fields) override;
    /// Keeps a typed letter or digit; anything else never enters the field.
    static char32_t ValidateNameCharacters(const std::string& text, int index, char32_t added);
    /// What is wrong with the name as a guild's, or empty; a banned word is left to the caller.
    static std::string NameProblem(const std::string& name);

protected:
    void OnSetup() override;

private:
    void OnSubmit();

    engine::Widget<engine::InputField> guildNameField{this, "Name"};
    engine::Widget<engine::Text> costDescription{this, "Cost"};
    std::string costFormat;
};

/// Registers the guild windows' types and the guild list's opener.
void RegisterGuildScreenTypes(engine::Application& app);

}  // namespace corvel
