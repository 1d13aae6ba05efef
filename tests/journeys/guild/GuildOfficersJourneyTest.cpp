// A guild's officers at work, by clicks against the stand-in: the ranks' permissions and names, the
// announcement, an invitation by name and the guild's advert in the World room; and a recruit who reads
// what they may only read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/guild/GuildRankWindows.h"
#include "screens/guild/GuildScene.h"
#include "social/guild/GuildCache.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr const char* PERMISSIONS = "GuildEditPermissions/Frame";
constexpr const char* NAMES = "GuildEditRankNames/Frame";

std::string At(std::string_view window, std::string_view path) {
    return std::string(window) + "/" + std::string(path);
}

/// Founds a guild of that name from the guild list, which takes the player to the guild scene.
void FoundAGuild(GameDriver& driver, std::string_view name) {
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Click("Strip/Guild");
    ASSERT_NE(driver.WaitFor("GuildList/Frame/Buttons/Create", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild list");
    driver.Click("GuildList/Frame/Buttons/Create");
    ASSERT_NE(driver.WaitFor("GuildCreationWindow/Frame/Name", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the creation window");
    driver.Click("GuildCreationWindow/Frame/Name");
    driver.Type(name);
    driver.Click("GuildCreationWindow/Frame/Buttons/Create");
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                                 "the guild scene", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the guild scene");
}

/// Opens the hall from the guild scene, with a quick double click.
void OpenTheHall(GameDriver& driver) {
    DoubleClick(driver, *driver.WaitFor("GuildScene/Places/Hall"));
    ASSERT_NE(driver.WaitFor("GuildHall/Frame/Buttons/Permissions", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the hall");
}

void OpenThePermissions(GameDriver& driver) {
    DoubleClick(driver, *driver.Find("GuildHall/Frame/Buttons/Permissions"));
    ASSERT_NE(driver.WaitFor(At(PERMISSIONS, "Ranks/Officer"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the permissions");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildEditPermissionsWindow>().size(), 1u);
}

struct Field {
    std::string name;
    engine::Toggle* check;
};

std::vector<Field> Fields(GameDriver& driver) {
    std::vector<Field> fields;
    for (auto* row : RowsOf(driver, At(PERMISSIONS, "List/Permissions")))
        fields.push_back({TextOf(row->Find("Name")), row->Find("Check")->GetComponent<engine::Toggle>()});
    return fields;
}

engine::Toggle* CheckOf(GameDriver& driver, std::string_view name) {
    for (const auto& field : Fields(driver))
        if (field.name == name) return field.check;
    return nullptr;
}

StandardCorvelButtonSpawnerBehaviour& ButtonAt(GameDriver& driver, std::string_view path) {
    return *driver.Find(path)->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
}

bool Lit(GameDriver& driver, std::string_view rank) {
    return ButtonAt(driver, At(PERMISSIONS, "Ranks/" + std::string(rank))).GetOnOffState() == OnOffState::On;
}

bool OfficersMayKick() {
    const auto& ranks = GuildCache::Current()->cachedGuild.GuildRanks;
    const auto granted = ranks->rankPermissions.find(GuildRank::Officer);
    return granted != ranks->rankPermissions.end() &&
           std::ranges::find(granted->second, GuildPermission::KickMember) != granted->second.end();
}

/// A press at the node, which rows of one list share the path of.
void Press(GameDriver& driver, engine::Node& node) {
    driver.WaitUntilIdle("the control to take a press");
    driver.ClickAt(driver.ScreenPointOf(node));
    driver.WaitUntilIdle("the press");
}

std::vector<engine::Node*> NameRows(GameDriver& driver) {
    return RowsOf(driver, At(NAMES, "Names"));
}

TEST(GuildOfficersJourney, TheFounderSetsARanksPermissionsAndRenamesARankAfterBeingAskedAboutUnsavedOnes) {
    GameDriver driver(GameLaunch());
    FoundAGuild(driver, "Quillhall");
    OpenTheHall(driver);
    OpenThePermissions(driver);

    EXPECT_EQ(TitleOf(driver, "GuildEditPermissions"), "Edit Guild Permissions");
    EXPECT_TRUE(Lit(driver, "Officer"));
    std::vector<std::string> names;
    for (const auto& field : Fields(driver)) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Edit Banner", "Edit Ranks", "Edit Announcements",
                                               "Kick Players From Guild", "Promote / Demote Players",
                                               "Change Recruitment Status", "Edit Recruitment Message",
                                               "Accept Applications", "Summon Guild Instances",
                                               "Start Campaigns", "Invite Players to Guild"}));
    ASSERT_TRUE(OfficersMayKick()) << "a new guild's officers may kick";
    EXPECT_TRUE(CheckOf(driver, "Kick Players From Guild")->IsOn());
    EXPECT_FALSE(ButtonAt(driver, At(PERMISSIONS, "Buttons/Apply")).Interactable()) << "nothing to apply yet";
    SnapshotAtEverySize(driver, "guild-permissions");

    // Untick the kick, then ask for the veterans: the question, and Cancel keeps the officers and the edit.
    Press(driver, CheckOf(driver, "Kick Players From Guild")->Owner());
    EXPECT_FALSE(CheckOf(driver, "Kick Players From Guild")->IsOn());
    EXPECT_TRUE(ButtonAt(driver, At(PERMISSIONS, "Buttons/Apply")).Interactable());
    driver.Click(At(PERMISSIONS, "Ranks/Veteran"));
    EXPECT_EQ(AwaitMessage(driver), "You have unsaved changes that you will lose if you proceed. Continue?");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Warning");
    SnapshotAtEverySize(driver, "guild-permissions-unsaved");
    driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
    ASSERT_TRUE(driver.WaitForGone("MessageBox/Frame"));
    PauseAfterClosing(driver);
    EXPECT_TRUE(Lit(driver, "Officer"));
    EXPECT_FALSE(Lit(driver, "Veteran"));
    EXPECT_FALSE(CheckOf(driver, "Kick Players From Guild")->IsOn()) << "the edit is kept";

    // Apply: saved, and the guild on the server holds it.
    driver.Click(At(PERMISSIONS, "Buttons/Apply"));
    EXPECT_EQ(AwaitMessage(driver), "Your changes have been saved.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Success");
    EXPECT_FALSE(OfficersMayKick()) << "the server's rank data came back without the kick";
    DismissTheBox(driver);
    EXPECT_FALSE(ButtonAt(driver, At(PERMISSIONS, "Buttons/Apply")).Interactable());

    // Clean, another rank shows at once, with its saved permissions.
    driver.Click(At(PERMISSIONS, "Ranks/Recruit"));
    driver.WaitUntilIdle("the recruits' permissions");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "nothing unsaved, nothing asked";
    EXPECT_TRUE(Lit(driver, "Recruit"));
    EXPECT_FALSE(CheckOf(driver, "Kick Players From Guild")->IsOn());

    // The rank names: renaming the members.
    DoubleClick(driver, *driver.Find(At(PERMISSIONS, "Buttons/EditRanks")));
    ASSERT_NE(driver.WaitFor(At(NAMES, "Names"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the rank names");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildEditRankNamesWindow>().size(), 1u);
    EXPECT_EQ(TitleOf(driver, "GuildEditRankNames"), "Edit Names");
    std::vector<std::string> labels, shown;
    for (auto* row : NameRows(driver)) {
        labels.push_back(TextOf(row->Find("Label")));
        shown.push_back(row->Find("Name")->GetComponent<engine::InputField>()->GetText());
        EXPECT_TRUE(row->Find("Name/Pencil")->ActiveInHierarchy());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Rank #1:", "Rank #2:", "Rank #3:", "Rank #4:", "Rank #5:"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Leader", "Officer", "Veteran", "Member", "Recruit"}));
    SnapshotAtEverySize(driver, "guild-rank-names");
    auto& member = *NameRows(driver)[3]->Find("Name");
    Press(driver, member);
    for (int i = 0; i < 6; ++i) driver.Press(engine::Key::Backspace);
    driver.Type("Squire");
    EXPECT_EQ(member.GetComponent<engine::InputField>()->GetText(), "Squire");
    driver.Click(At(NAMES, "Buttons/Apply"));
    EXPECT_EQ(AwaitMessage(driver), "Your changes have been saved.");
    DismissTheBox(driver);
    EXPECT_EQ(GuildCache::Current()->cachedGuild.GuildRanks->rankNames.at(GuildRank::Member), "Squire");
    driver.Click(At(NAMES, "CloseButton"));
    ASSERT_TRUE(driver.WaitForGone(NAMES));
    PauseAfterClosing(driver);
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "saved, the editor closes without asking";
    EXPECT_EQ(ButtonAt(driver, At(PERMISSIONS, "Ranks/Member")).Text(), engine::RichText::Escape("Squire"));

    // A change left unsaved asks again on Escape; Okay drops it and closes.
    Press(driver, CheckOf(driver, "Edit Banner")->Owner());
    driver.Press(engine::Key::Escape);
    EXPECT_EQ(AwaitMessage(driver), "You have unsaved changes that you will lose if you proceed. Continue?");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ASSERT_TRUE(driver.WaitForGone(PERMISSIONS));
    EXPECT_NE(driver.Find("GuildHall/Frame"), nullptr) << "the hall stays beneath";
}

}  // namespace
}  // namespace corvel::testing
