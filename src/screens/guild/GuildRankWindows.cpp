/*
 * Runs two guild windows, one for the permissions of a rank and one for the names of the ranks.
 * Each window asset takes its starting values from the guild cache, holds the player's edits in a
 * map of its own with a dirty flag, and sends that map to the server on Apply. The scene
 * components keep no edits: they fill their controls, write changes back to the asset and follow
 * its events to enable Apply or redraw. Actions that would drop edits pass through
 * PromptToSaveBefore first.
 */
#include "screens/guild/GuildRankWindows.h"

#include <vector>

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/ButtonColors.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

namespace {

// Null when there is no cache or the player is in no guild. The pointer points into the cache and
// owns nothing, so callers read it at once and don't store it.
const Guild* CachedGuild() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild() ? &cache->cachedGuild : nullptr;
}

bool MayEditRanks() {
    const auto* guild = CachedGuild();
    return guild && guild->IsPermittedMember(GuildPermission::EditRank);
}

/// The guild's ranks, or the defaults of a new guild for a player in none or a guild sent without them.
GuildRankData RankData() {
    // A cached guild can lack its ranks, so both are checked. If the codex has no defaults either,
    // the result is an empty GuildRankData. The caller gets a copy either way.
    if (const auto* guild = CachedGuild(); guild && guild->GuildRanks) return *guild->GuildRanks;
    const auto& settings = Codex::GuildSettings().Content();
    return settings && settings->defaultRanks ? *settings->defaultRanks : GuildRankData{};
}

/// The guild's name for the rank, or the rank's own name where the guild has none.
std::string RankName(GuildRank rank) {
    // Only a missing entry falls back to the enum's name; an entry that holds an empty string is
    // returned as it is.
    const auto ranks = RankData();
    const auto found = ranks.rankNames.find(rank);
    return found != ranks.rankNames.end() ? found->second : std::string(engine::EnumName(rank));
}

void ShowSaved() {
    MessageBoxUIAsset::ShowInScene("Success", "Your changes have been saved.", "OK", std::nullopt);
}

void ShowServerError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
}

}  // namespace

// Saves nothing itself. With no edits the action runs before this returns; otherwise it runs
// later, if the player presses Okay, and Cancel drops it. Actions must therefore check that what
// they captured still exists.
void PromptToSaveBefore(bool dirty, std::function<void()> action) {
    if (!dirty) {
        action();
        return;
    }
    auto box = MessageBoxUIAsset::ShowInScene(
        "Warning", "You have unsaved changes that you will lose if you proceed. Continue?", "Okay", "Cancel");
    box->OnOkayEvent.Add(std::move(action));
}

GuildEditPermissionsWindowUIAsset::GuildEditPermissionsWindowUIAsset() : CanEdit(MayEditRanks()) {
    LoadPermissions();
}

// Rebuilds the map for currentRank from the cached ranks, which discards edits not yet uploaded.
// Clearing the flag also tells the listeners, so Apply goes back to disabled.
void GuildEditPermissionsWindowUIAsset::LoadPermissions() {
    currentPermissionSettings = GetPermissionsForRankAsBoolMap(RankData(), currentRank);
    SetDirty(false);
}

void GuildEditPermissionsWindowUIAsset::SetDirty(bool value) {
    dirty = value;
    OnDirtyFlagUpdate.Raise(value);
}

// A permission absent from the map counts as not granted, and looking it up adds no entry to the
// map that is later uploaded.
bool GuildEditPermissionsWindowUIAsset::GetPermissionSetting(GuildPermission permission) const {
    const auto found = currentPermissionSettings.find(permission);
    return found != currentPermissionSettings.end() && found->second;
}

// The flag records that something was touched, not that it differs from the stored value: ticking
// a box and unticking it again still leaves the window dirty.
void GuildEditPermissionsWindowUIAsset::SetPermissionSetting(GuildPermission permission, bool value) {
    currentPermissionSettings.insert_or_assign(permission, value);
    SetDirty(true);
}

