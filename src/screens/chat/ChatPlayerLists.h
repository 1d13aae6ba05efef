#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/social/ChatRecords.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/widgets/Rows.h"

namespace corvel {

namespace engine {
class RowList;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// The friend requests the player has received, each with Accept and Decline.
class ChatFriendInviteListWindowAsset final : public WindowUIAsset<ChatFriendInviteListWindowAsset> {
public:
    static constexpr const char* SCENE = "ChatFriendInviteListWindow";
    static std::shared_ptr<ChatFriendInviteListWindowAsset> CreateAndShowInScene() { return Show(); }
};

/// One friend request: the requester's name and the buttons that answer it, which the list wires.
class ChatFriendInviteLineItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    /// Shows the request; a request already answered keeps its buttons disabled.
    void Setup(const ChatFriendData& friendData, bool answerable);

    std::function<void(const ChatFriendData&)> OnAccept;
    std::function<void(const ChatFriendData&)> OnDecline;

private:
    engine::Widget<engine::Text> playersName{this, "Name"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> acceptButton{this, "Accept"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> declineButton{this, "Decline"};
    ChatFriendData friendData;
};

/// The root of "ChatFriendInviteListWindow": a line for each request of the chat account, in its order. A
/// line's buttons take one confirmed click and stay disabled after it, also when the answer was a refusal;
/// an answered request leaves the list, and the list closes when the last is accepted.
class ChatFriendInviteListWindow final : public UIAssetRoot<ChatFriendInviteListWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void ShowLines();
    void Accept(const ChatFriendData& request);
    void Decline(const ChatFriendData& request);
    void RemoveLine(const std::string& charID);

    engine::Widget<engine::RowList> friendsScrollList{this, "Rows"};
    std::vector<ChatFriendData> lines;
    /// The requests whose answer has been sent: their lines' buttons stay disabled.
    std::vector<std::string> answered;
};

/// The players the player ignores, each with its x; moderators also reach the mute list from here.
class ChatIgnoreWindowUIAsset final : public WindowUIAsset<ChatIgnoreWindowUIAsset> {
public:
    static constexpr const char* SCENE = "ChatIgnore";
    static std::shared_ptr<ChatIgnoreWindowUIAsset> CreateAndShowInScene() { return Show(); }
};

/// The root of "ChatIgnore".
class ChatIgnoreWindow final : public UIAssetRoot<ChatIgnoreWindowUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void ShowIgnored();
    void Unignore(const ChatIgnoreData& ignored);

    Rows<ChatIgnoreData> ignoreContent{this, "Rows"};
    engine::Widget<engine::Node> adminSection{this, "Buttons/MuteList"};
};

/// The players that moderators have muted, each with its reason, the time left and its x.
class ChatMuteListWindowUIAsset final : public WindowUIAsset<ChatMuteListWindowUIAsset> {
public:
    static constexpr const char* SCENE = "ChatMute";
    static std::shared_ptr<ChatMuteListWindowUIAsset> CreateAndShowInScene() { return Show(); }
};

/// A row of the mute list as it reads: the time left is the mute's end less the server clock.
struct MutedPlayerRow {
    std::string charID;
    std::string name;
    std::string reason;
    std::string timeLeft;

    void Describe(engine::Fields& fields);
    static MutedPlayerRow Of(const ChatMuteData& mute);
};

/// The root of "ChatMute".
class ChatMuteListWindow final : public UIAssetRoot<ChatMuteListWindowUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void Unmute(const MutedPlayerRow& row);

    Rows<MutedPlayerRow> muteContent{this, "Rows"};
};

}  // namespace corvel
