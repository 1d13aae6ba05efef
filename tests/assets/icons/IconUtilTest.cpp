/*
 * Draws item icons, shop icons and portraits into one image and checks what it shows while a
 * request runs, after it succeeds and after it fails. The fixture publishes the archives,
 * registers the error sprite and puts the image on a node in the active scene; the tests ask for a
 * draw and then step the client until the image changes or no request is pending. Where sprites
 * must be told apart, the sizes of their pictures do it.
 */
#include <gtest/gtest.h>

#include "../archives/ClientRun.h"
#include "../avatars/DollFixture.h"
#include "assets/icons/ItemAssetUtil.h"
#include "assets/icons/PortraitIconUtil.h"
#include "data/battle/FighterRecords.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "data/shop/ShopContent.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::Png;
using testing::ZipBuilder;

/// An archive of one sprite asset over a square picture of that side.
ZipBuilder SpriteArchive(const std::string& asset, int side = 8) {
    ZipBuilder zip;
    zip.Add(asset + ".png", Png(side, side))
        .Add(asset + ".asset", "<SpriteAsset sprite=\"" + asset + ".png\"/>");
    return zip;
}

/// A content server of icons and portraits, a client that has its manifest, and an image to draw into.
class IconUtilTest : public ::testing::Test {
protected:
    IconUtilTest() {
        // Archive names are in lower case while the assets inside keep their capitals, so the
        // asset id "Sword01" has to lead to item_equipment_sword01.
        server.Publish("item_equipment_sword01", SpriteArchive("Sword01"));
        server.Publish("shop_gems", SpriteArchive("Gems", 16));
        server.Publish("monstericons_wolf", SpriteArchive("Wolf"));
        ZipBuilder ally;
        // Taller than wide on purpose: the portrait is expected as 20 x 20, and square art could
        // not show that anything was cut.
        ally.Add("Art.png", Png(20, 40)).Add("Maelis.asset", R"(<AllyAsset fullFrontalArt="Art.png"/>)");
        server.Publish("allyheadshot_maelis", ally);
        run.LoadManifest();
        // The tests compare the drawn sprite with this very object, so it must be registered under
        // the name the icon code looks up.
        run.app.Resources().AddObject(std::string(ItemAssetUtil::ERROR_SPRITE), errorSprite);
        node = engine::Node::Create("Icon");
        run.app.ActiveScene().AddRoot(node);
        image = &node->AddComponent<engine::Image>();
    }

    // Both conditions are needed: an item icon switches the node off while it loads, and a sprite
    // alone could be left from an earlier draw.
    bool StepUntilShown() {
        return run.StepUntil([&] { return node->ActiveSelf() && image->GetSprite(); });
    }
    std::string Shown() const { return image->GetSprite() ? image->GetSprite()->Name() : ""; }

    ArchiveServer server;
    TemporaryFolder data;
    ClientRun run{server, data.Path()};
    std::shared_ptr<engine::Sprite> errorSprite = testing::Named("Error");
    std::shared_ptr<engine::Node> node;
    // Not owned here: the component belongs to the node and must not be used once the node is
    // destroyed.
    engine::Image* image = nullptr;
};

TEST_F(IconUtilTest, AnItemIconHidesTheImageWhileLoadingAndShowsTheErrorIconWhenItCannotBeHad) {
    const ItemContentData sword(ItemType::Equipment, "sword", "Sword", "Sword01");
    // True means that a request was begun, not that an icon will come: the axe below has no
    // archive and gives true as well. A null item or a null image gives false.
    EXPECT_TRUE(ItemAssetUtil::TryRequestAndDrawIcon(&sword, image));
    EXPECT_FALSE(node->ActiveSelf());
    ASSERT_TRUE(StepUntilShown());
    EXPECT_NE(image->GetSprite(), errorSprite.get());

    const ItemContentData lost(ItemType::Equipment, "axe", "Axe", "Axe01");
    EXPECT_TRUE(ItemAssetUtil::TryRequestAndDrawIcon(&lost, image));
    ASSERT_TRUE(run.StepUntil([&] { return node->ActiveSelf(); }));
    EXPECT_EQ(image->GetSprite(), errorSprite.get()) << "an archive that is not there gives the error icon";

    EXPECT_FALSE(ItemAssetUtil::TryRequestAndDrawIcon(nullptr, image));
    EXPECT_EQ(image->GetSprite(), errorSprite.get());
    EXPECT_FALSE(ItemAssetUtil::TryRequestAndDrawIcon(&sword, nullptr));
    EXPECT_FALSE(ItemAssetUtil::TryRequestAndDrawShopPackageIcon(nullptr, image));
}

