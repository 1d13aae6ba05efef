/*
 * Shows the guild announcement for reading or editing, marks it read, and sends guild invitations.
 * The guild's data comes from the shared GuildCache, which may be absent, so the helpers then give
 * an empty text or no permission. The two announcement windows copy the cached text when built,
 * listen to the cache between OnPushed and OnPopped, and compare their copy with the cache to tell
 * whether the text itself changed. The invitation window sends names through the game server and
 * adverts through the chat server, whose replies arrive as events and not through a request's own
 * handlers.
 */
#include "screens/guild/GuildAnnouncementWindows.h"

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TextUtil.h"
#include "screens/ScreenWindows.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

std::string CachedAnnouncement() {
    const auto cache = GuildCache::Current();
    return cache ? cache->cachedGuild.AnnouncementMessage : std::string();
}

bool MayChangeAnnouncement() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild() &&
           cache->cachedGuild.IsPermittedMember(GuildPermission::ChangeAnnouncement);
}

void MarkAnnouncementSeen() {
    if (const auto cache = GuildCache::Current()) cache->SetHasViewedLatestGuildAnnouncement(true);
}

void ShowServerError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
}

void ShowBox(std::string title, std::string message) {
    MessageBoxUIAsset::ShowInScene(std::move(title), std::move(message), "OK", std::nullopt);
}

/// The editor for a member allowed to change the announcement, the notice for everybody else, decided now.
void OpenAnnouncement() {
    if (MayChangeAnnouncement())
        GuildAnnouncementEditorUIWindowAsset::CreateAndShowInScene();
    else
        GuildAnnouncementUIWindowAsset::CreateAndShowInScene();
}

}  // namespace

// The published text must stay declared before the pending one in the class: members are built in
// that order, and the second is copied from the first. Being equal at the start, they mean that
// nothing is unsaved.
GuildAnnouncementEditorUIWindowAsset::GuildAnnouncementEditorUIWindowAsset()
    : LatestPublishedAnnouncement(CachedAnnouncement()), PendingAnnouncement(LatestPublishedAnnouncement) {}

void GuildAnnouncementEditorUIWindowAsset::OnPushed() {
    MarkAnnouncementSeen();
    if (const auto cache = GuildCache::Current())
        cache->OnGuildChanged.Listen(this, &GuildAnnouncementEditorUIWindowAsset::OnGuildChanged);
}

void GuildAnnouncementEditorUIWindowAsset::OnPopped() {
    if (const auto cache = GuildCache::Current()) cache->OnGuildChanged.RemoveOwner(this);
}

void GuildAnnouncementEditorUIWindowAsset::OnGuildChanged() {
    // A member who has lost the right is moved to the notice. The base Close is called because
    // this class's own would ask about unsaved changes, which the member may no longer save.
    if (!MayChangeAnnouncement()) {
        GuildAnnouncementUIWindowAsset::CreateAndShowInScene();
        ShowBox("Permision Change",
                "Your Guild Permisions have changed. You may no longer edit the guild announcement.");
        AbstractWindowedUIAsset::Close();
        return;
    }
    const auto current = CachedAnnouncement();
    // Warns when the new text is neither the one known before nor the one typed here. With A
    // published and B typed, a cached C warns, while a cached B doesn't. Either way the cached
    // text becomes the published one, so B against C still counts as unsaved.
    if (current != LatestPublishedAnnouncement && current != PendingAnnouncement) {
        // Several changes in a row share one box; a new one opens once the last is gone or
        // disposed.
        const auto shown = announcementChangedByOthersWarning.lock();
        if (!shown || shown->CurrentState() == UIAssetState::Disposed)
            announcementChangedByOthersWarning = MessageBoxUIAsset::ShowInScene(
                "Warning", "Someone else has changed the message. Saving will overwrite theirs.", "OK",
                std::nullopt);
    }
    LatestPublishedAnnouncement = current;
}

