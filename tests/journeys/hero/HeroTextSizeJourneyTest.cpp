#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/text/Text.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/mail/MailWindows.h"
#include "screens/quests/LevelUpWindow.h"
#include "screens/quests/QuestLootWindow.h"
#include "social/guild/mail/MailCache.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel::testing {
namespace {

/// The smallest letters a player is asked to read: the body text of the look.
constexpr float BODY_TEXT = 20;

constexpr const char* PROFILE = "PlayerProfile/Frame";
constexpr const char* PAGES = "PlayerProfile/Frame/Pages";

/// A window of the hero, the quests, the day's reward or the mail: how it is reached from the window
/// before it, the node that holds what it shows, and how it is left for the next.
struct Window {
    const char* name;
    std::function<void(GameDriver&)> open;
    const char* root;
    std::function<void(GameDriver&)> close;
};

void Nothing(GameDriver&) {}

std::function<void(GameDriver&)> ClickOn(std::string path) {
    return [path](GameDriver& driver) { driver.Click(path); };
}

/// Closes the window whose frame is at the path by its close button.
std::function<void(GameDriver&)> CloseFrame(std::string frame) {
    return [frame](GameDriver& driver) {
        driver.Click(frame + "/CloseButton");
        driver.WaitForGone(frame);
    };
}

void AnswerNo(GameDriver& driver) {
    driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
    driver.WaitForGone("MessageBox/Frame");
}

void AnswerOkay(GameDriver& driver) {
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitForGone("MessageBox/Frame");
}

void ViewFirstMessage(GameDriver& driver) {
    const auto rows = RowsOf(driver, "Mail/Frame/List/Rows");
    ASSERT_FALSE(rows.empty());
    driver.ClickAt(driver.ScreenPointOf(*rows.front()->Find("View")));
}

/// Continue on each items received window in turn, a player's pause apart: the game drops the second
/// press of a quick double click.
void ContinueEveryItemsReceived(GameDriver& driver) {
    for (int shown = 0; shown < 4 && driver.Find("ItemsReceived/Frame/Continue"); ++shown) {
        driver.Click("ItemsReceived/Frame/Continue");
        driver.WaitUntilIdle("the window beneath");
        driver.PassTime(0.5);
    }
    EXPECT_EQ(driver.Find("ItemsReceived/Frame"), nullptr);
}

/// Picks the choice that reads the text from the open drop-down list.
void Choose(GameDriver& driver, std::string_view text) {
    engine::Node* found = nullptr;
    driver.App().VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& node) {
        const auto* item = node.GetComponent<engine::DropdownItem>();
        if (!item || !item->ItemText() || item->ItemText()->GetText() != text) return true;
        found = const_cast<engine::Node*>(&node);
        return false;
    });
    ASSERT_NE(found, nullptr) << "no choice reads " << text;
    driver.ClickAt(driver.ScreenPointOf(*found));
    driver.WaitForGone("Dropdown List");
}

/// The game shows a quest's loot by itself once a quest is done; else one of the quests' is shown.
void ShowAQuestsLoot(GameDriver& driver) {
    if (driver.Find("QuestLoot/Frame")) return;
    const auto quests = QuestController::Current()->questStorage().ByPhases(
        {QuestProgressionPhase::Started, QuestProgressionPhase::Completed});
    ASSERT_FALSE(quests.empty());
    QuestLootWindowAsset::CreateAndShowInScene(quests.front());
}

