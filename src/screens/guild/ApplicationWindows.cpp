/*
 * Implements four guild windows: the list of applications, the review of one application, the form
 * for applying to a guild, and the recruitment message editor. They read guild data from the
 * shared GuildCache, which may be absent and is tested before use. Changes go to the server as
 * requests: handlers are attached first, then the loading screen is held, then the request is
 * sent. The list and the message editor also listen to cache events, so they follow changes that
 * arrive while they are open.
 */
#include "screens/guild/ApplicationWindows.h"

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
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TextUtil.h"
#include "screens/ScreenWindows.h"
#include "social/chat/StringUtil.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/ButtonColors.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

// The reason is optional; value_or makes sure the message box gets a string when the server sent
// none.
void ShowServerError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
}

// Without a cache the player counts as not in a guild.
bool InGuild() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild();
}

bool HasBannedWords(const std::string& text) {
    const auto& filter = Codex::ProfanityFilter().Content();
    return filter && StringUtil::HasBadWords(*filter, text);
}

}  // namespace

// Returns the window at once, though it may not be on screen yet. If the cached list is current,
// or there is no server to ask, it tries to show straight away; otherwise it waits for the reply.
// On an error it is not shown, and the error box appears instead.
std::shared_ptr<ApplicationListUIWindowAsset> ApplicationListUIWindowAsset::CreateAndShowInScene() {
    auto window = std::make_shared<ApplicationListUIWindowAsset>();
    const auto cache = GuildCache::Current();
    auto* server = Server::Instance();
    if (!server || (cache && cache->IsApplicationListUpToDate())) {
        window->ShowIfInGuild();
        return window;
    }
    auto request = std::make_shared<GetGuildApplicationsRequest>();
    // Capturing the shared_ptr keeps the window alive until the reply, even if the caller drops
    // the returned pointer.
    request->OnSuccess.Add([window] { window->ShowIfInGuild(); });
    request->OnError.Add(&ShowServerError);
    HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
    return window;
}

// Membership is tested at the moment of showing, not when the request is made, because the player
// may have left the guild while the reply was on its way.
void ApplicationListUIWindowAsset::ShowIfInGuild() {
    if (InGuild()) ShowInScene();
}

void ApplicationListWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Recruitment", [] { GuildRecruitmentUIWindowAsset::CreateAndShowInScene(); });
    fields.Action("OpenEntry", [this] { SetEntryProcess(GuildEntryProcess::Open); });
    fields.Action("InviteOnlyEntry", [this] { SetEntryProcess(GuildEntryProcess::InviteOnly); });
    fields.Action("Message", applications.OnRow([](const GuildApplicationData& application) {
        ApplicationReviewUIWindowAsset::CreateAndShowInScene(application);
    }));
}

void ApplicationListWindow::OnSetup() {
    RebuildList();
    const auto cache = GuildCache::Current();
    // None matches neither button, so without a cache both are shown as off.
    SetEntryProcessButtons(cache ? cache->cachedGuild.EntryProcess : GuildEntryProcess::None);
    // The list was already filled above; this subscription covers later changes, and RebuildList
    // reads the cache afresh for each one.
    if (cache) Listen(cache->OnApplicationListChanged, &ApplicationListWindow::RebuildList);
}

void ApplicationListWindow::RebuildList() {
    const auto cache = GuildCache::Current();
    // A missing cache gives an empty list, which clears rows shown earlier. With a cache, the
    // conditional expression yields a copy of its list.
    applications.Show(cache ? cache->cachedApplicationList : std::vector<GuildApplicationData>{});
}

void ApplicationListWindow::SetEntryProcessButtons(GuildEntryProcess process) {
    openEntryButton->SetOnOffState(process == GuildEntryProcess::Open ? OnOffState::On : OnOffState::Off);
    inviteOnlyEntryButton->SetOnOffState(process == GuildEntryProcess::InviteOnly ? OnOffState::On
                                                                                  : OnOffState::Off);
}

// Asks for confirmation before sending. Choosing the mode the guild already has does nothing: with
// Open cached, a click on the open button returns before the box appears.
void ApplicationListWindow::SetEntryProcess(GuildEntryProcess process) {
    const auto cache = GuildCache::Current();
    if (!cache || !cache->IsInGuild() || cache->cachedGuild.EntryProcess == process) return;
    auto box = MessageBoxUIAsset::ShowInScene(
        "Recruitment",
        "Recruitment status will be changed to " + std::string(engine::EnumName(process)) + ". Continue?",
        "Yes", "No");
    box->OnOkayEvent.Add(this, [this, process] {
        auto request = std::make_shared<SetGuildEntryRequest>(process);
        // The buttons change on success, not on the click, so after a "No" or a server error they
        // still show the old mode.
        request->OnSuccess.Add(this, [this, process] { SetEntryProcessButtons(process); });
        request->OnError.Add(this,
                             [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
                                 ShowServerError(code, reason);
                             });
        HoldLoadingScreenUntilAnswered(request);
        Server::Instance()->SendRequest(request);
    });
}

