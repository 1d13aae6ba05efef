/*
 * Offers what one player can do about another: view the profile, friend, ignore, invite to a guild
 * or mute. OnSetup fills the window from its asset, and the actions read the player's id from that
 * asset again. Chat actions check ChatReply::CanSend, register for the reply through
 * ChatReply::Await and then send; when a friend is removed or a player ignored or unignored, the
 * reply updates the list in ChatController from which the button's label is drawn. Guild
 * invitations go another way, as a request of their own sent by SendFromWindow.
 */
#include "screens/chat/ChatOptionsWindow.h"

#include <algorithm>
#include <vector>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "engine/core/Ref.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TimeUtil.h"
#include "screens/chat/ChatReply.h"
#include "screens/chat/ExternalPlayerProfile.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

constexpr const char* GUILD_INVITE_TITLE = "Send A Guild Invite";

bool InGuild() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild();
}

std::string OwnCharID() {
    return Corvel2::Instance().character().ID.value_or("");
}

/// The entry at the dropdown's index; the first when the index is out of range.
template <class List>
auto Chosen(const List& list, const engine::Dropdown& dropdown) {
    // A negative value is raised to 0 before the unsigned cast, which would otherwise make it
    // huge, and an index past the end becomes the last: for four entries, -1 gives 0 and 9 gives
    // 3. The list must not be empty, as size() - 1 would then wrap around.
    const auto index =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(dropdown.Value(), 0)), 0, list.size() - 1);
    return list[index];
}

}  // namespace

void ChatOptionsWindowUIAsset::SendGuildInviteRequest(const std::string& charID) {
    const auto cache = GuildCache::Current();
    // Without a cached guild there is no id to invite into, and the call ends silently.
    if (!cache || !cache->cachedGuild.GuildID) return;
    // The qualifier is needed: inside this method the bare name means the method itself, not the
    // request type.
    auto request =
        std::make_shared<corvel::SendGuildInviteRequest>(*cache->cachedGuild.GuildID, charID, std::nullopt);
    request->OnSuccess.Add(request, [] {
        MessageBoxUIAsset::ShowInScene("Success", "The guild invitation has been sent.", "OK", std::nullopt);
    });
    SendFromWindow(request, true);
}

std::string ChatOptionsWindow::CharID() const {
    const auto window = TypedAsset();
    return window ? window->CharID : std::string();
}

void ChatOptionsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Profile", [this] { ViewProfile(); });
    // Decided at the click from the current friends, by the same test that picks the label, so the
    // action follows the list and not the button's text.
    fields.Action("Friend", [this] {
        if (ChatController::Instance().Friends.ContainsCharID(CharID()))
            UnfriendPlayer();
        else
            FriendPlayer();
    });
    fields.Action("GuildInvite", [this] { InviteToGuild(); });
    fields.Action("Ignore", [this] {
        if (ChatController::Instance().IgnoredPlayers.ContainsCharID(CharID()))
            UnignorePlayer();
        else
            IgnorePlayer();
    });
    fields.Action("Mute", [this] { MutePlayer(ChatStatus::Mute); });
    fields.Action("ShadowMute", [this] { MutePlayer(ChatStatus::ShadowMute); });
}

void ChatOptionsWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    nameText->SetText(engine::RichText::Escape(window->CharName));

    std::vector<std::string> durations;
    // Entries keep the order of ChatMuteSeconds, because MutePlayer uses the dropdown's index on
    // that array: the third entry has the value 2 and sends ChatMuteSeconds[2]. Sorting the
    // entries or adding one in front would pick another duration.
    for (const auto seconds : ChatController::ChatMuteSeconds)
        durations.push_back(TimeUtil::HighestTimeInterval(static_cast<std::int32_t>(seconds), false,
                                                          TimeUtil::DetailLevel::Seconds));
    // Old options left in place would shift the index of the new ones.
    durationDropdown->ClearOptions();
    durationDropdown->AddOptions(durations);
    std::vector<std::string> reasons(ChatController::ChatMuteReaons.begin(),
                                     ChatController::ChatMuteReaons.end());
    reasonDropdown->ClearOptions();
    reasonDropdown->AddOptions(reasons);

    guildInviteButton->SetInteractable(InGuild());
    // Inviting to a group instance is offered from the instance's lobby, not from here.
    instanceInviteButton->SetInteractable(false);
    UpdateFriendButtonText();
    UpdateIgnoreButtonText();
    adminSection->SetActive(UserStatusExtensions::HasModAccess(ChatController::Instance().UserStatus()));
}

void ChatOptionsWindow::UpdateFriendButtonText() {
    friendButton->SetText(ChatController::Instance().Friends.ContainsCharID(CharID()) ? "Unfriend"
                                                                                      : "Friend");
}

void ChatOptionsWindow::UpdateIgnoreButtonText() {
    ignoreButton->SetText(ChatController::Instance().IgnoredPlayers.ContainsCharID(CharID()) ? "Unignore"
                                                                                             : "Ignore");
}

void ChatOptionsWindow::ViewProfile() {
    ExternalPlayerProfileUIAsset::LoadProfile(CharID());
}

