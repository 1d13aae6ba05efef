/*
 * Follows the portrait in the currency bar through a change of equipment: it waits for a headshot,
 * equips boots through a server request, waits for a different sprite, then raises the change
 * event with nothing changed and expects the same sprite. Sprites are compared by address, not by
 * what they look like.
 */
#include <gtest/gtest.h>

#include "assets/avatars/PlayerIconUtil.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "data/character/Character.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "journeys/RoadSteps.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"

namespace corvel::testing {
namespace {

using namespace road;

engine::Image& PortraitOf(CurrencyBar& bar) {
    return *bar.Owner().FindInSubtree("PortraitArt")->GetComponent<engine::Image>();
}

// Both parts are needed: the tag marks the image as a headshot, and the sprite shows that there is
// a picture to draw.
bool ShowsAHeadshot(const engine::Image& image) {
    return image.Owner().Tag() == PlayerIconUtil::HEADSHOT_TAG && image.GetSprite();
}

TEST(CurrencyBarJourney, ShowsThePlayersHeadshotAndDrawsItAgainWhenTheEquipmentChanges) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ASSERT_TRUE(CurrencyBar::InstanceExists());
    auto& portrait = PortraitOf(*CurrencyBar::Instance());
    ASSERT_TRUE(driver.WaitUntil([&] { return ShowsAHeadshot(portrait); }, "the player's headshot"));
    driver.Snapshot("town-portrait");

    const auto before = portrait.GetSprite()->shared_from_this();  // held, so no new sprite takes its place
    auto& character = Corvel2::Instance().character();
    Server::Request()->EquipToCharacter(ItemContentRef(ItemType::Equipment, "mudwalker_boots"));
    // Waiting for the slot first tells a failed equip apart from a portrait that was not drawn
    // again.
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return character.EquipmentSlots().GetEquipmentID(EquipmentSlotType::Feet) != nullptr; },
        "the boots to be worn"));
    ASSERT_TRUE(
        driver.WaitUntil([&] { return ShowsAHeadshot(portrait) && portrait.GetSprite() != before.get(); },
                         "the headshot of the new look"));

    // A change that leaves the look alone keeps the picture.
    const auto after = portrait.GetSprite();
    // Raised by hand with no data touched; the idle wait then leaves time for a redraw before the
    // check that none came.
    character.OnChanged.Raise();
    driver.WaitUntilIdle("whatever the change brings");
    EXPECT_EQ(portrait.GetSprite(), after);
}

}  // namespace
}  // namespace corvel::testing
