// A new player in Burden's Rest walks into the shop: draws from the mystery satchel and watches the bag open,
// buys draughts and a bundle for gold, is told that the dear bundle wants more starglass, and reads the store
// price of starglass; from the bar's gold, buys starglass in the currency bar's small shop. A guild's founder
// finds the guild shop's own offers. All by clicks against the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/shop/ShopContent.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "journeys/BoxSteps.h"
#include "journeys/allies/AllyJourney.h"
#include "journeys/guild/GuildSteps.h"
#include "screens/shop/CostButton.h"
#include "screens/shop/GuildShopWindow.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "screens/shop/PurchaseWindows.h"
#include "screens/shop/ShopItemsReceived.h"
#include "screens/shop/ShopWindow.h"
#include "screens/shop/currency/CurrencyBarShopWindow.h"
#include "screens/world/links/DeepLinkFactory.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/messages/MessageBox.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;
using namespace boxes;
using guilds::FoundAGuild;

// Paths name nodes in the live scene, from the window down to its frame. Child paths are put
// behind them with At, and WaitForGone on the bare frame is how the tests know that a window has
// closed.
constexpr const char* SHOP = "Shop/Frame";
constexpr const char* RECEIVED = "ShopItemsReceived/Frame";
constexpr const char* GRABBAG = "GrabbagPurchaseWindow/Frame";
constexpr const char* CURRENCY_SHOP = "CurrencyBarShopWindow/Frame";

// Puts exactly one slash between the two, so neither part brings its own: SHOP and "Offers/Rows"
// give "Shop/Frame/Offers/Rows". The result is an owned string made for the call; a string_view
// kept on it past that call would dangle.
std::string At(std::string_view window, std::string_view path) {
    return std::string(window) + "/" + std::string(path);
}

/// What a row's part reads.
std::string Part(const engine::Node& row, std::string_view part) {
    // The path starts at the row, so the same part name serves for every row of a list, and a
    // deeper part is reached with a slash, as in "Banner/Label".
    return TextOf(row.Find(part));
}

/// The price a cost button shows.
std::string PriceOf(const engine::Node& node) {
    // The component is looked for on the node itself, so callers pass the "Price" child or the
    // purchase button, not the whole row. A node without a cost button, or a button without a
    // text, reads as empty and so fails a comparison with a price instead of stopping the run.
    const auto* cost = node.GetComponent<CostButton>();
    return cost ? cost->Button()->Text().value_or("") : std::string();
}

// The rows of one tab's list in the town shop. The tab's name is also the name of its list under
// the frame: "Potions" reads "Shop/Frame/Potions/Rows". The list is read afresh at each call, so
// ask again after a purchase that may have changed the offers.
std::vector<engine::Node*> OffersOf(GameDriver& driver, std::string_view tab) {
    return RowsOf(driver, At(SHOP, std::string(tab) + "/Rows"));
}

// The first row whose title matches in full, or nullptr. The tests use both answers: a found row
// is asserted before it is pressed, and nullptr proves that the bought satchel has left the list.
engine::Node* OfferTitled(GameDriver& driver, std::string_view tab, std::string_view title) {
    for (auto* row : OffersOf(driver, tab))
        if (Part(*row, "Title") == title) return row;
    return nullptr;
}

/// The titles of the rows of a list, top first.
std::vector<std::string> TitlesOf(const std::vector<engine::Node*>& rows) {
    // The order is kept, so one comparison with an expected list checks the titles, their number
    // and their order together.
    std::vector<std::string> titles;
    for (const auto* row : rows) titles.push_back(Part(*row, "Title"));
    return titles;
}

/// The currency shop's row of that title on the tab, or none.
engine::Node* CurrencyOfferTitled(GameDriver& driver, std::string_view tab, std::string_view title) {
    // The same search as OfferTitled, but under the currency shop's frame. "Pouch of Gold" and
    // "Pouch of Starglass" are sold in both windows, so the window searched decides which row
    // comes back.
    for (auto* row : RowsOf(driver, At(CURRENCY_SHOP, std::string(tab) + "/Rows")))
        if (Part(*row, "Title") == title) return row;
    return nullptr;
}