void ChatOptionsWindow::FriendPlayer() {
    const auto charID = CharID();
    if (charID == OwnCharID()) {
        MessageBoxUIAsset::ShowAsError("Error", "You can not friend yourself.", "OK");
        return;
    }
    const auto friends = ChatController::Instance().Friends.DataCollection().size();
    // Counts the friend to be added. Were the limit 50, 49 friends would pass, as 50 > 50 is
    // false, and 50 would be refused.
    if (static_cast<std::int64_t>(friends) + 1 > MAX_NUM_FRIENDS) {
        MessageBoxUIAsset::ShowAsError(
            "Error", "You can not have more then " + std::to_string(MAX_NUM_FRIENDS) + " friends.", "OK");
        return;
    }
    auto box = MessageBoxUIAsset::ShowInScene("Friend", "Send a Friend Request?", "Yes", "No");
    // The answer comes after this method has returned, so the id is captured by value and CanSend
    // is asked at that moment. It has to pass before the server pointer is used, which gets no
    // check of its own.
    box->OnOkayEvent.Add(this, [this, charID] {
        if (!ChatReply::CanSend()) return;
        auto* server = ChatServer::Instance();
        // Registered before the request goes out, so that a quick reply finds its handler.
        ChatReply::Await(*this, server->Response().OnSendFriendInvite,
                         server->Response().OnSendFriendInviteError, [] {
                             MessageBoxUIAsset::ShowInScene("Friend Request", "Friend Request Has Been Sent.",
                                                            "OK", std::nullopt);
                         });
        server->Request().SendFriendInvite(charID);
    });
}

void ChatOptionsWindow::UnfriendPlayer() {
    const auto charID = CharID();
    auto box = MessageBoxUIAsset::ShowInScene("Friend", "Remove friend?", "Yes", "No");
    box->OnOkayEvent.Add(this, [this, charID] {
        if (!ChatReply::CanSend()) return;
        auto* server = ChatServer::Instance();
        // The window may be gone when the reply comes, so the lambda tests a Ref instead of using
        // this. The friend leaves the list either way, by the id that the reply names.
        ChatReply::Await(*this, server->Response().OnRemoveFriend, server->Response().OnRemoveFriendError,
                         [self = engine::Ref<ChatOptionsWindow>(this)](const std::string& removed) {
                             ChatController::Instance().Friends.RemoveChatData(removed);
                             if (self) self->CloseWindow();
                         });
        server->Request().RemoveFriend(charID);
    });
}

void ChatOptionsWindow::IgnorePlayer() {
    if (!ChatReply::CanSend()) return;
    auto* server = ChatServer::Instance();
    // The record from the reply enters the list before the label is redrawn, since the label is
    // read from that list; the other way round it would still say "Ignore".
    ChatReply::Await(*this, server->Response().OnIgnorePlayer, server->Response().OnIgnorePlayerError,
                     [self = engine::Ref<ChatOptionsWindow>(this)](const ChatIgnoreData& ignored) {
                         ChatController::Instance().IgnoredPlayers.AddChatData(ignored);
                         if (self) self->UpdateIgnoreButtonText();
                     });
    server->Request().IgnorePlayer(CharID());
    LoadingScreen::Show();
}

void ChatOptionsWindow::UnignorePlayer() {
    if (!ChatReply::CanSend()) return;
    auto* server = ChatServer::Instance();
    ChatReply::Await(*this, server->Response().OnUnignorePlayer, server->Response().OnUnignorePlayerError,
                     [self = engine::Ref<ChatOptionsWindow>(this)](const std::string& charID) {
                         ChatController::Instance().IgnoredPlayers.RemoveChatData(charID);
                         if (self) self->UpdateIgnoreButtonText();
                     });
    server->Request().UnignorePlayer(CharID());
    LoadingScreen::Show();
}

void ChatOptionsWindow::MutePlayer(ChatStatus status) {
    if (!ChatReply::CanSend()) return;
    // Both kinds of mute share this path and differ just in the status sent; duration and reason
    // are read from the dropdowns at the click.
    const auto duration = Chosen(ChatController::ChatMuteSeconds, *durationDropdown);
    const auto reason = std::string(Chosen(ChatController::ChatMuteReaons, *reasonDropdown));
    auto* server = ChatServer::Instance();
    ChatReply::Await(*this, server->Response().OnMutePlayer, server->Response().OnMutePlayerError,
                     [] { MessageBoxUIAsset::ShowAsError("Success", "Player muted", "OK"); });
    server->Request().MutePlayer(CharID(), status, duration, reason);
    LoadingScreen::Show();
}

void ChatOptionsWindow::InviteToGuild() {
    const auto window = TypedAsset();
    if (!window) return;
    // Asked again although OnSetup set the button by it, as the player may have left the guild
    // while the window was open.
    if (!InGuild()) {
        MessageBoxUIAsset::ShowInScene(GUILD_INVITE_TITLE, "You must be in a guild to use this feature\n",
                                       "OK", std::nullopt);
        return;
    }
    auto box = MessageBoxUIAsset::ShowInScene(
        GUILD_INVITE_TITLE, "Send a guild invite to :\n " + engine::RichText::Escape(window->CharName), "Yes",
        "No");
    // Captures a copy of the id and calls a static method, so the answer needs nothing from the
    // window's asset.
    box->OnOkayEvent.Add(
        this, [charID = window->CharID] { ChatOptionsWindowUIAsset::SendGuildInviteRequest(charID); });
}

}  // namespace corvel