// The order matters: LoadPermissions reads currentRank, and the listeners of OnCurrentRankChanged
// redraw from the map, so the map must already be the new rank's when the event is raised.
void GuildEditPermissionsWindowUIAsset::SetCurrentRank(GuildRank rank) {
    currentRank = rank;
    LoadPermissions();
    OnCurrentRankChanged.Raise(rank);
}

void GuildEditPermissionsWindowUIAsset::PromptToSaveBefore(std::function<void()> action) {
    corvel::PromptToSaveBefore(dirty, std::move(action));
}

void GuildEditPermissionsWindowUIAsset::Close() {
    PromptToSaveBefore([window = std::weak_ptr(SharedWindow())] {
        // Close can't be called again here: the flag is still set after Okay, so it would only ask
        // once more. The weak pointer covers a window that has gone before the box is answered.
        if (auto shown = std::static_pointer_cast<GuildEditPermissionsWindowUIAsset>(window.lock()))
            shown->CloseWithoutAsking();
    });
}

void GuildEditPermissionsWindowUIAsset::UploadToServer() {
    // The whole map goes, GvG too, though the editor never shows it.
    auto request = std::make_shared<SetGuildRankPermissionsRequest>(currentRank, currentPermissionSettings);
    auto self = std::static_pointer_cast<GuildEditPermissionsWindowUIAsset>(SharedWindow());
    // Only success clears the flag. After an error the edits and the dirty state remain, so Apply
    // stays available for another try.
    request->OnSuccess.Add(self, [this] {
        SetDirty(false);
        ShowSaved();
    });
    request->OnError.Add(self, &ShowServerError);
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildEditPermissionsRankToggleGroup::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    // The actions carry the enum's names, not the guild's own, so they stay the same when a guild
    // renames its ranks.
    for (const auto each : RANKS)
        fields.Action(std::string(engine::EnumName(each)), [this, each] { Click(each); });
}

// Each rank in RANKS needs a case here, because SetRank and RefreshNames use the result for those
// ranks unchecked. Other values, None among them, give null.
StandardCorvelButtonSpawnerBehaviour* GuildEditPermissionsRankToggleGroup::Button(GuildRank value) const {
    switch (value) {
        case GuildRank::Officer:
            return officerButton.Get();
        case GuildRank::Veteran:
            return veteranButton.Get();
        case GuildRank::Member:
            return memberButton.Get();
        case GuildRank::Recruit:
            return recruitButton.Get();
        default:
            return nullptr;
    }
}

void GuildEditPermissionsRankToggleGroup::SetUp(std::shared_ptr<GuildEditPermissionsWindowUIAsset> window,
                                                GuildRank start) {
    parent = window;
    // Resetting to None makes SetRank see a change whatever the start rank is; without it, a start
    // equal to the rank already held would return early and leave the buttons unset.
    rank = GuildRank::None;
    SetRank(start);
    RefreshNames();
}

void GuildEditPermissionsRankToggleGroup::SetRank(GuildRank value) {
    if (!Button(value) || value == rank) return;
    for (const auto each : RANKS)
        Button(each)->SetOnOffState(each == value ? OnOffState::On : OnOffState::Off);
    rank = value;
}

void GuildEditPermissionsRankToggleGroup::RefreshNames() {
    // Rank names are the officers' own words.
    for (const auto each : RANKS) Button(each)->SetText(engine::RichText::Escape(RankName(each)));
}

// The lit button moves only inside the action, so it stays on the old rank if the player cancels.
// Clicking the rank already shown changes no button, but SetCurrentRank still reloads it and drops
// its edits.
void GuildEditPermissionsRankToggleGroup::Click(GuildRank clicked) {
    const auto window = parent.lock();
    if (!window) return;
    window->PromptToSaveBefore(
        [group = engine::Ref<GuildEditPermissionsRankToggleGroup>(this), weak = parent, clicked] {
            const auto shown = weak.lock();
            if (!group || !shown) return;
            group->SetRank(clicked);
            shown->SetCurrentRank(clicked);
        });
}

