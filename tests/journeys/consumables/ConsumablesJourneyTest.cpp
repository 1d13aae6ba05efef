/*
 * Drives the running game through its consumables windows as a player would: click a currency in
 * the town's bar, use or buy a consumable, then compare what the screen shows with what the
 * inventory holds. The helpers wait for the scene, click and read nodes by path, and the tests
 * chain them so that each step starts from the state the last one left. Quantities, gold and open
 * windows therefore carry over within a test, and the order of its steps matters. Waits come
 * before the reads, because windows and server answers take time to arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/shop/ShopContent.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "screens/consumables/PlayerConsumableWindow.h"
#include "screens/shop/CostButton.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

// False if either wait fails. The idle wait runs only once the town is reached, so callers assert
// on the result before they touch the currency bar.
bool InTown(GameDriver& driver) {
    return driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); }, "the town",
                            GameDriver::LONG_WAIT) &&
           driver.WaitUntilIdle("the town to settle");
}

// Waits first for the loading cover to go and then for the driver to be idle, under the same
// label. Nothing is returned, so a wait that fails shows up only in the checks that follow.
void Settle(GameDriver& driver, std::string_view what) {
    driver.WaitUntil(LoadingCoverGone, what, GameDriver::LONG_WAIT);
    driver.WaitUntilIdle(what);
}

/// The present screen at 4:3, 16:9 and 20:9, back at 16:9 afterwards.
void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        const auto problems = driver.Snapshot(name);
        // GoogleTest evaluates the streamed message only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// A missing node and a node without a Text component both give a placeholder such as "(no
// Tiles/honor_token/Title)", so a failed comparison names the path instead of crashing on a null
// pointer.
std::string TextAt(GameDriver& driver, std::string_view path) {
    auto* node = driver.Find(path);
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string("(no ") + std::string(path) + ")";
}

/// The number of windows open over the current scene.
std::size_t WindowsOpen() {
    // Without a manager or a current scene the count is 0, which the tests' expected counts of 1
    // and 2 do not accept.
    auto* manager = UIManager::Instance();
    const auto scene = manager ? manager->CurrentScene() : nullptr;
    return scene ? scene->WindowStack().Count() : 0;
}

/// Two clicks at the node's centre, one right after the other, as an impatient player gives.
void DoubleClick(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    // A fatal assertion leaves only this helper, not the test that called it, so callers follow up
    // with their own wait for the result of the press.
    ASSERT_NE(node, nullptr) << path;
    Settle(driver, "the press to be taken");
    // The screen point is worked out after the settling, so a node that moved in the meantime is
    // hit where it now lies.
    driver.DoubleClickAt(driver.ScreenPointOf(*node));
}

// Gives -1 when the inventory has no such resource, to tell that apart from stamina that is spent
// to 0.
std::int64_t Stamina() {
    const auto resource = Corvel2::Instance().inventory().GetResource("stamina");
    return resource ? resource->CurrentQuantity() : -1;
}

// An item missing from the inventory counts as 0, the same as one held with no quantity left.
std::int64_t Held(std::string_view id) {
    const auto item = Corvel2::Instance().inventory().GetItem<PlayerConsumableItem>(id);
    return item ? item->Quantity() : 0;
}

// Keeps the window's tile order, which the tests compare as well as the names. Null tiles are
// skipped, so a name's position equals its index in Tiles() only when none is null.
std::vector<std::string> TileNames(const PlayerConsumableWindow& window) {
    std::vector<std::string> names;
    for (const auto& tile : window.Tiles())
        if (tile) names.push_back(tile->Owner().Name());
    return names;
}

// Follows one stock of draughts through the whole journey: 2 at the start, 1 after a drink, 4
// after buying a pack of three, and still 4 after a refused use.
TEST(ConsumablesJourney, TheStaminaTileOffersTheDraughtsToDrinkAndToBuyAndTheHonorTileItsToken) {
    auto options = GameLaunch();
    // The start is chosen before the driver is built, since the driver takes the options in its
    // constructor.
    options.standInStart = "spent-stamina";
    GameDriver driver(options);
    ASSERT_TRUE(InTown(driver));
    // Read before anything is drunk, as the baseline for the gain of 20 checked after the use.
    const auto stamina = Stamina();
    ASSERT_LT(stamina, 60) << "the start has stamina to fill";

    // A double click on the tile opens the window once.
    DoubleClick(driver, "CurrencyBar/Amounts/Stamina");
    ASSERT_NE(driver.WaitFor("PlayerConsumableWindow/Frame/List"), nullptr);
    Settle(driver, "the consumables");
    EXPECT_EQ(WindowsOpen(), 1u);
    auto* window = driver.App().FindObjectOfType<PlayerConsumableWindow>();
    ASSERT_NE(window, nullptr);
    // Smallest refill first: tea 10, draught 20, cake 40.
    EXPECT_EQ(TileNames(*window),
              (std::vector<std::string>{"wayfarers_tea", "stamina_draught", "honey_cake"}));
    const std::string draught = "Tiles/stamina_draught/";
    EXPECT_EQ(TextAt(driver, draught + "Title"), "Stamina Draught");
    EXPECT_EQ(TextAt(driver, draught + "Description"), "Restores 20 stamina.");
    EXPECT_EQ(TextAt(driver, draught + "Quantity"), "Owned: 2");
    // Index 1 is the draught, second in the order just checked.
    EXPECT_EQ(window->Tiles()[1]->BuyButton()->Button()->Text(), "300");
    // Find looks without waiting, which suits a check for absence now that the window has settled.
    EXPECT_FALSE(driver.Find("Tiles/wayfarers_tea/Buy")) << "the tea is on no offer";
    LookAtEveryWidth(driver, "player-consumables");

    // One draught is drunk for a double click: the loading screen takes the second press.
    DoubleClick(driver, draught + "Use");
    // Waits on the inventory rather than the label. A second draught drunk would leave 0 and a
    // gain of 40, which the checks below would catch.
    driver.WaitUntil([&] { return Held("stamina_draught") == 1; }, "the draught to be drunk");
    Settle(driver, "the use");
    EXPECT_EQ(TextAt(driver, draught + "Quantity"), "Owned: 1");
    EXPECT_EQ(Stamina(), stamina + 20);

    // Buy opens the package's own window, with its price beside the gold.
    const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");
    DoubleClick(driver, draught + "Buy");
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Title"), nullptr);
    Settle(driver, "the purchase window");
    // The consumables window stays open beneath, so 2 means one purchase window; a second one
    // would make 3.
    EXPECT_EQ(WindowsOpen(), 2u) << "one purchase window for a double click";
    EXPECT_EQ(TextAt(driver, "ItemPurchaseWindow/Frame/Title"), "Three Draughts");
    auto* purchase = driver.App().FindObjectOfType<ItemPurchaseWindow>();
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->PurchaseButton()->Button()->Text(), "300");
    EXPECT_TRUE(driver.Find("ItemPurchaseWindow/Frame/Purchase/Icon")) << "the gold icon";
    LookAtEveryWidth(driver, "item-purchase");
    // Escape leaves it, and the consumables stay.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("ItemPurchaseWindow/Frame"));
    Settle(driver, "the purchase window to close");
    EXPECT_NE(driver.Find("PlayerConsumableWindow/Frame"), nullptr);
    driver.PassTime(0.5);

    driver.Click(draught + "Buy");
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase"), nullptr);
    Settle(driver, "the purchase window");
    DoubleClick(driver, "ItemPurchaseWindow/Frame/Purchase");
    ASSERT_NE(driver.WaitFor("ShopItemsReceived/Frame/Continue"), nullptr);
    Settle(driver, "the items received");
    // The double click on Purchase must be charged once: a second purchase would take 600 instead
    // of 300.
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), gold - 300) << "bought once";
    EXPECT_EQ(TextAt(driver, "ShopItemsReceived/Frame/Box/Item/Quantity"), "x3");
    driver.Click("ShopItemsReceived/Frame/Continue");
    ASSERT_TRUE(driver.WaitForGone("ShopItemsReceived/Frame"));
    Settle(driver, "the items received to close");
    EXPECT_EQ(TextAt(driver, draught + "Quantity"), "Owned: 4");

    // A use that the server refuses shows its reason and closes the window; nothing was drunk.
    driver.Server()->InjectFault("char_use_con: error 17");
    driver.PassTime(0.5);
    driver.Click(draught + "Use");
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Buttons/Okay"), nullptr);
    Settle(driver, "the refusal");
    EXPECT_EQ(driver.Find("PlayerConsumableWindow/Frame"), nullptr);
    EXPECT_EQ(Held("stamina_draught"), 4);
    driver.PassTime(0.5);
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ASSERT_TRUE(driver.WaitForGone("MessageBox/Frame"));
    Settle(driver, "the refusal to close");

    // Honor's token is not held, but on offer: Owned: 0, Use off, Buy on.
    driver.Click("CurrencyBar/Amounts/Honor");
    ASSERT_NE(driver.WaitFor("PlayerConsumableWindow/Frame/List"), nullptr);
    Settle(driver, "the honor consumables");
    // Looked up again because the refusal closed the earlier window, and the old pointer belonged
    // to that one.
    window = driver.App().FindObjectOfType<PlayerConsumableWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TileNames(*window), std::vector<std::string>{"honor_token"});
    EXPECT_EQ(TextAt(driver, "Tiles/honor_token/Title"), "Token of Honor");
    EXPECT_EQ(TextAt(driver, "Tiles/honor_token/Quantity"), "Owned: 0");
    const auto& tile = *window->Tiles().front();
    EXPECT_FALSE(tile.UseButton()->Interactable());
    EXPECT_EQ(tile.UseButton()->Color(), StandardColor::Gray);
    EXPECT_TRUE(tile.BuyButton()->Interactable());
    LookAtEveryWidth(driver, "player-consumables-honor");
    driver.Click("PlayerConsumableWindow/Frame/CloseButton");
    ASSERT_TRUE(driver.WaitForGone("PlayerConsumableWindow/Frame"));
}

// Starts without gold, so the buy goes as far as the purchase window and is refused only after
// Purchase is pressed.
TEST(ConsumablesJourney, APurchaseThatCannotBePaidShowsTheRefusalAndClosesTheConsumablesToo) {
    auto options = GameLaunch();
    options.standInStart = "no-gold";
    GameDriver driver(options);
    ASSERT_TRUE(InTown(driver));
    driver.Click("CurrencyBar/Amounts/Stamina");
    ASSERT_NE(driver.WaitFor("Tiles/stamina_draught/Buy"), nullptr);
    Settle(driver, "the consumables");
    // Full stamina: nothing can be drunk, whatever is held.
    auto* window = driver.App().FindObjectOfType<PlayerConsumableWindow>();
    ASSERT_NE(window, nullptr);
    for (const auto& tile : window->Tiles()) {
        EXPECT_FALSE(tile->UseButton()->Interactable()) << tile->Owner().Name();
        EXPECT_EQ(tile->UseButton()->Color(), StandardColor::Gray) << tile->Owner().Name();
    }
    driver.Click("Tiles/stamina_draught/Buy");
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase"), nullptr);
    Settle(driver, "the purchase window");
    driver.Click("ItemPurchaseWindow/Frame/Purchase");
    auto* message = driver.WaitFor("MessageBox/Frame/Body/Message");
    ASSERT_NE(message, nullptr) << "the refusal is shown";
    Settle(driver, "the refusal");
    EXPECT_EQ(driver.Find("ItemPurchaseWindow/Frame"), nullptr);
    EXPECT_EQ(driver.Find("PlayerConsumableWindow/Frame"), nullptr)
        << "a failed purchase closes the consumables";
    // Still the 2 held at the start: the refused purchase delivered nothing.
    EXPECT_EQ(Held("stamina_draught"), 2);
    const auto problems = driver.Snapshot("purchase-refused");
    EXPECT_TRUE(problems.empty()) << problems.front();
    driver.PassTime(0.5);
    // The server's reason lies over the offer to buy more gold; each goes by its own button.
    const auto boxes = [&] { return driver.App().FindObjectsOfType<MessageBox>(); };
    // Must match the shown text exactly, because this string alone tells the offer from the
    // refusal.
    const std::string offer = "You don't have enough gold. Would you like to buy more gold?";
    ASSERT_TRUE(driver.WaitUntil([&] { return boxes().size() == 2; }, "the refusal and the offer"));
    // Both boxes are of the same type, so the one to dismiss is picked by its message and clicked
    // at its own button's position, not by a path the two would share.
    for (auto* box : boxes())
        if (box->Message()->GetText() != offer)
            driver.ClickAt(driver.ScreenPointOf(box->OkButton()->Owner()));
    ASSERT_TRUE(driver.WaitUntil([&] { return boxes().size() == 1; }, "the refusal to close"));
    EXPECT_EQ(boxes().front()->Message()->GetText(), offer);
    driver.PassTime(0.5);
    // Cancel declines the offer, so no gold is bought and the last box goes.
    driver.ClickAt(driver.ScreenPointOf(boxes().front()->CancelButton()->Owner()));
    ASSERT_TRUE(driver.WaitForGone("MessageBox/Frame"));

    // A package without a price offers nothing to press.
    auto package =
        std::make_shared<ShopPackageContentData>(*Codex::ShopPackageBook().Lookup("stamina_draught_pack"));
    package->cost = nullptr;
    // The package is a copy of the codex entry, so clearing its cost leaves the book unchanged. It
    // is shown directly, since the tile's own Buy would open the priced one.
    ItemPurchaseWindowAsset::CreateAndShowInScene(package,
                                                  ShopTracking{"ResourcePotionShopDisplayData", "None"});
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase"), nullptr);
    Settle(driver, "the purchase window");
    auto* purchase = driver.App().FindObjectOfType<ItemPurchaseWindow>();
    ASSERT_NE(purchase, nullptr);
    // The button is still there without a price but cannot be pressed; Escape remains a way out.
    EXPECT_FALSE(purchase->PurchaseButton()->Interactable());
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("ItemPurchaseWindow/Frame"));
}

}  // namespace
}  // namespace corvel::testing
