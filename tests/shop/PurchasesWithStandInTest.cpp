#include <gtest/gtest.h>

#include <algorithm>

#include "StandIn.h"
#include "client/platform/PlayerPlatform.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemType.h"
#include "data/rules/RuleContentData.h"
#include "shop/ShopTypes.h"
#include "shop/purchase/Purchasers.h"
#include "shop/purchase/StorePurchases.h"
#include "social/guild/GuildTypes.h"
#include "support/InProcessStandIn.h"

namespace corvel::testing {

namespace {

/// What a purchase window hears from its purchaser.
struct Heard {
    std::vector<std::string> events;
    std::vector<ItemQtyRef> items;
    // The handlers write into this object, so it must stay where it is for as long as the
    // purchaser can raise events. One attempt may leave several entries: a purchase without the
    // gold is heard as "not enough" and then as a failure with its code.
    void Attach(AbstractPurchaser& purchaser, const std::shared_ptr<int>& token) {
        purchaser.OnPurchaseSuccessful.Add(
            token, [this](const std::string& id, const std::vector<ItemQtyRef>& added) {
                events.push_back("bought " + id);
                items = added;
            });
        purchaser.OnNotEnoughInGameCurrency.Add(
            token, [this](const CostInGameCurrency&) { events.push_back("not enough"); });
        purchaser.OnPurchaseFailed.Add(token, [this](std::int16_t code, const std::optional<std::string>&) {
            events.push_back("failed " + std::to_string(code));
        });
    }
};

class Purchases : public ::testing::Test {
protected:
    // The platform is set in the session's set-up callback, so it is known before the
    // constructor's body opens the store with the product ids of the loaded packages.
    explicit Purchases(Platform platform = Platform::Android)
        : session([platform](engine::Application& app) {
              RegisterGuildTypes(app);
              RegisterShopTypes(app);
              PlayerPlatform::SetCurrent(platform);
          }) {
        IAPController::Instance()->SetupStore(GetIAPProductIDs());
    }

    /// Buys through a fresh purchaser, as a window does, and waits until the server's answers are in.
    std::vector<std::string> Buy(const std::string& packageID, int quantity = 1) {
        auto package = Codex::ShopPackageBook().Lookup(packageID);
        EXPECT_TRUE(package) << packageID;
        auto purchaser =
            PurchaserFactory::CreatePurchaser(package, ShopTracking{"TownShopDisplayData", "Offers"});
        EXPECT_TRUE(purchaser);
        Heard heard;
        auto token = std::make_shared<int>();
        heard.Attach(*purchaser, token);
        // Marks the end of the transport's log, so that only commands sent from here on are taken
        // as this purchase's own.
        const auto sent = session.transport->commands.size();
        purchaser->AttemptPurchase(quantity);
        // One event is not enough to stop on: the loading screens must also have been hidden as
        // often as they were shown.
        session.RunUntil([&] {
            return !heard.events.empty() && session.views->loadingHidden >= session.views->loadingShown;
        });
        // A purchase may ask for more after its result is in. Waiting for those answers keeps the
        // commands and balances read afterwards from changing under the test.
        session.RunUntilAnswered("what the purchase asks after");
        for (auto i = sent; i < session.transport->commands.size(); ++i)
            commandsSent.push_back(session.transport->commands[i]);
        // Dispose comes while the listener and its token still exist; both go out of scope before
        // the purchaser does.
        purchaser->Dispose();
        itemsGiven = heard.items;
        return heard.events;
    }

    std::int64_t Held(std::string_view currency) {
        return Corvel2::Instance().inventory().GetCurrency(currency);
    }

