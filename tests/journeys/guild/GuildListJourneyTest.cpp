// A player without a guild pages, sorts and searches the guild list, reads a guild's message, joins it, and
// founds a guild of their own, by clicks against the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "journeys/BoxSteps.h"
#include "journeys/allies/AllyJourney.h"
#include "journeys/guild/GuildSteps.h"
#include "screens/guild/ApplicationWindows.h"
#include "screens/guild/GuildActivitiesWindow.h"
#include "screens/guild/GuildListWindow.h"
#include "screens/guild/GuildScene.h"
#include "social/guild/GuildCache.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/LoopbackHttp.h"
#include "support/Reading.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;
using namespace boxes;

// Path of the list window's frame. Besides being the prefix that In adds, it is what the tests
// look up to tell whether the window is still open.
constexpr const char* LIST = "GuildList/Frame";
constexpr const char* ROWS = "GuildList/Frame/List/Rows";

// Makes a full path from one relative to the list window: In("Buttons/Pages") gives
// "GuildList/Frame/Buttons/Pages". Both parts become std::string first because a string_view
// cannot be appended to a C string with +.
std::string In(std::string_view path) {
    return std::string(LIST) + "/" + std::string(path);
}

/// What a row's column reads.
std::string Column(const engine::Node& row, std::string_view column) {
    // A missing node and a node without a Text both read as an empty string, so a wrong column
    // name shows up as a failed comparison and not as a null dereference.
    const auto* node = row.Find(column);
    const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

// Reads one column from top to bottom, over the rows the list has made. The result can therefore
// be shorter than RowCount, and callers that take front() need at least one row to be there.
std::vector<std::string> ColumnOfRows(GameDriver& driver, std::string_view column) {
    std::vector<std::string> shown;
    for (const auto* row : RowsOf(driver, ROWS)) shown.push_back(Column(*row, column));
    return shown;
}

// Gives the first row whose Name column matches exactly, or null when none of the made rows does.
// A row out of view is not found, so the tests narrow the list by a search before they ask for a
// guild.
engine::Node* RowOf(GameDriver& driver, std::string_view name) {
    for (auto* row : RowsOf(driver, ROWS))
        if (Column(*row, "Name") == name) return row;
    return nullptr;
}

/// The rows of the page, made or not: the list makes only those in view.
std::size_t RowCount(GameDriver& driver) {
    // Neither the node nor its component is checked for null, so the list window must be open
    // before this is called.
    return driver.Find(ROWS)->GetComponent<engine::RowList>()->Count();
}

// The page control of the open list, looked up afresh on each call. Like RowCount, it dereferences
// what it finds and so needs the window to be there.
HorizontalIncrementalNumberInput& PageSpinner(GameDriver& driver) {
    return *driver.Find(In("Buttons/Pages"))->GetComponent<HorizontalIncrementalNumberInput>();
}

/// Arrives in town and opens the guild list from the nav bar's Guild.
void OpenTheGuildList(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Click("Strip/Guild");
    // An ASSERT returns from the function it stands in, which is why these helpers return void. A
    // failure here ends the helper only; the calling test goes on to its own next line.
    ASSERT_NE(driver.WaitFor(ROWS, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild list");
    // The Rows node can exist before the first answer has filled it. Waiting for a row as well
    // lets the tests call front() straight after this helper.
    ASSERT_TRUE(driver.WaitUntil([&] { return !RowsOf(driver, ROWS).empty(); }, "the first page"));
}

/// Clicks and waits for the answer that the click asked for.
void ClickAndSettle(GameDriver& driver, std::string_view path, std::string_view what) {
    // Settling comes after the click, so that what is read next belongs to the new answer and not
    // to the page that was showing before.
    driver.Click(path);
    WaitUntilSettled(driver, what);
}

// One session runs through the whole test, and each step starts from what the last one left. That
// is why the order by name, the first page and the basic search are each restored before the next
// part begins.
TEST(GuildListJourney, PagesSortsAndSearchesThroughTheServerAndJoinsAnOpenGuild) {
    GameDriver driver(GameLaunch());
    OpenTheGuildList(driver);
    // A full page is 20 rows, so 26 guilds need two pages: 20 on the first and 6 on the second.
    EXPECT_EQ(RowCount(driver), 20u);
    EXPECT_EQ(PageSpinner(driver).Value(), 1);
    EXPECT_EQ(PageSpinner(driver).MaxValue(), 2) << "26 recruiting guilds at 20 a page";
    EXPECT_EQ(ColumnOfRows(driver, "Name").front(), "AshenVow") << "by name, A first";
    SnapshotAtEverySize(driver, "guild-list");

    // The level header sorts up, then down; the name header back up by name. The server sorts each time.
    ClickAndSettle(driver, In("Headers/Level"), "the list by level");
    EXPECT_EQ(ColumnOfRows(driver, "Level").front(), "1");
    ClickAndSettle(driver, In("Headers/Level"), "the list by level, falling");
    // A second click on the same header turns the order round, so the highest level, 10, now
    // stands where 1 stood.
    EXPECT_EQ(ColumnOfRows(driver, "Level").front(), "10");
    ClickAndSettle(driver, In("Headers/Members"), "the list by members");
    // The column reads as count/capacity, such as "3/14". Two characters are enough to tell one
    // member from ten or more: "1/14" gives "1/", while "10/14" gives "10".
    EXPECT_EQ(Column(*RowsOf(driver, ROWS).front(), "Members").substr(0, 2), "1/");
    ClickAndSettle(driver, In("Headers/Name"), "the list by name");
    // Coming to the name header from another column starts a rising order, not a falling one, so a
    // single click brings AshenVow back to the top.
    EXPECT_EQ(ColumnOfRows(driver, "Name").front(), "AshenVow");

    // The second page holds the other eight.
    ClickAndSettle(driver, In("Buttons/Pages/Next"), "the second page");
    EXPECT_EQ(RowCount(driver), 6u) << "26 of the 28 guilds recruit, the rest not at all";
    ClickAndSettle(driver, In("Buttons/Pages/Previous"), "the first page again");

    // Advanced shows its filters and asks one guild fewer a page.
    ClickAndSettle(driver, In("SearchType/Advanced"), "the advanced search");
    // The filters must be found and active here; after the return to the basic search further
    // down, the same path is expected to give null.
    EXPECT_TRUE(driver.Find(In("Filters"))->ActiveInHierarchy());
    EXPECT_EQ(RowCount(driver), 19u);
    ClickAndSettle(driver, In("Filters/Recruitment/Application"), "the filter");
    ClickAndSettle(driver, In("SearchButton"), "guilds that take applications");
    // The label on the recruit button shows how a guild takes players, so it serves to check the
    // filter. The guild's name is added to a failure to tell which row was wrong.
    for (const auto* row : RowsOf(driver, ROWS))
        EXPECT_EQ(*row->Find("Recruit")->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Text(),
                  "Apply")
            << Column(*row, "Name");
    SnapshotAtEverySize(driver, "guild-list-advanced");
    ClickAndSettle(driver, In("SearchType/Basic"), "the plain search");
    EXPECT_EQ(driver.Find(In("Filters")), nullptr) << "the advanced filters are hidden";
    EXPECT_EQ(RowCount(driver), 20u);

    // A part of the name finds the guild.
    driver.Click(In("SearchName"));
    // Typing goes to the field that the click before it has focused. The text is only the first
    // part of "Lanternwatch", which makes this a test of partial matching.
    driver.Type("Lantern");
    ClickAndSettle(driver, In("SearchButton"), "the search");
    // Comparing the whole column proves that the search left exactly one row. It is an ASSERT
    // because the row fetched next is dereferenced without a check of its own.
    ASSERT_EQ(ColumnOfRows(driver, "Name"), std::vector<std::string>{"Lanternwatch"});
    auto* lanternwatch = RowOf(driver, "Lanternwatch");
    EXPECT_EQ(Column(*lanternwatch, "Level"), "3");
    EXPECT_EQ(Column(*lanternwatch, "Members"), "3/14");

    // Info, pressed twice quickly, shows one box with the guild's own words.
    DoubleClick(driver, *lanternwatch->Find("Info"));
    // The box shows rich text, so the guild's words arrive escaped and the expected string has to
    // go through the same Escape before the two can be equal.
    EXPECT_EQ(AwaitMessage(driver), engine::RichText::Escape("Anyone who keeps a light burning is welcome."));
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Guild Info");
    SnapshotAtEverySize(driver, "guild-info");
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    PauseAfterClosing(driver);
    EXPECT_NE(driver.Find(LIST), nullptr) << "Escape closed the box, not the list";

    // Join: the player is a member, and the list has closed.
    driver.Click(std::string(lanternwatch->Path()) + "/Recruit");
    // Current() can be null for a player who has had no guild, so it is tested before IsInGuild is
    // called on it.
    ASSERT_TRUE(driver.WaitUntil([] { return GuildCache::Current() && GuildCache::Current()->IsInGuild(); },
                                 "the guild to be joined", GameDriver::LONG_WAIT));
    ASSERT_TRUE(driver.WaitForGone(LIST));
    EXPECT_EQ(GuildCache::Current()->cachedGuild.Name, "Lanternwatch");
}

// Waits for the scene's name, then for the loading cover to go, then for the driver to be idle.
// The name alone is not enough, as the cover can still lie over the scene. The && skips the idle
// wait when the scene never came, and the caller asserts on the result.
bool InTheGuildScene(GameDriver& driver) {
    return driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                            "the guild scene", GameDriver::LONG_WAIT) &&
           driver.WaitUntilIdle("the guild scene to settle");
}

/// Finds Lanternwatch by name in the list and joins it.
void JoinLanternwatch(GameDriver& driver) {
    // Ends with the press on Recruit and does not wait for the join itself. The caller has to wait
    // for its effect, as the hall test does with InTheGuildScene.
    OpenTheGuildList(driver);
    driver.Click(In("SearchName"));
    driver.Type("Lantern");
    ClickAndSettle(driver, In("SearchButton"), "the search");
    auto* row = RowOf(driver, "Lanternwatch");
    ASSERT_NE(row, nullptr);
    // The two quick presses must count as one join; the hall test then checks that a single guild
    // scene was built and that the roster grew by one.
    DoubleClick(driver, *row->Find("Recruit"));
}

const char* const HALL = "GuildHall/Frame";

// Follows a plain member through the hall: reads the header and roster, sorts, is refused the
// applications, and leaves. Leaving comes last because it ends the guild scene that the other
// steps need.
TEST(GuildHallJourney, AJoinedMemberReadsTheHallSortsTheRosterAndLeavesForHome) {
    GameDriver driver(GameLaunch());
    JoinLanternwatch(driver);
    ASSERT_TRUE(InTheGuildScene(driver));
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildSceneRoot>().size(), 1u);
    SnapshotAtEverySize(driver, "guild-scene");

    // Pressed twice quickly on purpose: the count of GuildHallWindow objects below must still be
    // 1.
    DoubleClick(driver, *driver.Find("GuildScene/Places/Hall"));
    ASSERT_NE(driver.WaitFor(std::string(HALL) + "/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the hall");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildHallWindow>().size(), 1u);
    // Does for the hall what In does for the list: at("GuildName") gives
    // "GuildHall/Frame/GuildName".
    const auto at = [](std::string_view path) { return std::string(HALL) + "/" + std::string(path); };
    EXPECT_EQ(TextAt(driver, at("GuildName")), "Lanternwatch");
    EXPECT_EQ(TextAt(driver, at("GuildLevel")), "Level: 3");
    EXPECT_EQ(TextAt(driver, at("GuildExp")), "300/2000");
    EXPECT_EQ(TextAt(driver, at("MemberCount")), "Members: 4/14") << "three members and the player";
    // Asks the list for its count instead of counting nodes, so rows out of view are included. The
    // four are Lanternwatch's three members, as the guild list gave them, and the player who has
    // just joined.
    const auto rows = [&] { return driver.Find(at("List/Rows"))->GetComponent<engine::RowList>()->Count(); };
    EXPECT_EQ(rows(), 4u);
    SnapshotAtEverySize(driver, "guild-hall");

    // The level header sorts up, then down.
    const auto levels = [&] {
        // Levels are compared as numbers, since as text "10" would sort before "9". std::stoi
        // throws on text that does not start with a number, so an empty Level column ends the test
        // with an exception.
        std::vector<int> shown;
        for (const auto* row : RowsOf(driver, at("List/Rows")))
            shown.push_back(std::stoi(Column(*row, "Level")));
        return shown;
    };
    ClickAndSettle(driver, at("Headers/Level"), "the roster by level");
    auto up = levels();
    // is_sorted accepts equal neighbours, so members who share a level do not fail the check, here
    // or in the falling order below.
    EXPECT_TRUE(std::ranges::is_sorted(up)) << "rising";
    ClickAndSettle(driver, at("Headers/Level"), "the roster by level, falling");
    auto down = levels();
    EXPECT_TRUE(std::ranges::is_sorted(down, std::greater<>())) << "falling";

    // A recruit may not read the applications: the server says so.
    driver.Click(at("Buttons/Applications"));
    // The text is kept in a variable so that a failure can print the whole message; only the code
    // in it is compared.
    const auto refusal = AwaitMessage(driver);
    EXPECT_NE(refusal.find("(code: 3)"), std::string::npos) << refusal;
    DismissTheBox(driver);
    // The refusal has to stand in place of the window, so after the box is dismissed no
    // application list may be there.
    EXPECT_EQ(driver.Find("ApplicationList/Frame"), nullptr);

    // Leave asks first.
    driver.Click(at("Buttons/Leave"));
    EXPECT_EQ(AwaitMessage(driver), "Are you sure you want to leave the guild?");
    SnapshotAtEverySize(driver, "guild-leave");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    // Leaving leads back to Town. Both the scene's name and the lifted cover are awaited before
    // the membership is read.
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); }, "home",
                                 GameDriver::LONG_WAIT));
    EXPECT_FALSE(GuildCache::Current()->IsInGuild());
}

