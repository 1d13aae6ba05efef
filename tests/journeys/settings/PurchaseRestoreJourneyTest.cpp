// The settings' Restore hands the store's unconfirmed purchases to the server, by clicks against the
// stand-in: nothing to restore, one purchase restored and shown, the same receipt refused, and a store that
// never became ready.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/shop/IAPRestore.h"
#include "shop/purchase/PretendStore.h"
#include "shop/purchase/StorePurchases.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr const char* WINDOW = "IAPRestore/Frame";
constexpr const char* BUTTON = "IAPRestore/Frame/Buttons/Restore";
// Restoring one of these adds 100 to the "premium" currency, the amount that the balance checks
// count on.
constexpr const char* PRODUCT = "corvel.starglass.small";

/// Counts the "iap_rs" requests that the game queues from now on.
std::shared_ptr<int> CountRestores() {
    // The handler holds its own share of the counter, so the number stays valid for as long as
    // either the handler or the test keeps it.
    auto count = std::make_shared<int>(0);
    Server::Instance()->OnRequestQueued.Add(count, [count](const std::shared_ptr<ServerRequest>& request) {
        if (request->Command() == "iap_rs") ++*count;
    });
    return count;
}

// False for a greyed button and also for one that isn't there, so a test that expects false should
// know that the window is up.
bool RestoreTakesPresses(GameDriver& driver) {
    auto* node = driver.Find(BUTTON);
    return node && node->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Interactable();
}

/// Opens the settings from the town's bar and the restore window from them.
void OpenTheRestoreWindow(GameDriver& driver) {
    // Closing the restore window leaves the settings open, so a second call in the same test
    // starts from them and skips the town's bar.
    if (!driver.Find("SettingsWindow/Frame")) {
        DoubleClick(driver, *driver.WaitFor("CurrencyBar/Settings", GameDriver::LONG_WAIT));
        ASSERT_NE(driver.WaitFor("SettingsWindow/Frame/Body/Links/Restore"), nullptr);
        WaitUntilSettled(driver, "the settings");
    }
    // The double click is deliberate: its second press must not open another window, which the
    // count of windows below checks.
    DoubleClick(driver, *driver.Find("SettingsWindow/Frame/Body/Links/Restore"));
    ASSERT_NE(driver.WaitFor(BUTTON, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the restore window");
    EXPECT_EQ(driver.App().FindObjectsOfType<IAPRestoreWindow>().size(), 1u) << "one window for two presses";
    EXPECT_TRUE(RestoreTakesPresses(driver));
}

// Expects the restore window on top. A failed ASSERT leaves only this helper, not the test that
// called it, which is also why the helpers that use one return void.
void CloseTheRestoreWindow(GameDriver& driver) {
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(WINDOW));
    PauseAfterClosing(driver);
    EXPECT_NE(driver.Find("SettingsWindow/Frame"), nullptr) << "Escape closed only the restore window";
}

void ArriveInTown(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
}

// Runs three rounds in one game, each building on the last. The count of requests goes 0, 1, 2,
// while the balance rises by 100 in the second round and stays there in the third, because the
// refused receipt costs a request but brings no items.
TEST(PurchaseRestoreJourney, RestoresAnUnconfirmedPurchaseOnceAndRefusesItsReceiptAfterwards) {
    GameDriver driver(GameLaunch());
    ArriveInTown(driver);
    const auto restores = CountRestores();

    // Nothing is pending: the window says so, greys its button and asks the server nothing.
    OpenTheRestoreWindow(driver);
    SnapshotAtEverySize(driver, "restore");
    // The button is still live at this point; only the press reveals that nothing is pending, and
    // the status text and the greying follow from it.
    driver.Click(BUTTON);
    driver.WaitUntilIdle("the store's report");
    EXPECT_EQ(TextAt(driver, "IAPRestore/Frame/Status"), IAPRestoreWindow::NOTHING_TO_RESTORE);
    EXPECT_FALSE(RestoreTakesPresses(driver));
    EXPECT_EQ(*restores, 0);
    SnapshotAtEverySize(driver, "restore-nothing");
    CloseTheRestoreWindow(driver);

    // The store hands over a purchase that no purchase of this run started, as it does with one that an
    // earlier run left unconfirmed.
    auto& store = PretendStore::Current();
    store.InitiatePurchase(PRODUCT);
    // The purchase now stands in two lists: the store's unconfirmed ones and the provider's
    // pending ones. The restore works from the pending purchase and has to empty the store's list.
    ASSERT_EQ(store.unconfirmed, std::vector<std::string>{PRODUCT});
    const auto& pending = IAPController::Instance()->IAPProvider->pendingPurchases;
    ASSERT_EQ(pending.size(), 1u);
    // Read before the restore, so the checks compare a difference and don't depend on the sample
    // player's balance: from 250 they would expect 350 after both the second and the third round.
    const auto starglass = Corvel2::Instance().inventory().GetCurrency("premium");

    OpenTheRestoreWindow(driver);
    driver.Click(BUTTON);
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Single/Name", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the items restored");
    EXPECT_EQ(*restores, 1);
    EXPECT_EQ(TextAt(driver, "ItemsReceived/Frame/Single/Name"), "Starglass");
    EXPECT_EQ(TextAt(driver, "ItemsReceived/Frame/Single/Quantity"), "x100");
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("premium"), starglass + 100);
    EXPECT_TRUE(store.unconfirmed.empty()) << "the restored purchase is confirmed with the store";
    SnapshotAtEverySize(driver, "restore-received");
    // The first press closes the items window; the second lands where that window was and must not
    // press anything in the restore window beneath.
    DoubleClick(driver, *driver.Find("ItemsReceived/Frame/Continue"));
    ASSERT_TRUE(driver.WaitForGone("ItemsReceived/Frame"));
    driver.WaitUntilIdle("the restore window again");
    EXPECT_NE(driver.Find(WINDOW), nullptr) << "the second press of the double click fell on nothing";
    EXPECT_FALSE(RestoreTakesPresses(driver)) << "nothing is left to restore";
    EXPECT_EQ(*restores, 1);
    CloseTheRestoreWindow(driver);

    // The store delivers the same purchase again: the server refuses its receipt, the store still confirms
    // it, and nothing is shown as received.
    const auto* product = store.Find(PRODUCT);
    ASSERT_NE(product, nullptr);
    // The redelivery is put together by hand. Without this entry the store's list would already be
    // empty, and the later check that a refused purchase is confirmed would prove nothing. The
    // receipt passed on below is the product's own, the one spent in the second round.
    store.unconfirmed.push_back(PRODUCT);
    // A cast to a reference throws if the provider is of another type, so the test stops here
    // instead of going on with a null pointer.
    dynamic_cast<MobileIAPProvider&>(*IAPController::Instance()->IAPProvider)
        .ProcessPurchase(*product, product->receipt);
    OpenTheRestoreWindow(driver);
    driver.Click(BUTTON);
    const auto refusal = AwaitMessage(driver);
    EXPECT_NE(refusal.find("The receipt has been used already."), std::string::npos) << refusal;
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Error");
    // The refused receipt did travel to the server; the game doesn't turn it down by itself.
    EXPECT_EQ(*restores, 2);
    EXPECT_TRUE(store.unconfirmed.empty()) << "a refused purchase is confirmed with the store all the same";
    SnapshotAtEverySize(driver, "restore-refused");
    DismissTheBox(driver);
    EXPECT_EQ(driver.Find("ItemsReceived/Frame"), nullptr);
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("premium"), starglass + 100);
}

