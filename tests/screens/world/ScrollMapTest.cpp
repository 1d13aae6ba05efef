/*
 * Checks the scrolling world map: how a background is scaled to the screen, how the viewer holds
 * the camera and its zoom, when a map node counts a tap, which background names are refused and
 * where deep links lead. The tests build their nodes in the fixture's app and drive the components
 * by direct calls. Neither the world nor the viewer is handed a camera, so the tests that need one
 * make a tagged main camera first. The deep-link test also registers windows through static calls
 * and has to take them off again before its locals die.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/world/MapRecords.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "screens/ScreenWindows.h"
#include "screens/world/links/DeepLinkFactory.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "screens/world/maps/World.h"
#include "ui/PackageSupport.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel::testing {
namespace {

class ScrollMapTest : public PackageTest {
protected:
    // The orthographic size is half the visible height, so 5 shows 10 units from top to bottom.
    // The depth of -10 set here is what the viewer test reads back to see that a move leaves z
    // alone.
    engine::CameraComponent& Camera(float orthographicSize) {
        auto& node = app.CreateNode("Main Camera");
        node.SetTag(std::string(engine::CameraComponent::MAIN_CAMERA_TAG));
        node.SetLocalPosition({0, 0, -10});
        auto& camera = node.AddComponent<engine::CameraComponent>();
        camera.SetOrthographicSize(orthographicSize);
        return camera;
    }
};

TEST_F(ScrollMapTest, FitsTheBackgroundToTheScreensWidthOrOnAPortraitScreenItsHeight) {
    Camera(1);  // Two units high.
    auto& world = app.CreateNode("World").AddComponent<World>();
    world.SetMapScale(3);
    auto& background = app.CreateNode("Background").AddComponent<engine::SpriteRenderer>();
    // A 10 x 5 unit picture: the landscape screen fits its width, the portrait one its height (not 0.3).
    background.SetSprite(engine::Sprite::Whole(engine::Texture::Solid(10, 5, {1, 1, 1, 1}), 1));
    const struct {
        glm::ivec2 screen;
        glm::vec2 scale;
    } cases[] = {{{400, 200}, {1.2f, 1.2f}}, {{200, 400}, {1.2f, 1.2f}}, {{200, 200}, {0.6f, 0.6f}}};
    // The camera is 2 units high. At 400 x 200 it is 4 wide, and 4 / 10 times the map scale of 3
    // gives 1.2. At 200 x 400 the height decides: 2 / 5 times 3 is 1.2 again. A square screen goes
    // by its width: 2 / 10 times 3 is 0.6, where its height would have given 1.2.
    for (const auto& [screen, scale] : cases) {
        Input().SetScreenSize(screen);
        // Back to 1 so that no case starts from the scale the one before it left.
        background.Owner().SetLocalScale({1, 1, 1});
        world.UpdateSize(background);
        EXPECT_NEAR(background.Owner().LocalScale().x, scale.x, 1e-5) << screen.x << "x" << screen.y;
        EXPECT_NEAR(background.Owner().LocalScale().y, scale.y, 1e-5) << screen.x << "x" << screen.y;
    }
}

TEST_F(ScrollMapTest, TheViewerKeepsTheCameraOverTheBoundsAndItsZoomInTheRange) {
    auto& camera = Camera(5);
    auto& viewer = app.CreateNode("Viewer").AddComponent<BoundedCanvasViewer>();
    viewer.SetZoomRange({3, 5});
    // 16:9 at size 5 shows 17.8 x 10: a 16 x 12 map leaves no room across and 1 unit up and down.
    viewer.SetBounds({{0, 0}, {8, 6}});
    // The bounds are a centre and half sizes. Upwards the camera may go to 6 - 5 = 1, so the wish
    // for 4 ends at 1; across, half the view is wider than 8, so x falls back to the centre.
    viewer.MoveCameraTo({4, 4});
    EXPECT_FLOAT_EQ(camera.Owner().WorldPosition().x, 0) << "a map narrower than the screen stays centred";
    EXPECT_FLOAT_EQ(camera.Owner().WorldPosition().y, 1);
    EXPECT_FLOAT_EQ(camera.Owner().WorldPosition().z, -10);

    const struct {
        float zoom;
        float size;
    } steps[] = {{-1, 4}, {-5, 3}, {10, 5}};
    // The steps build on each other: 5 - 1 is 4, then 4 - 5 would be -1 and stops at 3, then 3 +
    // 10 would be 13 and stops at 5. The half height of 6 is above the whole range and so limits
    // nothing here.
    for (const auto& [zoom, size] : steps) {
        viewer.Zoom(zoom);
        EXPECT_FLOAT_EQ(camera.OrthographicSize(), size) << "after zooming by " << zoom;
    }
    // Bounds lower than the range allows: the range wins.
    viewer.SetBounds({{0, 0}, {8, 2}});
    // The half height is now 2, below the smallest zoom of 3. Were the bounds applied last, the
    // size would end at 2 and not at 3.
    viewer.Zoom(1);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 3);
}

TEST_F(ScrollMapTest, ANodeOpensOnATapButNotOnADragThatBeganOnIt) {
    auto& handler = app.CreateNode("Node").AddComponent<ScrollMapNodeTouchHandler>();
    int clicks = 0;
    handler.OnClick.Add([&] { ++clicks; });
    engine::PointerEventData event;
    handler.OnPointerClick(event);
    EXPECT_EQ(clicks, 1);
    // From here until the pointer goes up a click must not count, although the same handler
    // receives it.
    handler.OnBeginDrag(event);
    handler.OnPointerClick(event);
    EXPECT_EQ(clicks, 1) << "a drag under way";
    handler.OnPointerUp(event);
    handler.OnPointerClick(event);
    EXPECT_EQ(clicks, 2) << "released, the next tap counts again";
}

TEST_F(ScrollMapTest, ABackgroundWhoseNameCouldLeaveItsFolderIsRefusedAndTheMapStillShows) {
    Camera(5);
    auto& node = app.CreateNode("World");
    // The world is added while its node is off, and the node is switched on afterwards, so
    // activation finds the component already in place.
    node.SetActive(false);
    auto& world = node.AddComponent<World>();
    node.SetActive(true);
    // Drops whatever the set-up reported, so that the three entries counted below are one for each
    // refused name.
    problems.clear();
    for (const char* assetID : {"../secrets", "a/b", "a\\b"}) {
        auto data = std::make_shared<WorldContentData>();
        data->assetID = assetID;
        world.SetData(data);
        WaitUntilStill("the world without its picture");
        // A refusal must not hold the map back: the node is on and no background load is left
        // pending.
        EXPECT_TRUE(node.ActiveSelf()) << assetID;
        EXPECT_FALSE(world.LoadingBackground()) << assetID;
    }
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("refusing the background \"../secrets\""), std::string::npos) << problems[0];
    // The refusals were expected, so they are taken out of the fixture's list before the test
    // ends.
    problems.clear();
}

TEST_F(ScrollMapTest, LinksRunByTheirExactTypeAndHearOfArrivalOnlyDuringTheRun) {
    const TownDeepLinkInstructionData town;
    const GoToPageDeepLinkInstructionData page;
    const DeepLinkInstructionData plain;
    EXPECT_NE(DeepLinkFactory::GetDeepLinkHandler(&town), nullptr);
    EXPECT_NE(DeepLinkFactory::GetDeepLinkHandler(&page), nullptr);
    // The plain base type has no handler of its own, and neither does a null link; running a null
    // link is a quiet no-op.
    EXPECT_EQ(DeepLinkFactory::GetDeepLinkHandler(&plain), nullptr);
    EXPECT_EQ(DeepLinkFactory::GetDeepLinkHandler(nullptr), nullptr);
    EXPECT_NO_THROW(DeepLinkFactory::ExecuteDeepLinkHandler(nullptr, [] {}));

    // Page links open the nav bar's windows; only the exact ids do.
    std::vector<std::string> opened;
    Windows::Register(ScreenWindows::GUILD_LIST, [&] { opened.push_back("guilds"); });
    Windows::Register(ScreenWindows::PLAYER_PROFILE, [&] { opened.push_back("profile"); });
    Windows::Register(ScreenWindows::RAID_LIST, [&](RaidType type) {
        opened.push_back(type == RaidType::Public ? "public raids" : "other raids");
    });
    Windows::Register(ScreenWindows::ALLY_ROSTER, [&] { opened.push_back("allies"); });
    Windows::Register(ScreenWindows::FORMATIONS, [&] { opened.push_back("formations"); });
    Windows::Register(ScreenWindows::QUEST_LOG, [&] { opened.push_back("quests"); });
    // Where the expected window name has no first character, the expected list is empty and the
    // link must open nothing. Raid_List differs from raid_list only in its capitals, which is
    // enough to miss.
    for (const auto& [pageID, window] : {std::pair{"guild_list", "guilds"},
                                         {"player_profile", "profile"},
                                         {"raid_list", "public raids"},
                                         {"ally_select", "allies"},
                                         {"formation", "formations"},
                                         {"quest_tracker", "quests"},
                                         {"Raid_List", ""},
                                         {"nowhere", ""},
                                         {"", ""}}) {
        opened.clear();
        GoToPageDeepLinkInstructionData link;
        link.pageID = pageID;
        // Runs with a null arrival callback, which page links have to put up with.
        DeepLinkFactory::ExecuteDeepLinkHandler(&link, nullptr);
        EXPECT_EQ(opened, *window ? std::vector<std::string>{window} : std::vector<std::string>{}) << pageID;
    }
    // The registered callbacks refer to the local list of opened windows, so they must be gone
    // before it is. RAID_LIST, whose window takes a RaidType, is taken off separately.
    for (const auto& key : {ScreenWindows::GUILD_LIST, ScreenWindows::PLAYER_PROFILE,
                            ScreenWindows::ALLY_ROSTER, ScreenWindows::FORMATIONS, ScreenWindows::QUEST_LOG})
        Windows::Unregister(key);
    Windows::Unregister(ScreenWindows::RAID_LIST);

    // A town link reports arrival at once, even for a town that is not in the book.
    TownDeepLinkInstructionData missing;
    missing.townID = "nowhere";
    int arrivals = 0;
    DeepLinkFactory::ExecuteDeepLinkHandler(&missing, [&] { ++arrivals; });
    EXPECT_EQ(arrivals, 1);
    // Raises arrival by hand after the run is over. A callback still attached to the handler would
    // bring the count to 2.
    DeepLinkFactory::GetDeepLinkHandler(&missing)->OnArrive.Raise();
    EXPECT_EQ(arrivals, 1) << "the callback outlived its run";
}

}  // namespace
}  // namespace corvel::testing
