/*
 * Checks the windows around a run in an instance: the ones that leave or quit it, the loot list
 * and the failure report. Some tests call a window asset directly and read the counters of a
 * CountingInstanceController. Others load the window's scene, let Open join it to the asset, step
 * a frame and then look at the nodes. The frame must come before the checks, since they read what
 * the window shows after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/ResourceStore.h"
#include "engine/ui/text/Text.h"
#include "screens/world/instance/InstanceWindows.h"
#include "ui/PackageSupport.h"
#include "world/CountingInstanceController.h"

namespace corvel::testing {
namespace {

using InstanceWindowsTest = PackageTest;

TEST_F(InstanceWindowsTest, TheBackAndQuitWindowsRefuseToOpenWithoutARun) {
    const struct {
        std::function<void()> open;
        const char* message;
    } cases[] = {
        {[] { InstanceBackPopupAsset::CreateAndShowInScene(nullptr); }, "Instance controller not set"},
        {[] { ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(nullptr); }, "SoloInstanceController"}};
    // An opening that does not throw falls through to ADD_FAILURE, and the loop still goes on to
    // the next case. Only std::invalid_argument is caught here, so an exception of another type
    // ends the test as a failure.
    for (const auto& [open, message] : cases) {
        try {
            open();
            ADD_FAILURE() << "opened without a controller: " << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST_F(InstanceWindowsTest, ConfirmingTellsItsListenersThenQuitsTheRunOnce) {
    const auto controller = std::make_shared<CountingInstanceController>();
    const auto window = std::make_shared<ConfirmQuitInstanceWindowUIAsset>(controller);
    std::vector<std::string> order;
    // The listener notes how many quits the controller has counted at the moment it is called.
    // Zero gives "told first", so the text proves the order, and the single element expected below
    // proves that it was called once.
    window->OnClickConfirmEvent.Add(
        [&] { order.push_back(controller->quit == 0 ? "told first" : "told late"); });
    window->CallOnClickConfirmEvent();
    EXPECT_EQ(order, (std::vector<std::string>{"told first"}));
    EXPECT_EQ(controller->quit, 1);
    EXPECT_EQ(controller->closed, 0);
}

TEST_F(InstanceWindowsTest, PauseLeavesTheMapAndKeepsTheRun) {
    const auto controller = std::make_shared<CountingInstanceController>();
    const auto popup = std::make_shared<InstanceBackPopupAsset>(controller);
    popup->OnClickPause();
    EXPECT_EQ(controller->closed, 1);
    EXPECT_EQ(controller->quit, 0);
}

/// A window's scene set up with its asset, as the framework does when the window opens.
engine::Node& Open(engine::Application& app, const std::string& scene,
                   const std::shared_ptr<IUIAsset>& asset) {
    // The located path and the first root are both dereferenced unchecked, so the named scene must
    // exist and have at least one root.
    auto roots =
        engine::SceneLoader(app.Resources()).LoadScene(*app.Resources().Locate("Scenes/" + scene, {".xml"}));
    for (auto& root : roots) app.ActiveScene().AddRoot(root);
    return UIAssetRoot<>::Setup(*roots.front(), asset, false);
}

TEST_F(InstanceWindowsTest, ARunWithoutLootSaysSoInsteadOfShowingTiles) {
    const auto window = std::make_shared<InstanceLootWindowAsset>(std::vector<ItemQtyRef>{});
    auto& content = Open(app, "InstanceLootWindow", window);
    Frame();
    EXPECT_TRUE(content.FindInSubtree("NoLoot")->ActiveInHierarchy());
    EXPECT_FALSE(content.FindInSubtree("LootTile")->ActiveSelf()) << "the template hides";

    const auto quit =
        std::make_shared<ConfirmQuitInstanceWindowUIAsset>(std::make_shared<CountingInstanceController>());
    auto& confirmation = Open(app, "InstanceQuitConfirmation", quit);
    Frame();
    EXPECT_TRUE(confirmation.FindInSubtree("NoLoot")->ActiveInHierarchy());
}

TEST_F(InstanceWindowsTest, TheFailureWindowShowsHowFarTheRunCameOnlyWhenItKnows) {
    // A fraction is shown as a rounded percentage: 0.456 is 45.6 percent and reads 46%. A null
    // text stands for the case without a fraction, where the text component has to be disabled and
    // its content is not compared.
    const struct {
        std::optional<float> fraction;
        const char* text;
    } cases[] = {{0.456f, "COMPLETED: 46%"}, {1.0f, "COMPLETED: 100%"}, {std::nullopt, nullptr}};
    for (const auto& [fraction, text] : cases) {
        const auto window = std::make_shared<InstanceFailureWindowAsset>(
            InstanceRef(), InstanceCompletionResults(std::nullopt), fraction);
        auto& content = Open(app, "InstanceFailure", window);
        Frame();
        auto* completion = content.FindInSubtree("Completion")->GetComponent<engine::Text>();
        EXPECT_EQ(completion->Enabled(), text != nullptr);
        if (text) EXPECT_EQ(completion->GetText(), text);
        EXPECT_FALSE(content.FindInSubtree("Rewards")->ActiveSelf()) << "no rewards, no reward group";
        app.Destroy(content);
        Frame();
    }
}

}  // namespace
}  // namespace corvel::testing
