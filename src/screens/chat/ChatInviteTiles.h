#pragma once

#include <memory>
#include <string>

#include "data/social/ChatRecords.h"
#include "engine/core/Event.h"
#include "engine/scene/Widget.h"
#include "screens/chat/ChatListItems.h"

namespace corvel {

namespace engine {
class Image;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// A guild's advert in a room: its name, level and members of the most it may have, with Info and Join,
/// whose handling belongs to the window that shows the list.
class GuildInviteListItem final : public AbstractChatListItem<ChatGuildInviteData> {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(const std::shared_ptr<ChatGuildInviteData>& chatMessageData) override;
    void Cleanup() override;

    const std::shared_ptr<ChatGuildInviteData>& Advert() const { return chatMessageData; }

    engine::Event<const std::shared_ptr<ChatGuildInviteData>&> OnClickJoin;
    engine::Event<const std::shared_ptr<ChatGuildInviteData>&> OnClickInfo;

protected:
    void Awake() override;

private:
    engine::Widget<engine::Text> guildNameLabel{this, "Name"};
    engine::Widget<engine::Text> guildLevelLabel{this, "Level"};
    engine::Widget<engine::Text> guildMembersLabel{this, "Members"};
    std::string guildLevelLabelFormat;
    std::string guildMembersLabelFormat;
    std::shared_ptr<ChatGuildInviteData> chatMessageData;
};

/// An invitation into a group or guild instance, posted in a room or sent to friends: the instance and
/// its territory, its power level and kind, its boss, and Join.
class GroupInstanceInviteListItem final : public AbstractChatListItem<ChatGroupInstanceInviteData> {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(const std::shared_ptr<ChatGroupInstanceInviteData>& chatMessageData) override;
    void Cleanup() override;

    const std::shared_ptr<ChatGroupInstanceInviteData>& Invite() const { return chatMessageData; }

    engine::Event<const std::shared_ptr<ChatGroupInstanceInviteData>&> OnClick;

private:
    engine::Widget<engine::Image> bossImage{this, "Boss"};
    engine::Widget<engine::Text> instanceInfo{this, "Info"};
    engine::Widget<engine::Text> powerLevel{this, "Power"};
    std::shared_ptr<ChatGroupInstanceInviteData> chatMessageData;
    /// Join answers only an invitation whose instance is known.
    bool joinWired = false;
};

}  // namespace corvel
