/*
 * Checks the raid screens on two levels: static helpers fed with hand-made content, and whole
 * scenes and windows loaded from the package and driven frame by frame. The codex books, the raid
 * calendar, the opened provinces and the server time are global state, so the fixtures fill them
 * in their constructors before a test body runs. Tests then move time by setting the server clock,
 * run a frame and read the result back from the text nodes. The last group replaces the web
 * transport, so that a question to the server fails in a known way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/raid/RaidBattleController.h"
#include "battle_view/hud/RaidAbilityButton.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/WebTransport.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/items/ItemDisplay.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TimeUtil.h"
#include "screens/items/RewardTile.h"
#include "screens/raid/RaidBattleScene.h"
#include "screens/raid/RaidListWindow.h"
#include "screens/raid/RaidLootTiersWindow.h"
#include "screens/raid/RaidUI.h"
#include "screens/world/start/LocalLoginScene.h"
#include "support/InProcessStandIn.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"

namespace corvel::testing {
namespace {

// The time helper takes milliseconds, hence the factor. Tests count in seconds since the epoch, so
// At(10'000) is 10,000 seconds after it.
DateTime At(std::int64_t seconds) {
    return TimeUtil::UnixTimeStampToDateTime(seconds * 1000);
}

TEST(RaidListing, CountsToTheStartAndFromItAndToTheEndAndFromItInWholeSeconds) {
    // Both text functions are handed the present moment, so this test needs no server clock and
    // any instant would do.
    const auto now = At(1'000'000);
    // Offsets count from now, so a negative one lies in the past. 26 * 3600 + 5 is 93,605 seconds,
    // or 1d 2h 0m 5s, and the minutes of nought are left out. The doubled blank appears where the
    // span has no days.
    const struct {
        std::int64_t offset;
        std::string start, end;
    } cases[] = {
        {-90, "Started:  1m 30s ago", "Ended:  1m 30s ago"},
        {90, "Starts in:  1m 30s", "Ends in:  1m 30s"},
        {26 * 3600 + 5, "Starts in: 1d 2h 5s", "Ends in: 1d 2h 5s"},
        // A moment that is now has no part above nought to write.
        {0, "Starts in: ", "Ends in: "},
    };
    for (const auto& [offset, start, end] : cases) {
        const auto when = now + Duration(std::chrono::seconds(offset));
        EXPECT_EQ(RaidListing::StartText(now, when), start) << offset;
        EXPECT_EQ(RaidListing::EndText(now, when), end) << offset;
    }
    // Part of a second ahead or behind is cut away, not rounded.
    EXPECT_EQ(RaidListing::EndText(now, now + Duration(std::chrono::milliseconds(1999))), "Ends in:  1s");
    // 1999 ms in the past is cut toward nought to 1s. Rounding down on the signed value would give
    // 2s instead.
    EXPECT_EQ(RaidListing::StartText(now, now - Duration(std::chrono::milliseconds(1999))),
              "Started:  1s ago");
}

// The maximum is a divisor, so nought needs its own answer: 5 of 0 and 0 of 0 must both give an
// empty bar, where a bare division would give infinity or not-a-number.
TEST(RaidResourceBar, FillsByTheShareHeldAndNotAtAllForAMaximumOfNought) {
    const struct {
        std::int64_t current, max;
        float fill;
    } cases[] = {{0, 10, 0}, {7, 10, 0.7f}, {10, 10, 1}, {20, 100, 0.2f}, {5, 0, 0}, {0, 0, 0}};
    for (const auto& [current, max, fill] : cases)
        EXPECT_FLOAT_EQ(RaidUI::ResourceBar::FillOf(current, max), fill) << current << " of " << max;
}

// Gives one keyed member without the outer braces, so callers can join several with commas and
// wrap them once. Doubled braces are literal ones to fmt, and {0} is reused for the key, the ID
// and the name. The ID goes in unescaped, so it must hold no quotes or backslashes.
std::string Raid(std::string_view id, std::string_view type) {
    return fmt::format(R"("{0}": {{"raidContentID": "{0}", "type": "{1}", "resourceCostID": "honor",
        "assetID": "", "displayName": "{0}", "bossIconAssetID": "", "personalDamageTiers": [],
        "communityDamageTiers": [], "firstTimeDamageTiers": [], "abilityIconAssetID": "", "abilities": []}})",
                       id, type);
}

// Each node carries the raid's ID both as its nodeID and as its linkID, which ties the place on
// the map to the raid. The comma is written before a node, except the first, because JSON allows
// none after the last.
std::string Province(std::string_view id, std::vector<std::string_view> nodes) {
    std::string list;
    for (const auto node : nodes)
        list += fmt::format(R"({}{{"nodeID": "{}", "displayName": "", "linkID": "{}", "positionX": 0,
            "positionY": 0, "nodeType": "Raid", "questsRequired": []}})",
                            list.empty() ? "" : ",", node, node);
    return fmt::format(
        R"("{0}": {{"displayName": "{0}", "assetID": "", "provinceID": "{0}", "nodes": [{1}]}})", id, list);
}

// Four raids in two provinces, with only "moor" opened. "far" lies in the closed "coast", and
// "lost" and "early" are map nodes with no raid of that name in the book, so each reason to leave
// an entry out has a raid or node to show it.
class RaidContent : public ::testing::Test {
protected:
    RaidContent() {
        Codex::RaidBook().Load("{" + Raid("ember", "Public") + "," + Raid("tide", "Public") + "," +
                               Raid("hollow", "Guild") + "," + Raid("far", "Public") + "}");
        Codex::ProvinceBook().Load("{" + Province("moor", {"ember", "tide", "hollow", "lost", "early"}) +
                                   "," + Province("coast", {"far"}) + "}");
        // Assigned whole, not added to, so a test starts with "moor" alone whatever an earlier one
        // opened.
        Corvel2::Instance().UnlockedProvinces = {"moor"};
        ServerTime::SetServerTime(At(10'000));
    }

    // Replaces the whole calendar with a new one and keeps the entries in the order given, which
    // the listing test relies on.
    void Calendar(const std::vector<RaidCalendarEntry>& entries) {
        auto calendar = std::make_shared<RaidCalendarContentData>();
        calendar->entries = entries;
        Codex::RaidCalendar().SetContent(calendar);
    }

    // Start and end are in seconds since the epoch, like the argument of At.
    static RaidCalendarEntry Entry(std::string id, std::int64_t start, std::int64_t end) {
        RaidCalendarEntry entry;
        entry.raidContentID = std::move(id);
        entry.startTime = At(start);
        entry.endTime = At(end);
        return entry;
    }

    // Writes each listed entry as ID@start in seconds. The start is needed because one raid may
    // stand in the calendar several times: with the clock at 10,000, "ember@9900" and "ember@9990"
    // are two occurrences.
    static std::vector<std::string> Listed(RaidType type) {
        std::vector<std::string> listed;
        for (const auto& entry : RaidListWindow::ListedEntries(type))
            listed.push_back(entry.raidContentID + "@" +
                             std::to_string(TimeUtil::DateTimeToMilliseconds(entry.startTime) / 1000));
        return listed;
    }

    // Members are built before the constructor's body runs, so the application already exists when
    // the body fills the books, although it is declared last.
    engine::Application app{engine::Application::Options{{}, 3, true}};
};

// An entry counts as running only strictly between its start and its end, so both edges are left
// out. Two running occurrences of one raid are both listed, not merged.
TEST_F(RaidContent, TheListHoldsRunningRaidsOfItsTypeInOpenedProvincesInCalendarOrder) {
    // Read back from the server clock and cut to whole seconds, the unit that Entry takes and
    // Listed writes.
    const auto now = TimeUtil::DateTimeToMilliseconds(ServerTime::Now()) / 1000;
    Calendar({
        Entry("tide", now - 50, now + 50),
        Entry("ember", now - 100, now + 100),
        Entry("ember", now, now + 100),         // starts this very moment: not yet running
        Entry("ember", now - 100, now),         // ends this very moment: over
        Entry("hollow", now - 100, now + 100),  // a guild raid
        Entry("far", now - 100, now + 100),     // in a province the player has not opened
        Entry("lost", now - 100, now + 100),    // on the map, but not in the book
        Entry("ember", now - 10, now + 10),
    });
    // "tide" comes first although "ember" started 50 seconds earlier, which shows that the
    // calendar's order is kept and nothing is sorted by start.
    EXPECT_EQ(Listed(RaidType::Public), (std::vector<std::string>{"tide@" + std::to_string(now - 50),
                                                                  "ember@" + std::to_string(now - 100),
                                                                  "ember@" + std::to_string(now - 10)}));
    EXPECT_EQ(Listed(RaidType::Guild), std::vector<std::string>{"hollow@" + std::to_string(now - 100)});

    // Only the province filter changes here. The calendar stays as it was, so the three public
    // entries from before gain exactly one, "far".
    Corvel2::Instance().UnlockedProvinces = {"moor", "coast"};
    EXPECT_EQ(Listed(RaidType::Public).size(), 4u) << "the coast's raid, once the coast is open";
    EXPECT_TRUE(RaidListWindow::IsUnlocked("far"));
    // No province has a node for this raid, so opening provinces cannot unlock it.
    EXPECT_FALSE(RaidListWindow::IsUnlocked("nowhere"));
}

// "gold" and "gilt" are different items with the same display name, so this tells a comparison by
// name from one by item ID.
TEST_F(RaidContent, ATiersPoolAddsItsRewardsAfterTheFixedOnesOncePerNameKeepingTheFirst) {
    Codex::CurrencyBook().Load(R"({
        "gold": {"itemType": "Currency", "itemID": "gold", "displayName": "Gold", "assetID": "gold"},
        "gilt": {"itemType": "Currency", "itemID": "gilt", "displayName": "Gold", "assetID": "gilt"},
        "premium": {"itemType": "Currency", "itemID": "premium", "displayName": "Starglass", "assetID": "premium"}})");
    // "gilt" stands last in the pool, after "gold", so its 9 is the one to go if the first of a
    // name is kept.
    Codex::LootPoolBook().Load(R"({"hoard": {"setID": "hoard", "display": {"show": false, "name": "Hoard",
        "assetID": ""}, "setRefs": [], "itemRefs": [
        {"item": {"itemType": "Currency", "itemID": "gold"}, "quantity": 60, "weight": 1},
        {"item": {"itemType": "Currency", "itemID": "premium"}, "quantity": 5, "weight": 1},
        {"item": {"itemType": "Currency", "itemID": "gilt"}, "quantity": 9, "weight": 1}]}})");
    // Writes quantity and name together, because the name alone could not tell which of the items
    // called Gold survived.
    const auto shown = [](const RaidDamageRewardsTier& tier) {
        std::vector<std::string> rewards;
        for (const auto& reward : LootTierTile::Rewards(tier))
            rewards.push_back(std::to_string(reward->Quantity()) + " " + reward->Name());
        return rewards;
    };
    RaidDamageRewardsTier tier;
    tier.earnedLoot = {ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), 200)};
    tier.earnedLootPoolID = "hoard";
    // Names are compared among the pool's own items only. The pool's 60 Gold stays beside the
    // fixed 200 Gold, while gilt's 9 is dropped because the 60 came before it.
    EXPECT_EQ(shown(tier), (std::vector<std::string>{"200 Gold", "60 Gold", "5 Starglass"}));

    tier.earnedLoot.clear();
    EXPECT_EQ(shown(tier), (std::vector<std::string>{"60 Gold", "5 Starglass"})) << "a pool alone";
    tier.earnedLootPoolID.clear();
    EXPECT_TRUE(shown(tier).empty()) << "neither fixed rewards nor a pool: only the name and threshold";
}

TEST_F(RaidContent, TheLootTiersWindowNeedsItsRaid) {
    // Caught by hand because the message is checked as well as the type. Should the constructor
    // return, ADD_FAILURE reports it, as the catch block would then never run.
    try {
        RaidLootTiersWindowUIAsset window(nullptr, RaidDamageInfo{});
        ADD_FAILURE() << "a window without a raid was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Raid Content is missing. The rest of setup is broken.");
    }
}

// Sets only the two IDs, which are what the checks in the scene's constructor are tested with. The
// other fields keep their defaults.
std::shared_ptr<RaidPlayerData> Player(std::string charID, std::string raidID) {
    auto player = std::make_shared<RaidPlayerData>();
    player->charID = std::move(charID);
    player->raidContentID = std::move(raidID);
    return player;
}

// Takes its own character ID rather than sharing Player's, so a test can pair records of two
// different players.
std::shared_ptr<FirstTimeRaidPlayerData> FirstTime(std::string charID, std::string raidID) {
    auto firstTime = std::make_shared<FirstTimeRaidPlayerData>();
    firstTime->charID = std::move(charID);
    firstTime->raidContentID = std::move(raidID);
    return firstTime;
}

/// The raid's scene file, set up with a raid of two attacks whose occurrence runs, without its art.
class RaidScene : public PackageTest {
protected:
    // The markup in the raid's name is there on purpose: the banner's text must hold it unchanged.
    // The two attacks have different names so the dealt cards can be told apart.
    RaidScene() {
        Codex::RaidBook().Load(
            R"({"ember": {"raidContentID": "ember", "type": "Public", "resourceCostID": "honor",
            "assetID": "", "displayName": "Ember <b>Wakes</b>", "bossIconAssetID": "", "personalDamageTiers": [],
            "communityDamageTiers": [], "firstTimeDamageTiers": [], "abilityIconAssetID": "", "abilities": [
            {"abilityID": "hew", "damageMultiplier": 1.0, "cost": 5, "displayName": "Strike"},
            {"abilityID": "lance", "damageMultiplier": 2.5, "cost": 10, "displayName": "Fury"}]}})");
        ServerTime::SetServerTime(At(10'000));
        auto calendar = std::make_shared<RaidCalendarContentData>();
        // Two occurrences of one raid with the same start. At 10,000 the first is over since 9,500
        // and the second runs until 10,100, so taking the first match by raid ID alone would pick
        // the wrong one.
        calendar->entries = {Entry(9'000, 9'500), Entry(9'000, 10'100)};
        Codex::RaidCalendar().SetContent(calendar);
    }

    static RaidCalendarEntry Entry(std::int64_t start, std::int64_t end) {
        RaidCalendarEntry entry;
        entry.raidContentID = "ember";
        entry.startTime = At(start);
        entry.endTime = At(end);
        return entry;
    }

    // Puts the scene file's roots into the active scene, sets the raid up on them and returns the
    // hud. The order of the roots in the file matters: the second is the content that Setup works
    // on, and the last is the hud.
    engine::Node& Open() {
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/RaidBattle", {".xml"}));
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        // The clock and the calendar must be set before this line, since the scene's constructor
        // throws when no occurrence of the raid is running. The member keeps the scene alive for
        // the whole test.
        scene = std::make_shared<RaidBattleScene>(Player("me", "ember"), FirstTime("me", "ember"));
        auto& content = *roots[1];
        UIAssetRoot<>::Setup(content, scene, false);
        Frame();
        return *roots.back();
    }

    // Gives the strike lines from the oldest to the newest, so back() is the latest one.
    std::vector<std::string> Log(engine::Node& hud) const {
        std::vector<std::string> lines;
        for (const auto* text :
             hud.Find("Log/Lines/Viewport/Content")->GetComponentsInChildren<engine::Text>())
            lines.push_back(text->GetText());
        return lines;
    }

    std::shared_ptr<RaidBattleScene> scene;
};

TEST_F(RaidScene, IsMadeOnlyForTwoRecordsOfOnePlayerAndARaidThatRunsNow) {
    // Turns the outcome into one string, the exception's message or "made", so that every case is
    // a plain comparison. A scene that does get made is destroyed again on return.
    const auto refused = [](std::shared_ptr<const RaidPlayerData> player,
                            std::shared_ptr<const FirstTimeRaidPlayerData> firstTime) -> std::string {
        try {
            RaidBattleScene scene(std::move(player), std::move(firstTime));
        } catch (const std::exception& error) {
            return error.what();
        }
        return "made";
    };
    EXPECT_EQ(refused(nullptr, FirstTime("me", "ember")), "raidPlayerData");
    EXPECT_EQ(refused(Player("me", "ember"), nullptr), "firstTimeRaidPlayerData");
    // "wyrm" is missing from both the book and the calendar. This message, not the one about no
    // active raid, shows that the book is asked first.
    EXPECT_EQ(refused(Player("me", "wyrm"), FirstTime("me", "wyrm")),
              "raidContentData not found for raidContentID \"wyrm\"");
    EXPECT_EQ(refused(Player("me", "ember"), FirstTime("you", "ember")), "argument CharIDs don't match");
    EXPECT_EQ(refused(Player("me", "ember"), FirstTime("me", "ember")), "made");
    const RaidBattleScene made(Player("me", "ember"), FirstTime("me", "ember"));
    EXPECT_EQ(made.RaidCalendarEntry()->endTime, At(10'100)) << "the occurrence that runs, not the one over";
    EXPECT_EQ(made.AssetCollection(), nullptr) << "made by the loading step";

    // At 10,200 both occurrences are over, so the same two records that were accepted above are
    // now refused.
    ServerTime::SetServerTime(At(10'200));
    EXPECT_EQ(refused(Player("me", "ember"), FirstTime("me", "ember")),
              "no active raid found for raidContentID \"ember\"");
}

TEST_F(RaidScene, DealsEveryAttackLogsEachStrikeAndEmptiesTheTimeOnceTheOccurrenceIsOver) {
    auto& hud = Open();
    EXPECT_EQ(hud.Find("Banner/RaidName")->GetComponent<engine::Text>()->GetText(), "Ember <b>Wakes</b>");
    std::vector<std::string> dealt;
    // Cards that hold no ability are passed over. The others must come in the order of the raid's
    // abilities.
    for (auto* card : app.FindObjectsOfType<RaidAbilityButton>())
        if (card->Ability()) dealt.push_back(card->Ability()->DisplayName());
    EXPECT_EQ(dealt, (std::vector<std::string>{"Strike", "Fury"}));
    auto* controller = app.FindObjectOfType<RaidBattleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->RaidStart(), At(9'000));
    // Half a second more than 1m 40s before the end: the part of a second is cut away.
    ServerTime::SetServerTime(At(10'100) - Duration(std::chrono::milliseconds(100'500)));
    // The clock is moved first and the frame run afterwards, so the banner has had its turn to
    // read the new time. 100.5 seconds left are cut to 100, which is 1m 40s, and the blank in
    // front belongs to the text.
    Frame();
    EXPECT_EQ(hud.Find("Banner/TimeLeft")->GetComponent<engine::Text>()->GetText(), " 1m 40s");

    // A strike of no damage and no items: its line alone, no window and nothing flying.
    auto& ui = *hud.GetComponent<RaidUI>();
    ui.OnDoDamageAtRaid(0, 0, {}, {});
    ui.OnDoDamageAtRaid(1234, 1234, {}, {});
    Frame();
    EXPECT_EQ(Log(hud), (std::vector<std::string>{"Dealt 0 damage", "Dealt 1234 damage"}));

    // One second past the end at 10,100. The banner must go empty and not count on into negative
    // time.
    ServerTime::SetServerTime(At(10'101));
    Frame();
    EXPECT_EQ(hud.Find("Banner/TimeLeft")->GetComponent<engine::Text>()->GetText(), "");
}

TEST_F(RaidScene, TheLogKeepsItsNewestStrikeInViewAsTheLinesPassItsHeight) {
    auto& hud = Open();
    auto& ui = *hud.GetComponent<RaidUI>();
    // Measures a node's lower and upper edge in world space, so that a line and the viewport can
    // be compared although they sit at different depths of the tree.
    const auto span = [](const engine::Node& node) {
        const auto corners = node.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return std::pair{corners.Min().y, corners.Max().y};
    };
    // A line counts as in view only when the whole of it fits, not when it merely overlaps. The
    // half unit on either side allows for small differences in layout.
    const auto inView = [&](const engine::Node& line) {
        const auto [bottom, top] = span(line);
        const auto [viewBottom, viewTop] = span(*hud.Find("Log/Lines/Viewport"));
        return bottom >= viewBottom - 0.5f && top <= viewTop + 0.5f;
    };
    // Held by reference, so that back() follows the newest line as strikes are added.
    const auto& lines = hud.Find("Log/Lines/Viewport/Content")->Children();
    // Checked after every strike and not just at the end, so the moment when the lines first pass
    // the log's height is covered too. The assertion inside stops at the first strike that fails.
    for (int strike = 1; strike <= 30; ++strike) {
        ui.OnDoDamageAtRaid(strike, strike, {}, {});
        Frame();
        ASSERT_TRUE(inView(*lines.back())) << "strike " << strike;
    }
    // Without this the loop would prove nothing: if all thirty lines fitted at once, each would be
    // in view with no scrolling at all.
    EXPECT_FALSE(inView(*lines.front())) << "thirty lines are more than the log shows at once";
    EXPECT_EQ(Log(hud).back(), "Dealt 30 damage");
}

/// A game server that cannot be reached: every transfer fails at once.
class Unreachable final : public WebTransport {
    // Reports itself done from the start and always with an error, so whoever polls it sees the
    // failure at the first look.
    class Failed final : public WebRequest {
    public:
        bool IsDone() const override { return true; }
        std::string_view Text() const override { return {}; }
        std::string Error() const override { return "503 Service Unavailable"; }
        void Dispose() override {}
    };

public:
    std::shared_ptr<WebRequest> Get(std::string, std::chrono::milliseconds) override {
        return std::make_shared<Failed>();
    }
    std::shared_ptr<WebRequest> Post(std::string, std::vector<std::uint8_t>, Headers) override {
        // Counted so that a test can tell a new transfer from none, even when it has already
        // failed and left no other trace.
        ++posts;
        return std::make_shared<Failed>();
    }
    int posts = 0;
};

// LoadLootTiers keeps a guard while its question is open. The test follows the guard through a
// whole round: set by the first press, holding off the second, released by the failure and set
// again by the third.
TEST(RaidLootTiersQuestion, OneIsAskedAtATimeAndALostConnectionLetsTheNextPressAskAgain) {
    StandInSession session{[](engine::Application&) {}};
    const auto raid = Codex::RaidBook().Lookup("old_ember_wakes");
    ASSERT_NE(raid, nullptr);
    const auto start = At(1'767'225'600);
    auto unreachable = std::make_shared<Unreachable>();
    // Must be in place before the first question is asked, or that one would go out over the
    // session's own transport.
    WebTransport::Install(session.App(), unreachable);

    RaidLootTiersWindowUIAsset::LoadLootTiers(raid, start);
    RaidLootTiersWindowUIAsset::LoadLootTiers(raid, start);
    EXPECT_TRUE(RaidLootTiersWindowUIAsset::RequestPending());
    // The first question has already left the queue, so a second one would be found waiting here.
    EXPECT_TRUE(Server::Instance()->MessageQueue().empty()) << "the second press asked nothing";
    // The failed transfer drops the queue without a word to its requests: the question is gone, and so is
    // the guard, or the tiers would stay shut until the game restarts.
    EXPECT_TRUE(session.RunUntil([] { return !RaidLootTiersWindowUIAsset::RequestPending(); },
                                 "the guard to let go"));
    // Taken before the next press, so that only posts made after it count below.
    const auto asked = unreachable->posts;
    RaidLootTiersWindowUIAsset::LoadLootTiers(raid, start);
    EXPECT_TRUE(RaidLootTiersWindowUIAsset::RequestPending()) << "the next press asks again";
    // Since transfers fail at once, the new question may be caught at any stage: in hand, still
    // queued, or already posted. One of the three is enough.
    EXPECT_TRUE(Server::Instance()->CurrentRequest() || !Server::Instance()->MessageQueue().empty() ||
                unreachable->posts > asked);
}

/// The loot tiers window from the package, over a screen.
class LootTiersWindow : public PackageTest {
protected:
    // The order matters: the UI root is loaded before the manager is initialized, and a screen is
    // opened and waited for so that the window has something to lie over.
    LootTiersWindow() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        Codex::CurrencyBook().Load(
            R"({"gold": {"itemType": "Currency", "itemID": "gold", "displayName": "Gold", "assetID": "gold"}})");
        raid->raidContentID = "ember";
        // The minimums are deliberately out of order, so a sorted display would be noticed. Each
        // tier gives a different amount of gold, which marks its tile in the results.
        raid->personalDamageTiers = {Tier(100, 1), Tier(200, 2), Tier(101, 3)};
        raid->communityDamageTiers = {Tier(1, 4)};
    }

    static RaidDamageRewardsTier Tier(std::int64_t minimum, std::int64_t gold) {
        RaidDamageRewardsTier tier;
        tier.damageMinimum = minimum;
        tier.earnedLoot = {ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), gold)};
        return tier;
    }

    /// Each tile as "name threshold open|locked gold".
    static std::vector<std::string> Shown(const RaidLootTiers& window) {
        std::vector<std::string> shown;
        for (const auto& tile : window.Tiles()) {
            const auto& node = tile->Owner();
            // A tile may have no reward, or a reward tile without an item. Both are written as "-"
            // so that no null is followed.
            const auto* reward = node.Find("Rewards")->GetComponentInChildren<RewardTile>();
            // Whether a tile is locked is read from the presence of its Padlock node alone.
            shown.push_back(node.Find("TierName")->GetComponent<engine::Text>()->GetText() + " " +
                            node.Find("Threshold")->GetComponent<engine::Text>()->GetText() +
                            (node.Find("Padlock") ? " locked " : " open ") +
                            (reward && reward->Item() ? std::to_string(reward->Item()->Quantity()) : "-"));
        }
        return shown;
    }

    std::shared_ptr<RaidContentData> raid = std::make_shared<RaidContentData>();
};

// The first number of the damage info is the player's total and the second the community's. A
// total of 100 opens the tier at exactly 100, while the one at 101 stays locked by a single point.
TEST_F(LootTiersWindow, ATotalThatMeetsATiersMinimumOpensItAndATabPressedAgainIsLeftAsItIs) {
    RaidLootTiersWindowUIAsset::CreateAndShowInScene(raid, RaidDamageInfo{100, 0});
    auto* node = OpenedWindow<RaidLootTiers>();
    ASSERT_NE(node, nullptr);
    auto& window = *node->GetComponent<RaidLootTiers>();
    const auto text = [&](std::string_view path) {
        return node->FindInSubtree(path)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(text("TotalLabel"), "Personal Damage");
    EXPECT_EQ(text("Total"), "100");
    EXPECT_EQ(Shown(window),
              (std::vector<std::string>{"Tier 1 100 open 1", "Tier 2 200 locked 2", "Tier 3 101 locked 3"}))
        << "in the tiers' own order";

    // Remembers which object the first tile is, since equal text could not tell a kept tile from a
    // rebuilt one.
    const auto first = window.Tiles().front().Get();
    window.SetLootContent(RaidLootTiers::LootType::Personal);
    Frame();
    EXPECT_EQ(window.Tiles().front().Get(), first) << "the tab shown is not made again";

    window.SetLootContent(RaidLootTiers::LootType::Community);
    // Switching tabs builds new tiles, so the window must settle before they are read.
    WaitUntilStill("the community's tiers");
    EXPECT_EQ(text("TotalLabel"), "Community Damage");
    EXPECT_EQ(text("Total"), "0");
    // A community total of 0 misses the minimum of 1. The numbering starts again at Tier 1 for
    // this tab.
    EXPECT_EQ(Shown(window), std::vector<std::string>{"Tier 1 1 locked 4"});
    window.SetLootContent(RaidLootTiers::LootType::Personal);
    WaitUntilStill("the player's tiers again");
    EXPECT_EQ(Shown(window).size(), 3u);
    EXPECT_NE(window.Tiles().front().Get(), first) << "made afresh for the tab shown again";
}

}  // namespace
}  // namespace corvel::testing