TEST(HeroTextSizeJourney, NoWindowOfTheHeroTheQuestsTheDaysRewardOrTheMailDrawsTextBelowTheBodySize) {
    auto options = GameLaunch(nullptr, DailyRewards::On);
    options.screen = {1024, 768};
    GameDriver driver(std::move(options));
    ASSERT_TRUE(
        driver.WaitUntil([] { return CurrentSceneName() == "Town"; }, "the town", GameDriver::LONG_WAIT));
    const std::string info = std::string(PAGES) + "/InfoTab";
    const std::string equipment = std::string(PAGES) + "/EquipmentTab";

    // Each is opened from the one before it, by the player's clicks where a player reaches it; the windows
    // that only the game opens (a quest's loot, a level gained, the hero's first look) by their openers.
    const std::vector<Window> windows = {
        {"the day's reward", Nothing, "DailyLogin/Frame", ClickOn("DailyLogin/Frame/Continue")},
        {"the items received", Nothing, "ItemsReceived/Frame", ContinueEveryItemsReceived},
        {"the mailbox", ClickOn("CurrencyBar/Mail"), "Mail/Frame", Nothing},
        {"a message", ViewFirstMessage, "MailMessage/Frame",
         [](GameDriver& driver) {
             CloseFrame("MailMessage/Frame")(driver);
             driver.PassTime(0.5);
             CloseFrame("Mail/Frame")(driver);
         }},
        {"the hero's info", ClickOn("CurrencyBar/Portrait"), PROFILE, Nothing},
        {"a stat explained", ClickOn(info + "/Stats/StatHealth"), "StatDescriptionWindow/Plate",
         [](GameDriver& driver) {
             driver.Press(engine::Key::Escape);
             driver.WaitForGone("StatDescriptionWindow/Plate");
         }},
        {"the stat points", ClickOn(info + "/Facts/SpendPoints"), "StatPointDistributor/Frame",
         CloseFrame("StatPointDistributor/Frame")},
        {"all stats", ClickOn(info + "/Buttons/AllStats"), "PlayerProfileAllStats/Frame",
         CloseFrame("PlayerProfileAllStats/Frame")},
        {"the bonuses", ClickOn(info + "/Buttons/Bonuses"), "PlayerProfileBonuses/Frame",
         CloseFrame("PlayerProfileBonuses/Frame")},
        {"the achievements", ClickOn(info + "/Buttons/Achievements"), "Achievements/Frame",
         CloseFrame("Achievements/Frame")},
        {"the hero's equipment", ClickOn(std::string(PAGES) + "/Tabs/TabEquipment"), PROFILE, Nothing},
        {"the helms", ClickOn(equipment + "/Slots/Head"), "EquipmentSelection/Frame",
         CloseFrame("EquipmentSelection/Frame")},
        {"the item sets", ClickOn(equipment + "/SetRow/Sets"), "ItemSetSelector/Frame",
         CloseFrame("ItemSetSelector/Frame")},
        {"clearing the item set", ClickOn(equipment + "/SetRow/Clear"), "MessageBox/Frame", AnswerNo},
        // The boxes that the game opens when a set could not be put on whole, or a claim was refused, with
        // as much as they say at the most.
        {"a set not put on whole",
         [](GameDriver&) {
             MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                            std::string(PlayerProfileEquipmentContent::COULD_NOT_EQUIP) +
                                                "\nWanderer's Hood\nRingmail Vest\nEmber Blade\nOak Buckler",
                                            "OK");
         },
         "MessageBox/Frame", AnswerOkay},
        {"a claim refused",
         [](GameDriver&) {
             MessageBoxUIAsset::ShowAsError("Message Error",
                                            "The items of this message have been claimed already.", "OK");
         },
         "MessageBox/Frame", AnswerOkay},
        {"the hero's bag", ClickOn(std::string(PAGES) + "/Tabs/TabBag"), PROFILE, Nothing},
        {"a piece's details", ClickOn("Bag/Items/Grid/Tile"), "EquipmentItemInfo/Frame",
         [](GameDriver& driver) {
             CloseFrame("EquipmentItemInfo/Frame")(driver);
             driver.PassTime(0.5);
             CloseFrame(PROFILE)(driver);
         }},
        {"the quest log", ClickOn("Strip/Quests"), "QuestTracker/Frame", Nothing},
        {"a quest's loot", ShowAQuestsLoot, "QuestLoot/Frame",
         [](GameDriver& driver) {
             driver.Click("QuestLoot/Frame/Accept");
             driver.WaitForGone("QuestLoot/Frame");
         }},
        {"the quest log's orders", ClickOn("QuestTracker/Frame/Sort"), "Dropdown List",
         [](GameDriver& driver) { Choose(driver, "PowerLevel Descending"); }},
        {"the quest log in an order", Nothing, "QuestTracker/Frame", CloseFrame("QuestTracker/Frame")},
        {"a level gained", [](GameDriver&) { LevelUpWindow::CreateAndShowInScene(1); }, "LevelUp/Frame",
         ClickOn("LevelUp/Frame/Continue")},
        {"the hero's look", [](GameDriver&) { CustomizeAppearanceWindowUIAsset::CreateAndShowInScene(); },
         "CustomizeAppearance/Frame", Nothing},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        window.open(driver);
        auto* root = driver.WaitFor(window.root, GameDriver::LONG_WAIT);
        ASSERT_NE(root, nullptr) << window.name;
        driver.WaitUntilIdle(window.name);
        EXPECT_EQ(driver.SmallTexts(*driver.Find(window.root), BODY_TEXT), std::vector<std::string>{})
            << window.name;
        std::string picture = window.name;
        std::ranges::replace(picture, ' ', '-');
        std::erase(picture, '\'');
        driver.Snapshot(picture);
        window.close(driver);
        driver.WaitUntilIdle("the window beneath");
        driver.PassTime(0.5);
    }
}

}  // namespace
}  // namespace corvel::testing
