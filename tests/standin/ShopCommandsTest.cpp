#include <gtest/gtest.h>

#include "GameClient.h"
#include "SampleStandIn.h"
#include "StandIn.h"
#include "game/Player.h"

namespace corvel::standin {
namespace {

using testing::GameClient;

constexpr std::int64_t NOON = 1798804800000;

// Without a receipt the "shpr" key is left out, not sent empty. Opening and closing a purchase and
// buying with gold use this form.
VarnObject Package(const std::string& id, const std::optional<std::string>& receipt = std::nullopt) {
    VarnObject parameters;
    parameters.PutUtfString("spkg", id);
    if (receipt) parameters.PutUtfString("shpr", *receipt);
    return parameters;
}

// The parts are pasted in unescaped, so they must not contain quotes or backslashes. Receipt("x",
// "1_fake") gives {"productID":"x","transactionID":"1_fake","data":"{}"}.
std::string Receipt(std::string_view product, std::string_view transaction) {
    return R"({"productID":")" + std::string(product) + R"(","transactionID":")" + std::string(transaction) +
           R"(","data":"{}"})";
}

class ShopServer : public ::testing::Test {
protected:
    ShopServer() {
        // Must be set before the login below, because the client's handler calls through this
        // pointer for each request.
        standIn = std::make_unique<StandIn>(testing::SampleStandInOptions(folder.path, [] { return NOON; }));
        EXPECT_EQ(client.Login("device-shop").status, 200);
    }

    testing::TemporaryFolder folder{"shop"};
    std::unique_ptr<StandIn> standIn;
    GameClient client{[this](const HttpRequest& request) { return standIn->Handle(request); }};
};

TEST_F(ShopServer, AStoreReceiptCountsOnceOnlyWhenFakeForThePackagesProductAndOpenedFirst) {
    const auto product = "corvel.starglass.small";
    EXPECT_TRUE(client.Send("purc_shp_pkg", Package("starglass_small", Receipt(product, "1_fake"))).IsError())
        << "no purchase was opened";
    // Opened once for all that follows: the three refusals below leave the purchase open, as the
    // good receipt is then accepted without a second "iap_st".
    ASSERT_FALSE(client.Send("iap_st", Package("starglass_small")).IsError());
    const struct {
        std::string receipt;
        const char* why;
    } refused[] = {{Receipt(product, "1"), "a real store's receipt"},
                   {Receipt("other.product", "2_fake"), "another product"},
                   {"not json", "no receipt at all"}};
    for (const auto& [receipt, why] : refused) {
        const auto answer = client.Send("purc_shp_pkg", Package("starglass_small", receipt));
        ASSERT_TRUE(answer.IsError()) << why;
        EXPECT_EQ(answer.ErrorCode(), ErrorCodes::NOT_ALLOWED) << why;
    }
    const auto bought = client.Send("purc_shp_pkg", Package("starglass_small", Receipt(product, "3_fake")));
    ASSERT_FALSE(bought.IsError());
    EXPECT_EQ(testing::FindState(bought.Json("invsr").at("items"), "Currency", "premium")->at("quantity"),
              140);

    // Opens a new purchase, so that the refusal of "3_fake" comes from its reuse and not from a
    // missing purchase.
    ASSERT_FALSE(client.Send("iap_st", Package("starglass_small")).IsError());
    EXPECT_TRUE(client.Send("purc_shp_pkg", Package("starglass_small", Receipt(product, "3_fake"))).IsError())
        << "a receipt is taken once";
    // Closes the purchase opened above. The next receipt has a fresh transaction, which leaves the
    // closing as the reason for its refusal.
    ASSERT_FALSE(client.Send("iap_cl", Package("starglass_small")).IsError());
    EXPECT_TRUE(client.Send("purc_shp_pkg", Package("starglass_small", Receipt(product, "4_fake"))).IsError())
        << "the closed purchase takes no receipt";
}

// Carries no package id, so the server has to find the package by the receipt's product.
VarnObject Restore(const std::string& receipt) {
    VarnObject parameters;
    parameters.PutUtfString("shpr", receipt);
    return parameters;
}

TEST_F(ShopServer, ARestoredReceiptGivesItsProductsPackageWithoutAnOpenPurchaseAndCountsOnce) {
    const auto product = "corvel.starglass.small";
    const auto restored = client.Send("iap_rs", Restore(Receipt(product, "7_fake")));
    ASSERT_FALSE(restored.IsError()) << "no \"iap_st\" is needed";
    EXPECT_EQ(testing::FindState(restored.Json("invsr").at("items"), "Currency", "premium")->at("quantity"),
              140);

    // An unknown product gives NOT_FOUND here, whereas a purchase, which names its package,
    // answers a receipt for another product with NOT_ALLOWED.
    const struct {
        std::string receipt;
        std::int16_t code;
        const char* why;
    } refused[] = {{Receipt(product, "7_fake"), ErrorCodes::NOT_ALLOWED, "the same transaction again"},
                   {Receipt(product, "8"), ErrorCodes::NOT_ALLOWED, "a real store's receipt"},
                   {Receipt("other.product", "9_fake"), ErrorCodes::NOT_FOUND, "a product no package sells"},
                   {"not json", ErrorCodes::NOT_ALLOWED, "no receipt at all"}};
    for (const auto& [receipt, code, why] : refused) {
        const auto answer = client.Send("iap_rs", Restore(receipt));
        ASSERT_TRUE(answer.IsError()) << why;
        EXPECT_EQ(answer.ErrorCode(), code) << why;
    }

    // A transaction confirmed through the purchase is as spent for a restore.
    ASSERT_FALSE(client.Send("iap_st", Package("starglass_small")).IsError());
    ASSERT_FALSE(
        client.Send("purc_shp_pkg", Package("starglass_small", Receipt(product, "10_fake"))).IsError());
    // A fresh fake receipt for this product was restored at the start of the test, so the refusal
    // here comes from the spent transaction.
    EXPECT_TRUE(client.Send("iap_rs", Restore(Receipt(product, "10_fake"))).IsError());
}

TEST_F(ShopServer, AGoldPackageCannotBeConfirmedWithAReceiptNorBoughtBeyondTheGold) {
    EXPECT_TRUE(
        client.Send("purc_shp_pkg", Package("stamina_draught_pack", Receipt("x", "1_fake"))).IsError());
    auto many = Package("stamina_draught_pack");
    many.PutInt("itm02", 6);
    const auto refused = client.Send("purc_shp_pkg", many);
    ASSERT_TRUE(refused.IsError());
    // The code is checked as well, to tell the lack of gold from a refusal for another reason.
    EXPECT_EQ(refused.ErrorCode(), ErrorCodes::CANNOT_AFFORD_TO_BUY);
    EXPECT_TRUE(client.Send("iap_st", Package("stamina_draught_pack")).IsError()) << "not sold in a store";
}

}  // namespace
}  // namespace corvel::standin