void GuildEditPermissionsField::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void GuildEditPermissionsField::Setup(std::shared_ptr<GuildEditPermissionsWindowUIAsset> window,
                                      GuildPermission value, bool canEdit) {
    parent = window;
    permission = value;
    permissionNameLabel->SetText(GuildPermission_EXT::GetNameText(value));
    RefreshCheckbox();
    permissionCheckbox->SetInteractable(canEdit);
}

// The handler is removed before it is added, so repeated calls leave one subscription. The value
// is set while unsubscribed and without notice, so showing a stored setting doesn't reach Changed
// and mark the window dirty.
void GuildEditPermissionsField::RefreshCheckbox() {
    const auto window = parent.lock();
    permissionCheckbox->OnValueChanged.RemoveOwner(this);
    permissionCheckbox->SetIsOnWithoutNotify(window && window->GetPermissionSetting(permission));
    permissionCheckbox->OnValueChanged.Add(this, &GuildEditPermissionsField::Changed);
}

void GuildEditPermissionsField::Changed(bool value) {
    if (const auto window = parent.lock()) window->SetPermissionSetting(permission, value);
}

void GuildEditPermissionsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Apply", [this] { Apply(); });
    fields.Action("EditRanks", [this] { EditRanks(); });
}

void GuildEditPermissionsWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    windowFrame->SetTitle(window->CanEdit ? "Edit Guild Permissions" : "View Guild Permissions");
    toggleGroup->SetUp(window, window->GetCurrentRank());
    Listen(window->OnCurrentRankChanged, [this](GuildRank) { Reload(); });
    // The window loaded its first rank in its constructor, before anything listened, so the first
    // fill has to be done by hand.
    Reload();
    applyButton->Owner().SetActive(window->CanEdit);
    if (window->CanEdit) {
        Listen(window->OnDirtyFlagUpdate, [this](bool dirty) { applyButton->SetInteractable(dirty); });
        // The listener hears only later changes, so the button's first state is taken from the
        // flag.
        applyButton->SetInteractable(window->Dirty());
    }
}

// Redraws from the window's map and doesn't load it again, so unsaved ticks survive. Rank names
// are read afresh from the cache.
void GuildEditPermissionsWindow::Reload() {
    const auto window = TypedAsset();
    if (!window) return;
    toggleGroup->RefreshNames();
    permissionsFields->Show<GuildEditPermissionsField>(
        std::vector(displayedPermissions.begin(), displayedPermissions.end()),
        [&](GuildEditPermissionsField& field, GuildPermission permission) {
            field.Setup(window, permission, window->CanEdit);
        });
}

// A refusal sends nothing and leaves the edits in place.
void GuildEditPermissionsWindow::Apply() {
    const auto window = TypedAsset();
    if (!window) return;
    // Rights may have changed since the window opened.
    if (MayEditRanks())
        window->UploadToServer();
    else
        MessageBoxUIAsset::ShowInScene("Permission Denied", "You don't have permission to edit permissions",
                                       "OK", std::nullopt);
}

void GuildEditPermissionsWindow::EditRanks() {
    const auto window = TypedAsset();
    if (!window) return;
    window->PromptToSaveBefore([root = engine::Ref<GuildEditPermissionsWindow>(this)] {
        const auto names = GuildEditRankNamesWindowUIAsset::CreateAndShowInScene();
        // The permissions window stays open beneath, and its buttons may show old rank names, so
        // it redraws once the names window closes.
        names->OnClose.Add([root] {
            if (root) root->Reload();
        });
    });
}

// Without cached ranks the map starts empty, while the fields still show the fallback names. An
// upload then carries only the ranks that were typed in: renaming just Veteran sends one entry.
GuildEditRankNamesWindowUIAsset::GuildEditRankNamesWindowUIAsset() : CanEdit(MayEditRanks()) {
    if (const auto* guild = CachedGuild(); guild && guild->GuildRanks)
        currentRankNames = guild->GuildRanks->rankNames;
}

