#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "screens/world/maps/MapRoads.h"

namespace corvel {
namespace {

using Links = std::vector<std::pair<std::size_t, std::size_t>>;

TEST(MapRoads, JoinEveryPlaceInOneNetworkOfTheShortestRoads) {
    // The sample territory: the town, the mill above it, the den across, the barrow below the den.
    const std::vector<glm::vec2> hollowfen{{-3.5f, -1}, {2.5f, 1.8f}, {-1.5f, 2.5f}, {4, -2}};
    EXPECT_EQ(LinkPlaces(hollowfen), (Links{{0, 2}, {2, 1}, {1, 3}}));
    const std::vector<glm::vec2> line{{0, 0}, {10, 0}, {5, 0}};
    EXPECT_EQ(LinkPlaces(line), (Links{{0, 2}, {2, 1}})) << "no road runs past a place to the next";
    EXPECT_TRUE(LinkPlaces(std::vector<glm::vec2>{{1, 1}}).empty());
    EXPECT_TRUE(LinkPlaces({}).empty());
}

/// Whether a point lies on a place: on its icon or on its name's banner.
bool OnPlace(glm::vec2 point, glm::vec2 place, const MapPlaceShape& shape) {
    if (glm::distance(point, place) < shape.iconRadius * 0.99f) return true;
    const glm::vec2 banner = place - glm::vec2(0, shape.bannerBelow);
    return std::abs(point.x - banner.x) < shape.bannerSize.x / 2 &&
           std::abs(point.y - banner.y) < shape.bannerSize.y / 2;
}

TEST(MapRoads, RunFromPlaceToPlaceBesideTheirIconsAndNames) {
    const MapPlaceShape shape;
    const struct {
        glm::vec2 from, to;
    } pairs[] = {
        {{-3.5f, -1}, {-1.5f, 2.5f}},   // up and a little across
        {{-1.5f, 2.5f}, {2.5f, 1.8f}},  // nearly level
        {{2.5f, 1.8f}, {4, -2}},        // down and a little across
        {{4, -2}, {-3.5f, -1}},         // far across, nearly level
        {{0, 0}, {0.3f, 4}},            // one above the other
        {{0, 0}, {-6, 3}},              // up to the left
    };
    for (const auto& [from, to] : pairs) {
        const auto road = RoadBetween(from, to, shape);
        ASSERT_GE(road.size(), 2u);
        const float reach = shape.iconRadius + shape.bannerBelow + shape.bannerSize.y;
        const auto near = [&](glm::vec2 point, glm::vec2 place) {
            return glm::distance(point, place) <= reach;
        };
        EXPECT_TRUE((near(road.front(), from) && near(road.back(), to)) ||
                    (near(road.front(), to) && near(road.back(), from)))
            << "the road joins the two places, from (" << from.x << ", " << from.y << ")";
        for (const auto point : road) {
            EXPECT_FALSE(OnPlace(point, from, shape) || OnPlace(point, to, shape))
                << "(" << point.x << ", " << point.y << ") on the road from (" << from.x << ", " << from.y
                << ") to (" << to.x << ", " << to.y << ")";
        }
    }
}

TEST(ReadableMapLabel, GrowsOnlyWhenTheMapIsZoomedOutPastTheLeastReadableSize) {
    const ReadableMapLabel label;
    const struct {
        float canvasPerUnit, growth;
    } cases[] = {{144, 1}, {72, 1}, {36, 2}, {24, 3}, {0, 1}, {-5, 1}};
    for (const auto& [canvasPerUnit, growth] : cases)
        EXPECT_FLOAT_EQ(label.GrowthAt(canvasPerUnit), growth) << canvasPerUnit;
}

}  // namespace
}  // namespace corvel
