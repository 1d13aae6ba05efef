/*
 * Turns chat records into tiles of a scrolling list, sends what the player types, and marks
 * friends as online or offline. A list first gets its pools through Setup; Refresh or AddMessage
 * then leads to CreateMessageTile, which picks the tile by the record's type and passes its clicks
 * on as the list's own events. The send box goes the other way: SendMessage checks and cleans the
 * text, then hands it to the list, which asks the chat server to send it. The friend's mark stands
 * apart and reads the friends kept by ChatController.
 */
#include "screens/chat/ChatMessageList.h"

#include <string_view>

#include "client/platform/PlayerPlatform.h"
#include "client/root/Corvel2.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/Format.h"
#include "screens/chat/ChatInviteTiles.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatMessageFormat.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/StringUtil.h"
#include "social/guild/GuildCache.h"
#include "ui/UIManager.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

bool PlayerIsInGuild() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild();
}

void ShowError(std::string_view message) {
    MessageBoxUIAsset::ShowAsError("Error", std::string(message), "OK");
}

/// The invitation that a message's text carries, as the server may deliver one; none when the text
/// does not read as one. The reader's depth cap bounds what another player's text can make it do.
std::shared_ptr<ChatGroupInstanceInviteData> ReadGroupInstanceInvite(const std::string& text) {
    try {
        return std::dynamic_pointer_cast<ChatGroupInstanceInviteData>(
            JsonUtilFacade::ReadFromJson<std::shared_ptr<AbstractChatData>>(text));
    } catch (const JsonError&) {
        return nullptr;
    }
}

// Tested before a tile is taken, because taking one from a full pool would push out an older
// invitation for one that lacks its ids.
bool IsCompleteInvite(const ChatGroupInstanceInviteData& invite) {
    return !invite.instanceContentID.empty() && !invite.summonerID.empty() && invite.instanceRef &&
           invite.instanceRef->mongoID;
}

}  // namespace

// ---- ChatMessageListItem ----

void ChatMessageListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ChatMessageListItem::Awake() {
    message->SetRichTextEnabled(true);
}

std::string ChatMessageListItem::FormatLine(const AbstractChatMessageData& record) {
    // Fills the format's places 0 to 3 with colour, name, time and text. Masking runs on the raw
    // text and escaping comes after it, so that the word filter does not meet escape characters.
    // The label reads mark-up, which is why name and text need escaping.
    return FormatComposite(ChatMessageFormat::FULL_MESSAGE_FORMAT, ChatMessageFormat::MessageColor(record),
                           engine::RichText::Escape(ChatMessageFormat::Name(record)),
                           ChatMessageFormat::FormattedTimestamp(record),
                           engine::RichText::Escape(ChatMessageFormat::FilteredMessage(record)));
}

void ChatMessageListItem::Setup(const std::shared_ptr<AbstractChatMessageData>& record) {
    chatMessageData = record;
    message->SetText(record ? FormatLine(*record) : std::string());
}

void ChatMessageListItem::Cleanup() {
    OnClick.Clear();
}

void ChatMessageListItem::OnPointerClick(engine::PointerEventData&) {
    if (chatMessageData) OnClick.Raise(chatMessageData);
}

// ---- ChatMessageList ----

void ChatMessageList::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("chatRoom", chatRoom);
    fields("scrollList", scrollList);
    fields.Optional("scrollRect", scrollRect);
}

void ChatMessageList::Setup(std::shared_ptr<ChatMessagePool> messages,
                            std::shared_ptr<GroupInviteTilePool> groups,
                            std::shared_ptr<GuildInviteTilePool> guilds) {
    chatMessageObjectPool = std::move(messages);
    groupInviteObjectPool = std::move(groups);
    guildInviteObjectPool = std::move(guilds);
}

void ChatMessageList::Setup(std::shared_ptr<ChatMessagePool> messages) {
    Setup(std::move(messages), nullptr, nullptr);
}

void ChatMessageList::Refresh() {
    // Tiles go back before Show makes new ones, or the list would hold its records twice. The
    // pools are shared with other lists, so the release is limited to tiles under this list's
    // node.
    if (auto* list = scrollList.Get()) {
        if (chatMessageObjectPool) chatMessageObjectPool->ReleaseAllUnderParent(*list);
        if (groupInviteObjectPool) groupInviteObjectPool->ReleaseAllUnderParent(*list);
        if (guildInviteObjectPool) guildInviteObjectPool->ReleaseAllUnderParent(*list);
    }
    Show();
}

