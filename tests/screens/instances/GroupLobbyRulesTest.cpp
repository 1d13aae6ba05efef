/*
 * Pins down rules of the group instance screens with objects built in memory, without loading a
 * scene. The fixture sets the server clock to NOW, and the expiries, invitations and mutes are all
 * written as distances from that moment. The lobby and the tile list are observed through their
 * events: a test subscribes first, then stores new data and compares what was raised. The
 * remaining tests call static helpers and compare the text or number that comes back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/time/ServerTime.h"
#include "engine/text/RichText.h"
#include "foundation/util/TimeUtil.h"
#include "screens/instances/GroupInstanceChatWindow.h"
#include "screens/instances/GroupInstanceLobby.h"
#include "screens/instances/InstancesWindow.h"
#include "screens/instances/InviteFriendsWindow.h"
#include "ui/PackageSupport.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {
namespace {

const DateTime NOW = TimeUtil::UnixTimeStampToDateTime(1'800'000'000'000);

// Keeps the order of the players, so a comparison of the result checks order as well as
// membership.
std::vector<std::string> Ids(const std::vector<GroupInstancePlayerData>& players) {
    std::vector<std::string> ids;
    for (const auto& player : players) ids.push_back(player.charID);
    return ids;
}

// The ids are taken by value because the loop moves each string into its player. Whatever is not
// set here keeps its default.
std::shared_ptr<BaseGroupInstanceStateData> State(GroupInstancePhase phase, std::vector<std::string> ids,
                                                  DateTime expiration) {
    auto state = std::make_shared<GroupInstanceStateData>();
    state->phase = phase;
    state->phaseExpirationDate = expiration;
    for (auto& id : ids) {
        GroupInstancePlayerData player;
        player.charID = std::move(id);
        state->activePlayers.push_back(std::move(player));
    }
    return state;
}

class GroupLobbyRules : public PackageTest {
protected:
    // Runs before each test body, so a lobby or an invitation made there already meets the fixed
    // time.
    GroupLobbyRules() { ServerTime::SetServerTime(NOW); }
};

TEST_F(GroupLobbyRules, EachStoredStateTellsWhoCameAndWentAndExpiryWinsOverAPhaseChange) {
    GroupInstanceLobbyUIAsset lobby(InstanceRef(InstanceType::Group, "g-1"), "barrow_of_kings", "ada");
    std::vector<std::string> events;
    lobby.OnPlayersChanged.Add([&](const auto& added, const auto& removed) {
        std::string text = "players";
        for (const auto& id : Ids(added)) text += " +" + id;
        for (const auto& id : Ids(removed)) text += " -" + id;
        events.push_back(text);
    });
    lobby.OnPhaseChanged.Add([&] { events.push_back("phase"); });
    lobby.OnExpired.Add([&] { events.push_back("expired"); });
    const auto later = NOW + std::chrono::hours(1);

    // The steps build on one another, as the lobby compares each state with the one stored before
    // it. A bare "players" means that the event came with nobody added or removed: it is raised
    // for each stored state. In the last step the expiry equals NOW, which already counts as over,
    // so "expired" comes in place of "phase".
    const struct {
        std::shared_ptr<BaseGroupInstanceStateData> state;
        std::vector<std::string> events;
    } steps[] = {
        // The first state brings everyone, and leaves None for Lobby.
        {State(GroupInstancePhase::Lobby, {"ada", "bo"}, later), {"players +ada +bo", "phase"}},
        // Bo leaves and Cy comes, in one answer; the phase stays.
        {State(GroupInstancePhase::Lobby, {"ada", "cy"}, later), {"players +cy -bo"}},
        {State(GroupInstancePhase::Running, {"ada", "cy"}, later), {"players", "phase"}},
        // Past its time, the group is over, whatever its phase did.
        {State(GroupInstancePhase::PostBoss, {"ada", "cy"}, NOW), {"players", "expired"}},
    };
    for (const auto& [state, expected] : steps) {
        // Without this, the events of earlier steps would be compared again.
        events.clear();
        lobby.SetLobbyStateData(state, nullptr, nullptr);
        EXPECT_EQ(events, expected);
    }
    EXPECT_EQ(Ids(lobby.Players()), (std::vector<std::string>{"ada", "cy"}));
    // The new phase is stored even though the expiry kept its event from being raised.
    EXPECT_EQ(lobby.Phase(), GroupInstancePhase::PostBoss);
}

TEST_F(GroupLobbyRules, TheTileListChangesOnlyForOtherRecordsOrAnotherOrder) {
    InstancesWindowUIAsset window;
    int changes = 0;
    window.OnTileDatasChanged.Add([&] { ++changes; });
    // The list compares records by identity and position, not by content. That is why the same two
    // pointers are reused below, and why a newly made record counts as a change although it holds
    // the same defaults.
    const std::shared_ptr<BaseInstanceTileData> solo = std::make_shared<SoloInstanceTileData>();
    const std::shared_ptr<BaseInstanceTileData> group = std::make_shared<GroupInstanceTileData>();
    window.SetTileDatas({});
    EXPECT_EQ(changes, 0) << "empty for empty";
    window.SetTileDatas({solo, group});
    window.SetTileDatas({solo, group});
    EXPECT_EQ(changes, 1) << "the same records";
    window.SetTileDatas({group, solo});
    EXPECT_EQ(changes, 2) << "another order";
    window.SetTileDatas({group, std::make_shared<SoloInstanceTileData>()});
    EXPECT_EQ(changes, 3) << "an equal record is another record";
    // The list holds this record and the new solo one at this point, so one is left.
    window.RemoveTile(group);
    EXPECT_EQ(window.TileDatas().size(), 1u);
}

TEST_F(GroupLobbyRules, ATilesLinesKeepTheirEmptyLinesAndAFormationOutsideTheBookIsNoLine) {
    // An empty entry still gets its separators: in the middle it gives two line breaks in a row,
    // at the end it leaves one trailing break.
    EXPECT_EQ(InstanceTile::JoinLines({"a", "", "b"}), "a\n\nb");
    EXPECT_EQ(InstanceTile::JoinLines({"a", "b", ""}), "a\nb\n");
    EXPECT_EQ(InstanceTile::FormationLine(""), "");
    EXPECT_EQ(InstanceTile::FormationLine("no_such_formation"), "");
}

// Whole seconds are cut off, not rounded: 900 ms left reads 0, 1000 ms reads 1. The mark therefore
// can't be derived from the seconds. It holds up to and including the end time, and is gone one
// millisecond later, where the seconds stay at 0 and do not turn negative.
TEST_F(GroupLobbyRules, AFriendInvitedLessThanASecondAgoIsMarkedYetSelectable) {
    const auto ms = TimeUtil::DateTimeToMilliseconds(NOW);
    const struct {
        std::int64_t untilMs;
        bool invited;
        std::int32_t secondsLeft;
    } cases[] = {{ms + 900, true, 0},
                 {ms + 1000, true, 1},
                 {ms + 95'000, true, 95},
                 {ms, true, 0},
                 {ms - 1, false, 0}};
    for (const auto& [until, invited, secondsLeft] : cases) {
        GroupInstanceFriendInviteData invite;
        invite.charID = "bo";
        invite.time = until;
        EXPECT_EQ(invite.IsAlreadyInvited(), invited) << until - ms;
        EXPECT_EQ(GroupInstanceInviteFriendTile::RemainingSeconds(invite), secondsLeft) << until - ms;
    }
}

TEST_F(GroupLobbyRules, AMuteReadsItsTimeLeftAndItsReasonAsWritten) {
    ChatMessageError error;
    error.muteTime = TimeUtil::DateTimeToMilliseconds(NOW + std::chrono::seconds(95));
    // The reason contains markup on purpose. After parsing, the plain text must still show the
    // tags, so MutedText has to keep the reason from being read as rich text.
    error.muteReason = "<b>Spamming</b>";
    const auto text = GroupInstanceChatWindow::MutedText(error);
    EXPECT_EQ(engine::RichText::Parse(text).PlainText(),
              "Muted for: " + TimeUtil::FormatTime(95, TimeUtil::DetailLevel::Seconds) +
                  "\nreason: <b>Spamming</b>");
}

}  // namespace
}  // namespace corvel::testing
