/*
 * Walks a new player through the town's daily reward and mailbox in three launches that share one
 * save folder and differ in the server clock. The first starts at noon, takes the day's reward,
 * then claims, reads, joins and deletes its way through three messages until the mailbox is empty.
 * The second starts three hours later and must offer no reward; the third starts a full day after
 * the first and must count login 2. The steps depend on their order, since each expects the
 * windows closed and the messages deleted before it. The helpers reach windows by node path, wait
 * for them to settle, and compare world rectangles to tell whether a long message can be read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "screens/daily/DailyLoginWindow.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/mail/MailWindows.h"
#include "social/guild/mail/MailCache.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

constexpr std::int64_t DAY_MS = 24 * 60 * 60 * 1000;
/// Noon of a server day, 29 December 2026.
constexpr std::int64_t NOON_MS = 20'816 * DAY_MS + DAY_MS / 2;

/// The whole game on the sample world with its log-in calendar, its saves kept in the folder, with the
/// server's clock starting at the time given.
GameDriver::Options Launch(const std::filesystem::path& folder, std::int64_t serverTimeMs) {
    auto options = GameLaunch(nullptr, DailyRewards::On);
    options.scratch = folder;
    options.standInClockStartMs = serverTimeMs;
    return options;
}

// The scene's name can already be Town while the loading cover is still up, so both are asked for,
// and only then is the idle wait begun. A false return lets the caller's ASSERT_TRUE end the test.
bool InTown(GameDriver& driver) {
    return driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); }, "the town",
                            GameDriver::LONG_WAIT) &&
           driver.WaitUntilIdle("the town to settle");
}

/// The present screen at 4:3, 16:9 and a tall 20:9, back at 16:9 afterwards.
void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    // Only the first pair spells out its type; the list takes it from there for the other two.
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Snapshot(name);
    }
    // The loop ends on 2400x1080, so the size is put back here; the clicks and measurements that
    // follow a look are then made at 1280x720.
    driver.SetScreen({1280, 720});
}

void WaitUntilGone(GameDriver& driver, std::string_view path) {
    driver.WaitUntil([&] { return driver.Find(path) == nullptr; }, std::string(path) + " to go");
}

// Takes the path of the frame itself, such as DailyLogin/Frame. A frame with no title gives an
// empty string, while a missing frame or spawner gives a text naming the path, so that a failed
// comparison says which of the two happened.
std::string TitleOf(GameDriver& driver, std::string_view framePath) {
    const auto* frame = driver.WaitFor(framePath);
    const auto* spawner = frame ? frame->GetComponent<WindowFrameSpawner>() : nullptr;
    return spawner ? spawner->Title().value_or("")
                   : std::string("<no frame at ") + std::string(framePath) + ">";
}

/// The counts that the open items received windows show large.
std::multiset<std::string> ReceivedQuantities(GameDriver& driver) {
    // A multiset keeps equal counts apart and ignores the order in which the windows are found:
    // two windows that both read x1 give two entries.
    std::multiset<std::string> shown;
    for (auto* window : driver.App().FindObjectsOfType<ItemsReceivedWindow>()) {
        const auto* quantity = window->Owner().Find("Frame/Single/Quantity");
        const auto* text = quantity ? quantity->GetComponent<engine::Text>() : nullptr;
        if (text && quantity->ActiveInHierarchy()) shown.insert(text->GetText());
    }
    return shown;
}

/// Continue on the items received window on top.
void CloseItemsReceived(GameDriver& driver) {
    // Several of these windows can be open under the same path, so the path still finds one after
    // the top window closes. The number of windows is watched instead: with two open, the wait
    // ends when one is left.
    const auto before = driver.App().FindObjectsOfType<ItemsReceivedWindow>().size();
    driver.Click("ItemsReceived/Frame/Continue");
    driver.WaitUntil([&] { return driver.App().FindObjectsOfType<ItemsReceivedWindow>().size() < before; },
                     "the items received window to close");
    driver.WaitUntilIdle("the window under it");
}

/// The mailbox's rows, one for each message.
std::size_t MailboxRows(GameDriver& driver) {
    return RowsOf(driver, "Mail/Frame/List/Rows").size();
}

/// Opens the mailbox's row of that message.
void ViewMessage(GameDriver& driver, const std::string& mailID) {
    ASSERT_NE(driver.App().FindObjectOfType<MailWindowRoot>(), nullptr) << "the mailbox is not open";
    const auto& mail = MailCache::Current()->CachedMail();
    // Searches by the MailID of each cached message, since the rows themselves are not asked which
    // message they show.
    const auto found = std::ranges::find(mail, mailID, &Mail::MailID);
    ASSERT_NE(found, mail.end()) << "no message " << mailID;
    const auto rows = RowsOf(driver, "Mail/Frame/List/Rows");
    // The position in the cache serves as the row's index, which holds only while the rows stand
    // in the cache's order. The third message has index 2 and so needs at least three rows, which
    // the next check makes sure of before the row is used.
    const auto index = static_cast<std::size_t>(found - mail.begin());
    ASSERT_LT(index, rows.size()) << "no row for " << mailID;
    driver.ClickAt(driver.ScreenPointOf(*rows[index]->Find("View")));
    ASSERT_NE(driver.WaitFor("MailMessage/Frame/Body"), nullptr);
    driver.WaitUntilIdle("the message's way in");
}

/// A rectangle in world space.
struct Area {
    glm::vec2 min{0}, max{0};
    // Edges that touch count as inside.
    bool Inside(const Area& outer) const {
        return min.x >= outer.min.x && min.y >= outer.min.y && max.x <= outer.max.x && max.y <= outer.max.y;
    }
    // Also true of an inverted rectangle, which is what cutting two separate areas yields: 0 to 10
    // cut by 20 to 30 gives min 20 and max 10.
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

Area AreaOf(const engine::Node& node) {
    const auto corners = node.Rect()->GetWorldCorners();
    return {glm::vec2(corners.Min()), glm::vec2(corners.Max())};
}

/// What of the node's rectangle is drawn: the part that the masks above it let through.
Area VisibleAreaOf(const engine::Node& node) {
    Area shown = AreaOf(node);
    // Starts at the parent, so a mask on the node itself does not count, and goes up to the root
    // because nested masks each cut the area further.
    for (const auto* at = node.Parent(); at; at = at->Parent()) {
        if (!at->GetComponent<engine::RectMask2D>()) continue;
        const Area mask = AreaOf(*at);
        // The larger minimum and the smaller maximum give the overlap. A node scrolled wholly out
        // of the mask comes out inverted, which Empty() recognises.
        shown = {glm::max(shown.min, mask.min), glm::min(shown.max, mask.max)};
    }
    return shown;
}

/// The open message keeps what it shows inside its panel's edge, and one longer than the panel shows its
/// bar and moves by a line a notch of the wheel, down to its last words.
void ExpectTheWholeMessageToBeReadable(GameDriver& driver) {
    const auto* body = driver.Find("MailMessage/Frame/Body");
    ASSERT_NE(body, nullptr);
    // The panel's edge is drawn about 3 units inside its rectangle.
    const Area panel = AreaOf(*body);
    // World length of one layout unit: a panel 400 units high that spans 200 in world space gives
    // 0.5. Distances given in units are multiplied by this before they are compared with world
    // areas.
    const float unit = (panel.max.y - panel.min.y) / body->Rect()->Size().y;
    // Four units in from each side, one more than the drawn edge takes up.
    const Area inner{panel.min + 4 * unit, panel.max - 4 * unit};
    std::vector<const engine::Node*> shown;
    // The body's own graphic fills the whole panel and would fail the check against the inner
    // area, and the scroll bar is not part of the message, so both are left out.
    for (const auto* graphic : body->GetComponentsInChildren<engine::Graphic>())
        if (&graphic->Owner() != body && !graphic->Owner().IsChildOf(body->Find("Bar")))
            shown.push_back(&graphic->Owner());
    // With nothing collected the loop below would pass without checking a thing.
    ASSERT_FALSE(shown.empty());
    for (const auto* node : shown) {
        const Area visible = VisibleAreaOf(*node);
        EXPECT_TRUE(visible.Empty() || visible.Inside(inner))
            << node->Path() << " is drawn over the panel's edge";
    }

    auto* scroll = body->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const auto* bar = scroll->VerticalScrollbar();
    ASSERT_NE(bar, nullptr) << "nothing shows that the message goes on below";
    EXPECT_TRUE(bar->Owner().ActiveInHierarchy());
    EXPECT_LT(bar->Size(), 1.0f) << "the message fits, and the test should show one that does not";

    // Two texts at least, so that the first and the last paragraph are different nodes.
    const auto texts = body->GetComponentsInChildren<MailText>();
    ASSERT_GE(texts.size(), 2u);
    const auto* firstWords = texts.front()->Owner().GetComponent<engine::Text>();
    const float line = firstWords->PreferredHeight();  // The first paragraph is one line.
    const float before = scroll->Content()->AnchoredPosition().y;
    driver.Scroll("MailMessage/Frame/Body", -1);
    driver.Frames(2);
    // Scrolling down raises the content, so its y grows. Both this and the line's height are in
    // layout units and need no conversion.
    const float moved = scroll->Content()->AnchoredPosition().y - before;
    // A quarter of a line either way is accepted: for a line of 24, a move from 18 to 30.
    EXPECT_NEAR(moved, line, line * 0.25f) << "a notch of the wheel moves the text by a line";
    // With the notch above this makes 21, about 21 lines of travel. A sample message reaching
    // further below the panel would need more notches to arrive at its end.
    for (int notch = 0; notch < 20; ++notch) driver.Scroll("MailMessage/Frame/Body", -1);
    driver.Frames(2);
    const auto& lastWords = texts.back()->Owner();
    const Area last = AreaOf(lastWords);
    const Area visible = VisibleAreaOf(lastWords);
    // The smaller y is the bottom edge. If the mask still cut the last paragraph from below, its
    // visible bottom would lie higher than its real one.
    EXPECT_NEAR(visible.min.y, last.min.y, 0.5f * unit) << "the last paragraph never comes into view whole";
    EXPECT_FLOAT_EQ(bar->Value(), 0) << "the bar shows the end";
}

}  // namespace

TEST(TownRewardsJourney, TheDaysRewardOnArrivalTheMailboxsMessagesAndOneRewardAServerDay) {
    // The process ID in the name keeps test processes that run at the same time out of each
    // other's saves.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-town-rewards-" + std::to_string(getpid()));
    // A failed ASSERT returns before the removal at the end, so a folder left under the same name
    // is cleared first; old saves would change the login count.
    std::filesystem::remove_all(folder);
    {
        // Each launch has its own block, so its driver is destroyed before the next one opens the
        // same folder.
        GameDriver driver(Launch(folder, NOON_MS));
        ASSERT_TRUE(InTown(driver));
        ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue"), nullptr) << "the day's reward on arrival";
        driver.WaitUntilIdle("the day's reward");
        EXPECT_EQ(TitleOf(driver, "DailyLogin/Frame"), "Daily Login: 1");
        for (const char* day : {"Today", "Day2", "Day3", "Day4"})
            EXPECT_NE(TextOf(driver, std::string("DailyLogin/Frame/Days/") + day + "/Name"), "") << day;
        LookAtEveryWidth(driver, "daily-login");

        // The day's draughts on top, the event's token beneath them.
        driver.Click("DailyLogin/Frame/Continue");
        WaitUntilGone(driver, "DailyLogin/Frame");
        ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue"), nullptr);
        driver.WaitUntilIdle("the rows and their pictures");
        EXPECT_EQ(ReceivedQuantities(driver), (std::multiset<std::string>{"x1", "x2"}));
        LookAtEveryWidth(driver, "daily-items-received");
        CloseItemsReceived(driver);
        // The set of counts does not tell which window was on top; that x1 is left after one
        // closes shows that x2 was.
        EXPECT_EQ(ReceivedQuantities(driver), std::multiset<std::string>{"x1"})
            << "the event's token beneath";
        CloseItemsReceived(driver);
        EXPECT_EQ(driver.Find("ItemsReceived/Frame"), nullptr);

        EXPECT_NE(driver.Find("CurrencyBar/Mail/Unread/Mark"), nullptr) << "the unread messages' mark";
        driver.Click("CurrencyBar/Mail");
        ASSERT_NE(driver.WaitFor("Mail/Frame/List"), nullptr);
        driver.WaitUntilIdle("the mailbox's lines");
        EXPECT_EQ(MailboxRows(driver), 3u);
        LookAtEveryWidth(driver, "mailbox");

        ViewMessage(driver, "welcome");
        EXPECT_EQ(TextOf(driver, "MailMessage/Frame/Heading"), "Welcome to the road");
        LookAtEveryWidth(driver, "welcome-mail");
        // Read before the claim, so that the check below measures the gain of 250 and not a fixed
        // total.
        const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");
        driver.Click("MailMessage/Frame/Buttons/Claim");
        ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Multiple"), nullptr) << "the gold and the gems";
        driver.WaitUntilIdle("the rows and their pictures");
        LookAtEveryWidth(driver, "mail-items-received");
        CloseItemsReceived(driver);
        // Delete appearing is the sign that the claim has gone through, so the gold and the
        // missing Claim button are checked only after it.
        driver.WaitUntil([&] { return driver.Find("MailMessage/Frame/Buttons/Delete") != nullptr; },
                         "Delete");
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), gold + 250);
        EXPECT_EQ(driver.Find("MailMessage/Frame/Buttons/Claim"), nullptr);
        driver.Click("MailMessage/Frame/Buttons/Delete");
        WaitUntilGone(driver, "MailMessage/Frame");
        driver.WaitUntilIdle("whatever the deletion brings");
        EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "a deletion closes the message without a box";
        EXPECT_EQ(MailboxRows(driver), 2u) << "the welcome's line goes with it";

        ViewMessage(driver, "evening_keep");
        const auto* picture = driver.App().FindObjectOfType<MailImage>();
        ASSERT_NE(picture, nullptr);
        driver.WaitUntil(
            [&] {
                // A texture alone is not enough: the alpha must have reached 1 as well, or the
                // snapshots could catch the picture half faded in.
                const auto* image = picture->Owner().GetComponentInChildren<engine::RawImage>();
                return image && image->GetTexture() && image->GetColor().a == 1;
            },
            "the picture");
        LookAtEveryWidth(driver, "picture-mail");
        // Leaves the message scrolled to its end, which is what the next snapshot shows.
        ExpectTheWholeMessageToBeReadable(driver);
        driver.Snapshot("picture-mail-read");
        driver.Click("MailMessage/Frame/CloseButton");
        WaitUntilGone(driver, "MailMessage/Frame");

        ViewMessage(driver, "invite_guild_ironroot");
        // The invitation's Join sits at the same path as the welcome's Claim; only the label
        // differs.
        const auto* join = driver.WaitFor("MailMessage/Frame/Buttons/Claim");
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Text(), "Join");
        EXPECT_NE(driver.Find("MailMessage/Frame/Buttons/Delete"), nullptr);
        LookAtEveryWidth(driver, "guild-invitation");
        driver.Click("MailMessage/Frame/Buttons/Claim");
        ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
        driver.WaitUntilIdle("the box's way in");
        // Compared as raw text, so the tags around the guild's name belong to the expected string.
        EXPECT_EQ(TextOf(driver, "MessageBox/Frame/Body/Message"),
                  "You are now a member of <noparse>Ironroot</noparse>");
        LookAtEveryWidth(driver, "joined");
        driver.Click("MessageBox/Frame/Body/Buttons/Okay");
        WaitUntilGone(driver, "MailMessage/Frame");
        EXPECT_EQ(MailboxRows(driver), 1u) << "the invitation is deleted";

        // The last message goes on the server while it is open: the next list closes it with a box.
        ViewMessage(driver, "evening_keep");
        // The deletion is sent straight to the server instead of through the window's Delete
        // button, so the message stays open. The list must be requested after it, or it would
        // still hold the message.
        auto parameters = std::make_shared<VarnObject>();
        parameters->PutUtfString("mal01", "evening_keep");
        Server::Instance()->SendRequest("mal_del", parameters);
        Server::Instance()->SendRequest(std::make_shared<GetVarnMailRequest>());
        ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
        driver.WaitUntilIdle("the box's way in");
        EXPECT_EQ(TextOf(driver, "MessageBox/Frame/Body/Message"), "Message no longer exists");
        EXPECT_EQ(driver.Find("MailMessage/Frame"), nullptr);
        LookAtEveryWidth(driver, "message-gone");
        driver.Click("MessageBox/Frame/Body/Buttons/Okay");
        WaitUntilGone(driver, "MessageBox/Frame");
        EXPECT_EQ(TextOf(driver, "Mail/Frame/List/Empty"), "Your mailbox is empty.");
    }
    {
        // Later the same server day: the day's reward is had.
        GameDriver driver(Launch(folder, NOON_MS + 3 * 60 * 60 * 1000));
        ASSERT_TRUE(InTown(driver));
        // The long wait gives a reward window time to turn up; looking for it at once could pass
        // merely because it was late.
        driver.WaitUntilIdle("whatever the arrival brings", GameDriver::LONG_WAIT);
        EXPECT_EQ(driver.Find("DailyLogin/Frame"), nullptr);
        // Still 1, so this second arrival was not counted as a new day's login.
        EXPECT_EQ(Corvel2::Instance().character().DailyLoginCount, 1);
    }
    {
        GameDriver driver(Launch(folder, NOON_MS + DAY_MS));
        ASSERT_TRUE(InTown(driver));
        ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue"), nullptr) << "the next day's reward";
        // Reading 2 needs both the later clock and the count saved by the earlier launches; with
        // fresh saves it would start again at 1.
        EXPECT_EQ(TitleOf(driver, "DailyLogin/Frame"), "Daily Login: 2");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace corvel::testing