template <class Tile, class Record>
Tile* ChatMessageList::CreateMessageTileFromPool(ChatListItemPool<Tile>* pool,
                                                 const std::shared_ptr<Record>& record) {
    auto* list = scrollList.Get();
    if (!pool || !list) return nullptr;
    // May hand back the oldest tile in use, even one shown in another list that shares the pool.
    // With a maxSize of 50, 50 tiles in use and none idle, the next record takes over the first
    // tile.
    Tile* tile = pool->GetItem();
    if (!tile) return nullptr;
    tile->Owner().SetParent(list, false);
    tile->Owner().SetAsLastSibling();
    tile->Setup(record);
    // Just noted here: LateUpdate does the scroll, once for however many tiles a frame adds.
    followEnd = true;
    return tile;
}

AbstractChatListItem<>* ChatMessageList::CreateMessageTile(std::shared_ptr<AbstractChatData> record) {
    if (!record) return nullptr;
    // The first character alone decides: "{hi" is tried as an invitation and, failing that,
    // dropped, while " {hi" with a leading space stays an ordinary message.
    if (const auto* text = dynamic_cast<const AbstractChatMessageData*>(record.get());
        text && text->message.starts_with('{')) {
        // A text that looks like an invitation and does not read as one is shown as nothing at all.
        auto invite = ReadGroupInstanceInvite(text->message);
        if (!invite) return nullptr;
        // The invitation replaces the message that carried it, so the branch below treats it like
        // one that arrived as a record of its own.
        record = std::move(invite);
    }
    if (auto invite = std::dynamic_pointer_cast<ChatGroupInstanceInviteData>(record)) {
        if (!IsCompleteInvite(*invite)) return nullptr;
        auto* tile = CreateMessageTileFromPool(groupInviteObjectPool.get(), invite);
        // Handlers do not pile up on a reused tile: the pool ran Cleanup when it took the tile
        // back, so one click raises the list's event once.
        if (tile)
            tile->OnClick.Add(this, [this](const std::shared_ptr<ChatGroupInstanceInviteData>& clicked) {
                OnClickToJoinGroupInstanceInvite.Raise(clicked);
            });
        return tile;
    }
    if (auto advert = std::dynamic_pointer_cast<ChatGuildInviteData>(record)) {
        auto* tile = CreateMessageTileFromPool(guildInviteObjectPool.get(), advert);
        if (tile) {
            tile->OnClickInfo.Add(this, [this](const std::shared_ptr<ChatGuildInviteData>& clicked) {
                OnClickToViewInviteToGuildInfo.Raise(clicked);
            });
            tile->OnClickJoin.Add(this, [this](const std::shared_ptr<ChatGuildInviteData>& clicked) {
                OnClickToJoinGuild.Raise(clicked);
            });
        }
        return tile;
    }
    if (auto message = std::dynamic_pointer_cast<AbstractChatMessageData>(record)) {
        auto* tile = CreateMessageTileFromPool(chatMessageObjectPool.get(), message);
        if (tile)
            tile->OnClick.Add(this, [this](const std::shared_ptr<AbstractChatMessageData>& clicked) {
                OnClickToViewOptions.Raise(clicked);
            });
        return tile;
    }
    return nullptr;
}

void ChatMessageList::LateUpdate() {
    if (!followEnd) return;
    followEnd = false;
    if (auto* scroller = scrollRect.Get()) scroller->SetVerticalNormalizedPosition(0);
}

// ---- ChatPublicMessages ----

void ChatPublicMessages::Show() {
    for (const auto& record : ChatController::Instance().PublicMessages().GetMessages(ChatRoom()))
        CreateMessageTile(record);
}

void ChatPublicMessages::AddMessage(const std::shared_ptr<AbstractChatData>& record) {
    CreateMessageTile(record);
}

bool ChatPublicMessages::SendChatMessage(const std::string& text) {
    if (ChatRoom() == ChatRooms::Guild && !PlayerIsInGuild()) return false;
    auto* server = ChatServer::Instance();
    if (!server) return false;
    server->Request().SendPublicMessage(ChatRoom(), text);
    return true;
}

// ---- ChatMessageSendButton ----

void ChatMessageSendButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ChatMessageSendButton::Setup(const std::shared_ptr<IUIAsset>& owner) {
    parent = owner;
    sendButton->onClick.Listen(this, &ChatMessageSendButton::SendMessage);
}

void ChatMessageSendButton::SetInteractable(bool value) {
    sendButton->SetInteractable(value);
}