// Accepting and rejecting share this one request and differ just in the flag. The applicant is
// identified by charID, not by the displayed name. The window must already be owned by a
// shared_ptr, because shared_from_this() relies on it.
void ApplicationReviewUIWindowAsset::DecideGuildApplication(bool approved) {
    auto request = std::make_shared<DecideGuildApplicationRequest>(GuildApplication.charID, approved);
    // The window may close meanwhile; the answer still closes what is left of it.
    request->OnSuccess.Add([window = std::static_pointer_cast<ApplicationReviewUIWindowAsset>(
                                shared_from_this())] { window->Close(); });
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ErrorHandlingUtil::ShowAsError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void ApplicationReviewWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Accept", OnAsset(&ApplicationReviewUIWindowAsset::Accept));
    fields.Action("Reject", OnAsset(&ApplicationReviewUIWindowAsset::Reject));
}

void ApplicationReviewWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    // Both are the applicant's own words; the labels show them as written.
    heading->SetText(window->GuildApplication.name);
    message->SetText(window->GuildApplication.message);
}

void ApplicationSubmissionWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Submit", [this] { OnClickSubmit(); });
}

void ApplicationSubmissionWindow::OnSetup() {
    if (const auto window = TypedAsset()) guildName->SetText(window->Guild.name);
}

// The banned word check runs before a request is built, so a refused message leaves the window
// open with its text still there to edit. The text is sent exactly as typed, without trimming.
void ApplicationSubmissionWindow::OnClickSubmit() {
    const auto window = TypedAsset();
    if (!window) return;
    const auto text = messageInput->GetText();
    if (HasBannedWords(text)) {
        MessageBoxUIAsset::ShowAsError(4, "Invalid message.");
        return;
    }
    auto request = std::make_shared<ApplyToGuildRequest>(window->Guild.guildID, text);
    // The window closes when the application has gone through. After an error it stays open, so
    // the player can try again without retyping.
    request->OnApply.Add([window] {
        MessageBoxUIAsset::ShowInScene("Sent", "Your application has been sent.", "OK", std::nullopt);
        window->Close();
    });
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ErrorHandlingUtil::ShowAsError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildRecruitmentWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Save", [this] { OnClickSave(); });
}

void GuildRecruitmentWindow::OnSetup() {
    const auto cache = GuildCache::Current();
    if (cache) Listen(cache->OnGuildChanged, &GuildRecruitmentWindow::OnUpdate);
    // lastMessage is the guild's message as this window last saw it. OnUpdate and OnClickSave both
    // compare against it, so it must be set together with the input field.
    lastMessage = cache ? cache->cachedGuild.RecruitmentMessage : std::string();
    messageInput->SetTextWithoutNotify(lastMessage);
}

// Warns when the guild's message changes under the player's edit. The first test skips guild
// changes that leave the message alone; the second skips the player's own save. Say lastMessage is
// "Hi" and the field holds " Hello ": a cached "Hello" gives no warning, while a cached "Join us"
// does.
void GuildRecruitmentWindow::OnUpdate() {
    const auto cache = GuildCache::Current();
    const auto current = cache ? cache->cachedGuild.RecruitmentMessage : std::string();
    if (current != lastMessage && current != Trim(messageInput->GetText()))
        MessageBoxUIAsset::ShowInScene("Warning",
                                       "Someone else has changed the message. Saving will overwrite theirs.",
                                       "OK", std::nullopt);
    // Must come after the comparison, which needs the old value. It also keeps one change from
    // raising the warning again at the next guild event.
    lastMessage = current;
}

void GuildRecruitmentWindow::OnClickSave() {
    const auto typed = std::string(Trim(messageInput->GetText()));
    // Compares the trimmed text, so adding spaces around an unchanged message sends nothing.
    // Clearing a message that was not empty does count as a change and is sent.
    if (typed == lastMessage) return;
    auto request = std::make_shared<SetGuildRecruitmentRequest>(typed);
    // This handler just reports success; lastMessage moves on in OnUpdate, when the cache
    // announces the new text.
    request->OnSuccess.Add(this, [] {
        MessageBoxUIAsset::ShowInScene("Message Updated", "The message has been updated.", "OK",
                                       std::nullopt);
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ShowServerError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

// The list and the submission form are registered under ScreenWindows identifiers. The other two
// are opened from the list window's own actions, and the review needs the chosen application
// handed to it.
void RegisterApplicationTypes(engine::Application& app) {
    RegisterWindow<ApplicationListWindow>(app, ScreenWindows::GUILD_APPLICATION_LIST);
    RegisterWindow<ApplicationReviewWindow>(app);
    RegisterWindow<ApplicationSubmissionWindow>(app, ScreenWindows::GUILD_APPLICATION);
    RegisterWindow<GuildRecruitmentWindow>(app);
}

}  // namespace corvel
