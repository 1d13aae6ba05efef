#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "data/social/ChatRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class ChatController;
using ChatRoomHistories = std::vector<std::pair<ChatRooms, std::vector<std::shared_ptr<AbstractChatData>>>>;
using ChatPrivateMessageHistory = std::vector<std::shared_ptr<ChatPrivateMessageData>>;

/// The base of the two message stores, which the chat controller owns.
class ChatMessages {
public:
    explicit ChatMessages(ChatController& controller) : controller(controller) {}
    virtual ~ChatMessages() = default;
    ChatMessages(const ChatMessages&) = delete;
    ChatMessages& operator=(const ChatMessages&) = delete;

    virtual void ClearMessages() = 0;
    /// Ends the store's subscriptions and clears it.
    virtual void CleanUp() = 0;

protected:
    ChatController& controller;
    /// Ends with the subscriptions.
    engine::Lifetime life;
};

/// The recent records of each room: messages, group-instance invitations and guild adverts, oldest
/// first. A room grows by one message at a time up to the most the controller keeps.
class PublicMessages final : public ChatMessages {
public:
    explicit PublicMessages(ChatController& controller);
    ~PublicMessages() override;

    /// A copy of the room's records, oldest first; the room's queue is made if missing.
    std::vector<std::shared_ptr<AbstractChatData>> GetMessages(ChatRooms room);
    /// Installs a room's history; throws std::invalid_argument when the room already has a queue.
    void SetMessages(ChatRooms room, const std::vector<std::shared_ptr<AbstractChatData>>& messages);
    void ClearMessagesForRoom(ChatRooms room);
    void ClearMessages() override;
    void CleanUp() override;

    /// A room message from the server ("public_message"), as a map.
    void HandleMessage(const boost::json::object& argument);
    void HandleHistories(const ChatRoomHistories& histories);

    engine::Event<const std::shared_ptr<AbstractChatData>&> OnMessage;
    engine::Event<const ChatMessageError&> OnMessageError;
    engine::Event<> OnPublicMessagesReceived;

private:
    void Subscribe();

    std::map<ChatRooms, std::deque<std::shared_ptr<AbstractChatData>>> rooms;
    bool subscribed = false;
};

/// The private conversations, by partner; a conversation exists once its history has arrived.
class PrivateMessages final : public ChatMessages {
public:
    using Callback = std::function<void(const ChatPrivateMessageHistory&)>;

    explicit PrivateMessages(ChatController& controller);
    ~PrivateMessages() override;

    /// Calls back at once with the conversation when it is loaded; otherwise waits for its history,
    /// which the first waiter asks for.
    void GetMessages(const std::string& charID, Callback callback);
    /// Whether a history is being waited for.
    bool IsWaitingFor(const std::string& charID) const { return messageHistoryQueue.contains(charID); }
    void ClearMessages() override;
    void CleanUp() override;

    void HandleMessage(const boost::json::object& argument);
    void HandleHistory(const std::string& charID, const ChatPrivateMessageHistory& messages);
    void HandleHistoryError(const std::string& error);

    engine::Event<const std::shared_ptr<ChatPrivateMessageData>&> OnMessage;
    engine::Event<const ChatMessageError&> OnMessageError;
    /// The histories waited for will not come (an error, or the connection went); whoever shows a loading
    /// screen for one takes it down.
    engine::Event<> OnHistoryAbandoned;

private:
    void Subscribe();
    void AbandonWaiters();

    std::map<std::string, std::deque<std::shared_ptr<ChatPrivateMessageData>>> conversations;
    std::map<std::string, std::vector<Callback>> messageHistoryQueue;
    bool subscribed = false;
};

/// Friends, friend requests or ignored players: the list of the current chat account, used in place.
template <class T>
class ChatDataCollection {
public:
    /// Uses the given list itself; the pointer keeps its owner alive.
    void Setup(std::shared_ptr<std::vector<T>> dataCollection) { list = std::move(dataCollection); }

    /// The list, or an empty one while there is none.
    const std::vector<T>& DataCollection() const {
        static const std::vector<T> none;
        return list ? *list : none;
    }
    bool ContainsCharID(const std::string& charID) const { return Find(charID) != nullptr; }
    /// The first element with the id, or null; valid until the list changes. Throws
    /// std::invalid_argument before the first log-in, when there is no list.
    T* GetChatData(const std::string& charID) {
        if (!list) throw std::invalid_argument("the chat list is not set up");
        return Find(charID);
    }
    bool AddChatData(const T& chatData) {
        if (!list || Find(chatData.charID)) return false;
        list->push_back(chatData);
        OnAdd.Raise();
        return true;
    }
    bool RemoveChatData(const std::string& charID) {
        if (!list) return false;
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->charID == charID) {
                list->erase(it);
                OnRemove.Raise();
                return true;
            }
        }
        return false;
    }

    engine::Event<> OnAdd;
    engine::Event<> OnRemove;

private:
    T* Find(const std::string& charID) const {
        if (!list) return nullptr;
        for (auto& element : *list)
            if (element.charID == charID) return &element;
        return nullptr;
    }

    std::shared_ptr<std::vector<T>> list;
};

/// The partners with unread private messages.
class ChatNotifications {
public:
    ChatNotifications() = default;
    explicit ChatNotifications(const std::vector<std::string>& charIDs) {
        AddAllCharIDsToMissedChatMessages(charIDs);
    }

    void AddAllCharIDsToMissedChatMessages(const std::vector<std::string>& charIDs) {
        missed.insert(charIDs.begin(), charIDs.end());
    }
    bool AddCharIDToMissedChatMessages(const std::string& charID) { return missed.insert(charID).second; }
    /// Removes the id and tells the server; false, sending nothing, when it was not there.
    bool RemoveCharIDFromMissedChatMessages(const std::string& charID);
    bool IsCharIDInMissedChatMessages(const std::string& charID) const { return missed.contains(charID); }
    std::size_t MissedMessageCount() const { return missed.size(); }

private:
    std::set<std::string> missed;
};

}  // namespace corvel
