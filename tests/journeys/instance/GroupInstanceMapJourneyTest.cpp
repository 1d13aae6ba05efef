/*
 * Plays a group run with two players, the game under test and a second one logged in over
 * loopback, and checks what the first player sees. The run is started through shared steps, and
 * the map's teammate marker is compared with the run's own state. The failure window is then
 * opened directly for the same instance, so no fight has to be lost, and its Continue button must
 * reach the callback given at opening.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/text/Text.h"
#include "journeys/GroupSteps.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/LoopbackHttp.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/WorldWindows.h"
#include "world/controllers/GroupInstanceController.h"
#include "world/flows/InstanceUtil.h"
#include "world/model/GroupInstance.h"
#include "world/model/InstanceRun.h"
#include "world/records/InstanceStateData.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {
namespace {

TEST(GroupInstanceMapJourney, ShowsATeammatesMarkerBesideThePlayersOwnOnTheGroupsMap) {
    GameDriver driver(GameLaunch());
    driver.WaitUntil([] { return CurrentSceneName() == "Town"; }, "the town", GameDriver::LONG_WAIT);

    auto mate = LoopbackPlayer(driver.StandInUrl());
    InstanceRef instanceRef;
    auto* root = StartAGroupRunWith(driver, mate, "barrow_of_kings", instanceRef);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->TeammateAvatars().size(), 1u) << "one marker for the teammate, none for the player";
    // Taking the first entry relies on the size check above, since begin() of an empty map must
    // not be dereferenced.
    auto* teammate = root->TeammateAvatars().begin()->second.Get();
    ASSERT_NE(teammate, nullptr);
    // The marker has to stand on the node where the run itself says the party is.
    EXPECT_EQ(teammate->InstancePlayerMovement()->LastNode()->NodeID(),
              root->Instance()->Run()->CurrentNodeID());
    // Snapshots carry the width in their name, such as group-map-960, and the screen ends at
    // 1280x720 so that later steps start from one known layout.
    const auto lookAtEveryWidth = [&](const std::string& name) {
        for (const auto& size : {glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}}) {
            driver.SetScreen(size);
            driver.Snapshot(name + "-" + std::to_string(size.x));
        }
        driver.SetScreen({1280, 720});
    };
    lookAtEveryWidth("group-map");

    // A group run that ends without victory shows what it gave, and Continue hands back to the flow.
    bool continued = false;
    // The results hold 120 gold and 45 exp but no completion fraction, which the check on the
    // Completion text below depends on.
    Windows::Open(
        WorldWindows::FAILURE, instanceRef,
        InstanceCompletionResults(std::vector<ItemQtyRef>{{ItemContentRef(ItemType::Currency, "gold"), 120},
                                                          {ItemContentRef(ItemType::Currency, "exp"), 45}}),
        [&] { continued = true; });
    driver.WaitFor("InstanceFailure/Frame/Buttons/Continue");
    driver.WaitUntilIdle("the window");
    auto* completion = driver.Find("InstanceFailure/Frame/Completion");
    ASSERT_NE(completion, nullptr);
    // The Completion node is still found in the window; it is its text component that must be
    // disabled.
    EXPECT_FALSE(completion->GetComponent<engine::Text>()->Enabled()) << "no share without a fraction";
    EXPECT_NE(driver.Find("InstanceFailure/Frame/Rewards/Tiles/RewardTile"), nullptr);
    lookAtEveryWidth("failure-window");
    driver.Click("InstanceFailure/Frame/Buttons/Continue");
    EXPECT_TRUE(driver.WaitUntil([&] { return continued; }, "the window to close"));
}

}  // namespace
}  // namespace corvel::testing