TEST(PurchaseRestoreJourney, TwoPendingPurchasesGoOneAfterTheOtherAsEachItemsWindowCloses) {
    GameDriver driver(GameLaunch());
    ArriveInTown(driver);
    const auto restores = CountRestores();
    auto& store = PretendStore::Current();
    store.InitiatePurchase(PRODUCT);
    store.InitiatePurchase(PRODUCT);
    // The same product bought twice makes two pending entries, not one.
    ASSERT_EQ(IAPController::Instance()->IAPProvider->pendingPurchases.size(), 2u);
    const auto starglass = Corvel2::Instance().inventory().GetCurrency("premium");

    OpenTheRestoreWindow(driver);
    driver.Click(BUTTON);
    // After the first pass: one request, 100 more Starglass and one purchase unconfirmed. After
    // the second: two requests, 200 more and none unconfirmed.
    for (int purchase = 1; purchase <= 2; ++purchase) {
        SCOPED_TRACE(purchase);
        ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue", GameDriver::LONG_WAIT), nullptr);
        WaitUntilSettled(driver, "the items restored");
        EXPECT_EQ(*restores, purchase) << "the next waits for this one's items to close";
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("premium"), starglass + 100 * purchase);
        EXPECT_EQ(store.unconfirmed.size(), std::size_t(2 - purchase));
        EXPECT_TRUE(RestoreTakesPresses(driver)) << "the button greys once the last items window closes";
        driver.Press(engine::Key::Escape);
        // The old window has to be gone before the loop comes round, or the next wait could find
        // it and take it for the second purchase's.
        ASSERT_TRUE(driver.WaitForGone("ItemsReceived/Frame/Continue"));
        driver.WaitUntilIdle("the next purchase, if any");
    }
    // Closing the last items window must not send a third request.
    EXPECT_EQ(*restores, 2);
    EXPECT_FALSE(RestoreTakesPresses(driver));
}

TEST(PurchaseRestoreJourney, AStoreThatNeverBecameReadySaysSoAndLetsThePlayerTryAgain) {
    // The failure is set through the launch callback, since the store may already have initialised
    // by the time the driver is built.
    GameDriver driver(GameLaunch([](BootOptions&, GameDriver& driver) {
        driver.App().Service<PretendStore>().initializeFailure = "NoProductsAvailable";
    }));
    ArriveInTown(driver);
    const auto restores = CountRestores();
    OpenTheRestoreWindow(driver);
    driver.Click(BUTTON);
    EXPECT_EQ(AwaitMessage(driver), IAPController::NOT_READY);
    SnapshotAtEverySize(driver, "restore-not-ready");
    DismissTheBox(driver);
    // Unlike the case with nothing to restore, the button stays live here, as a later try could
    // still succeed.
    EXPECT_TRUE(RestoreTakesPresses(driver)) << "the player may try again";
    EXPECT_EQ(*restores, 0);
    // A second press shows that the button really works again and doesn't merely look enabled; it
    // must bring the same message.
    driver.Click(BUTTON);
    EXPECT_EQ(AwaitMessage(driver), IAPController::NOT_READY);
    DismissTheBox(driver);
}

}  // namespace
}  // namespace corvel::testing
