#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/social/ChatRecords.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Dropdown;
class Node;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// What may be done with another player met in chat: their profile, a friend request or its end, a guild
/// invitation, ignoring them and, for moderators, muting them.
class ChatOptionsWindowUIAsset final : public WindowUIAsset<ChatOptionsWindowUIAsset> {
public:
    static constexpr const char* SCENE = "ChatOptions";

    ChatOptionsWindowUIAsset(std::string charID, std::string charName)
        : CharID(std::move(charID)), CharName(std::move(charName)) {}
    static std::shared_ptr<ChatOptionsWindowUIAsset> CreateAndShowInScene(std::string charID,
                                                                          std::string charName) {
        return Show(std::move(charID), std::move(charName));
    }

    /// Invites the character into the player's guild; a box tells how it went.
    static void SendGuildInviteRequest(const std::string& charID);

    std::string CharID;
    std::string CharName;
};

/// The root of "ChatOptions".
class ChatOptionsWindow final : public UIAssetRoot<ChatOptionsWindowUIAsset> {
public:
    static constexpr std::int32_t MAX_NUM_FRIENDS = 100;

    void Describe(engine::Fields& fields) override;

    void UpdateFriendButtonText();
    void UpdateIgnoreButtonText();
    void ViewProfile();
    void FriendPlayer();
    void UnfriendPlayer();
    void IgnorePlayer();
    void UnignorePlayer();
    void MutePlayer(ChatStatus status);

protected:
    void OnSetup() override;

private:
    void InviteToGuild();
    std::string CharID() const;

    engine::Widget<engine::Text> nameText{this, "PlayerName"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> friendButton{this, "Friend"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> guildInviteButton{this, "GuildInvite"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> instanceInviteButton{this, "InstanceInvite"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> ignoreButton{this, "Ignore"};
    engine::Widget<engine::Node> adminSection{this, "Moderation"};
    engine::Widget<engine::Dropdown> durationDropdown{this, "Moderation/Duration"};
    engine::Widget<engine::Dropdown> reasonDropdown{this, "Moderation/Reason"};
};

}  // namespace corvel
