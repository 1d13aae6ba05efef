// A group instance from the nav bar's summon button: the instances window, the chat agreement, the lobby
// with a second player, its posts and invitations, dismissing, starting, and the lobby as a member, by
// clicks against the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "journeys/GroupSteps.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/instances/GroupInstanceLobby.h"
#include "screens/instances/InstancesWindow.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr const char* TILES = "InstancesWindow/Frame/List/Rows";
constexpr const char* LOBBY = "GroupInstanceLobbyWindow/Frame";

std::string InLobby(std::string_view path) {
    return std::string(LOBBY) + "/" + std::string(path);
}

/// What a player reads of a rich label's text.
std::string Shown(const std::string& markup) {
    return engine::RichText::Parse(markup).PlainText();
}

/// The texts of the tiles' nodes of that name, in the list's order.
std::vector<std::string> TileTexts(GameDriver& driver, std::string_view path, std::string_view node) {
    std::vector<std::string> texts;
    for (const auto* row : RowsOf(driver, path)) texts.push_back(Shown(TextOf(row->Find(node))));
    return texts;
}

/// Opens the group instances from the town's nav bar.
void OpenTheGroupInstances(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Click("Strip/Summon");
    ASSERT_NE(driver.WaitFor(TILES, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the instances window");
}

/// Summons the first tile and agrees to the chat's two agreements, when they come, up to the lobby.
void SummonTheFirstTile(GameDriver& driver, bool agreements) {
    const auto rows = RowsOf(driver, TILES);
    ASSERT_FALSE(rows.empty());
    driver.Click(rows.front()->Path() + "/Action");
    if (agreements) {
        for (const char* title : {"Required Chat Age", "Chat Terms of Service"}) {
            ASSERT_NE(driver.WaitFor("AgreementWindow/Frame/Buttons/Agree", GameDriver::LONG_WAIT), nullptr);
            driver.WaitUntil([&] { return TextOf(driver, "AgreementWindow/Frame/Heading") == title; }, title);
            WaitUntilSettled(driver, title);
            driver.Click("AgreementWindow/Frame/Buttons/Agree");
            driver.WaitUntil(
                [&] {
                    return driver.Find("AgreementWindow/Frame/Heading") == nullptr ||
                           TextOf(driver, "AgreementWindow/Frame/Heading") != title;
                },
                "the agreement to close");
        }
    }
    ASSERT_NE(driver.WaitFor(InLobby("MemberCount"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the lobby");
}

TEST(GroupLobbyJourney, TheSummonButtonListsTheBarrowOfKingsAndItsSummonOpensTheLobbyAfterTheChatAgreements) {
    GameDriver driver(GameLaunch());
    OpenTheGroupInstances(driver);
    EXPECT_EQ(TitleOf(driver, "InstancesWindow"), "Group Instances");
    EXPECT_EQ(TileTexts(driver, TILES, "InstanceName"), std::vector<std::string>{"Barrow of Kings"});
    const auto description = TileTexts(driver, TILES, "Description");
    ASSERT_EQ(description.size(), 1u);
    const auto& shown = description.front();
    EXPECT_NE(shown.find("Instance Type: Group"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Boss: Barrow Warden"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Recomended Power Level: 400"), std::string::npos) << shown;
    const auto rows = RowsOf(driver, TILES);
    EXPECT_EQ(TextOf(rows.front()->Find("Action")), "Summon");
    SnapshotAtEverySize(driver, "group-instances");

    SummonTheFirstTile(driver, true);
    EXPECT_EQ(TitleOf(driver, "GroupInstanceLobbyWindow"), "Group Instance Lobby");
    EXPECT_EQ(TextOf(driver, InLobby("MemberCount")), "group:1/4");
    const auto players = RowsOf(driver, InLobby("PlayerPanel/Players"));
    ASSERT_EQ(players.size(), 1u);
    const auto hero = Corvel2::Instance().character().Name.value_or("");
    EXPECT_EQ(Shown(TextOf(players.front()->Find("PlayerName"))), "Player Name : " + hero);
    EXPECT_EQ(TextOf(players.front()->Find("PowerLevel")).rfind("PL: ", 0), 0u);
    SnapshotAtEverySize(driver, "lobby");
}

}  // namespace
}  // namespace corvel::testing