/// Arrives in town and walks into the shop by its place, pressed twice as an impatient player does.
void WalkIntoTheShop(GameDriver& driver) {
    // Sets a known size first, because a caller may just have taken pictures at several sizes, as
    // the satchel test does with the town.
    driver.SetScreen({1280, 720});
    // An ASSERT macro returns without a value, which is why the helpers that use one are void. On
    // failure it leaves this helper, not the test that called it.
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    auto* shop = TownPlace(driver, "Shop");
    ASSERT_NE(shop, nullptr) << "Burden's Rest has no shop";
    DoubleClick(driver, *shop);
    // The list waited for is that of Offers, the tab on which the shop opens when nothing else is
    // asked for.
    ASSERT_NE(driver.WaitFor(At(SHOP, "Offers/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the shop");
    // Counted only after the shop has settled, so that a second window opened by the second press
    // would be among those found.
    EXPECT_EQ(driver.App().FindObjectsOfType<ShopWindow>().size(), 1u) << "one shop for a double click";
}

/// Which of the five tabs' lists show, in the tabs' order.
std::vector<bool> TabsShown(GameDriver& driver) {
    // The answer has five entries whatever happens: a missing shop, tab or scroll view reads as
    // false. Five times false can therefore mean "no tab chosen" or "no shop", and a test that
    // expects it must check separately that the shop is there. Counting from zero, Offers is at 1
    // and Gold at 3.
    std::vector<bool> shown;
    const auto* shop = driver.App().FindObjectOfType<ShopWindow>();
    for (int section = 0; section < 5; ++section) {
        const auto* tab = shop ? shop->Tab(static_cast<TownShopDisplaySection>(section)) : nullptr;
        shown.push_back(tab && tab->scrollView && tab->scrollView->ActiveSelf());
    }
    return shown;
}

// One name serves twice: "Gold" presses "Shop/Frame/Tabs/TabGold" and then expects the list
// "Shop/Frame/Gold" to be active. The name must therefore fit both nodes.
void ShowTab(GameDriver& driver, std::string_view tab) {
    driver.Click(At(SHOP, "Tabs/Tab" + std::string(tab)));
    driver.WaitUntilIdle("the tab");
    ASSERT_TRUE(driver.Find(At(SHOP, tab))->ActiveInHierarchy());
}

/// Which of the currency shop's two lists show: gold, then gems.
std::vector<bool> CurrencyTabsShown(GameDriver& driver) {
    // A list that is not in the scene counts as not shown, so {true, false} means that gold shows
    // alone and {false, true} that gems do.
    std::vector<bool> shown;
    for (const char* tab : {"Gold", "Gems"}) {
        const auto* list = driver.Find(At(CURRENCY_SHOP, tab));
        shown.push_back(list && list->ActiveSelf());
    }
    return shown;
}

/// The starglass that the currency bar shows.
std::int64_t StarglassShown(GameDriver& driver) {
    // Gives -1 when the amount does not appear, which no sum in the tests expects. std::stoll
    // stops at the first character that is no digit, so the comparisons rely on the bar writing
    // the amount as plain digits.
    const auto* amount = driver.WaitFor("CurrencyBar/Amounts/Gems/Amount");
    return amount ? std::stoll(amount->GetComponent<engine::Text>()->GetText()) : -1;
}

/// Waits for the items received and for its opening to end: the animation tells the window so.
void WatchThePackageOpen(GameDriver& driver, std::string_view animation, std::string_view snapshot) {
    // The animation's name is also the name of its node under the frame: the tests pass "Bag" for
    // a draw from the satchel and "Box" for items and bundles. The window must already be on its
    // way when this is called, since nothing here presses a purchase button.
    ASSERT_NE(driver.WaitFor(At(RECEIVED, "Continue"), GameDriver::LONG_WAIT), nullptr);
    ASSERT_NE(driver.WaitFor(At(RECEIVED, animation)), nullptr) << animation << " does not open";
    // Held half-way, the opening is pictured at every shape; let go, it ends by itself.
    auto* player = driver.Find(At(RECEIVED, animation))->GetComponent<engine::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    // The speed goes to zero before the opening is played from its set point, so that it cannot
    // run on while the pictures are taken one size after another.
    player->SetSpeed(0);
    player->Play(ShopAnimation::OPENING, 0, 0.25f);
    SnapshotAtEverySize(driver, std::string(snapshot) + "-opening");
    // This has to be checked while the player is held: once the speed is back at one, the opening
    // may end at any moment and bring "More" with it.
    EXPECT_FALSE(driver.Find(At(RECEIVED, "More"))) << "the other items wait for the opening to end";
    player->SetSpeed(1);
    // "More" appears even when there are no other items; its content is then empty, as the satchel
    // test checks. That makes it a sign of the opening's end for one item as well as for a bundle.
    ASSERT_NE(driver.WaitFor(At(RECEIVED, "More")), nullptr) << "the opening told its end";
    driver.WaitUntilStill("the package to open");
}

// Follows one offer from the shop's list through its odds to the draw and back. What is special to
// the grab bag is that its window outlives the purchase, while its row in the shop does not.
TEST(ShopJourney, TheSatchelOpensOnTheDrawnItemAndIsGoneFromTheOffersOnceBought) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    SnapshotAtEverySize(driver, "town-with-shop");
    WalkIntoTheShop(driver);
    // The whole vector is compared, so a second list left showing beside Offers would fail as
    // well.
    EXPECT_EQ(TabsShown(driver), std::vector<bool>({false, true, false, false, false}))
        << "the town's shop opens on Offers alone";
    auto* satchel = OfferTitled(driver, "Offers", "Mystery Satchel");
    ASSERT_NE(satchel, nullptr);
    EXPECT_EQ(Part(*satchel, "Description"), "Who knows what the fen washed up?");
    EXPECT_EQ(PriceOf(*satchel->Find("Price")), "25");
    EXPECT_TRUE(satchel->Find("Price/Icon")->ActiveInHierarchy()) << "the starglass icon";
    EXPECT_EQ(Part(*satchel, "Banner/Label"), "Special");
    EXPECT_FALSE(satchel->Find("Expires")->ActiveSelf()) << "an undated offer has no countdown";
    SnapshotAtEverySize(driver, "shop-offers");

    // The grab bag's odds, by falling chance, and its two prices.
    DoubleClick(driver, *satchel->Find("Price"));
    // The odds come in rows of their own, so the wait is for that list and not only for the
    // window's frame.
    ASSERT_NE(driver.WaitFor(At(GRABBAG, "Odds/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the grab bag");
    EXPECT_EQ(driver.App().FindObjectsOfType<GrabbagPurchaseWindow>().size(), 1u);
    // The lines are read by position, largest chance first. The chances are compared as text with
    // three decimals, and the two together make 60.000 + 40.000 = 100.000.
    const auto lines = RowsOf(driver, At(GRABBAG, "Odds/Rows"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Part(*lines[0], "Name"), "Starglass");
    EXPECT_EQ(Part(*lines[0], "Chance"), "60.000");
    EXPECT_EQ(Part(*lines[1], "Name"), "Khessa Stormcaller Shard");
    EXPECT_EQ(Part(*lines[1], "Chance"), "40.000");
    // Ten draws cost ten times one draw: 10 x 25 = 250.
    EXPECT_EQ(PriceOf(*driver.Find(At(GRABBAG, "Buttons/One/BuyOne"))), "25");
    EXPECT_EQ(PriceOf(*driver.Find(At(GRABBAG, "Buttons/Ten/BuyTen"))), "250");
    SnapshotAtEverySize(driver, "shop-grabbag");

    // One draw: the bag opens on what it gave; the window stays for another.
    const auto starglass = Corvel2::Instance().inventory().GetCurrency("premium");
    // The balance is read before this press, since it is the base for the sum checked after the
    // draw. The button is pressed twice in quick succession, and only one draw may come of it.
    DoubleClick(driver, *driver.Find(At(GRABBAG, "Buttons/One/BuyOne")));
    WatchThePackageOpen(driver, "Bag", "shop-bag");
    EXPECT_EQ(driver.App().FindObjectsOfType<ShopItemsReceivedWindow>().size(), 1u) << "one draw";
    const auto quantity = TextOf(driver, At(RECEIVED, "Bag/Item/Quantity"));
    // The draw may fall on either line of the odds, so both quantities are accepted. The test must
    // not count on one of them.
    EXPECT_TRUE(quantity == "x10" || quantity == "x5") << quantity;
    EXPECT_TRUE(RowsOf(driver, At(RECEIVED, "More/Content")).empty()) << "one item, no row";
    // The price is taken either way, but only starglass flows back into the same balance. With
    // "x10" it changes by -25 + 10 = -15; with "x5" the other item was drawn and it changes by
    // -25.
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("premium"),
              starglass - 25 + (quantity == "x10" ? 10 : 0));
    SnapshotAtEverySize(driver, "shop-bag");
    DoubleClick(driver, *driver.Find(At(RECEIVED, "Continue")));
    ASSERT_TRUE(driver.WaitForGone(RECEIVED));
    WaitUntilSettled(driver, "the grab bag again");
    // Unlike the item window, which is gone after its purchase, this one has to be closed by the
    // player.
    EXPECT_NE(driver.Find(GRABBAG), nullptr) << "the grab bag stays open after a draw";

    // Escape closes the grab bag, the satchel's row is gone, and a second Escape closes the shop.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(GRABBAG));
    WaitUntilSettled(driver, "the shop again");
    // The list is searched again here; the row found at the start belongs to the list as it was
    // before the purchase.
    EXPECT_EQ(OfferTitled(driver, "Offers", "Mystery Satchel"), nullptr) << "sold once";
    PauseAfterClosing(driver);
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(SHOP));
}

// Goes through the remaining tabs in one visit, so each part starts from what the last one left:
// the shop open, no window above it and the gold already spent.
TEST(ShopJourney, DraughtsAndABundleAreBoughtForGoldAndTheDearBundleAsksForStarglass) {
    GameDriver driver(GameLaunch());
    WalkIntoTheShop(driver);

    // Potions: the draughts on sale; the offer not yet begun and the one that ended are not shown.
    ShowTab(driver, "Potions");
    const auto potions = OffersOf(driver, "Potions");
    // Exactly one row is the proof that offers outside their dates are left out, as a check for
    // the draughts alone would still pass with the others listed.
    ASSERT_EQ(potions.size(), 1u);
    EXPECT_EQ(Part(*potions[0], "Title"), "Three Draughts");
    EXPECT_EQ(Part(*potions[0], "Banner/Label"), "Sale");
    EXPECT_EQ(PriceOf(*potions[0]->Find("Price")), "300");
    SnapshotAtEverySize(driver, "shop-potions");
    // The base for the check after the purchase: 1500 - 300 = 1200.
    EXPECT_EQ(GoldShown(driver), 1500);
    // Here the row itself is pressed, where the satchel was opened by its price; both lead to a
    // purchase window.
    DoubleClick(driver, *potions[0]);
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the item window");
    EXPECT_EQ(PriceOf(*driver.Find("ItemPurchaseWindow/Frame/Purchase")), "300");
    DoubleClick(driver, *driver.Find("ItemPurchaseWindow/Frame/Purchase"));
    WatchThePackageOpen(driver, "Box", "shop-box");
    EXPECT_EQ(TextOf(driver, At(RECEIVED, "Box/Item/Name")), "Stamina Draught");
    EXPECT_EQ(TextOf(driver, At(RECEIVED, "Box/Item/Quantity")), "x3");
    // The bar may take a moment to follow, hence a wait and not a single reading. The amount also
    // shows that the double click on the purchase button paid once: two payments would leave 900.
    EXPECT_TRUE(driver.WaitUntil([&] { return GoldShown(driver) == 1200; }, "the bar's gold"));
    SnapshotAtEverySize(driver, "shop-box");
    driver.Click(At(RECEIVED, "Continue"));
    ASSERT_TRUE(driver.WaitForGone(RECEIVED));
    WaitUntilSettled(driver, "the shop again");
    EXPECT_EQ(driver.Find("ItemPurchaseWindow/Frame"), nullptr) << "the item window closes after a purchase";
    PauseAfterClosing(driver);

    // Bundles: the new one counts down each second.
    ShowTab(driver, "Bundles");
    auto* pack = OfferTitled(driver, "Bundles", "Wayfarer's Pack");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(Part(*pack, "Banner/Label"), "New");
    const auto countdown = Part(*pack, "Expires");
    // rfind with position 0 can only match at the start, so this asks whether the text begins with
    // these words. The seconds are left open because they run on while the test works. It holds as
    // long as the time left is under two days by no more than a minute.
    EXPECT_EQ(countdown.rfind("expires in 1d 23h 59m", 0), 0u) << countdown;
    // Waits for a text other than the one saved above, not for a certain second. Three seconds
    // leave room for a step that comes once a second.
    EXPECT_TRUE(driver.WaitUntil([&] { return Part(*pack, "Expires") != countdown; }, "the next second",
                                 std::chrono::duration<double>(3)));
    SnapshotAtEverySize(driver, "shop-bundles");

    DoubleClick(driver, *pack);
    ASSERT_NE(driver.WaitFor("BundlePurchaseWindow/Frame/Items/Content", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the bundle window");
    EXPECT_EQ(driver.App().FindObjectsOfType<BundlePurchaseWindow>().size(), 1u);
    // The five items come back after the purchase as one in the box and four in the row beneath
    // it.
    EXPECT_EQ(RowsOf(driver, "BundlePurchaseWindow/Frame/Items/Content").size(), 5u);
    EXPECT_EQ(TextOf(driver, "BundlePurchaseWindow/Frame/Title"), "Wayfarer's Pack");
    SnapshotAtEverySize(driver, "shop-bundle");
    DoubleClick(driver, *driver.Find("BundlePurchaseWindow/Frame/Purchase"));
    WatchThePackageOpen(driver, "Box", "shop-bundle-box");
    EXPECT_EQ(TextOf(driver, At(RECEIVED, "Box/Item/Name")), "Stamina Draught");
    // WatchThePackageOpen has already waited for this node to exist; here it must also be active.
    ASSERT_TRUE(driver.Find(At(RECEIVED, "More"))->ActiveInHierarchy()) << "the others, once it is open";
    // The item shown in the box is not repeated here: 5 - 1 = 4.
    EXPECT_EQ(RowsOf(driver, At(RECEIVED, "More/Content")).size(), 4u);
    EXPECT_FALSE(driver.Find(At(RECEIVED, "More"))->GetComponent<engine::ScrollRect>()->Horizontal())
        << "four fit without scrolling";
    SnapshotAtEverySize(driver, "shop-bundle-box");
    driver.Click(At(RECEIVED, "Continue"));
    ASSERT_TRUE(driver.WaitForGone(RECEIVED));
    WaitUntilSettled(driver, "the shop again");
    PauseAfterClosing(driver);

    // The chest costs more starglass than a new player holds: the offer to buy more, then the server's word.
    auto* chest = OfferTitled(driver, "Bundles", "Warden's Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(PriceOf(*chest->Find("Price")), "120");
    driver.ClickAt(driver.ScreenPointOf(*chest->Find("Price")));
    ASSERT_NE(driver.WaitFor("BundlePurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chest's window");
    driver.Click("BundlePurchaseWindow/Frame/Purchase");
    // Kept in a variable because the text is used three ways: to find the offer among the boxes,
    // to tell the other box from it, and to name the box whose Yes is pressed.
    const std::string offer = "You don't have enough starglass. Would you like to buy more starglass?";
    // One box is the game's own offer, the other the server's refusal. The order in which they are
    // reported is not relied on, and the wording of the refusal is not checked.
    const auto said = AwaitBoxes(driver, 2);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(std::ranges::find(said, offer), said.end());
    // Whichever of the two is not the offer: if the offer is said[0], the reason is said[1], and
    // the other way round.
    const auto reason = said[0] == offer ? said[1] : said[0];
    SnapshotAtEverySize(driver, "shop-not-enough");
    // The server's reason lies over the offer; under it, Yes and No.
    PressInTheBox(driver, reason, true);
    ASSERT_EQ(Boxes(driver).size(), 1u);
    // The offer's Yes is the box's OK button and its No the cancel button, so the press with true
    // further down is a Yes.
    EXPECT_EQ(Boxes(driver).front()->OkButton()->Text().value_or(""), "Yes");
    EXPECT_EQ(Boxes(driver).front()->CancelButton()->Text().value_or(""), "No");
    SnapshotAtEverySize(driver, "shop-buy-more");
    // Yes leads to the currency bar's shop, on its starglass; Escape goes back to the town shop.
    PressInTheBox(driver, offer, true);
    ASSERT_NE(driver.WaitFor(At(CURRENCY_SHOP, "Gems/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the currency shop");
    // Gems and not gold: starglass is what was short.
    EXPECT_EQ(CurrencyTabsShown(driver), std::vector<bool>({false, true}));
    // The bundle window must not be left behind, or Escape would return to it and not to the town
    // shop.
    EXPECT_EQ(driver.Find("BundlePurchaseWindow/Frame"), nullptr);
    SnapshotAtEverySize(driver, "shop-buy-more-starglass");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(CURRENCY_SHOP));
    WaitUntilSettled(driver, "the shop again");
    PauseAfterClosing(driver);

    // Gems: the store's prices as the store information writes them, in the calendar's order.
    ShowTab(driver, "Gems");
    const auto gems = OffersOf(driver, "Gems");
    // The smaller pack comes first here. The currency shop lists the same two packs the other way
    // round, so the expected order belongs to this window.
    ASSERT_EQ(TitlesOf(gems), (std::vector<std::string>{"Pouch of Starglass", "Casket of Starglass"}));
    EXPECT_EQ(PriceOf(*gems[0]->Find("Price")), "$0.99");
    EXPECT_EQ(PriceOf(*gems[1]->Find("Price")), "$4.99");
    // These prices are in real money, so the icon of the game's own currency must be off.
    for (const auto* row : gems) EXPECT_FALSE(row->Find("Price/Icon")->ActiveSelf());
    SnapshotAtEverySize(driver, "shop-gems");
    ShowTab(driver, "Gold");
    const auto gold = OffersOf(driver, "Gold");
    ASSERT_EQ(TitlesOf(gold), (std::vector<std::string>{"Pouch of Gold", "Chest of Gold"}));
    // The amounts are in starglass, with 10 for the pouch and 50 for the chest. The currency shop
    // asks the same for both.
    EXPECT_EQ(PriceOf(*gold[0]->Find("Price")), "10");
    EXPECT_EQ(PriceOf(*gold[1]->Find("Price")), "50");
    SnapshotAtEverySize(driver, "shop-gold");

    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(SHOP));
}

// Stays in the currency shop for nearly all its steps. The starglass read before the first
// purchase is the base for both purchases, so the parts depend on their order.
TEST(ShopJourney, TheBarsGoldOpensItsShopWhereStarglassIsBoughtOnTheGemsTab) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    // The gold in the bar opens the currency shop on its gold, once for a double click.
    DoubleClick(driver, *driver.Find("CurrencyBar/Amounts/Gold"));
    // The wait names the gold list, while the check of the tabs after it makes sure that the gems
    // are not showing as well.
    ASSERT_NE(driver.WaitFor(At(CURRENCY_SHOP, "Gold/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the currency shop");
    EXPECT_EQ(driver.App().FindObjectsOfType<CurrencyBarShopWindow>().size(), 1u);
    EXPECT_EQ(CurrencyTabsShown(driver), std::vector<bool>({true, false}));
    // The largest amount first, whatever the calendar's order.
    const auto gold = RowsOf(driver, At(CURRENCY_SHOP, "Gold/Rows"));
    // By amount, 3000 gold comes before 500. The town shop's Gold tab shows the same offers with
    // the pouch first.
    ASSERT_EQ(TitlesOf(gold), (std::vector<std::string>{"Chest of Gold", "Pouch of Gold"}));
    EXPECT_EQ(Part(*gold[0], "Description"), "3000 gold for a long campaign.");
    EXPECT_EQ(PriceOf(*gold[0]->Find("Price")), "50");
    EXPECT_EQ(Part(*gold[1], "Description"), "500 gold for the road.");
    EXPECT_EQ(PriceOf(*gold[1]->Find("Price")), "10");
    for (const auto* row : gold)
        EXPECT_TRUE(row->Find("Price/Icon")->ActiveInHierarchy())
            << Part(*row, "Title") << " is bought with starglass";
    SnapshotAtEverySize(driver, "currency-shop-gold");

    // Gems: starglass from the store, at the store's prices, the casket above the pouch.
    DoubleClick(driver, *driver.Find(At(CURRENCY_SHOP, "Tabs/TabGems")));
    // A tab pressed twice has to stay chosen; the second press must not turn it off or go
    // elsewhere.
    WaitUntilSettled(driver, "the gems tab");
    EXPECT_EQ(CurrencyTabsShown(driver), std::vector<bool>({false, true}));
    const auto gems = RowsOf(driver, At(CURRENCY_SHOP, "Gems/Rows"));
    ASSERT_EQ(TitlesOf(gems), (std::vector<std::string>{"Casket of Starglass", "Pouch of Starglass"}));
    EXPECT_EQ(Part(*gems[0], "Description"), "550 starglass.");
    EXPECT_EQ(PriceOf(*gems[0]->Find("Price")), "$4.99");
    EXPECT_EQ(PriceOf(*gems[1]->Find("Price")), "$0.99");
    for (const auto* row : gems) EXPECT_FALSE(row->Find("Price/Icon")->ActiveSelf()) << Part(*row, "Title");
    SnapshotAtEverySize(driver, "currency-shop-gems");

    // The pouch's window; Escape leaves it, and the pouch bought from it gives its hundred.
    DoubleClick(driver, *gems[1]);
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the pouch's window");
    EXPECT_EQ(driver.App().FindObjectsOfType<ItemPurchaseWindow>().size(), 1u);
    EXPECT_EQ(PriceOf(*driver.Find("ItemPurchaseWindow/Frame/Purchase")), "$0.99");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("ItemPurchaseWindow/Frame"));
    WaitUntilSettled(driver, "the currency shop again");
    PauseAfterClosing(driver);
    // Read after the window was left without buying and before anything is bought. The bar must
    // then show 100 more after the pouch, and 100 + 550 = 650 more after the casket.
    const auto before = StarglassShown(driver);
    // Looked up again by title after a window has opened and closed over the list, and not taken
    // from the rows read earlier.
    auto* pouch = CurrencyOfferTitled(driver, "Gems", "Pouch of Starglass");
    ASSERT_NE(pouch, nullptr);
    // This time the price is pressed, where the first visit pressed the row. Both have to open the
    // same window.
    DoubleClick(driver, *pouch->Find("Price"));
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the pouch's window again");
    DoubleClick(driver, *driver.Find("ItemPurchaseWindow/Frame/Purchase"));
    WatchThePackageOpen(driver, "Box", "currency-shop-box");
    EXPECT_EQ(TextOf(driver, At(RECEIVED, "Box/Item/Name")), "Starglass");
    EXPECT_EQ(TextOf(driver, At(RECEIVED, "Box/Item/Quantity")), "x100");
    EXPECT_TRUE(
        driver.WaitUntil([&] { return StarglassShown(driver) == before + 100; }, "the bar's starglass"));
    SnapshotAtEverySize(driver, "currency-shop-box");
    DoubleClick(driver, *driver.Find(At(RECEIVED, "Continue")));
    ASSERT_TRUE(driver.WaitForGone(RECEIVED));
    WaitUntilSettled(driver, "the currency shop after the purchase");
    EXPECT_EQ(driver.Find("ItemPurchaseWindow/Frame"), nullptr);
    // A pack of starglass can be bought again and again, so its row stays, while the satchel's is
    // gone after one purchase.
    EXPECT_EQ(TitlesOf(RowsOf(driver, At(CURRENCY_SHOP, "Gems/Rows"))),
              (std::vector<std::string>{"Casket of Starglass", "Pouch of Starglass"}))
        << "the rows stay after a purchase";
    PauseAfterClosing(driver);

    // The casket is a product of its own at the store: bought, it gives its five hundred and fifty.
    auto* casket = CurrencyOfferTitled(driver, "Gems", "Casket of Starglass");
    ASSERT_NE(casket, nullptr);
    DoubleClick(driver, *casket->Find("Price"));
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the casket's window");
    EXPECT_EQ(PriceOf(*driver.Find("ItemPurchaseWindow/Frame/Purchase")), "$4.99");
    DoubleClick(driver, *driver.Find("ItemPurchaseWindow/Frame/Purchase"));
    // The opening was examined with the pouch, so here it simply runs: the test waits for the
    // Continue button, reads the quantity and lets the box come to rest before it takes one
    // picture.
    ASSERT_NE(driver.WaitFor(At(RECEIVED, "Continue"), GameDriver::LONG_WAIT), nullptr);
    EXPECT_EQ(TextOf(driver, At(RECEIVED, "Box/Item/Quantity")), "x550");
    // Counted from before the pouch was bought, so a lost or doubled purchase of either pack
    // shows: a second pouch, for example, would give 750.
    EXPECT_TRUE(
        driver.WaitUntil([&] { return StarglassShown(driver) == before + 650; }, "the bar's starglass"));
    driver.WaitUntilStill("the casket to open");
    driver.Snapshot("currency-shop-casket-box");
    DoubleClick(driver, *driver.Find(At(RECEIVED, "Continue")));
    ASSERT_TRUE(driver.WaitForGone(RECEIVED));
    WaitUntilSettled(driver, "the currency shop after the casket");
    PauseAfterClosing(driver);

    // Told, over a purchase window, that starglass is short, Yes turns this shop to its gems and brings it
    // back on top, with no second shop.
    DoubleClick(driver, *driver.Find(At(CURRENCY_SHOP, "Tabs/TabGold")));
    WaitUntilSettled(driver, "the gold tab");
    EXPECT_EQ(CurrencyTabsShown(driver), std::vector<bool>({true, false}));
    auto* goldPouch = CurrencyOfferTitled(driver, "Gold", "Pouch of Gold");
    ASSERT_NE(goldPouch, nullptr);
    // A single click by the row's own path, which the driver looks up in the scene.
    driver.Click(std::string(goldPouch->Path()));
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the gold pouch's window");
    // The message is raised directly, because the player now has starglass enough for the pouch's
    // price of 10 and a real purchase would not be refused. The server takes no part in it, so one
    // box is awaited and not two.
    ShopMessages::SpawnNotEnoughInGameCurrencyErrorMessage(
        CostInGameCurrency(ItemContentRef(ItemType::Currency, "premium"), 120));
    ASSERT_EQ(AwaitBoxes(driver, 1).size(), 1u);
    PressInTheBox(driver, "You don't have enough starglass. Would you like to buy more starglass?", true);
    // The purchase window lay above the shop; it has to go for the shop to be on top again.
    ASSERT_TRUE(driver.WaitForGone("ItemPurchaseWindow/Frame"));
    WaitUntilSettled(driver, "the currency shop on top");
    // Still one window: the shop that was open has changed its tab, and no other was opened above
    // it.
    EXPECT_EQ(driver.App().FindObjectsOfType<CurrencyBarShopWindow>().size(), 1u);
    EXPECT_EQ(CurrencyTabsShown(driver), std::vector<bool>({false, true}));

    // Escape closes it; the bar's gems open it on its gems.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(CURRENCY_SHOP));
    WaitUntilSettled(driver, "the town");
    PauseAfterClosing(driver);
    // The counterpart of the press on the bar's gold at the start: the same window, opened on its
    // other list.
    DoubleClick(driver, *driver.Find("CurrencyBar/Amounts/Gems"));
    ASSERT_NE(driver.WaitFor(At(CURRENCY_SHOP, "Gems/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the currency shop from the gems");
    EXPECT_EQ(driver.App().FindObjectsOfType<CurrencyBarShopWindow>().size(), 1u);
    EXPECT_EQ(CurrencyTabsShown(driver), std::vector<bool>({false, true}));
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(CURRENCY_SHOP));
}

// Compares two links that differ in time as well as in tab. The first comes before the shop's
// state is known and its shop opens later; the second finds the state there and is done at once.
// The order of the two is therefore part of the test.
TEST(ShopJourney, ALinkToAPackageOpensItsWindowOverAShopThatShowsNoTabUntilOneIsPressed) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // A link, as a quest gives one, with a tab that is none of the five.
    ShopDeepLinkInstructionData link;
    link.tab = static_cast<TownShopDisplaySection>(7);
    link.packageID = "wayfarer_bundle";
    // Both links add to this one counter, so its value tells which of them have reported their
    // arrival.
    int arrived = 0;
    DeepLinkFactory::ExecuteDeepLinkHandler(&link, [&] { ++arrived; });
    ASSERT_NE(driver.WaitFor("BundlePurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the bundle over the shop");
    // This gives the five times false checked below its meaning: the shop is there, and yet none
    // of its tabs is chosen.
    EXPECT_NE(driver.App().FindObjectOfType<ShopWindow>(), nullptr);
    EXPECT_EQ(TextOf(driver, "BundlePurchaseWindow/Frame/Title"), "Wayfarer's Pack");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("BundlePurchaseWindow/Frame"));
    WaitUntilSettled(driver, "the shop");
    EXPECT_EQ(TabsShown(driver), std::vector<bool>(5, false));
    // Without a chosen tab there is no value at all, which is different from tab 0. After the
    // press on Gold the value is 3, the tab's place counted from zero.
    EXPECT_FALSE(driver.App().FindObjectOfType<ShopWindow>()->CurrentTab());
    ShowTab(driver, "Gold");
    EXPECT_EQ(TabsShown(driver), std::vector<bool>({false, false, false, true, false}));
    EXPECT_EQ(driver.App().FindObjectOfType<ShopWindow>()->CurrentTab(), 3);
    // A link without a tab opens on Offers; the state is known now, so the shop opens before the link is
    // done and its arrival is told.
    PauseAfterClosing(driver);
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(SHOP));
    EXPECT_EQ(arrived, 0) << "the first shop opened after its state came";
    ShopDeepLinkInstructionData plain;
    // The arrival is expected on the very next line, without a wait, so the callback has to run
    // before this call returns.
    DeepLinkFactory::ExecuteDeepLinkHandler(&plain, [&] { ++arrived; });
    EXPECT_EQ(arrived, 1);
    ASSERT_NE(driver.WaitFor(At(SHOP, "Offers/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the shop again");
    // A link that names no tab ends on Offers, while the link with an unknown tab above ended on
    // none.
    EXPECT_EQ(TabsShown(driver), std::vector<bool>({false, true, false, false, false}));
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(SHOP));
}

// Opens the grab bag directly, with no shop beneath it, on an offer whose pool id leads nowhere.
// The window has to end by itself, as nothing here presses a key to close it.
TEST(ShopJourney, AGrabBagWhosePoolIsMissingClosesAtOnceAndSaysWhy) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // The package is copied out of the codex, since its giver is about to be exchanged. Changing
    // the copy's pointer leaves the book's own entry as it was.
    auto package =
        std::make_shared<ShopPackageContentData>(*Codex::ShopPackageBook().Lookup("mystery_satchel"));
    // A new giver is made and not the old one altered, because the copied package still shares its
    // giver with the codex entry until the pointer is replaced.
    auto giver = std::make_shared<GrabbagItemGiverData>();
    giver->lootPoolID = "washed_away";
    package->itemGiver = giver;
    // The window is held in a variable so that its state can still be asked for once it has closed
    // and left the scene.
    auto window = GrabbagPurchaseWindowAsset::CreateAndShowInScene(package, ShopTracking{});
    ASSERT_TRUE(driver.WaitUntil([&] { return window->CurrentState() == UIAssetState::Disposed; },
                                 "the window to close", GameDriver::LONG_WAIT));
    EXPECT_EQ(driver.App().FindObjectOfType<GrabbagPurchaseWindow>(), nullptr);
    // Searches within each line, so anything written before or after the message does not matter.
    // The pool's id is part of the text, which ties the message to this very offer.
    EXPECT_TRUE(std::ranges::any_of(driver.LogLines(), [](const std::string& line) {
        return line.find("Loot pool referenced by offer is null. Loot pool id = washed_away") !=
               std::string::npos;
    }));
}

// Covers the lower side of the level limit and the refusal for want of guild marks. The guild is
// founded in the test, so it starts at level 1.
TEST(GuildShopJourney, ANewGuildListsItsMarksOfferNotTheLevelTwoOneAndTheSceneOpensTheShopOnOffers) {
    GameDriver driver(GameLaunch());
    // Ends in the guild's scene, where the next step finds the shop's place.
    FoundAGuild(driver, "Emberhold");
    DoubleClick(driver, *driver.Find("GuildScene/Places/GuildShop"));
    ASSERT_NE(driver.WaitFor("GuildShop/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild shop");
    EXPECT_EQ(driver.App().FindObjectsOfType<GuildShopWindow>().size(), 1u);
    const auto rows = RowsOf(driver, "GuildShop/Frame/List/Rows");
    ASSERT_EQ(rows.size(), 1u) << "a guild of level 1 is not sold the level-2 chest";
    EXPECT_EQ(Part(*rows[0], "Title"), "Guild Tonic");
    EXPECT_EQ(PriceOf(*rows[0]->Find("Price")), "50");
    SnapshotAtEverySize(driver, "guild-shop");

    // A new guild's founder has no marks: the box says so, then the server's reason.
    DoubleClick(driver, *rows[0]);
    ASSERT_NE(driver.WaitFor("ItemPurchaseWindow/Frame/Purchase", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the tonic's window");
    driver.Click("ItemPurchaseWindow/Frame/Purchase");
    const std::string noMarks = "You don't have enough guild marks.";
    // As with the Warden's Chest, the game's own message and the server's reason come as two
    // boxes. This one only informs: no shop is offered for guild marks.
    const auto said = AwaitBoxes(driver, 2);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(std::ranges::find(said, noMarks), said.end()) << "then the server's reason";
    SnapshotAtEverySize(driver, "guild-shop-no-marks");
    // Picks the box that is not the game's own message, so the server's reason is dismissed first
    // and the message under it afterwards.
    PressInTheBox(driver, said[0] == noMarks ? said[1] : said[0], true);
    PressInTheBox(driver, noMarks, true);
    EXPECT_EQ(driver.Find("ItemPurchaseWindow/Frame"), nullptr);

    // Escape closes the guild shop; the scene's Shop opens the town shop on its offers.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("GuildShop/Frame"));
    PauseAfterClosing(driver);
    // The same town shop as the one reached from the town, with the same path and the same first
    // tab.
    DoubleClick(driver, *driver.Find("GuildScene/Places/Shop"));
    ASSERT_NE(driver.WaitFor(At(SHOP, "Offers/Rows"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the shop");
    EXPECT_EQ(driver.App().FindObjectsOfType<ShopWindow>().size(), 1u);
    EXPECT_EQ(TabsShown(driver), std::vector<bool>({false, true, false, false, false}));
}

// The other side of the level limit: the level-2 chest that a new guild does not see is listed for
// a guild of level 3. The guild is an existing one that the player joins, as a newly founded one
// would start too low.
TEST(GuildShopJourney, AGuildOfLevelThreeIsSoldTheLevelTwoChestToo) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Click("Strip/Guild");
    ASSERT_NE(driver.WaitFor("GuildList/Frame/SearchName", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild list");
    driver.Click("GuildList/Frame/SearchName");
    // Only the beginning of the name is typed, so the search may bring other guilds too; the row
    // is then chosen by its full name.
    driver.Type("Lantern");
    driver.Click("GuildList/Frame/SearchButton");
    WaitUntilSettled(driver, "the search");
    engine::Node* lanternwatch = nullptr;
    for (auto* row : RowsOf(driver, "GuildList/Frame/List/Rows"))
        if (Part(*row, "Name") == "Lanternwatch") lanternwatch = row;
    ASSERT_NE(lanternwatch, nullptr);
    DoubleClick(driver, *lanternwatch->Find("Recruit"));
    // The scene's name alone is not enough, since the loading cover may still lie over the places
    // that are pressed next.
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                                 "the guild scene", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the guild scene");

    DoubleClick(driver, *driver.Find("GuildScene/Places/GuildShop"));
    ASSERT_NE(driver.WaitFor("GuildShop/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild shop");
    std::vector<std::string> titles;
    for (const auto* row : RowsOf(driver, "GuildShop/Frame/List/Rows")) titles.push_back(Part(*row, "Title"));
    // The whole list is compared, so the chest has to be added to the tonic and not take its
    // place.
    EXPECT_EQ(titles, (std::vector<std::string>{"Guild Tonic", "Guild War Chest"})) << "in calendar order";
    SnapshotAtEverySize(driver, "guild-shop-level-three");
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone("GuildShop/Frame"));
}

}  // namespace
}  // namespace corvel::testing
