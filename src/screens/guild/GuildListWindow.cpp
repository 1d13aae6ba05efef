/*
 * Lists guilds by page with sorting and filters, lets the player join or apply, and creates new
 * guilds. The headers, filter controls and page number hold the state of the query;
 * RequestUpdatedGuildList reads it afresh and sends it, and ShowGuilds fills the rows and sets the
 * page range. A change of sorting, search mode or page fetches the list at once, while the name,
 * level, member and recruitment filters wait for the next request. Joining and creating both enter
 * the guild's chat room, load the guild scene and close their window.
 */
#include "screens/guild/GuildListWindow.h"

#include <cmath>
#include <limits>
#include <regex>

#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/TrackingController.h"
#include "data/PlayerState.h"
#include "data/character/Character.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TextUtil.h"
#include "screens/ScreenWindows.h"
#include "screens/guild/ApplicationWindows.h"
#include "screens/guild/GuildActivitiesWindow.h"
#include "screens/guild/GuildAnnouncementWindows.h"
#include "screens/guild/GuildRankWindows.h"
#include "screens/guild/GuildScene.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/StringUtil.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

// Gives null when the codex holds no guild settings; callers then fall back to 0, or to -1 for the
// member cap in a row.
const GuildSettingsData* Settings() {
    const auto& settings = Codex::GuildSettings().Content();
    return settings ? &*settings : nullptr;
}

bool PlayerHasGuild() {
    return !PlayerState::Current().character.GuildID().empty();
}

OnOffState OnWhen(bool on) {
    return on ? OnOffState::On : OnOffState::Off;
}

/// The characters of UTF-8 text, which a pasted name may hold.
int CharacterCount(std::string_view text) {
    int count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. Zoé is the four bytes 5A 6F
    // C3 A9; C3 starts a character and A9 continues it, so the count is 3.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void JoinGuildRoom(const std::string& guildID) {
    if (auto* chat = ChatServer::Instance()) chat->Request().JoinGuildRoom(guildID);
}

}  // namespace

void GuildListHeaders::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void GuildListHeaders::Awake() {
    const std::pair<ColumnHeader*, GuildSort> headers[] = {{nameHeader.Get(), GuildSort::Name},
                                                           {levelHeader.Get(), GuildSort::Level},
                                                           {memberCountHeader.Get(), GuildSort::Members}};
    for (const auto& [header, key] : headers)
        if (auto* button = header->Button()) button->OnClick.Add(this, [this, key] { Click(key); });
    ShowIndicators();
}

void GuildListHeaders::Click(GuildSort key) {
    // A click on the sorted column flips its order, and another column starts ascending. From Name
    // ascending, a click on Name gives Name descending, and one on Level then gives Level
    // ascending.
    SetSortingState(key == sorting.first ? Sorting{key, SortOrder_EXT::Reverse(sorting.second)}
                                         : Sorting{key, SortOrder::Ascending});
}

void GuildListHeaders::SetSortingState(Sorting value) {
    // Without this return, setting the same state again would fetch the list again, as the list
    // window listens to the event.
    if (value == sorting) return;
    sorting = value;
    ShowIndicators();
    OnSortingChanged.Raise();
}

void GuildListHeaders::ShowIndicators() {
    const std::pair<ColumnHeader*, GuildSort> headers[] = {{nameHeader.Get(), GuildSort::Name},
                                                           {levelHeader.Get(), GuildSort::Level},
                                                           {memberCountHeader.Get(), GuildSort::Members}};
    for (const auto& [header, key] : headers)
        if (auto* indicator = header->Indicator())
            indicator->SetOrder(key == sorting.first ? std::optional(sorting.second) : std::nullopt);
}

void GuildListRecruitmentFilters::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("RecruitOpen", [this] { SetSelection(Selected::Open); });
    fields.Action("RecruitApplication", [this] { SetSelection(Selected::Application); });
    fields.Action("RecruitAny", [this] { SetSelection(Selected::Any); });
}

void GuildListRecruitmentFilters::SetSelection(Selected value) {
    if (value == selection) return;
    selection = value;
    OnValueChanged.Raise();
    ShowSelection();
}

void GuildListRecruitmentFilters::ShowSelection() {
    openButton->SetOnOffState(OnWhen(selection == Selected::Open));
    applicationButton->SetOnOffState(OnWhen(selection == Selected::Application));
    anyButton->SetOnOffState(OnWhen(selection == Selected::Any));
}