    StandInSession session;
    std::vector<std::string> commandsSent;
    /// What the last successful purchase gave.
    std::vector<ItemQtyRef> itemsGiven;
};

TEST_F(Purchases, APackageIsBoughtForGoldAndRefusedWithoutTheGold) {
    const auto gold = Held("gold");
    EXPECT_EQ(Buy("stamina_draught_pack"), std::vector<std::string>{"bought stamina_draught_pack"});
    EXPECT_EQ(Held("gold"), gold - 300);
    const auto draughts =
        Corvel2::Instance().inventory().GetItem(ItemType::PlayerConsumable, "stamina_draught");
    ASSERT_TRUE(draughts);
    const auto held = draughts->Quantity();
    // At least 3, the content of one pack, because the player may have held some draughts before.
    EXPECT_GE(held, 3);

    // At 300 gold a pack, twenty come to 6000, which the player does not have.
    EXPECT_EQ(Buy("stamina_draught_pack", 20), (std::vector<std::string>{"not enough", "failed 18"}));
    EXPECT_EQ(Held("gold"), gold - 300) << "a refused purchase costs nothing";
    EXPECT_EQ(draughts->Quantity(), held);
    EXPECT_EQ(session.views->loadingShown, session.views->loadingHidden);
}

TEST_F(Purchases, WhatAPurchaseGivesCountsTheCurrencyItWasPaidWithInFull) {
    // The satchel costs 25 starglass and gives 10 starglass or 5 shards; the answer holds only the new
    // balance, 15 less for a starglass draw.
    const auto starglass = Held("premium");
    EXPECT_EQ(Buy("mystery_satchel"), std::vector<std::string>{"bought mystery_satchel"});
    ASSERT_EQ(itemsGiven.size(), 1u);
    const auto& given = itemsGiven.front();
    // The draw decides which branch runs, so both are checked. For starglass the balance moves by
    // -15, and adding back the cost of 25 gives the 10 that must be listed. For shards the full 25
    // is gone and the shards alone are listed.
    if (given.Item.itemType == ItemType::Currency) {
        EXPECT_EQ(given.Item.itemID, "premium");
        EXPECT_EQ(given.Quantity(), 10);
        EXPECT_EQ(Held("premium"), starglass - 15);
    } else {
        EXPECT_EQ(given.Item.itemID, "khessa");
        EXPECT_EQ(given.Quantity(), 5);
        EXPECT_EQ(Held("premium"), starglass - 25);
    }
    // A purchase that gives none of the currency it costs lists only what it gives.
    EXPECT_EQ(Buy("stamina_draught_pack"), std::vector<std::string>{"bought stamina_draught_pack"});
    ASSERT_EQ(itemsGiven.size(), 1u);
    EXPECT_EQ(itemsGiven.front().Item.itemID, "stamina_draught");
    EXPECT_EQ(itemsGiven.front().Quantity(), 3);
}

TEST_F(Purchases, AOneTimePackageIsRecordedAndRefusedTheSecondTime) {
    // A purchase is recorded in the cached customer state, so an empty state has to be there
    // first. While no state is cached, the one-time rule lets the package through.
    StateCaches::Instance().ShopCustomerStateCache.StoreData(std::make_shared<ShopCustomerStateData>());
    EXPECT_EQ(Buy("mystery_satchel"), std::vector<std::string>{"bought mystery_satchel"});
    std::optional<std::string> reason;
    EXPECT_FALSE(CanBuyPackage(*Codex::ShopPackageBook().Lookup("mystery_satchel"), reason));
    EXPECT_EQ(reason, "User has already purchased this item. It is a one-time only item");
    // Buy goes straight to the purchaser without asking CanBuyPackage, so this refusal does not
    // rest on the client's own rule. Only the start of the event is compared, which leaves the
    // code open.
    EXPECT_EQ(Buy("mystery_satchel")[0].substr(0, 6), "failed") << "the server refuses it too";
}

TEST_F(Purchases, APackageIsBoughtThroughThePretendStoreAndTheStoreIsConfirmedAfterTheServer) {
    const auto premium = Held("premium");
    EXPECT_EQ(Buy("starglass_small"), std::vector<std::string>{"bought starglass_small"});
    EXPECT_EQ(Held("premium"), premium + 100);
    // The flow is opened with iap_st before the purchase itself is sent, and nothing else goes
    // out. The store is confirmed after the server's answer because a consumed purchase could no
    // longer be presented again if that answer never came.
    EXPECT_EQ(commandsSent, (std::vector<std::string>{"iap_st", "purc_shp_pkg"}));
    EXPECT_TRUE(PretendStore::Current().unconfirmed.empty()) << "consumed once the server answered";
    EXPECT_FALSE(IAPController::Instance()->IAPProvider->HasInProgressPurchase("corvel.starglass.small"));
}

TEST_F(Purchases, ThePretendStoreSellsEachProductAtThePriceTheStoreInformationLists) {
    // GetProduct is reached through the mobile provider, which the fixture's default platform,
    // Android, is expected to have.
    auto* provider = dynamic_cast<MobileIAPProvider*>(IAPController::Instance()->IAPProvider.get());
    ASSERT_NE(provider, nullptr);
    // Joins the displayed price and the numeric one, which std::to_string writes with six
    // decimals: 12.5 reads "$12.50 12.500000".
    const auto priceOf = [&](const std::string& productID) {
        const auto* product = provider->GetProduct(productID);
        return product ? product->localizedPriceString + " " + std::to_string(product->price) : "(none)";
    };
    EXPECT_EQ(priceOf("corvel.starglass.small"), "$0.99 0.990000") << "as the sample world lists it";
    // A product the information leaves out, or prices with no number, is sold at the store's default.
    auto info = std::make_shared<IAPInfoContentData>();
    info->info["corvel.dear"] = IAPInfoEntry{"Dear", "12.50", 1250};
    info->info["corvel.odd"] = IAPInfoEntry{"Odd", "about five", 500};
    RuleBook::Content rules;
    rules.insert_or_assign("iap_info", info);
    // Replaces the whole rule book with this one entry, so anything that needs another rule must
    // not run later in this test.
    Codex::RuleBook().SetContent(std::move(rules));
    // The store is set up again after the rules have changed, so that the three new ids are on
    // sale and priced from the new information.
    provider->SetupStore({"corvel.dear", "corvel.odd", "corvel.unlisted"});
    EXPECT_EQ(priceOf("corvel.dear"), "$12.50 12.500000");
    EXPECT_EQ(priceOf("corvel.odd"), "$0.99 0.990000");
    EXPECT_EQ(priceOf("corvel.unlisted"), "$0.99 0.990000");
}

TEST_F(Purchases, ACancelledOrFailedStorePurchaseClosesTheFlowAndGivesNothing) {
    const auto premium = Held("premium");
    const struct {
        PretendStore::Outcome outcome;
        std::size_t boxes;
    } cases[] = {{PretendStore::Outcome::Cancel, 0}, {PretendStore::Outcome::Fail, 1}};
    // A cancelled purchase ends without a message, since the player chose it; a failed one shows
    // exactly one box.
    for (const auto& [outcome, boxes] : cases) {
        PretendStore::Current().outcome = outcome;
        session.views->boxes.clear();
        commandsSent.clear();
        const auto sent = session.transport->commands.size();
        // Buy is of no use here: it waits for an event before it disposes of the purchaser, while
        // this test disposes of it straight after the attempt.
        auto purchaser =
            PurchaserFactory::CreatePurchaser(Codex::ShopPackageBook().Lookup("starglass_small"), {});
        purchaser->AttemptPurchase(1);
        purchaser->Dispose();  // The window may be gone; the flow must still close on the server.
        session.RunUntilAnswered("the purchase to close on the server");
        // Starts at the mark taken in this round, so the second outcome is not compared with the
        // first one's commands.
        EXPECT_EQ(std::vector(session.transport->commands.begin() + std::ptrdiff_t(sent),
                              session.transport->commands.end()),
                  (std::vector<std::string>{"iap_st", "iap_cl"}));
        EXPECT_EQ(session.views->boxes.size(), boxes);
        EXPECT_GE(session.views->loadingHidden, session.views->loadingShown)
            << "the loading screen ends hidden";
    }
    EXPECT_EQ(Held("premium"), premium);
}

TEST_F(Purchases, TheCustomerStateIsFetchedOnceAndThenAnsweredFromTheCache) {
    // Counts the requests for the customer state in the transport's whole log, which shows whether
    // a fetch went to the server or was met by the cache.
    const auto fetches = [&] { return std::ranges::count(session.transport->commands, "shp_gt"); };
    int delivered = 0;
    const auto count = [&delivered](const std::shared_ptr<ShopCustomerStateData>& state) {
        if (state) ++delivered;
    };
    ShopUtil::FetchShopState(count, nullptr);
    EXPECT_EQ(delivered, 0) << "not before the answer";
    session.RunUntil([&] { return delivered == 1; });
    // The purchase falls between the two fetches: the cached state must pick it up by itself,
    // because the second fetch sends no request.
    EXPECT_EQ(Buy("mystery_satchel"), std::vector<std::string>{"bought mystery_satchel"});
    ShopUtil::FetchShopState(count, nullptr);
    EXPECT_EQ(delivered, 2) << "at once, from the cache";
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(StateCaches::Instance().ShopCustomerStateCache.GetCachedData()->oneTimePurchases,
              std::vector<std::string>{"mystery_satchel"});
}

// The same fixture and Buy helper with the local platform, so the purchase goes through that
// platform's store instead of the phone's.
class LocalPurchases : public Purchases {
protected:
    LocalPurchases() : Purchases(Platform::Local) {}
};

TEST_F(LocalPurchases, TheLocalStoresFakeReceiptIsAcceptedByTheStandIn) {
    const auto premium = Held("premium");
    EXPECT_EQ(Buy("starglass_small"), std::vector<std::string>{"bought starglass_small"});
    // The balance grows by the same 100 as through the pretend store, so the server took the local
    // store's receipt.
    EXPECT_EQ(Held("premium"), premium + 100);
}

TEST(StoreProviders, OnlyPhonesTheLauncherAndLocalBuildsGetAStore) {
    const struct {
        Platform platform;
        bool store;
    } cases[] = {{Platform::iOS, true},   {Platform::Android, true},     {Platform::Spindrel, true},
                 {Platform::Local, true}, {Platform::Standalone, false}, {Platform::Steam, false},
                 {Platform::None, false}};
    for (const auto& [platform, store] : cases) {
        // A new application for each platform keeps one case's platform from reaching the next.
        engine::Application app(engine::Application::Options{{}, 7, true});
        // For None the platform is left unset, so this case covers an application that was never
        // told where it runs.
        if (platform != Platform::None) PlayerPlatform::SetCurrent(platform);
        EXPECT_EQ(IAPProviderFactory::CreateIAPProvider() != nullptr, store) << engine::EnumName(platform);
    }
}

}  // namespace

}  // namespace corvel::testing
