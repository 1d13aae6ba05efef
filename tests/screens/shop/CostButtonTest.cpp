/*
 * Sets up the price button from the package with different costs and reads back its label and
 * whether it takes a press. The fixture fills the currency book and the store information first,
 * because Setup works out its prices from them. The platform is global state and decides which of
 * a product's two prices is shown, so the store tests set it before calling Setup.
 */
#include <gtest/gtest.h>

#include "client/platform/PlayerPlatform.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "data/rules/RuleContentData.h"
#include "data/shop/ShopContent.h"
#include "engine/scene/Node.h"
#include "screens/shop/CostButton.h"
#include "ui/PackageSupport.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

/// The package's price button on a canvas, with the store information of one product.
class CostButtonTest : public PackageTest {
protected:
    CostButtonTest() {
        auto gold = std::make_shared<CurrencyContentData>(ItemType::Currency, "gold", "Gold", "gold");
        Codex::CurrencyBook().SetContent({{"gold", gold}});
        auto info = std::make_shared<IAPInfoContentData>();
        // The entry holds both prices: the text "4.99" for the plain store label and the whole
        // number 499 for the portal.
        info->info["corvel.starglass.small"] = IAPInfoEntry{"Pouch of Starglass", "4.99", 499};
        RuleBook::Content rules;
        rules.insert_or_assign("iap_info", info);
        Codex::RuleBook().SetContent(std::move(rules));
        auto& root = Load(R"(<Scene><Node name="UI" anchor="stretch"><Canvas/>
            <Node name="Price" size="160 64" use="Prefab/UI/CostButton"/></Node></Scene>)");
        Frame();
        button = root.Find("Price")->GetComponent<CostButton>();
    }

    static std::shared_ptr<Cost> Store(std::string productID) {
        auto cost = std::make_shared<CostInAppPurchase>();
        cost->productID = std::move(productID);
        return cost;
    }

    // A button without any text also reads as an empty string.
    std::string Label() const { return button->Button()->Text().value_or(""); }

    CostButton* button = nullptr;
};

// 250 gold times 3 gives 750. The null cost afterwards must leave that label standing, not clear
// it.
TEST_F(CostButtonTest, AGameCurrencyPriceIsTheAmountTimesTheQuantity) {
    button->Setup(std::make_shared<CostInGameCurrency>(ItemContentRef(ItemType::Currency, "gold"), 250), 3);
    EXPECT_EQ(Label(), "750");
    button->Setup(nullptr, 1);
    EXPECT_EQ(Label(), "750") << "no cost changes nothing";
}

TEST_F(CostButtonTest, OffTheStoresAStorePriceIsTheConfiguredTextAndAnUnlistedProductCannotBeBought) {
    PlayerPlatform::SetCurrent(Platform::Standalone);
    button->Setup(Store("corvel.starglass.small"), 1);
    // The entry says only "4.99", so the dollar sign is added by the button.
    EXPECT_EQ(Label(), "$4.99");
    EXPECT_FALSE(button->CurrencyIcon()->Owner().ActiveSelf());
    EXPECT_TRUE(button->Interactable());
    // Without an entry there is no price to ask: an empty label on a button that takes no press.
    button->Setup(Store("corvel.unknown"), 1);
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(button->Interactable());
}

TEST_F(CostButtonTest, OnThePublishersPortalAStorePriceIsItsWholePortalPrice) {
    PlayerPlatform::SetCurrent(Platform::Palvane);
    button->Setup(Store("corvel.starglass.small"), 1);
    EXPECT_EQ(Label(), "499");
    // The earlier price must go: the label is emptied, not left at 499.
    button->Setup(Store("corvel.unknown"), 1);
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(button->Interactable());
}

}  // namespace
}  // namespace corvel::testing
