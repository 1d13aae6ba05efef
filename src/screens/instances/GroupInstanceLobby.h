#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/social/ChatRecords.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingScreen.h"
#include "world/records/InstanceStateData.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

namespace engine {
class Application;
class Image;
class RowList;
class Sprite;
class Text;
}  // namespace engine

class BaseGroupInstanceContentData;
class GroupInstanceChatWindow;
class GetGroupInstanceRequest;
class StandardCorvelButtonSpawnerBehaviour;
class WindowFrameSpawner;

/// The waiting room of a group or guild instance before its run: the players who joined, refreshed every
/// minute, and what the player's role may do. It joins the instance first and shows itself once the
/// instance's state is in.
class GroupInstanceLobbyUIAsset final : public WindowUIAsset<GroupInstanceLobbyUIAsset> {
public:
    static constexpr const char* SCENE = "GroupInstanceLobbyWindow";
    /// Seconds of real time between refreshes.
    static constexpr float UPDATE_TIME = 60.0f;

    GroupInstanceLobbyUIAsset(InstanceRef instanceRef, std::string instanceID, std::string summonerID);

    static std::shared_ptr<GroupInstanceLobbyUIAsset> CreateAndShowInScene(
        const std::shared_ptr<BaseGroupInstanceTileData>& groupInstanceTileData);
    /// Joins the instance and shows its lobby; content that the book lacks shows an error and no lobby.
    static std::shared_ptr<GroupInstanceLobbyUIAsset> CreateAndShowInScene(InstanceRef instanceRef,
                                                                           std::string instanceID,
                                                                           std::string summonerID);

    void OnJoinGroupInstance(const std::shared_ptr<BaseGroupInstanceStateData>& stateData);
    /// The fetch of the state with the invitations; onBooted runs after the player was found dismissed.
    std::shared_ptr<GetGroupInstanceRequest> CreateGetGroupInstanceRequest(std::function<void()> onBooted);
    void SetLobbyStateData(const std::shared_ptr<BaseGroupInstanceStateData>& groupInstanceStateData,
                           const std::shared_ptr<BaseGroupInstanceContentData>& groupInstanceContentData,
                           const std::shared_ptr<GroupInstanceInviteData>& groupInstanceInviteData);
    void OnSendGroupInstanceInvites(const GroupInstanceInviteData& groupInstanceInviteData);
    void OnEachSecond();

    const InstanceRef& GetInstanceRef() const { return instanceRef; }
    const std::string& InstanceID() const { return instanceID; }
    const std::string& SummonerID() const { return summonerID; }
    const std::shared_ptr<BaseGroupInstanceContentData>& ContentData() const {
        return groupInstanceContentData;
    }
    const std::shared_ptr<GroupInstanceInviteData>& InviteData() const { return inviteData; }
    void SetInviteData(std::shared_ptr<GroupInstanceInviteData> value) { inviteData = std::move(value); }
    const std::shared_ptr<BaseGroupInstanceStateData>& StateData() const { return groupInstanceStateData; }
    /// The stored state's active players; none before the first state.
    const std::vector<GroupInstancePlayerData>& Players() const;
    GroupInstancePhase Phase() const;

    engine::Event<const std::vector<GroupInstancePlayerData>&, const std::vector<GroupInstancePlayerData>&>
        OnPlayersChanged;
    engine::Event<> OnPhaseChanged;
    engine::Event<> OnExpired;

    using AbstractUIAsset::OnPopped;
    using AbstractUIAsset::OnPushed;

protected:
    void OnPushed() override;
    void OnPopped() override;

private:
    static double RealTime();

    InstanceRef instanceRef;
    std::string instanceID;
    std::string summonerID;
    std::shared_ptr<BaseGroupInstanceContentData> groupInstanceContentData;
    std::shared_ptr<GroupInstanceInviteData> inviteData;
    std::shared_ptr<BaseGroupInstanceStateData> groupInstanceStateData;
    double lastUpdated = 0;
    bool handlingSeconds = false;
    /// What the lobby hears while on a stack: the second ticks and the chat server's invitation replies.
    engine::Lifetime onStack;
};