void GuildListSearchTypeMenu::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("showOnlyIfAdvancedMode", showOnlyIfAdvancedMode);
    fields.Action("BasicSearch", [this] { SetMode(SearchMode::Basic); });
    fields.Action("AdvancedSearch", [this] { SetMode(SearchMode::Advanced); });
}

void GuildListSearchTypeMenu::SetMode(SearchMode value) {
    const bool changed = value != mode;
    mode = value;
    // The mode is stored before the event, because the list window reads Mode() in answer. The
    // buttons are set even when nothing changed, so the first SetMode still brings them into line.
    if (changed) OnSearchModeChanged.Raise();
    basicViewButton->SetOnOffState(OnWhen(mode == SearchMode::Basic));
    advancedViewButton->SetOnOffState(OnWhen(mode == SearchMode::Advanced));
    if (auto* advanced = showOnlyIfAdvancedMode.Get()) advanced->SetActive(mode == SearchMode::Advanced);
}

void GuildListing::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Info", [this] {
        // The message is the guild's own text, shown as written.
        MessageBoxUIAsset::ShowInScene("Guild Info", engine::RichText::Escape(guild.recruitmentMessage), "OK",
                                       std::nullopt);
    });
    fields.Action("Recruit", [this] { AttemptToJoin(); });
}

std::string GuildListing::MemberCountText(const GuildDisplayData& guild) {
    const auto* settings = Settings();
    return FormatComposite("{0}/{1}", guild.memberCount,
                           settings ? settings->GetMemberCapAtLevel(guild.level) : -1);
}

void GuildListing::Setup(const GuildDisplayData& shown, std::function<void()> onJoin) {
    // The row keeps its own copy, since Info and Recruit may be clicked long after the list that
    // filled it is gone.
    guild = shown;
    onGuildJoin = std::move(onJoin);
    guildNameText->SetText(guild.name);
    guildLevelText->SetText(std::to_string(guild.level));
    guildMemberCountText->SetText(MemberCountText(guild));
    const bool open = guild.entryProcess == GuildEntryProcess::Open;
    const bool applying = guild.entryProcess == GuildEntryProcess::InviteOnly;
    // A guild with any other entry process shows no button. A player already in a guild sees the
    // button but can't press it.
    recruitmentButton->Owner().SetActive(open || applying);
    recruitmentButton->SetText(applying ? "Apply" : "Join");
    recruitmentButton->SetInteractable(!PlayerHasGuild());
}