void GuildAnnouncementEditorUIWindowAsset::Save() {
    if (!UnsavedChangesExist()) return;
    auto request = std::make_shared<SetGuildAnnouncementRequest>(PendingAnnouncement);
    auto self = std::static_pointer_cast<GuildAnnouncementEditorUIWindowAsset>(SharedWindow());
    request->OnSuccess.Add(self, [this] {
        // When the cache holds the sent text, this takes it over as the published one and
        // UnsavedChangesExist turns false, so closing no longer asks.
        OnGuildChanged();
        ShowBox("Success", "The announcement has been updated.");
        // The player's own change is read already.
        MarkAnnouncementSeen();
    });
    request->OnError.Add(self, &ShowServerError);
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildAnnouncementEditorUIWindowAsset::Close() {
    if (!UnsavedChangesExist()) {
        AbstractWindowedUIAsset::Close();
        return;
    }
    auto box = MessageBoxUIAsset::ShowInScene(
        "Leave", "Are you sure you want to leave without applying your changes?", "Yes", "No");
    // The box holds the window weakly, so an unanswered question doesn't keep it alive. The call
    // names the base Close, since the override would find the same unsaved text and ask again.
    box->OnOkayEvent.Add([window = std::weak_ptr(SharedWindow())] {
        if (const auto shown = window.lock()) shown->AbstractWindowedUIAsset::Close();
    });
}

void GuildAnnouncementEditorWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Save", OnAsset(&GuildAnnouncementEditorUIWindowAsset::Save));
}

void GuildAnnouncementEditorWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    // The pending text already equals this one, so the field is filled without raising a change,
    // before the listener goes on.
    messageInput->SetTextWithoutNotify(window->LatestPublishedAnnouncement);
    Listen(messageInput->OnValueChanged, [this](const std::string& text) {
        if (const auto shown = TypedAsset()) shown->PendingAnnouncement = text;
    });
}

GuildAnnouncementUIWindowAsset::GuildAnnouncementUIWindowAsset()
    : AnnouncementMessage(CachedAnnouncement()) {}

void GuildAnnouncementUIWindowAsset::OnPushed() {
    MarkAnnouncementSeen();
    if (const auto cache = GuildCache::Current())
        cache->OnGuildChanged.Listen(this, &GuildAnnouncementUIWindowAsset::OnGuildChanged);
}

void GuildAnnouncementUIWindowAsset::OnPopped() {
    if (const auto cache = GuildCache::Current()) cache->OnGuildChanged.RemoveOwner(this);
}

void GuildAnnouncementUIWindowAsset::OnGuildChanged() {
    const auto current = CachedAnnouncement();
    if (current == AnnouncementMessage) return;
    ShowBox("Update", "The guild announcement has been changed");
    MarkAnnouncementSeen();
    // Remembering the new text keeps the next event from telling of the same change again.
    AnnouncementMessage = current;
}

void GuildAnnouncementWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void GuildAnnouncementWindow::OnSetup() {
    if (const auto window = TypedAsset()) messageText->SetText(window->AnnouncementMessage);
    if (const auto cache = GuildCache::Current())
        Listen(cache->OnGuildChanged, &GuildAnnouncementWindow::ShowCurrent);
    ShowCurrent();
}

void GuildAnnouncementWindow::ShowCurrent() {
    messageText->SetText(CachedAnnouncement());
}

void NewGuildAnnouncementIndicator::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void NewGuildAnnouncementIndicator::Start() {
    Refresh();
}

void NewGuildAnnouncementIndicator::Update() {
    // Every frame: a window marks the announcement read as it opens, and a sync can bring a new one.
    Refresh();
}

void NewGuildAnnouncementIndicator::Refresh() {
    const auto cache = GuildCache::Current();
    // Outside a guild there is no announcement to mark, and nothing stored is read.
    const bool unread = cache && cache->IsInGuild() && !cache->HasViewedLatestGuildAnnouncement();
    // This runs every frame, so the node is touched just when its state has to change.
    if (icon->ActiveSelf() != unread) icon->SetActive(unread);
}

void GuildInviteByNameUIAsset::CreateAndShowInScene() {
    // The checks need fresh data, since rights and member numbers may have changed since the last
    // sync. The first that fails gives its reason; a guild with 50 of 50 members counts as full.
    GuildUtil::WithUpToDateGuildData([] {
        const auto cache = GuildCache::Current();
        if (!cache || !cache->IsInGuild()) {
            ShowBox("Sorry", "You are not in a guild.");
        } else if (!cache->cachedGuild.IsPermittedMember(GuildPermission::Invite)) {
            ShowBox("Sorry", "You don't have permission to do that.");
        } else if (cache->cachedGuild.MemberCount() >= cache->cachedGuild.MemberCap()) {
            ShowBox("Sorry", "The guild is already full.");
        } else {
            Show();
        }
    });
}

