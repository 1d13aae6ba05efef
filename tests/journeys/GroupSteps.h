// The steps of a group run that the journeys share: a group summoned, joined and started with a teammate
// on a device of their own (LoopbackPlayer).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/server/Server.h"
#include "data/world/InstanceRef.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "journeys/RoadSteps.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "standin/GameClient.h"
#include "support/GameDriver.h"
#include "support/LoopbackHttp.h"
#include "world/flows/InstanceUtil.h"
#include "world/records/InstanceStateData.h"
#include "world/requests/InstanceEntryRequests.h"

namespace corvel::testing {

/// The instance reference of a request's parameters.
inline VarnObject InstanceParameters(const InstanceRef& instanceRef) {
    VarnObject parameters;
    VarnObjectExtensions::PutSerializedObject(parameters, "instref", instanceRef);
    return parameters;
}

/// Summons the group of a territory's node, lets the teammate join it, starts it and both runs with the
/// formation, and opens the group's map. The lobby stands aside: the group is made by its requests.
inline GroupInstanceUIAssetRoot* StartAGroupRunWith(GameDriver& driver, standin::testing::GameClient& mate,
                                                    const std::string& instanceID, InstanceRef& instanceRef) {
    auto summon = std::make_shared<GetOrSummonGroupInstanceFromTerritoryNodeRequest>(instanceID);
    std::optional<InstanceRef> summoned;
    summon->OnGetOrSummonInstance.Add([&](const std::shared_ptr<BaseGroupInstanceStateData>& state) {
        if (state) summoned = state->InstanceRef();
    });
    Server::Instance()->SendRequest(summon);
    if (!driver.WaitUntil([&] { return summoned.has_value(); }, "the summoned group")) return nullptr;
    instanceRef = *summoned;
    EXPECT_EQ(mate.Login("device-mate").status, 200);
    const auto join = InstanceParameters(instanceRef);
    EXPECT_FALSE(mate.Send("grpin_join", join).IsError());
    auto start = std::make_shared<StartGroupInstanceRequest>(instanceRef);
    bool started = false;
    start->OnStartGroupInstance.Add([&](const auto& state) { started = state != nullptr; });
    Server::Instance()->SendRequest(start);
    if (!driver.WaitUntil([&] { return started; }, "the group's start")) return nullptr;
    auto run = join;
    run.PutUtfString("for01", "line_of_three");
    EXPECT_FALSE(mate.Send("grpin_run", run).IsError());

    InstanceUtil::DoStartGroupInstanceRunFlow(
        std::dynamic_pointer_cast<const BaseGroupInstanceContentData>(
            InstanceUtil::LookupContentForTypeAndContentID(InstanceType::Group, instanceID)),
        instanceRef, "line_of_three");
    GroupInstanceUIAssetRoot* root = nullptr;
    driver.WaitUntil(
        [&] {
            root = driver.App().FindObjectOfType<GroupInstanceUIAssetRoot>();
            return CurrentSceneName() == "GroupInstance" && root && !root->MapView()->LoadingBackground() &&
                   LoadingCoverGone();
        },
        "the group's map", GameDriver::LONG_WAIT);
    driver.WaitUntilIdle("the group's map");
    return root;
}

}  // namespace corvel::testing