void GuildListing::AttemptToJoin() {
    if (guild.entryProcess == GuildEntryProcess::InviteOnly) {
        Windows::Open(ScreenWindows::GUILD_APPLICATION, guild);
        return;
    }
    if (guild.entryProcess != GuildEntryProcess::Open) return;
    auto request = std::make_shared<JoinGuildRequest>(guild.guildID);
    // The callback is copied into the handler, so a later Setup of this row for another guild
    // doesn't change which one runs. The chat room is joined just when the answer carries a guild
    // state.
    request->OnJoin.Add(this, [joined = onGuildJoin](const GuildStateData* state) {
        if (state) JoinGuildRoom(state->guildID);
        GuildScene::LoadIfInGuild(nullptr);
        if (joined) joined();
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ErrorHandlingUtil::ShowAsError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildListWindow::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
    fields.Action("Search", [this] { Search(); });
    fields.Action("Create", [] { GuildCreationWindowAsset::CreateAndShowInScene(); });
}

int GuildListWindow::PageCount(std::int64_t totalGuilds, int perPage) {
    if (perPage <= 0) return 0;
    // Rounds up so that a part page counts: 41 guilds at 20 a page give 2.05, hence 3 pages.
    // Dividing as integers would lose the fraction before rounding.
    return static_cast<int>(std::ceil(static_cast<double>(totalGuilds) / static_cast<double>(perPage)));
}

void GuildListWindow::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    // Set before the listener goes on, so choosing the first mode doesn't send a request; the call
    // at the end of set-up does.
    guildListSearchTypeMenu->SetMode(SearchMode::Basic);
    Listen(guildListSearchTypeMenu->OnSearchModeChanged, &GuildListWindow::OnSearchModeChanged);
    const auto* settings = Settings();
    const int cap = settings ? settings->GetMemberCapAtLevel(settings->maxLevel) : 0;
    guildsPerPage = settings ? settings->maxGuildsPerPage : 0;
    minGuildMemberFilterValue->SetMaxValue(cap);
    maxGuildMemberFilterValue->SetMaxValue(cap);
    // The upper member filter starts at the cap of the highest guild level, wide open until the
    // player lowers it.
    maxGuildMemberFilterValue->SetValue(cap);
    Listen(guildListHeaders->OnSortingChanged, &GuildListWindow::RequestUpdatedGuildList);
    // The two member filters push each other so that the lower doesn't stay above the upper.
    // Raising the lower to 30 with the upper at 20 lifts the upper to 30; its listener then finds
    // 30 not below 30 and stops, so the two don't call each other without end.
    Listen(minGuildMemberFilterValue->OnValueChanged, [this] {
        if (maxGuildMemberFilterValue->Value() < minGuildMemberFilterValue->Value())
            maxGuildMemberFilterValue->SetValue(minGuildMemberFilterValue->Value());
    });
    Listen(maxGuildMemberFilterValue->OnValueChanged, [this] {
        if (maxGuildMemberFilterValue->Value() < minGuildMemberFilterValue->Value())
            minGuildMemberFilterValue->SetValue(maxGuildMemberFilterValue->Value());
    });
    Listen(pageNumberInput->OnValueChanged, [this] {
        // The player counts pages from 1 and the request from 0, so page 3 is sent as 2.
        page = pageNumberInput->Value() - 1;
        RequestUpdatedGuildList();
    });
    RequestUpdatedGuildList();
}

void GuildListWindow::Search() {
    // The old page may lie past the end of the new results, so a search starts from the first.
    page = 0;
    pageNumberInput->SetValue(1);
    RequestUpdatedGuildList();
}

void GuildListWindow::OnSearchModeChanged() {
    page = 0;
    pageNumberInput->SetValue(1);
    const auto* settings = Settings();
    const int perPage = settings ? settings->maxGuildsPerPage : 0;
    // Advanced mode asks for one guild fewer, so a setting of 10 gives 9. This has to be set
    // before the request, as ShowGuilds uses the same number to count the pages.
    guildsPerPage = guildListSearchTypeMenu->Mode() == SearchMode::Basic ? perPage : perPage - 1;
    RequestUpdatedGuildList();
}

GuildListFilterData GuildListWindow::GetFilterData() const {
    GuildListFilterData filter(nameInputField->GetText());
    // Basic mode sends the name alone; values left in the advanced controls stay there but are not
    // sent.
    if (guildListSearchTypeMenu->Mode() == SearchMode::Basic) return filter;
    const auto selection = static_cast<int>(recruitmentFilters->Selection());
    filter.minMembers = minGuildMemberFilterValue->Value();
    filter.maxMembers = maxGuildMemberFilterValue->Value();
    filter.minGuildLevel = minGuildLevelFilterValue->Value();
    // The selection's number is read as two bits: 1 sets open recruitment, 2 sets recruitment by
    // application, and 3 sets both. Renumbering the enumerators would change the filter.
    filter.openRecruitment = (selection & 1) != 0;
    filter.applicationRecruitment = (selection & 2) != 0;
    return filter;
}

void GuildListWindow::RequestUpdatedGuildList() {
    guildListings->Clear();
    const auto& [sort, order] = guildListHeaders->SortingState();
    auto request = std::make_shared<ListGuildsRequest>(page, guildsPerPage, GetFilterData(), sort, order);
    request->OnGetList.Add(this, [this](const std::vector<GuildDisplayData>& guilds, std::int64_t total,
                                        std::optional<DateTime>) { ShowGuilds(guilds, total); });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildListWindow::ShowGuilds(const std::vector<GuildDisplayData>& guilds, std::int64_t total) {
    guildListings->Show<GuildListing>(guilds, [this](GuildListing& row, const GuildDisplayData& guild) {
        row.Setup(guild, [window = TypedAsset()] {
            if (window) window->Close();
        });
    });
    totalGuilds = total;
    // Clamping the page into the new range may change it, which asks for that page.
    pageNumberInput->SetMaxValue(PageCount(totalGuilds, guildsPerPage));
}

void GuildCreationWindowAsset::CreateAndShowInScene() {
    // A player in a guild is refused before the price is looked at. After that, gold equal to the
    // fee is enough: 500 against a fee of 500 opens the window.
    if (PlayerHasGuild()) {
        MessageBoxUIAsset::ShowAsError("In Guild", "You can't create a guild while still in a guild.", "ok");
        return;
    }
    const auto* settings = Settings();
    const std::int64_t cost = settings ? settings->creationCost : 0;
    const auto gold = PlayerState::Current().inventory.GetCurrency("gold");
    if (gold >= cost) {
        Show();
        return;
    }
    MessageBoxUIAsset::ShowAsError(7, FormatComposite("You cannot afford the {0} gold creation fee.", cost));
}

void GuildCreationWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Create", [this] { OnSubmit(); });
}

// Lets ASCII letters and digits through and answers the null character for anything else, such as
// é. NameProblem still checks the whole name on submit.
char32_t GuildCreationWindow::ValidateNameCharacters(const std::string&, int, char32_t added) {
    const bool letterOrDigit = (added >= U'a' && added <= U'z') || (added >= U'A' && added <= U'Z') ||
                               (added >= U'0' && added <= U'9');
    return letterOrDigit ? added : U'\0';
}

// Gives the first problem found as a text for the player, or an empty string for a name that fits.
// Length counts characters, not bytes, so an accented name of the right length is told about its
// letters and not its length.
std::string GuildCreationWindow::NameProblem(const std::string& name) {
    if (name.empty()) return "Guild name cannot be blank.";
    const int length = CharacterCount(name);
    if (length > Guild::GUILD_NAME_MAX_LENGTH)
        return FormatComposite("Guild name cannot be longer than {0} characters.",
                               Guild::GUILD_NAME_MAX_LENGTH);
    if (length < Guild::GUILD_NAME_MIN_LENGTH)
        return FormatComposite("Guild name cannot be shorter than {0} characters.",
                               Guild::GUILD_NAME_MIN_LENGTH);
    // Built once, on the first call that gets this far, since compiling a regex is costly. The
    // match must cover the entire name, not a part of it.
    static const std::regex pattern{std::string(Guild::GUILD_NAME_REGEX)};
    if (!std::regex_match(name, pattern)) return "Guild name can only contain letters and numbers.";
    return {};
}

void GuildCreationWindow::OnSetup() {
    // The text is overwritten below, so the format is taken once and kept for a later set-up.
    if (costFormat.empty()) costFormat = costDescription->GetText();
    const auto* settings = Settings();
    costDescription->SetText(FormatComposite(costFormat, settings ? settings->creationCost : 0));
    guildNameField->onValidateInput = &GuildCreationWindow::ValidateNameCharacters;
}

void GuildCreationWindow::OnSubmit() {
    const auto name = guildNameField->GetText();
    if (const auto problem = NameProblem(name); !problem.empty()) {
        MessageBoxUIAsset::ShowAsError("Error", problem, "OK");
        return;
    }
    // The word check comes after the format check, and runs when the codex has a filter.
    if (const auto& filter = Codex::ProfanityFilter().Content();
        filter && StringUtil::HasBadWords(*filter, name)) {
        MessageBoxUIAsset::ShowAsError(4, "You can't use that name.");
        return;
    }
    auto request = std::make_shared<CreateGuildRequest>(name);
    request->OnCreate.Add(this, [window = TypedAsset()](const GuildStateData* state) {
        if (state) JoinGuildRoom(state->guildID);
        if (window) window->Close();
        GuildScene::LoadIfInGuild(nullptr);
        if (auto* tracking = TrackingController::Instance()) tracking->TrackGuildCreatePayment();
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ErrorHandlingUtil::ShowAsError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

// This one call also registers the types of the other guild screens, from the hall to the
// announcements. The creation window gets no key here, as it is opened through its own
// CreateAndShowInScene.
void RegisterGuildScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<GuildListWindow>(app, ScreenWindows::GUILD_LIST);
    RegisterWindow<GuildCreationWindow>(app);
    types.Register<GuildListHeaders>();
    types.Register<GuildListRecruitmentFilters>();
    types.Register<GuildListSearchTypeMenu>();
    types.Register<GuildListing>();
    RegisterGuildHallTypes(app);
    RegisterApplicationTypes(app);
    RegisterGuildActivitiesTypes(app);
    RegisterGuildRankTypes(app);
    RegisterGuildAnnouncementTypes(app);
}

}  // namespace corvel