void GuildInviteByNameUIAsset::SendGuildInvite(const std::string& name) {
    const auto cache = GuildCache::Current();
    // The guild may have been left since the window opened, so the optional ID is tested before it
    // is read.
    if (!cache || !cache->cachedGuild.GuildID) return;
    auto request = std::make_shared<SendGuildInviteRequest>(*cache->cachedGuild.GuildID, std::nullopt, name);
    request->OnSuccess.Add(SharedWindow(), [name] {
        // The name is as the player typed it.
        ShowBox("Success", "The guild invitation has been sent to " + engine::RichText::Escape(name) + ".");
    });
    request->OnError.Add(SharedWindow(), &ShowServerError);
    Server::Instance()->SendRequest(request);
}

void GuildInviteByNameUIAsset::SendGuildInviteToPublicRoom(ChatRooms room) {
    auto* chat = ChatServer::Instance();
    if (!chat || !chat->Connected()) {
        // Nobody would answer: the advert fails now rather than behind a loading screen for good.
        AdvertAnswered(false);
        return;
    }
    advertListening.Renew();
    advertPending = true;
    ClientViews::Current().ShowLoadingScreen();
    // The reply hides the loading screen even when the window has closed meanwhile.
    auto self = std::static_pointer_cast<GuildInviteByNameUIAsset>(SharedWindow());
    auto& replies = chat->Response();
    replies.OnSendGuildPublicInvite.Add(advertListening, [self](bool sent) { self->AdvertAnswered(sent); });
    replies.OnSendGuildPublicInviteError.Add(advertListening,
                                             [self](const std::string&) { self->AdvertAnswered(false); });
    // A lost connection counts as a failed answer; without this, the loading screen would wait for
    // a reply that can't come.
    chat->OnDisconnect.Add(advertListening, [self] { self->AdvertAnswered(false); });
    chat->Request().SendPublicGuildInstanceInvite(room);
}

// Reply, error and disconnect end here, as does an advert tried without a connection. Renewing
// first ends the listening, so the first outcome is the one told.
void GuildInviteByNameUIAsset::AdvertAnswered(bool sent) {
    advertListening.Renew();
    // The flag is set together with showing the loading screen, so an advert that fails for want
    // of a connection doesn't hide a screen it never put up.
    if (advertPending) ClientViews::Current().HideLoadingScreen();
    advertPending = false;
    // A reply that says it was not sent is a failure, whatever it is called.
    if (sent)
        ShowBox("Success", "Invite has been sent.");
    else
        MessageBoxUIAsset::ShowInScene("Error", std::string(ADVERT_FAILED), "OK", std::nullopt);
}

void GuildInviteByNameUIController::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Send", [this] { Send(); });
    fields.Action("World", [this] {
        if (const auto window = TypedAsset()) window->SendGuildInviteToPublicRoom(ChatRooms::World);
    });
    fields.Action("Province", [this] {
        if (const auto window = TypedAsset()) window->SendGuildInviteToPublicRoom(ChatRooms::Province);
    });
}

void GuildInviteByNameUIController::Send() {
    const auto window = TypedAsset();
    if (!window) return;
    // Trimming first makes a name of nothing but spaces count as missing.
    const auto name = std::string(Trim(nameInputField->GetText()));
    if (name.empty()) {
        ShowBox("Sorry", "You need to provide a name.");
        return;
    }
    window->SendGuildInvite(name);
}

void RegisterGuildAnnouncementTypes(engine::Application& app) {
    // The key opens through OpenAnnouncement, which picks the editor or the notice by the member's
    // rights; the editor therefore gets no key of its own.
    RegisterWindow<GuildAnnouncementWindow>(app, ScreenWindows::GUILD_ANNOUNCEMENT, &OpenAnnouncement);
    RegisterWindow<GuildAnnouncementEditorWindow>(app);
    RegisterWindow<GuildInviteByNameUIController>(app, ScreenWindows::GUILD_INVITE_BY_NAME);
    app.Types().Register<NewGuildAnnouncementIndicator>();
}

}  // namespace corvel