// Ironroot takes applications, so its button opens a form where Lanternwatch's joined at once. The
// test sends the form and then checks that the player is still outside the guild.
TEST(GuildListJourney, AGuildThatTakesApplicationsGetsTheApplicantsMessage) {
    GameDriver driver(GameLaunch());
    OpenTheGuildList(driver);
    driver.Click(In("SearchName"));
    driver.Type("Ironroot");
    ClickAndSettle(driver, In("SearchButton"), "the search");
    auto* ironroot = RowOf(driver, "Ironroot");
    ASSERT_NE(ironroot, nullptr);
    EXPECT_EQ(*ironroot->Find("Recruit")->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Text(),
              "Apply");
    DoubleClick(driver, *ironroot->Find("Recruit"));
    ASSERT_NE(driver.WaitFor("ApplicationSubmission/Frame/MessageInput", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the application");
    // The button was pressed twice quickly, and only one form may have come of it.
    EXPECT_EQ(driver.App().FindObjectsOfType<ApplicationSubmissionWindow>().size(), 1u);
    EXPECT_EQ(TextAt(driver, "ApplicationSubmission/Frame/GuildName"), "Ironroot");
    driver.Click("ApplicationSubmission/Frame/MessageInput");
    driver.Type("I have slain the marsh wyrm.");
    SnapshotAtEverySize(driver, "guild-application");
    driver.Click("ApplicationSubmission/Frame/Buttons/Submit");
    EXPECT_EQ(AwaitMessage(driver), "Your application has been sent.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Sent");
    // Checked while the confirmation is still up: the form has to be gone by the time the answer
    // is shown, not only once the box is dismissed.
    EXPECT_EQ(driver.Find("ApplicationSubmission/Frame"), nullptr);
    DismissTheBox(driver);
    // A null cache and a cache without a guild both count as no membership, so the test accepts
    // either.
    EXPECT_FALSE(GuildCache::Current() && GuildCache::Current()->IsInGuild())
        << "an application is no membership";
}

// Repeats the opening steps instead of calling OpenTheGuildList, because that helper clicks the
// nav bar once and this test needs the double click.
TEST(GuildListJourney, EscapeClosesTheListAndTheNavBarOpensItOnceForADoubleClick) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    DoubleClick(driver, *driver.WaitFor("Strip/Guild"));
    ASSERT_NE(driver.WaitFor(ROWS, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild list");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildListWindow>().size(), 1u);
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(LIST));
}

TEST(GuildListJourney, ANameIsCheckedBeforeItIsSentAndAGoodOneFoundsTheGuildForItsFee) {
    GameDriver driver(GameLaunch());
    OpenTheGuildList(driver);
    DoubleClick(driver, *driver.Find(In("Buttons/Create")));
    ASSERT_NE(driver.WaitFor("GuildCreationWindow/Frame/Name", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the creation window");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildCreationWindow>().size(), 1u);
    EXPECT_EQ(TextAt(driver, "GuildCreationWindow/Frame/Cost"), "Founding a guild costs 1000 gold.");
    SnapshotAtEverySize(driver, "guild-creation");

    driver.Click("GuildCreationWindow/Frame/Name");
    // Two characters, one short of the minimum of 3. The name stays in the field after the
    // refusal, and the next typing adds to it.
    driver.Type("Ab");
    driver.Click("GuildCreationWindow/Frame/Buttons/Create");
    EXPECT_EQ(AwaitMessage(driver), "Guild name cannot be shorter than 3 characters.");
    DismissTheBox(driver);

    // A space and a mark never enter the field.
    driver.Click("GuildCreationWindow/Frame/Name");
    // Typed behind the "Ab" already there. With the space and the exclamation mark dropped, "Ab"
    // and "elfen" make "Abelfen", which is long enough to be accepted.
    driver.Type("el fen!");
    EXPECT_EQ(driver.Find("GuildCreationWindow/Frame/Name")->GetComponent<engine::InputField>()->GetText(),
              "Abelfen");
    // Read just before the founding, so the check at the end measures the fee as a difference and
    // does not depend on how much gold the player starts with.
    const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");
    driver.Click("GuildCreationWindow/Frame/Buttons/Create");
    ASSERT_TRUE(driver.WaitUntil([] { return GuildCache::Current() && GuildCache::Current()->IsInGuild(); },
                                 "the guild to be founded", GameDriver::LONG_WAIT));
    EXPECT_TRUE(driver.WaitForGone("GuildCreationWindow/Frame"));
    EXPECT_EQ(GuildCache::Current()->cachedGuild.Name, "Abelfen");
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), gold - 1000);
}

TEST(GuildListJourney, APlayerShortOfTheFeeIsToldSoAndNoFormOpens) {
    auto options = GameLaunch();
    // The starting state has to be set before the options are moved into the driver; after the
    // move this variable no longer holds them.
    options.standInStart = "no-gold";
    GameDriver driver(std::move(options));
    OpenTheGuildList(driver);
    driver.Click(In("Buttons/Create"));
    // Only the sentence is escaped. The code is joined on afterwards in plain form, so it has to
    // stay outside the Escape call.
    EXPECT_EQ(AwaitMessage(driver),
              engine::RichText::Escape("You cannot afford the 1000 gold creation fee.") + " (code: 7)");
    SnapshotAtEverySize(driver, "guild-creation-fee");
    DismissTheBox(driver);
    EXPECT_EQ(driver.Find("GuildCreationWindow/Frame"), nullptr);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

using namespace allies;
using namespace boxes;
using guilds::FoundAGuild;

/// Opens the dropdown of the row and picks the entry of that text.
void Choose(GameDriver& driver, engine::Node& row, std::string_view entry) {
    // Opens the row's dropdown, finds the wanted entry among the toggles of the whole app, scrolls
    // to it if need be and clicks it. Waiting for what the choice brings about is left to the
    // caller.
    auto* choice = row.Find("RankChoice");
    ASSERT_NE(choice, nullptr);
    driver.ClickAt(driver.ScreenPointOf(*choice));
    // The toggles' names end in a colon, a space and the entry's text. Matching with the
    // separator, as in ": Member", keeps a longer entry that merely ends in the same word from
    // being taken.
    const auto wanted = ": " + std::string(entry);
    engine::Node* item = nullptr;
    driver.WaitUntil(
        [&] {
            // Inactive toggles are passed over, since they cannot be clicked. If several match,
            // the last one found is used; if none does, the wait runs out and item stays null for
            // the ASSERT below, which also tells whether the dropdown was open.
            for (auto* toggle : driver.App().FindObjectsOfType<engine::Toggle>())
                if (toggle->Owner().Name().ends_with(wanted) && toggle->Owner().ActiveInHierarchy())
                    item = &toggle->Owner();
            return item != nullptr;
        },
        "the rank choices to open");
    ASSERT_NE(item, nullptr) << "no choice " << entry << "; the dropdown is "
                             << (choice->GetComponent<engine::Dropdown>()->IsExpanded() ? "open" : "closed");
    driver.WaitUntilIdle("the choices' way in");
    // The list shows four choices at a time: the last is scrolled to, as a player would.
    if (entry == GuildRosterSummary::KICK) {
        // Climbs from the entry through its parents to the node that scrolls, and stops there.
        // Without such a parent the loop ends at the root and nothing is scrolled.
        for (auto* list = item->Parent(); list; list = list->Parent())
            if (list->Name() == "Dropdown List") {
                driver.Scroll(list->Path(), -5);
                break;
            }
        driver.WaitUntilStill("the choices to come to rest");
    }
    // The point is worked out only now, after the opening and any scrolling have come to rest.
    // Taken earlier, it could be where the entry used to be.
    driver.ClickAt(driver.ScreenPointOf(*item));
}

// Plays the leader on screen while a second player acts by requests alone. The mate has to join
// before the hall is opened, because the first roster read is expected to hold two rows.
TEST(GuildLeaderJourney, TheLeaderGivesAJoinedMemberARankAndKicksThemAfterAskingTwice) {
    GameDriver driver(GameLaunch());
    FoundAGuild(driver, "Ashfall");
    const auto guildID = *GuildCache::Current()->cachedGuild.GuildID;
    auto mate = LoopbackPlayer(driver.StandInUrl());
    ASSERT_EQ(mate.Login("device-guild-mate").status, 200);
    VarnObject join;
    join.PutUtfString("guildid", guildID);
    ASSERT_FALSE(mate.Send("guild_jn", join).IsError());

    DoubleClick(driver, *driver.Find("GuildScene/Places/Hall"));
    ASSERT_NE(driver.WaitFor("GuildHall/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the hall");
    // Collects the rows anew on each call, because the roster is loaded again after a change and
    // earlier pointers may no longer fit.
    const auto rows = [&] { return RowsOf(driver, "GuildHall/Frame/List/Rows"); };
    ASSERT_EQ(rows().size(), 2u);
    engine::Node* mateRow = nullptr;
    for (auto* row : rows()) {
        auto* choice = row->Find("RankChoice");
        // A row may lack the dropdown or hold it hidden; both count as offering no choice.
        const bool choosable = choice && choice->ActiveInHierarchy();
        if (Column(*row, "Rank") == "Leader") {
            EXPECT_FALSE(choosable) << "the leader's own row offers no choice";
        } else {
            EXPECT_TRUE(choosable);
            mateRow = row;
        }
    }
    ASSERT_NE(mateRow, nullptr);
    // Kept as text so that the mate can be found again, in the cached roster and in the rows,
    // after the list has been reloaded.
    const auto mateName = Column(*mateRow, "Name");
    auto* dropdown = mateRow->Find("RankChoice")->GetComponent<engine::Dropdown>();
    std::vector<std::string> options;
    for (const auto& option : dropdown->Options()) options.push_back(option->text);
    // The order matters as well as the content: the dropdown's value is an index into this list,
    // so Recruit is 0 and Member is 1. Leader is not among the choices.
    EXPECT_EQ(options, (std::vector<std::string>{"Recruit", "Member", "Veteran", "Officer", "KICK"}));
    SnapshotAtEverySize(driver, "guild-hall-leader");

    // Member is saved by the server.
    Choose(driver, *mateRow, "Member");
    // Watches the cached roster, not the dropdown, which shows the new choice whether or not it
    // was saved. A roster without the mate counts as not yet and is tried again.
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            for (const auto& member : GuildCache::Current()->cachedRoster)
                if (member.charName == mateName) return member.rank == GuildRank::Member;
            return false;
        },
        "the rank to be saved", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the roster again");

    // KICK asks; No puts the rank back, Yes removes the row.
    mateRow = nullptr;
    // The roster was loaded again after the rank change, so the row is looked up by name and the
    // old pointer is dropped.
    for (auto* row : rows())
        if (Column(*row, "Name") == mateName) mateRow = row;
    ASSERT_NE(mateRow, nullptr);
    Choose(driver, *mateRow, "KICK");
    EXPECT_EQ(AwaitMessage(driver),
              "Are you sure you want to kick " + engine::RichText::Escape(mateName) + " from guild?");
    SnapshotAtEverySize(driver, "guild-kick");
    driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    PauseAfterClosing(driver);
    // Choosing KICK had moved the dropdown to index 4. Declining must bring it back to 1, the rank
    // saved before, and not to 0, the rank the mate joined with.
    EXPECT_EQ(mateRow->Find("RankChoice")->GetComponent<engine::Dropdown>()->Value(), 1) << "back on Member";
    EXPECT_EQ(rows().size(), 2u);
    Choose(driver, *mateRow, "KICK");
    // Only waits for the question to come up; its wording was checked the first time.
    AwaitMessage(driver);
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    // One entry left is the leader. The cache is awaited first and the rows are counted after the
    // list has settled, so that both are checked.
    ASSERT_TRUE(driver.WaitUntil([&] { return GuildCache::Current()->cachedRoster.size() == 1; }, "the kick",
                                 GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the roster after the kick");
    EXPECT_EQ(rows().size(), 1u);
}

// Goes through the founder's places one after another in a single session. Each window is closed
// and gone before the next place is pressed, so that it does not lie over the next click.
TEST(GuildLeaderJourney, AFounderSeesTheGuildsRaidTickAndSetsItsEntryAndMessage) {
    GameDriver driver(GameLaunch());
    FoundAGuild(driver, "Emberwake");
    const auto founder = Corvel2::Instance().character().Name.value_or("");

    // The guild's raid, ticking, its leaderboard, and the raid entered by Go Now; the guild shop and the
    // notices open.
    DoubleClick(driver, *driver.Find("GuildScene/Places/Activities"));
    ASSERT_NE(driver.WaitFor("GuildActivities/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild's raids");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildActivitiesWindowRoot>().size(), 1u);
    auto* tile = driver.App().FindObjectOfType<GuildActivitiesGuildRaidTile>();
    ASSERT_NE(tile, nullptr);
    // Looks the part up and reads it anew on each call, which is what lets the wait below see the
    // text change.
    const auto tileText = [&](std::string_view part) { return TextOf(tile->Owner().Find(part)); };
    EXPECT_EQ(tileText("RaidName"), "The Hollow King");
    EXPECT_TRUE(tileText("Started").starts_with("Started: ")) << tileText("Started");
    EXPECT_TRUE(tileText("Started").ends_with(" ago")) << tileText("Started");
    EXPECT_TRUE(tileText("Ends").starts_with("Ends in: ")) << tileText("Ends");
    // The elapsed time cannot be known beforehand, so the test keeps one reading and waits for a
    // different one. That proves the count runs without fixing any figure.
    const auto before = tileText("Started");
    ASSERT_TRUE(driver.WaitUntil([&] { return tileText("Started") != before; }, "the count to tick"));
    SnapshotAtEverySize(driver, "guild-activities");
    // The raid's leaderboard: asking enters the founder, at 0 points, in the list and in its own block.
    driver.Click(std::string(tile->Owner().Path()) + "/Leaderboard");
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame/Own/Entry/OwnLine", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the raid's leaderboard");
    // The founder is the only one entered, so rank 1 goes with 0 points.
    EXPECT_EQ(TextOf(driver.Find("Leaderboard/Frame/Own/Entry/OwnLine/RankAndName")), "1 : " + founder);
    EXPECT_EQ(TextOf(driver.Find("Leaderboard/Frame/Own/Entry/OwnLine/Points")), "0");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("Leaderboard/Frame"));
    PauseAfterClosing(driver);
    // Go Now enters the guild's raid, whose Exit leads a member back to the guild.
    driver.Click(std::string(tile->Owner().Path()) + "/GoNow");
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "RaidBattle" && LoadingCoverGone(); },
                                 "the guild's raid", GameDriver::LONG_WAIT));
    driver.WaitUntilIdle("the guild's raid");
    EXPECT_EQ(TextOf(driver, "HUD/Banner/RaidName"), "The Hollow King");
    driver.Click("HUD/Exit");
    // The Exit of a raid entered from the guild has to lead back to the guild scene; the steps
    // that follow press places in it.
    ASSERT_TRUE(InTheGuildScene(driver));
    WaitUntilSettled(driver, "the guild again");
    driver.Click("GuildScene/Places/GuildShop");
    ASSERT_NE(driver.WaitFor("GuildShop/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild shop");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("GuildShop/Frame"));
    PauseAfterClosing(driver);
    // The founder may change the announcement: the notices open its editor.
    DoubleClick(driver, *driver.Find("GuildScene/Places/Announcement"));
    ASSERT_NE(driver.WaitFor("GuildAnnouncementEditorWindow/Frame/MessageInput", GameDriver::LONG_WAIT),
              nullptr);
    WaitUntilSettled(driver, "the announcement's editor");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("GuildAnnouncementEditorWindow/Frame"));
    PauseAfterClosing(driver);

    // The founder's applications: none yet; the entry changes after a question.
    DoubleClick(driver, *driver.Find("GuildScene/Places/Hall"));
    ASSERT_NE(driver.WaitFor("GuildHall/Frame/Buttons/Applications", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the hall");
    EXPECT_EQ(TextAt(driver, "GuildHall/Frame/GuildName"), "Emberwake");
    DoubleClick(driver, *driver.Find("GuildHall/Frame/Buttons/Applications"));
    ASSERT_NE(driver.WaitFor("ApplicationList/Frame/Buttons/InviteOnly", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the applications");
    EXPECT_EQ(driver.App().FindObjectsOfType<ApplicationListWindow>().size(), 1u);
    SnapshotAtEverySize(driver, "guild-applications");
    driver.Click("ApplicationList/Frame/Buttons/InviteOnly");
    EXPECT_EQ(AwaitMessage(driver), "Recruitment status will be changed to InviteOnly. Continue?");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    // Waits for the cached guild to hold the new entry. The next press relies on it, since only an
    // entry equal to the present one is passed over without a question.
    ASSERT_TRUE(driver.WaitUntil(
        [] { return GuildCache::Current()->cachedGuild.EntryProcess == GuildEntryProcess::InviteOnly; },
        "the entry to change", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the answer");
    PauseAfterClosing(driver);
    // The entry it already has asks nothing.
    driver.Click("ApplicationList/Frame/Buttons/InviteOnly");
    // There is no event to wait for when nothing should happen, so the driver is left to become
    // idle before the absence of a box is checked.
    driver.WaitUntilIdle("a press that asks nothing");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr);

    // The recruitment message.
    driver.Click("ApplicationList/Frame/Buttons/Recruitment");
    ASSERT_NE(driver.WaitFor("GuildRecruitment/Frame/MessageInput", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the recruitment message");
    driver.Click("GuildRecruitment/Frame/MessageInput");
    // The tags are typed on purpose: the check at the end expects the cached message to hold them
    // exactly as typed, neither escaped nor removed.
    driver.Type("Embers <b>welcome</b>.");
    SnapshotAtEverySize(driver, "guild-recruitment");
    driver.Click("GuildRecruitment/Frame/Buttons/Save");
    EXPECT_EQ(AwaitMessage(driver), "The message has been updated.");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Message Updated");
    DismissTheBox(driver);
    EXPECT_EQ(GuildCache::Current()->cachedGuild.RecruitmentMessage, "Embers <b>welcome</b>.");
}

}  // namespace
}  // namespace corvel::testing
