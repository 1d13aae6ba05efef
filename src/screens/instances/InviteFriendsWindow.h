#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/social/ChatRecords.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Lifetime.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

class ChatStatusIcon;

namespace engine {
class Application;
class Image;
class RowList;
class Text;
}  // namespace engine

/// The summoner's friends to invite into a group instance, each with the cooldown of the last invitation.
class InviteFriendsUIAsset final : public WindowUIAsset<InviteFriendsUIAsset> {
public:
    static constexpr const char* SCENE = "InviteFriendsList";

    InviteFriendsUIAsset(InstanceRef groupInstanceRef,
                         std::optional<std::vector<GroupInstanceFriendInviteData>> friendInvites,
                         std::string summonerID)
        : groupInstanceRef(std::move(groupInstanceRef)),
          friendInvites(std::move(friendInvites)),
          summonerID(std::move(summonerID)) {}

    static std::shared_ptr<InviteFriendsUIAsset> CreateAndShowInScene(
        InstanceRef instanceRef, std::optional<std::vector<GroupInstanceFriendInviteData>> friendInvites,
        std::string summonerID) {
        return Show(std::move(instanceRef), std::move(friendInvites), std::move(summonerID));
    }

    const InstanceRef& GroupInstanceRef() const { return groupInstanceRef; }
    const std::string& SummonerID() const { return summonerID; }
    /// The first invitation to the friend; none when there is none or no list.
    const GroupInstanceFriendInviteData* GetFriendInviteData(const std::string& charID) const;

private:
    InstanceRef groupInstanceRef;
    std::optional<std::vector<GroupInstanceFriendInviteData>> friendInvites;
    std::string summonerID;
};

/// One friend to invite: the name, a check mark while the last invitation's cooldown runs, and a tap to
/// select.
class GroupInstanceInviteFriendTile final : public engine::Component, public engine::IPointerClickHandler {
public:
    void Describe(engine::Fields& fields) override;
    /// Throws std::invalid_argument ("chatFriendData") without a friend.
    void Setup(ChatFriendData* chatFriendData, const GroupInstanceFriendInviteData* inviteData);
    void SetInviteSent();
    void SetHightlight(bool visible);
    void OnEachSecond();
    void OnPointerClick(engine::PointerEventData& event) override;

    bool Highlighted() const { return highlighted; }
    bool InviteSent() const { return inviteSent; }
    const std::optional<ChatFriendData>& FriendData() const { return chatFriendData; }
    const std::optional<GroupInstanceFriendInviteData>& FriendInviteData() const { return friendInviteData; }
    /// Runs after a tap toggled the selection.
    std::function<void(GroupInstanceInviteFriendTile&)> OnClick;

    /// Whole seconds until the invitation's cooldown ends, truncated toward zero.
    static std::int32_t RemainingSeconds(const GroupInstanceFriendInviteData& invite);

private:
    engine::Widget<engine::Image> highlightOverlay{this, "Highlight"};
    engine::Widget<engine::Text> playerName{this, "PlayerName"};
    engine::Widget<engine::Image> checkmark{this, "Checkmark"};
    engine::Widget<ChatStatusIcon> chatStatusIcon{this, "Online"};
    std::optional<ChatFriendData> chatFriendData;
    std::optional<GroupInstanceFriendInviteData> friendInviteData;
    bool highlighted = false;
    bool inviteSent = false;
};

/// The root of "InviteFriendsList": the friends, but the summoner, and the button that invites the selected.
class InviteFriendsList final : public UIAssetRoot<InviteFriendsUIAsset> {
public:
    void Describe(engine::Fields& fields) override;
    void OnInviteFriendTileClick(GroupInstanceInviteFriendTile& inviteFriendTile);
    void OnSendInvite();

    /// The character ids of the selected friends, in the order they were selected.
    const std::vector<std::string>& Selected() const { return highlightedinviteFriendTiles; }

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::RowList> inviteFriendTileScrollList{this, "Rows"};
    std::vector<std::string> highlightedinviteFriendTiles;
    /// The invitation waiting for the chat server's reply.
    engine::Lifetime sending;
};

void RegisterInviteFriendsTypes(engine::Application& app);

}  // namespace corvel