bool ChatMessageSendButton::Interactable() const {
    return sendButton->Interactable();
}

void ChatMessageSendButton::SetInputFocus() {
    // A phone brings up no keyboard by itself.
    if (PlayerPlatform::IsMobile()) return;
    if (inputText->Owner().ActiveInHierarchy()) inputText->ActivateInputField();
}

// The order of the checks matters. Empty text and a refusal by CanSendMessage return before the
// spam count and so use up no turn, while text that cleaning reduces to nothing has already been
// counted. The early returns leave the input as typed.
void ChatMessageSendButton::SendMessage() {
    if (currentChatRoom == ChatRooms::Guild && !PlayerIsInGuild()) {
        ShowError(GUILD_ERROR);
        return;
    }
    const std::string typed = inputText->GetText();
    if (typed.empty()) return;
    if (!ChatController::Instance().CanSendMessage()) return;
    if (!CheckMessageSpamming()) return;
    const std::string cleaned = StringUtil::RemoveAllSpecialCharacters(
        typed, std::string_view(ALLOWED_SPECIAL_CHAT_MESSAGE_CHARS.data(),
                                ALLOWED_SPECIAL_CHAT_MESSAGE_CHARS.size()));
    if (cleaned.empty()) {
        ShowError(CHARACTERS_ERROR);
        return;
    }
    auto* list = chatMessageList.Get();
    if (list && list->SendChatMessage(cleaned)) SetInteractable(false);
    inputText->SetText("");
}

// Three messages pass in a window of SPAM_TIME seconds, and the fourth locks Send. A message at 10
// s opens a window until 15 and sets the count to 0; those at 11 and 12 raise it to 1 and 2 and
// pass; one at 13 makes it 3, is refused and starts the lock. The window is not extended, so the
// first message at 15 or later opens a new one.
bool ChatMessageSendButton::CheckMessageSpamming() {
    const double now = engine::Application::Current().Time().scaledTime;
    if (now >= chatSpamTime || chatSpamTime <= 0) {
        numChatMessages = 0;
        chatSpamTime = now + SPAM_TIME;
        return true;
    }
    ++numChatMessages;
    if (numChatMessages < MAX_SPAM_MESSAGES) return true;
    ShowError(SPAM_ERROR);
    // An older lock still waiting would otherwise enable Send partway through the new one.
    if (runningLock) runningLock->Stop();
    runningLock = engine::Scheduler::Current().Start(*this, LockSendButton());
    return false;
}

engine::Routine ChatMessageSendButton::LockSendButton() {
    // Update tests the same flag, so Enter is held off along with the button.
    SetInteractable(false);
    co_yield engine::WaitForSeconds{SPAM_TIME};
    SetInteractable(true);
    runningLock.reset();
}

void ChatMessageSendButton::Update() {
    auto& app = engine::Application::Current();
    const auto& input = engine::EventSystem::Of(app).GetInput();
    if (!input.KeyDown(engine::Key::Return) && !input.KeyDown(engine::Key::KeypadEnter)) return;
    if (!Interactable() || !UIManager::InstanceExists()) return;
    const auto stack = UIManager::Instance()->FlattenedStack();
    const auto owner = parent.lock();
    // Without this test, Enter pressed in a box above the chat, such as the spam error, would also
    // send the text.
    if (owner && !stack.empty() && stack.front() == owner) SendMessage();
}

// ---- ChatStatusIcon ----

void ChatStatusIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("onlineMaterial", onlineMaterial);
    fields("offlineMaterial", offlineMaterial);
}

void ChatStatusIcon::Setup(ChatFriendData& chatFriendData) {
    // Renewed before the Add below, so that the subscription to the friend shown before ends with
    // the old lifetime and the new one starts with the fresh.
    following.Renew();
    charID = chatFriendData.charID;
    online = chatFriendData.Online();
    // The list may move its records, and a record's handlers move with it: the friend is read again by id.
    chatFriendData.OnChanged.Add(this, &ChatStatusIcon::UpdateOnlineStatus, following);
    UpdateOnlineStatus();
}

void ChatStatusIcon::UpdateOnlineStatus() {
    auto& friends = ChatController::Instance().Friends;
    // With an empty list, or one that no longer holds the id, the last known state stays. Setup
    // took it from the record itself, so the mark has a value even then.
    if (!friends.DataCollection().empty())
        if (const auto* current = friends.GetChatData(charID)) online = current->Online();
    statusFill->SetSprite((online ? onlineMaterial : offlineMaterial).Lock());
}

}  // namespace corvel