void GuildEditRankNamesWindowUIAsset::SetDirty(bool value) {
    dirty = value;
    OnDirtyFlagUpdate.Raise(value);
}

void GuildEditRankNamesWindowUIAsset::SetGuildRankName(GuildRank rank, const std::string& name) {
    currentRankNames.insert_or_assign(rank, name);
    SetDirty(true);
}

void GuildEditRankNamesWindowUIAsset::PromptToSaveBefore(std::function<void()> action) {
    corvel::PromptToSaveBefore(dirty, std::move(action));
}

void GuildEditRankNamesWindowUIAsset::Close() {
    PromptToSaveBefore([window = std::weak_ptr(SharedWindow())] {
        // The qualified call goes straight to the base class. A plain Close would come back to
        // this override with the flag still set and ask again.
        if (auto shown = window.lock()) shown->AbstractWindowedUIAsset::Close();
    });
}

void GuildEditRankNamesWindowUIAsset::UploadToServer() {
    // The names go as typed: the server judges them.
    auto request = std::make_shared<SetGuildRankNamesRequest>(currentRankNames);
    auto self = std::static_pointer_cast<GuildEditRankNamesWindowUIAsset>(SharedWindow());
    request->OnSuccess.Add(self, [this] {
        SetDirty(false);
        ShowSaved();
    });
    request->OnError.Add(self, &ShowServerError);
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildEditRankNamesField::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// The window must not be null, as CanEdit is read from it. The old handler is removed before the
// text is filled in, and a new one is added only for a player who may edit.
void GuildEditRankNamesField::Setup(std::shared_ptr<GuildEditRankNamesWindowUIAsset> window, GuildRank value,
                                    int position) {
    parent = window;
    rank = value;
    rankNameLabel->SetText("Rank #" + std::to_string(position) + ":");
    rankNameInputField->OnValueChanged.RemoveOwner(this);
    rankNameInputField->SetTextWithoutNotify(RankName(value));
    rankNameInputField->SetInteractable(window->CanEdit);
    if (auto* pencil = rankEditPencil.Get()) pencil->Owner().SetActive(window->CanEdit);
    if (window->CanEdit)
        rankNameInputField->OnValueChanged.Add(this, [this](const std::string& text) {
            if (const auto shown = parent.lock()) shown->SetGuildRankName(rank, text);
        });
}

void GuildEditRankNamesWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Apply", [this] {
        if (const auto window = TypedAsset()) window->UploadToServer();
    });
}

void GuildEditRankNamesWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    windowFrame->SetTitle(window->CanEdit ? "Edit Names" : "Rank Names");
    std::vector<std::pair<GuildRank, int>> ranks;
    // Positions count from one, so the entry at index 0 is labelled "Rank #1:". Each is paired
    // with its rank because the row callback receives the item without its index.
    for (std::size_t i = 0; i < displayedRanks.size(); ++i)
        ranks.emplace_back(displayedRanks[i], static_cast<int>(i) + 1);
    rankNamesFields->Show<GuildEditRankNamesField>(
        ranks, [&](GuildEditRankNamesField& field, const std::pair<GuildRank, int>& rank) {
            field.Setup(window, rank.first, rank.second);
        });
    applyButton->Owner().SetActive(window->CanEdit);
    if (window->CanEdit) {
        Listen(window->OnDirtyFlagUpdate, [this](bool dirty) { applyButton->SetInteractable(dirty); });
        applyButton->SetInteractable(window->Dirty());
    }
}

void GuildEditRankNamesWindow::OnUpload() {
    if (const auto window = TypedAsset()) window->Close();
}

void RegisterGuildRankTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<GuildEditPermissionsWindow>(app, ScreenWindows::GUILD_PERMISSIONS);
    RegisterWindow<GuildEditRankNamesWindow>(app);
    types.Register<GuildEditPermissionsRankToggleGroup>();
    types.Register<GuildEditPermissionsField>();
    types.Register<GuildEditRankNamesField>();
}

}  // namespace corvel
