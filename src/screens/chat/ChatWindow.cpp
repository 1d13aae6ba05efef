/*
 * Runs the chat window, and outside it the bar with the latest public message and the indicator
 * for missed private ones. The window listens to the chat controller and passes each message to
 * the pane of its room. The panes draw their tiles from pools that the window creates and they all
 * share, so tiles go back to the pools before another pane is shown. The private pane adds a row
 * for each friend and loads one conversation at a time. When the connection is lost the controls
 * are locked, and they are unlocked once the public histories have arrived again.
 */
#include "screens/chat/ChatWindow.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/social/GuildRecords.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"
#include "data/world/MapRecords.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "screens/ScreenWindows.h"
#include "screens/chat/ChatInviteTiles.h"
#include "screens/chat/ChatPlayerLists.h"
#include "screens/guild/GuildScene.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatMessageFormat.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatViews.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/UIManager.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/audio/AudioManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/WorldWindows.h"

namespace corvel {

namespace {

// Empty while there is no game instance or the character has no ID. Callers have to rule out the
// empty case before they compare, or a record without a sender would pass for the player's own.
std::string OwnCharacterID() {
    if (!Corvel2::InstanceExists()) return {};
    return Corvel2::Instance().character().ID.value_or(std::string());
}

// A guild cache that does not exist counts as being in no guild.
bool PlayerIsInGuild() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild();
}

/// What holds the loading screen while a conversation's history is on its way.
struct ConversationLoading {
    std::string ToString() const { return "the conversation's history"; }
};

/// The rest of a mute, in whole seconds; below zero once it has ended.
std::int32_t RemainingSeconds(std::int64_t muteTime) {
    // An end 90,500 ms ahead gives 90. The division truncates towards zero, so a mute that ended
    // 500 ms ago gives 0 and one that ended 1,500 ms ago gives -1. The clamp keeps the cast in
    // range.
    const auto remaining = (muteTime - TimeUtil::DateTimeToMilliseconds(ServerTime::Now())) / 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        remaining, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- ChatFriendItem ----

void ChatFriendItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// The id and name are kept because a later click opens the player options with them. Until this
// has run the id is empty and LateUpdate leaves the alert alone.
void ChatFriendItem::Setup(ChatFriendData& chatFriendData) {
    charID = chatFriendData.charID;
    name = chatFriendData.name;
    playerName->SetText(name);
    chatStatusIcon->Setup(chatFriendData);
}

// LateUpdate calls this each frame, so the node is switched only when its state really changes.
void ChatFriendItem::HasMissedMessage(bool missedMessage) {
    if (alert->ActiveSelf() != missedMessage) alert->SetActive(missedMessage);
}

bool ChatFriendItem::Alerted() const {
    return alert->ActiveSelf();
}

void ChatFriendItem::IsActive(bool active) {
    playerName->SetColor(active ? CURRENT : NORMAL);
}

// The alert mirrors the chat notifications, so whatever removes the id there also clears the alert
// here by the next frame.
void ChatFriendItem::LateUpdate() {
    if (charID.empty()) return;
    HasMissedMessage(ChatController::Instance().ChatNotifications().IsCharIDInMissedChatMessages(charID));
}

// Hides the alert at once, but that lasts only if the id also leaves the notifications, or
// LateUpdate brings it back. SelectFriend removes it when it opens the conversation.
void ChatFriendItem::OnPointerClick(engine::PointerEventData&) {
    HasMissedMessage(false);
    OnClick.Raise(*this);
}

// ---- ChatFriendInviteButtonListItem ----

void ChatFriendInviteButtonListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

std::string ChatFriendInviteButtonListItem::CountText(std::size_t count) {
    return "Friend Requests (" + std::to_string(count) + ")";
}

void ChatFriendInviteButtonListItem::Setup(std::function<void()> onClose) {
    // A missing action becomes one that does nothing, so the click handler can add it to the
    // list's close event without a check.
    onInviteListWindowClose = onClose ? std::move(onClose) : [] {};
    inviteCount->SetText(CountText(ChatController::Instance().Invites.DataCollection().size()));
}

void ChatFriendInviteButtonListItem::OnPointerClick(engine::PointerEventData&) {
    const auto list = ChatFriendInviteListWindowAsset::CreateAndShowInScene();
    // The action outlives this row, which the pane rebuilds while the list is open.
    list->OnClose.Add(onInviteListWindowClose);
}

// ---- ChatPrivateMessages ----

void ChatPrivateMessages::Describe(engine::Fields& fields) {
    ChatMessageList::Describe(fields);
    fields("friendTemplate", friendTemplate);
    fields("friendInviteTemplate", friendInviteTemplate);
    fields("friendsScrollList", friendsScrollList);
}

// The templates are live nodes that the rows are copied from. They are hidden here, which is why
// BuildRows has to activate each copy.
void ChatPrivateMessages::Awake() {
    if (auto* row = friendTemplate.Get()) row->Owner().SetActive(false);
    if (auto* row = friendInviteTemplate.Get()) row->Owner().SetActive(false);
    ChatController::Instance().PrivateMessages().OnHistoryAbandoned.Add(
        this, &ChatPrivateMessages::ConversationAbandoned);
}

// Rows are built once and kept until Refresh clears the flag. The conversation is loaded on each
// call, because its tiles went back to the shared pools when the tab was left.
void ChatPrivateMessages::Show() {
    if (!created) BuildRows();
    LoadConversation();
}

void ChatPrivateMessages::BuildRows() {
    // Set before the early return, so a pane without a list or a template does not try again until
    // Refresh.
    created = true;
    friends.clear();
    currentFriend.Reset();
    auto* list = friendsScrollList.Get();
    auto* row = friendTemplate.Get();
    if (!list || !row) return;
    auto& collection = ChatController::Instance().Friends;
    // The ids are gathered first and each record is then fetched by its id, since Setup wants a
    // record it may change. One that is no longer found gets no row.
    std::vector<std::string> ids;
    for (const auto& each : collection.DataCollection()) ids.push_back(each.charID);
    for (const auto& id : ids) {
        auto* record = collection.GetChatData(id);
        if (!record) continue;
        auto& copy = engine::Instantiate(*row, list);
        copy.Owner().SetActive(true);
        copy.Setup(*record);
        copy.OnClick.Add(this, &ChatPrivateMessages::SelectFriend);
        // The selection outlives the rows through currentFriendID. If B was open and the new rows
        // are A, B and C, the new B is marked and becomes currentFriend; if B is missing, the id
        // is cleared after the loop.
        const bool current = !currentFriendID.empty() && id == currentFriendID;
        copy.IsActive(current);
        if (current) currentFriend = engine::Ref<ChatFriendItem>(&copy);
        friends.emplace_back(&copy);
    }
    if (!currentFriend) currentFriendID.clear();
    auto* requests = friendInviteTemplate.Get();
    // The row for friend requests appears only while at least one is pending, and it goes above
    // the friends.
    if (!requests || ChatController::Instance().Invites.DataCollection().empty()) return;
    auto& copy = engine::Instantiate(*requests, list);
    copy.Owner().SetAsFirstSibling();
    copy.Owner().SetActive(true);
    // The list window can outlast this pane, so the action checks its reference before it
    // refreshes.
    copy.Setup([self = engine::Ref<ChatPrivateMessages>(this)] {
        if (self) self->Refresh();
    });
    inviteRow = engine::Ref<ChatFriendInviteButtonListItem>(&copy);
}

// Replaces whatever the pane shows with the history of the selected friend; without a selection it
// does nothing. The old tiles are released and any earlier load is ended before the new one
// begins.
void ChatPrivateMessages::LoadConversation() {
    auto* row = currentFriend.Get();
    if (!row) return;
    if (chatMessageObjectPool) chatMessageObjectPool->ReleaseAll();
    if (groupInviteObjectPool) groupInviteObjectPool->ReleaseAll();
    EndLoading();
    const std::string charID = row->CharID();
    // A fresh object for each load. EndLoading releases the loading screen with this same pointer,
    // so it has to be stored before the reply can come.
    const auto hold = std::make_shared<ConversationLoading>();
    conversationHold = hold;
    loading = charID;
    LoadingScreen::Show(hold);
    const engine::Ref<ChatPrivateMessages> self(this);
    // Taken after EndLoading, which renews loadingLife and would expire an earlier watch. If A is
    // chosen and then B before A's history arrives, A's watch has expired and its reply is
    // dropped.
    const std::weak_ptr<const void> watch = loadingLife.Watch();
    ChatController::Instance().PrivateMessages().GetMessages(
        charID, [self, watch, charID](const ChatPrivateMessageHistory& messages) {
            if (self && !watch.expired()) self->ShowConversation(charID, messages);
        });
}

// The load is ended first, so the loading screen goes even when the selection was cleared or
// changed and the messages are not drawn.
void ChatPrivateMessages::ShowConversation(const std::string& charID,
                                           const ChatPrivateMessageHistory& messages) {
    EndLoading();
    auto* row = currentFriend.Get();
    if (!row || row->CharID() != charID) return;
    for (const auto& message : messages) CreateMessageTile(message);
}

void ChatPrivateMessages::ConversationAbandoned() {
    // The history will not come: the loading screen goes, and the conversation stays empty.
    EndLoading();
}

// Expires the watch of a running load, clears its mark and lets go of the loading screen. The hold
// is emptied as it is taken, so it is released once, and with no load running nothing is released.
void ChatPrivateMessages::EndLoading() {
    loadingLife.Renew();
    loading.reset();
    if (const auto hold = std::exchange(conversationHold, nullptr)) LoadingScreen::Release(hold);
}

// Once the pane is gone the history callback does nothing, so without this call a load still
// running would keep its hold on the loading screen.
void ChatPrivateMessages::OnDestroy() {
    EndLoading();
}

// The first click on a friend opens the conversation; another click on the same row opens the
// player options instead.
void ChatPrivateMessages::SelectFriend(ChatFriendItem& row) {
    if (currentFriend.Get() == &row) {
        Windows::Open(ChatWindows::PLAYER_OPTIONS, row.CharID(), row.Name());
        return;
    }
    // The old row loses its colour before currentFriend is replaced, as afterwards nothing here
    // points to it. The id is stored too, so that the choice survives a rebuild of the rows.
    if (auto* previous = currentFriend.Get()) previous->IsActive(false);
    currentFriend = engine::Ref<ChatFriendItem>(&row);
    currentFriendID = row.CharID();
    row.IsActive(true);
    LoadConversation();
    ChatController::Instance().ChatNotifications().RemoveCharIDFromMissedChatMessages(row.CharID());
}

// Accepts private messages only and throws for any other record.
void ChatPrivateMessages::AddMessage(const std::shared_ptr<AbstractChatData>& record) {
    const auto message = std::dynamic_pointer_cast<ChatPrivateMessageData>(record);
    if (!message) throw std::invalid_argument("a private pane shows only private messages");
    const auto own = OwnCharacterID();
    // Finds the other side of the conversation. If the player is 7, a message from 7 to 9 and one
    // from 9 to 7 both belong to 9. With the player's own id unknown, the sender is taken.
    const auto& other =
        !own.empty() && message->senderCharID == own ? message->recipientCharID : message->senderCharID;
    // A message that comes while the history is loading is passed over as well; drawn now, its
    // tile would be made before those of the older messages.
    auto* row = currentFriend.Get();
    // Read only where it shows: with another tab open, the message waits unread.
    if (!row || row->CharID() != other || loading || !Owner().ActiveInHierarchy()) return;
    CreateMessageTile(message);
    ChatController::Instance().ChatNotifications().RemoveCharIDFromMissedChatMessages(other);
}

// Returns false, with nothing sent, when no friend is selected or there is no server. No tile is
// made here: AddMessage also takes messages with the player as sender.
bool ChatPrivateMessages::SendChatMessage(const std::string& text) {
    auto* row = currentFriend.Get();
    auto* server = ChatServer::Instance();
    if (!row || !server) return false;
    server->Request().SendPrivateMessage(row->CharID(), text);
    return true;
}

// Throws the rows away so that the next Show builds them anew. currentFriendID is left as it is,
// for BuildRows to find the same friend again.
void ChatPrivateMessages::Refresh() {
    created = false;
    // The old rows go at the end of the frame; hidden now, they never show beside the new ones.
    const auto discard = [](engine::Node& row) {
        row.SetActive(false);
        engine::Application::Current().Destroy(row);
    };
    // A row may already be gone, so each reference is checked before its node is destroyed.
    for (auto& row : friends)
        if (auto* live = row.Get()) discard(live->Owner());
    friends.clear();
    if (auto* live = inviteRow.Get()) discard(live->Owner());
    inviteRow.Reset();
    currentFriend.Reset();
    ChatMessageList::Refresh();
}

// Clears the id as well, unlike Refresh, so the next build of the rows selects nobody.
void ChatPrivateMessages::ClearCurrentFriend() {
    currentFriend.Reset();
    currentFriendID.clear();
}

// ---- ChatWindow ----

void ChatWindow::ChatChannelTab::Describe(engine::Fields& fields) {
    TabGroup::Tab::Describe(fields);
    fields("room", room);
    fields("chatMessageList", chatMessageList);
}

void ChatWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("tabs", tabs);
    fields("messageTemplate", messageTemplate);
    fields("groupInviteTemplate", groupInviteTemplate);
    fields("guildInviteTemplate", guildInviteTemplate);
    fields("poolParent", poolParent);
    fields.Action("Settings", [] { Windows::Open(ChatWindows::IGNORE_LIST); });
}

// The order matters: the tab group and the pools must exist before the lists are set up, and the
// lists must have their pools before SetTab shows one of them.
void ChatWindow::OnSetup() {
    auto& chat = ChatController::Instance();
    Listen(chat.PublicMessages().OnMessage, &ChatWindow::OnPublicMessage);
    Listen(chat.PublicMessages().OnMessageError, &ChatWindow::OnMessageError);
    Listen(chat.PrivateMessages().OnMessage, &ChatWindow::OnPrivateMessage);
    Listen(chat.PrivateMessages().OnMessageError, &ChatWindow::OnMessageError);
    if (auto* server = ChatServer::Instance()) {
        Listen(server->OnConnected, &ChatWindow::OnConnected);
        Listen(server->OnDisconnect, &ChatWindow::DisableChat);
    }
    Listen(chat.Invites.OnRemove, &ChatWindow::RefreshPrivatePane);
    Listen(chat.Invites.OnAdd, &ChatWindow::RefreshPrivatePane);
    Listen(chat.Friends.OnAdd, &ChatWindow::RefreshPrivatePane);
    // The selection is dropped whichever friend was removed, and before the refresh, so that the
    // rebuilt rows do not select that friend again.
    Listen(chat.Friends.OnRemove, [this] {
        if (auto* tab = GetTabByChatRoom(ChatRooms::Messaging))
            if (auto* pane = dynamic_cast<ChatPrivateMessages*>(tab->chatMessageList.Get()))
                pane->ClearCurrentFriend();
        RefreshPrivatePane();
    });

    // The group gets a vector of base pointers, which share ownership of the same tab objects that
    // tabs holds.
    std::vector<std::shared_ptr<TabGroup::Tab>> groupTabs(tabs.begin(), tabs.end());
    channelTabGroup = std::make_unique<TabGroup>(std::move(groupTabs), nullptr, false);
    Listen(channelTabGroup->OnTabChanged, [this] {
        if (const auto tab = std::dynamic_pointer_cast<ChatChannelTab>(channelTabGroup->CurrentTab()))
            SetTab(tab->room);
    });

    EnableGuildTab();
    // The Province tab takes the name of the highest province the player has unlocked. Without a
    // tab, a game instance or a codex record, the label stays as it is.
    if (auto* province = GetTabByChatRoom(ChatRooms::Province); province && Corvel2::InstanceExists())
        if (const auto record = Codex::ProvinceBook().Lookup(Corvel2::Instance().highestUnlockedProvince()))
            province->SetTabName(record->displayName);

    CreateMessagePools();
    for (const auto& tab : tabs) {
        auto* list = tab->chatMessageList.Get();
        if (!list) continue;
        list->Setup(chatMessageObjectPool, groupInviteObjectPool, guildInviteObjectPool);
        Listen(list->OnClickToJoinGroupInstanceInvite, &ChatWindow::JoinGroupInstance);
        Listen(list->OnClickToJoinGuild, &ChatWindow::JoinGuild);
        Listen(list->OnClickToViewInviteToGuildInfo, &ChatWindow::ShowGuildInfo);
        Listen(list->OnClickToViewOptions, &ChatWindow::ViewOptions);
    }

    SetTab(SaveState::CurrentChatRoom());
    sendButton->Setup(Asset());
    // The chat may already be connected when the window opens, in which case no connection event
    // needs to come. Otherwise the controls stay locked until OnConnected and then the histories
    // have arrived.
    if (chat.IsConnected()) {
        sendButton->SetInputFocus();
        SetStatus("");
    } else {
        DisableChat();
    }
    if (auto* timer = SecondTimer::Instance()) Listen(timer->OnEachSecond, &ChatWindow::SyncGuildDataIfStale);
}

// A pool whose template is missing stays null, which is why each release of the pools checks them
// first. Without a poolParent the tiles are kept under the window's own node.
void ChatWindow::CreateMessagePools() {
    auto* parent = poolParent.Get();
    if (!parent) parent = &Owner();
    constexpr int MAX = static_cast<int>(ChatController::MAX_MESSAGES);
    if (auto* tile = messageTemplate.Get()) {
        tile->Owner().SetActive(false);
        chatMessageObjectPool = ChatMessagePool::FromTemplate(*tile, 20, MAX, *parent);
    }
    if (auto* tile = groupInviteTemplate.Get()) {
        tile->Owner().SetActive(false);
        groupInviteObjectPool = GroupInviteTilePool::FromTemplate(*tile, 5, MAX, *parent);
    }
    if (auto* tile = guildInviteTemplate.Get()) {
        tile->Owner().SetActive(false);
        guildInviteObjectPool = GuildInviteTilePool::FromTemplate(*tile, 5, MAX, *parent);
    }
}

// Returns null when no tab has the room, so each caller checks the result.
ChatWindow::ChatChannelTab* ChatWindow::GetTabByChatRoom(ChatRooms room) const {
    for (const auto& tab : tabs)
        if (tab->room == room) return tab.get();
    return nullptr;
}

// Does nothing for None, for the room already shown or for a room without a tab. The tiles on
// screen belong to the shared pools and go back before the new pane draws its own.
void ChatWindow::SetTab(ChatRooms chatRoom) {
    if (chatRoom == ChatRooms::None || chatRoom == currentRoom) return;
    auto* tab = GetTabByChatRoom(chatRoom);
    if (!tab) return;
    if (chatMessageObjectPool) chatMessageObjectPool->ReleaseAll();
    if (groupInviteObjectPool) groupInviteObjectPool->ReleaseAll();
    if (guildInviteObjectPool) guildInviteObjectPool->ReleaseAll();
    // Set before the tab group is told. If that raises OnTabChanged, the listener calls SetTab
    // again with the same room, and the check at the top ends it there.
    currentRoom = chatRoom;
    // The private tab is not saved. After Province and then Messaging the saved room is still
    // Province, and ChatBar, which shows public messages only, goes by that saved room.
    if (chatRoom != ChatRooms::Messaging) SaveState::SetCurrentChatRoom(chatRoom);
    if (auto* list = tab->chatMessageList.Get()) list->Show();
    for (const auto& each : tabs)
        if (each.get() == tab) channelTabGroup->SetCurrentTab(each);
    // The button gets both the pane and the room, so the two have to change together or a message
    // could go to a room other than the one shown.
    sendButton->SetChatMessageList(tab->chatMessageList.Get());
    sendButton->SetCurrentChatRoom(chatRoom);
    sendButton->SetInputFocus();
}

void ChatWindow::SetStatus(const std::string& message) {
    statusText->SetText(message);
    statusText->Owner().SetActive(!message.empty());
}

// Treats all tabs alike, the Guild tab included, so whoever enables them has to call
// EnableGuildTab afterwards.
void ChatWindow::EnableControls(bool enabled) {
    for (const auto& tab : tabs) tab->SetTabButtonInteractable(enabled);
    sendButton->SetInteractable(enabled);
    sendButton->Input().SetInteractable(enabled);
    settingsButton->SetInteractable(enabled);
}

// Used at setup without a connection and whenever the connection is lost. currentRoom is kept, so
// the same room can be shown again once the histories are back.
void ChatWindow::DisableChat() {
    if (chatMessageObjectPool) chatMessageObjectPool->ReleaseAll();
    if (groupInviteObjectPool) groupInviteObjectPool->ReleaseAll();
    if (guildInviteObjectPool) guildInviteObjectPool->ReleaseAll();
    EnableControls(false);
    SetStatus(std::string(RECONNECTING));
}

// A connection alone clears the status line but leaves the controls locked until the public
// histories have come.
void ChatWindow::OnConnected(bool connected) {
    if (!connected) return;
    // Removes the handler left by an earlier connection. If the chat connects twice before any
    // history arrives, only one handler is waiting.
    awaitingHistories.Renew();
    ChatController::Instance().PublicMessages().OnPublicMessagesReceived.Add(
        this, &ChatWindow::HandlePublicMessagesReceived, awaitingHistories);
    SetStatus("");
}

void ChatWindow::HandlePublicMessagesReceived() {
    // Makes the handler run once for each connection; histories received later do not come back
    // here.
    awaitingHistories.Renew();
    EnableControls(true);
    // The Guild tab stays as the player's membership has it.
    EnableGuildTab();
    sendButton->SetInputFocus();
    // The log-in brought the friends and the friend requests anew: the private pane is built from them.
    RefreshPrivatePane();
    // The private pane has just been refreshed above, so only a public room still needs its list
    // shown.
    if (currentRoom == ChatRooms::Messaging) return;
    if (auto* tab = GetTabByChatRoom(currentRoom))
        if (auto* list = tab->chatMessageList.Get()) list->Show();
}

void ChatWindow::RefreshPrivatePane() {
    if (auto* tab = GetTabByChatRoom(ChatRooms::Messaging))
        if (auto* list = tab->chatMessageList.Get()) list->Refresh();
}

// Draws the message only when it belongs to the room on screen. Send is enabled again for a
// message of any room.
void ChatWindow::OnPublicMessage(const std::shared_ptr<AbstractChatData>& record) {
    sendButton->SetInteractable(true);
    const auto* publicChat = dynamic_cast<const IPublicChat*>(record.get());
    if (publicChat && publicChat->Room() == currentRoom)
        if (auto* tab = GetTabByChatRoom(currentRoom))
            if (auto* list = tab->chatMessageList.Get()) list->AddMessage(record);
    sendButton->SetInputFocus();
}

// Goes to the private pane even while another tab is open. The pane itself decides whether the
// message is drawn and marked as read.
void ChatWindow::OnPrivateMessage(const std::shared_ptr<ChatPrivateMessageData>& record) {
    sendButton->SetInteractable(true);
    if (auto* tab = GetTabByChatRoom(ChatRooms::Messaging))
        if (auto* list = tab->chatMessageList.Get()) list->AddMessage(record);
    sendButton->SetInputFocus();
}

void ChatWindow::OnMessageError(const ChatMessageError& error) {
    // A refused message is answered too: Send comes back, as it does for a delivered one.
    sendButton->SetInteractable(true);
    MessageBoxUIAsset::ShowAsError(
        "Error",
        "Muted for: " +
            TimeUtil::FormatTime(RemainingSeconds(error.muteTime), TimeUtil::DetailLevel::Seconds) +
            "\nreason: " + engine::RichText::Escape(error.muteReason),
        "OK");
}

// Opens no options for a record that is not a public message, for a message without a sender id or
// for the player's own.
void ChatWindow::ViewOptions(const std::shared_ptr<AbstractChatData>& record) {
    const auto message = std::dynamic_pointer_cast<ChatPublicMessageData>(record);
    if (!message || message->charID.empty() || message->charID == OwnCharacterID()) return;
    Windows::Open(ChatWindows::PLAYER_OPTIONS, message->charID, ChatMessageFormat::Name(*message));
}

// An invitation without an instance reference is ignored. Otherwise the lobby opens and the chat
// window closes.
void ChatWindow::JoinGroupInstance(const std::shared_ptr<ChatGroupInstanceInviteData>& invite) {
    if (!invite || !invite->instanceRef) return;
    Windows::Open(WorldWindows::GROUP_INSTANCE_LOBBY, *invite->instanceRef, invite->instanceContentID,
                  invite->summonerID);
    if (const auto window = TypedAsset()) window->Close();
}

void ChatWindow::ShowGuildInfo(const std::shared_ptr<ChatGuildInviteData>& advert) {
    if (!advert) return;
    // The guild's own words, shown as written.
    MessageBoxUIAsset::ShowInScene("Guild Info", engine::RichText::Escape(advert->recruitmentMessage), "OK",
                                   std::nullopt);
}

// The guild's entry process decides: InviteOnly opens the application window, filled from the
// advert alone; Open sends a join request; any other value does nothing.
void ChatWindow::JoinGuild(const std::shared_ptr<ChatGuildInviteData>& advert) {
    if (!advert) return;
    if (advert->entryProcess == GuildEntryProcess::InviteOnly) {
        GuildDisplayData guild;
        guild.guildID = advert->guildID;
        guild.name = advert->name;
        guild.level = advert->level;
        guild.memberCount = advert->memberCount;
        guild.entryProcess = advert->entryProcess;
        guild.recruitmentMessage = advert->recruitmentMessage;
        Windows::Open(ScreenWindows::GUILD_APPLICATION, guild);
        return;
    }
    if (advert->entryProcess != GuildEntryProcess::Open) return;
    auto request = std::make_shared<JoinGuildRequest>(advert->guildID);
    // The handlers below capture this pointer or nothing, never the window's root, so the answer
    // can be handled after the root is gone.
    const auto window = TypedAsset();
    request->OnJoin.Add([window](const GuildStateData* state) {
        // Without a state only the step into the guild's chat room is skipped; the guild scene
        // call and the closing of the window still follow.
        if (state)
            if (auto* server = ChatServer::Instance()) server->Request().JoinGuildRoom(state->guildID);
        GuildScene::LoadIfInGuild(nullptr);
        if (window) window->Close();
    });
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ErrorHandlingUtil::ShowAsError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

// Runs each second but sends only when the cached guild data is out of date. The pending flag
// allows one request at a time; without it, a reply that takes three seconds would leave several
// requests under way.
void ChatWindow::SyncGuildDataIfStale() {
    const auto cache = GuildCache::Current();
    if (syncGuildDataPending || !cache || cache->IsGuildUpToDate()) return;
    auto* server = Server::Instance();
    if (!server) return;
    syncGuildDataPending = true;
    auto request = std::make_shared<GetGuildRequest>();
    // The flag is cleared first, so a later tick can ask again if the data is still stale. The
    // answer may have changed the membership, so the Guild tab is set anew.
    request->OnAnyResponse.Add(this, [this] {
        syncGuildDataPending = false;
        EnableGuildTab();
    });
    server->SendRequest(request);
}

void ChatWindow::EnableGuildTab() {
    if (auto* guild = GetTabByChatRoom(ChatRooms::Guild)) guild->SetTabButtonInteractable(PlayerIsInGuild());
}

// ---- ChatBar ----

void ChatBar::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// The bar listens for messages on its own, whether or not the chat window is open.
void ChatBar::Awake() {
    chatButton->OnClick.Add(this, [] {
        AudioUtil::PlayButtonClick();
        ChatController::Instance().ShowChatWindow();
    });
    ChatController::Instance().PublicMessages().OnMessage.Add(this, &ChatBar::OnMessage);
}

// With the screen alone the stack holds 1 and the line may show; with a window above it holds 2
// and the line is hidden. The fade runs on meanwhile, so the line returns if the window closes in
// time.
void ChatBar::LateUpdate() {
    // The screen itself is the last of the stack; anything before it lies over the screen, and the line.
    const bool covered = UIManager::InstanceExists() && UIManager::Instance()->FlattenedStack().size() > 1;
    const bool shown = showing && !covered;
    if (line->ActiveSelf() != shown) line->SetActive(shown);
}

// Shows only messages of the saved room, which is the last public one the player chose. The name
// and the text are escaped before they go into the rich text format, so only the format's own
// markup takes effect.
void ChatBar::OnMessage(const std::shared_ptr<AbstractChatData>& record) {
    const auto* message = dynamic_cast<const ChatPublicMessageData*>(record.get());
    if (!message || message->room != SaveState::CurrentChatRoom()) return;
    lastChatMessage->SetText(
        FormatComposite(ChatMessageFormat::SHORT_MESSAGE_FORMAT, ChatMessageFormat::MessageColor(*message),
                        engine::RichText::Escape(ChatMessageFormat::Name(*message)),
                        engine::RichText::Escape(ChatMessageFormat::FilteredMessage(*message))));
    // Ends the fade of the previous message and restores full opacity. Otherwise the older routine
    // would go on and hide the new line too early.
    Reset();
    showing = true;
    fading = engine::Scheduler::Current().Start(*this, Fade());
}

void ChatBar::Reset() {
    if (fading) fading->Stop();
    fading.reset();
    lastChatMessage->SetAlpha(1);
    linePlate->SetAlpha(1);
}

// Waits for all but the last second of MESSAGE_DURATION, then fades over that second. With frames
// of 0.25 s the opacity goes 1, 0.75, 0.5, 0.25 and then 0.
engine::Routine ChatBar::Fade() {
    co_yield engine::WaitForSeconds{MESSAGE_DURATION - 1};
    float elapsed = 0;
    while (elapsed < 1) {
        lastChatMessage->SetAlpha(1 - elapsed);
        linePlate->SetAlpha(1 - elapsed);
        co_yield engine::NextFrame{};
        elapsed += engine::Application::Current().Time().deltaTime;
    }
    // Frames seldom add up to exactly one second, so the loop can end with some opacity left; this
    // sets it to zero. Clearing showing then lets LateUpdate switch the line off.
    lastChatMessage->SetAlpha(0);
    linePlate->SetAlpha(0);
    showing = false;
    fading.reset();
}

// ---- PrivateMessageIndicator ----

void PrivateMessageIndicator::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// Starts hidden, so nothing flashes up before LateUpdate has read the notifications.
void PrivateMessageIndicator::Awake() {
    rootOfVisuals->SetActive(false);
}

// Visible while at least one private message is missed. As with the friend rows, the node is
// touched only on a change.
void PrivateMessageIndicator::LateUpdate() {
    const bool missed = ChatController::Instance().ChatNotifications().MissedMessageCount() > 0;
    if (rootOfVisuals->ActiveSelf() != missed) rootOfVisuals->SetActive(missed);
}

// ChatWindow is registered as a window under its key, so Windows::Open can reach it; the others
// are plain components.
void RegisterChatWindowTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<ChatWindow>(app, ChatWindows::CHAT);
    types.Register<ChatPrivateMessages>();
    types.Register<ChatFriendItem>();
    types.Register<ChatFriendInviteButtonListItem>();
    types.Register<ChatBar>();
    types.Register<ChatBarSpawner>();
    types.Register<PrivateMessageIndicator>();
}

}  // namespace corvel
