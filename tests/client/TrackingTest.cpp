/*
 * Checks which analytics events TrackingController sends and with which properties. The fixture
 * logs a player in, gives the controller its info and empties the recorded events, so a test
 * starts from a clean list. Tests call the controller and then read name and property pairs from
 * the current AnalyticsClients, with Own cutting off the default properties first. Recorded events
 * pile up in that shared list, so tests clear it before a call whose events they count from zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ClientFixture.h"
#include "client/platform/PlayerPlatform.h"
#include "client/tracking/ItemRewardTracking.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/rules/RuleContentData.h"
#include "data/shop/ShopContent.h"
#include "data/world/InstanceContentData.h"

namespace corvel::testing {
namespace {

// Shared set-up for the tests below; ClientTest supplies the login and the captured log lines.
class Tracking : public ClientTest {
protected:
    // The clear comes last so that nothing recorded during login or SetInfo can be counted as an
    // event of the test itself.
    Tracking() {
        LogIn();
        TrackingController::Instance()->SetInfo("p1");
        AnalyticsClients::Current().events.clear();
    }

    TrackingController& controller() { return *TrackingController::Instance(); }
    const auto& events() { return AnalyticsClients::Current().events; }

    /// The event's own properties, after the default ones.
    static TrackingProperties Own(const TrackingProperties& properties) {
        // The number of defaults is taken at the time of the check, so this holds while the
        // defaults come first in the event and their count has not changed since it was sent. An
        // event with fewer properties than that would give an invalid range.
        const auto defaults = TrackingController::Instance()->CreateDefaultProperties().size();
        return TrackingProperties(properties.begin() + static_cast<std::ptrdiff_t>(defaults),
                                  properties.end());
    }

    // A null cost is allowed and stands for a package that has no price.
    static std::shared_ptr<ShopPackageContentData> Package(std::shared_ptr<Cost> cost, std::string title) {
        auto package = std::make_shared<ShopPackageContentData>();
        package->cost = std::move(cost);
        package->title = std::move(title);
        return package;
    }
};

// Fixed cause and location, which the payment test expects to find again as the "cause" and
// "location" properties.
struct Shop final : ITracking {
    std::string TrackingCause() const override { return "Shop"; }
    std::string TrackingLocation() const override { return "Town"; }
};

TEST_F(Tracking, VirtualPaymentsNameTheirCurrencyExceptPremiumWhichIsAGemsPayment) {
    // The expected properties are compared as a sequence, so their order matters as well as their
    // values. The rows differ in the event name and in "currency", which the premium row leaves
    // out because gems_payment already implies it.
    const struct {
        std::string currency;
        std::string event;
        TrackingProperties own;
    } cases[] = {
        {"premium",
         "gems_payment",
         {{"cause", "Shop"},
          {"price", std::int64_t{50}},
          {"amount", std::int64_t{2}},
          {"purchased_item", "Crate"},
          {"location", "Town"}}},
        {"gold",
         "virtual_payment",
         {{"cause", "Shop"},
          {"currency", "gold"},
          {"price", std::int64_t{50}},
          {"amount", std::int64_t{2}},
          {"purchased_item", "Crate"},
          {"location", "Town"}}},
    };
    for (const auto& row : cases) {
        // Without this the second row would find two events and read the first row's event at
        // index 0.
        AnalyticsClients::Current().events.clear();
        const auto package = Package(
            std::make_shared<CostInGameCurrency>(ItemContentRef(ItemType::Currency, row.currency), 50),
            "Crate");
        controller().TrackVirtualPayment(*package, Shop{}, 2);
        // An assertion that stops the test, because the next lines index into the list.
        ASSERT_EQ(events().size(), 1u) << row.currency;
        EXPECT_EQ(events()[0].first, row.event);
        EXPECT_EQ(Own(events()[0].second), row.own) << row.currency;
    }

    AnalyticsClients::Current().events.clear();
    // A null cost has to be handled by both payment calls, the virtual one and the in-app one.
    controller().TrackVirtualPayment(*Package(nullptr, "Free"), Shop{}, 1);
    controller().TrackIAPPayment(*Package(nullptr, "Free"));
    EXPECT_TRUE(events().empty()) << "a package without a cost sends nothing";
}

TEST_F(Tracking, RealMoneyPaymentsTellGemsFromBundlesByLowerCaseNameAndSkipUnknownProducts) {
    PlayerPlatform::SetCurrent(Platform::Steam);
    auto info = std::make_shared<IAPInfoContentData>();
    // The key is the product ID that a cost refers to. The price is display text, and the expected
    // gross_amount shows how it is read: "$1,299.99" loses its dollar sign and thousands comma and
    // becomes 1299.99, while base_cost keeps the text as it is.
    info->info["pack_gems_10"] = IAPInfoEntry{"Gem Pouch", "$1,299.99", 0};
    // The upper-case ID also contains the word for gems, but the match is case-sensitive, so this
    // product is reported as a Bundle.
    info->info["PACK_GEMS_20"] = IAPInfoEntry{"Gem Chest", "$4.50", 0};
    RuleBook::Content rules;
    rules.insert_or_assign("iap_info", info);
    Codex::RuleBook().SetContent(std::move(rules));

    // Sends one in-app payment for the given product. Clearing inside the helper means that the
    // events seen after a call belong to that call alone.
    const auto pay = [this](const std::string& productID) {
        auto cost = std::make_shared<CostInAppPurchase>();
        cost->productID = productID;
        AnalyticsClients::Current().events.clear();
        controller().TrackIAPPayment(*Package(cost, "Pack"));
    };
    pay("pack_gems_10");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "payment");
    EXPECT_EQ(Own(events()[0].second), (TrackingProperties{{"type", "Gems"},
                                                           {"productId", "pack_gems_10"},
                                                           {"base_cost", "$1,299.99"},
                                                           {"gross_amount", 1299.99},
                                                           {"currency", "USD"},
                                                           {"offer_name", "Gem Pouch"}}));
    pay("PACK_GEMS_20");
    ASSERT_EQ(events().size(), 1u);
    // Index 0 is "type", the first property after the defaults, as the full list above shows.
    EXPECT_EQ(Own(events()[0].second)[0].second, TrackingValue("Bundle"));
    // This ID has no entry in iap_info. The list was cleared by the helper, so an empty list
    // proves that the call sent nothing.
    pay("not_in_the_store");
    EXPECT_TRUE(events().empty());
}

TEST_F(Tracking, InstanceAndBattleEventsCarryTheMapNameAndTheLootTheyGave) {
    auto instance = std::make_shared<SoloInstanceContentData>();
    instance->instanceMapData.displayName = "Fenwatch";
    // A null content record is a valid argument here: the call returns without sending anything.
    controller().TrackInstanceStart(InstanceType::Solo, nullptr);
    EXPECT_TRUE(events().empty()) << "no content record, no event";
    controller().TrackInstanceCompleted(InstanceType::Solo, TrackingInstanceComplete::Quit, instance.get());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].first, "instance_completed");
    EXPECT_EQ(
        Own(events()[0].second),
        (TrackingProperties{{"instance_name", "Fenwatch"}, {"instance_type", "Solo"}, {"result", "Quit"}}));

    // The instance holds no waves or enemies for node "n3", and the event is still sent with an
    // enemy_count of 0.
    BattleCompleteTracking battle;
    battle.instanceType = InstanceType::Group;
    battle.instanceContentData = instance;
    battle.nodeID = "n3";
    battle.duration = 12.5f;
    battle.kills = 4;
    battle.attacksUsed = 9;
    battle.damageDealt = 700;
    battle.damageReceived = 30;
    battle.result = BattleResultType::Win;
    // Loot is summed by item type and ID together. The two gold currency entries give 5 + 7 = 12
    // and exp gives 40, while the 100 of the Resource also called "gold" must not be added.
    const std::vector<ItemQtyRef> loot = {ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), 5),
                                          ItemQtyRef(ItemContentRef(ItemType::Currency, "exp"), 40),
                                          ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), 7),
                                          ItemQtyRef(ItemContentRef(ItemType::Resource, "gold"), 100)};
    AnalyticsClients::Current().events.clear();
    // The loot is passed by pointer, and null means that none was given. Both calls send an event,
    // so the second one can be compared with the first.
    controller().TrackBattleEnd(battle, &loot);
    controller().TrackBattleEnd(battle, nullptr);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].first, "battle_end");
    EXPECT_EQ(Own(events()[0].second), (TrackingProperties{{"instance_name", "Fenwatch"},
                                                           {"instance_type", "Group"},
                                                           {"battle_number", "n3"},
                                                           {"enemy_count", std::int64_t{0}},
                                                           {"battle_duration", 12.5},
                                                           {"kills", std::int64_t{4}},
                                                           {"attacks_used", std::int64_t{9}},
                                                           {"result", "Win"},
                                                           {"damage_dealt", std::int64_t{700}},
                                                           {"damage_received", std::int64_t{30}},
                                                           {"xp_recieved", std::int64_t{40}},
                                                           {"gold_recieved", std::int64_t{12}}}));
    // The last property is the gold amount. With null loot it is still present and reads 0, so the
    // event keeps the same set of properties with or without loot.
    const auto without = Own(events()[1].second);
    EXPECT_EQ(without[without.size() - 1].second, TrackingValue(std::int64_t{0}));
}

TEST_F(Tracking, AFailingAnalyticsClientIsLoggedAndNeverReachesTheCaller) {
    // Replaces the recording client with one that throws on every Track call, which makes any
    // exception that leaves the controller visible to the checks below.
    struct Broken final : AnalyticsClients {
        void Track(const std::string&, const TrackingProperties&) override {
            throw std::runtime_error("analytics offline");
        }
    };
    AnalyticsClients::Install(std::make_shared<Broken>());
    auto instance = std::make_shared<SoloInstanceContentData>();
    EXPECT_NO_THROW(controller().TrackInstanceStart(InstanceType::Solo, instance.get()));
    EXPECT_NO_THROW(controller().TrackReward(ItemRewardTracking::BATTLE_WIN,
                                             {ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), 1)}));
    EXPECT_NO_THROW(controller().TrackBattleStart(InstanceType::Solo, instance.get(), nullptr, "n1"));
    // Three controller calls must leave three log lines. The search is for part of a line, so the
    // text around the exception's message may change freely.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) {
                                return line.find("analytics offline") != std::string::npos;
                            }),
              3);
}

}  // namespace
}  // namespace corvel::testing
