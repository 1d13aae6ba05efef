#include <gtest/gtest.h>

#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "standin/GameClient.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/LoopbackHttp.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/WorldViews.h"
#include "world/controllers/GroupInstanceController.h"
#include "world/flows/InstanceUtil.h"
#include "world/model/GroupInstance.h"
#include "world/model/InstanceRun.h"
#include "world/records/InstanceStateData.h"
#include "world/records/InstanceTileData.h"
#include "world/requests/InstanceEntryRequests.h"

namespace corvel::testing {
namespace {

using standin::testing::GameClient;

TEST(GroupInstanceMapJourney, ShowsATeammatesMarkerBesideThePlayersOwnOnTheGroupsMap) {
    GameDriver driver(GameLaunch());
    driver.WaitUntil([] { return CurrentSceneName() == "Town"; }, "the town", 1800);

    // The lobby stands aside here: the group is summoned, joined and started by its requests.
    auto summon = std::make_shared<GetOrSummonGroupInstanceFromTerritoryNodeRequest>("barrow_of_kings");
    std::optional<InstanceRef> instanceRef;
    summon->OnGetOrSummonInstance.Add([&](const std::shared_ptr<BaseGroupInstanceStateData>& state) {
        if (state) instanceRef = state->InstanceRef();
    });
    Server::Instance()->SendRequest(summon);
    ASSERT_TRUE(driver.WaitUntil([&] { return instanceRef.has_value(); }, "the summoned group"));
    auto mate = LoopbackPlayer(driver.StandInUrl());
    ASSERT_EQ(mate.Login("device-mate").status, 200);
    VarnObject join;
    VarnObjectExtensions::PutSerializedObject(join, "instref", *instanceRef);
    ASSERT_FALSE(mate.Send("grpin_join", join).IsError());
    auto start = std::make_shared<StartGroupInstanceRequest>(*instanceRef);
    bool started = false;
    start->OnStartGroupInstance.Add([&](const auto& state) { started = state != nullptr; });
    Server::Instance()->SendRequest(start);
    ASSERT_TRUE(driver.WaitUntil([&] { return started; }, "the group's start"));
    auto run = join;
    run.PutUtfString("for01", "line_of_three");
    ASSERT_FALSE(mate.Send("grpin_run", run).IsError());

    InstanceUtil::DoStartGroupInstanceRunFlow(
        std::dynamic_pointer_cast<const BaseGroupInstanceContentData>(
            InstanceUtil::LookupContentForTypeAndContentID(InstanceType::Group, "barrow_of_kings")),
        *instanceRef, "line_of_three");
    GroupInstanceUIAssetRoot* root = nullptr;
    driver.WaitUntil(
        [&] {
            root = driver.App().FindObjectOfType<GroupInstanceUIAssetRoot>();
            return CurrentSceneName() == "GroupInstance" && root && !root->MapView()->LoadingBackground() &&
                   !LoadingScreen::IsShowing();
        },
        "the group's map", 1800);
    ASSERT_NE(root, nullptr);
    driver.Frames(90);
    ASSERT_EQ(root->TeammateAvatars().size(), 1u) << "one marker for the teammate, none for the player";
    auto* teammate = root->TeammateAvatars().begin()->second.Get();
    ASSERT_NE(teammate, nullptr);
    EXPECT_EQ(teammate->InstancePlayerMovement()->LastNode()->NodeID(),
              root->Instance()->Run()->CurrentNodeID());
    const auto lookAtEveryWidth = [&](const std::string& name) {
        for (const auto& size : {glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}}) {
            driver.SetScreen(size);
            driver.Frames(3);
            driver.Snapshot(name + "-" + std::to_string(size.x));
        }
        driver.SetScreen({1280, 720});
        driver.Frames(3);
    };
    lookAtEveryWidth("group-map");

    // A group run that ends without victory shows what it gave, and Continue hands back to the flow.
    bool continued = false;
    WorldViews::Current().ShowInstanceFailureWindow(
        *instanceRef,
        InstanceCompletionResults(std::vector<ItemQtyRef>{{ItemContentRef(ItemType::Currency, "gold"), 120},
                                                          {ItemContentRef(ItemType::Currency, "exp"), 45}}),
        [&] { continued = true; });
    driver.WaitFor("InstanceFailure/Frame/Buttons/Continue", 600);
    driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the window", 600);
    driver.Frames(60);
    auto* completion = driver.Find("InstanceFailure/Frame/Completion");
    ASSERT_NE(completion, nullptr);
    EXPECT_FALSE(completion->GetComponent<engine::Text>()->Enabled()) << "no share without a fraction";
    EXPECT_NE(driver.Find("InstanceFailure/Frame/Rewards/Tiles/RewardTile"), nullptr);
    lookAtEveryWidth("failure-window");
    driver.Click("InstanceFailure/Frame/Buttons/Continue");
    EXPECT_TRUE(driver.WaitUntil([&] { return continued; }, "the window to close"));
}

}  // namespace
}  // namespace corvel::testing