TEST_F(IconUtilTest, OfTwoDrawsIntoOneImageTheLaterRequestWinsEvenWhenItFinishesFirst) {
    const ItemContentData sword(ItemType::Equipment, "sword", "Sword", "Sword01");
    ShopPackageContentData gems;
    gems.assetID = "Gems";
    run.LoadText("shop_gems", "Gems");  // Loaded already: the later draw finishes first.
    ItemAssetUtil::TryRequestAndDrawIcon(&sword, image);
    ItemAssetUtil::TryRequestAndDrawShopPackageIcon(&gems, image);
    // Waits for both requests and not for the first icon shown. The shop icon comes first, and
    // only after the sword has arrived too can the test tell that it did not replace the 16 x 16
    // sprite with its own 8 x 8 one.
    ASSERT_TRUE(run.StepUntil([&] { return run.manager->PendingRequestCount() == 0; }));
    EXPECT_TRUE(node->ActiveSelf());
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Area().Size(), glm::vec2(16, 16)) << "the shop icon, asked for last";
}

TEST_F(IconUtilTest, PortraitsKeepTheImageShownAndLeaveItAloneWhenNothingComes) {
    AllyContentData maelis;
    maelis.battleAssetID = "Maelis";
    AllyIconUtil::TryRequestAndDrawPortrait(maelis, image);
    // Unlike an item icon, a portrait does not switch the node off while it loads.
    EXPECT_TRUE(node->ActiveSelf());
    ASSERT_TRUE(run.StepUntil([&] { return image->GetSprite(); }));
    EXPECT_EQ(image->GetSprite()->Area().Size(), glm::vec2(20, 20)) << "the headshot cut from the full art";

    FighterTemplateData wolf;
    wolf.avatarID = "Wolf";  // Without an asset id the avatar id names archive and asset.
    BossIconUtil::TryRequestAndDrawPortrait(wolf, image);
    // The ally's portrait is still on the image, so waiting for a sprite would end at once.
    ASSERT_TRUE(run.StepUntil([&] { return run.manager->PendingRequestCount() == 0; }));
    EXPECT_EQ(server.CountOf("monstericons_wolf"), 1u);
    EXPECT_EQ(image->GetSprite()->Area().Size(), glm::vec2(8, 8));

    const auto* before = image->GetSprite();
    FighterTemplateData ghost;
    ghost.assetID = "Ghost";
    BossIconUtil::TryRequestAndDrawPortrait(ghost, image);
    ASSERT_TRUE(run.StepUntil([&] { return run.manager->PendingRequestCount() == 0; }));
    // A portrait that cannot be had puts no error icon in place of the old sprite, as an item icon
    // would.
    EXPECT_EQ(image->GetSprite(), before);
    BossIconUtil::TryRequestAndDrawPortrait("not in the book", image);
    // Checked without stepping the client: an unknown id must not begin a request at all.
    EXPECT_EQ(run.manager->PendingRequestCount(), 0u);
}

TEST_F(IconUtilTest, AnImageDestroyedBeforeItsIconArrivesIsLeftAlone) {
    const ItemContentData sword(ItemType::Equipment, "sword", "Sword", "Sword01");
    ItemAssetUtil::TryRequestAndDrawIcon(&sword, image);
    AllyIconUtil::TryRequestAndDrawPortrait(AllyContentData{}, image);
    run.app.DestroyImmediate(*node);
    // The sword's request is still under way when the node goes, so its end has to run without
    // touching the image. Nothing is read from the image afterwards, as the pointer is no longer
    // valid.
    ASSERT_TRUE(run.StepUntil([&] { return run.manager->PendingRequestCount() == 0; }));
}

}  // namespace
}  // namespace corvel