/// One player of the lobby: name, power level and headshot; a tap selects the player for dismissal.
class GroupInstanceLobbyPlayerTile final : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* PLAYER_NAME_TEXT_FORMAT = "Player Name : {0}";
    static constexpr const char* POWER_LEVEL_TEXT_FORMAT = "PL: {0}";

    void Describe(engine::Fields& fields) override;
    void Setup(const GroupInstancePlayerData* groupInstancePlayerData);
    void SetHighlighted(bool value);
    void OnPointerClick(engine::PointerEventData& event) override;

    const std::optional<GroupInstancePlayerData>& PlayerData() const { return playerData; }
    bool Highlighted() const { return highlighted; }
    /// Runs after a tap toggled the selection.
    std::function<void(GroupInstanceLobbyPlayerTile&)> OnClick;

protected:
    void OnDestroy() override;

private:
    engine::Widget<engine::Image> highlightOverlay{this, "Highlight"};
    engine::Widget<engine::Image> playerPortrait{this, "Portrait/Headshot"};
    engine::Widget<engine::Text> playerNameText{this, "PlayerName"};
    engine::Widget<engine::Text> powerLevelText{this, "PowerLevel"};
    std::shared_ptr<engine::Sprite> emptyPortraitSprite;
    std::optional<GroupInstancePlayerData> playerData;
    bool highlighted = false;
};

/// The root of "GroupInstanceLobbyWindow".
class GroupInstanceLobby final : public UIAssetRoot<GroupInstanceLobbyUIAsset> {
public:
    static constexpr const char* GROUP_MEMBER_COUNT_TEXT_FORMAT = "group:{0}/{1}";

    void Describe(engine::Fields& fields) override;

    bool IsSummoner() const;
    /// The character ids of the selected players, in the order they were selected.
    const std::vector<std::string>& HighlightedPlayers() const { return highlightedPlayerTiles; }

    void OnStartButtonClick();
    void OnDisbandButtonClick();
    void OnDismissButtonClick();
    void OnAbandonButtonClick();
    void OnProvincePostButtonClick();
    void OnGuildPostButtonClick();
    void OnWorldPostButtonClick();
    void OnInviteFriendsClick();

protected:
    void Awake() override;
    void OnSetup() override;

private:
    void OnPlayersChanged(const std::vector<GroupInstancePlayerData>& added,
                          const std::vector<GroupInstancePlayerData>& removed);
    void OnPhaseChanged();
    void OnExpired();
    void OnClose();
    void ShowPlayers();
    void ShowCount();
    void OnTileClick(GroupInstanceLobbyPlayerTile& tile);
    void SendDismiss();
    void PostTo(ChatRooms room);
    void ClosePublicPost();

    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<engine::RowList> playerScrollList{this, "Players"};
    engine::Widget<engine::Text> groupMemberCountText{this, "MemberCount"};
    engine::Widget<engine::Text> recommendedpowerLvlText{this, "PowerLevel/Value"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> inviteFriendsButton{this, "InviteFriends"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> provincePostButton{this, "ProvincePost"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> guildPostButton{this, "GuildPost"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> worldPostButton{this, "WorldPost"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> startButton{this, "Start"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> disbandButton{this, "Disband"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> abandonButton{this, "Leave"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> dismissButton{this, "Dismiss"};
    engine::Widget<GroupInstanceChatWindow> chatPanel{this, "Chat"};
    std::vector<std::string> highlightedPlayerTiles;
    /// The public post waiting for the chat server's reply.
    engine::Lifetime publicPost;
    std::shared_ptr<LoadingScreen::Token> publicPostToken;
    engine::Lifetime kick;
};

void RegisterGroupInstanceLobbyTypes(engine::Application& app);

}  // namespace corvel
