#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"

namespace corvel::engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST(Camera, OrthographicSizeIsHalfTheHeightAndScreenPixelsStartBottomLeft) {
    Camera camera;  // At z -10 looking along +z, half height 5, 1280x720.
    EXPECT_NEAR(camera.Aspect(), 16.0f / 9.0f, 1e-6f);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {640, 360, 10}, "centre");
    ExpectNear(camera.WorldToScreenPoint({0, 5, 0}), {640, 720, 10}, "top edge");
    ExpectNear(camera.WorldToScreenPoint({1, -5, -0.5f}), {640 + 72, 0, 9.5f},
               "bottom edge, right of centre");
    ExpectNear(camera.ScreenToWorldPoint({712, 0, 9.5f}), {1, -5, -0.5f}, "back again");
}

TEST(Camera, RaysFromATiltedCameraPickTheBoardPlane) {
    const struct {
        bool orthographic;
    } cases[] = {{true}, {false}};
    for (const auto& [orthographic] : cases) {
        Camera camera;
        camera.orthographic = orthographic;
        camera.position = {3, 6, -4};
        camera.rotation =
            glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));  // Looking down onto y = 0.
        const glm::vec3 cell{4, 0, 2};
        const auto screen = camera.WorldToScreenPoint(cell);
        const auto ray = camera.ScreenPointToRay(glm::vec2(screen));
        const auto hit = ray.HitPlane({0, 0, 0}, {0, 1, 0});
        ASSERT_TRUE(hit.has_value()) << "orthographic " << orthographic;
        ExpectNear(*hit, cell, orthographic ? "orthographic" : "perspective");
        EXPECT_NEAR(screen.z, camera.Depth(cell), 1e-4f);
    }
}

TEST(Camera, PerspectiveShrinksWithDepthAndDropsWhatIsBehind) {
    Camera camera;
    camera.orthographic = false;
    camera.position = {0, 0, 0};
    camera.viewport = {800, 600};
    camera.fieldOfView = 90;  // Half height at depth d is d.
    ExpectNear(camera.WorldToScreenPoint({0, 2, 2}), {400, 600, 2}, "top edge at depth 2");
    ExpectNear(camera.WorldToScreenPoint({0, 2, 4}), {400, 450, 4}, "halfway up at depth 4");
    const auto projection = camera.Projection();
    EXPECT_TRUE(projection.Apply({0, 0, 1}).visible);
    EXPECT_FALSE(projection.Apply({0, 0, 0.1f}).visible) << "before the near plane";
    EXPECT_FALSE(projection.Apply({0, 0, -3}).visible) << "behind";
}

TEST(Camera, ProjectionCarriesALocalSpace) {
    Camera camera;
    glm::mat4 local(1);
    local[3] = glm::vec4(2, 1, 0, 1);  // A node at (2, 1, 0).
    const auto point = camera.Projection(local).Apply({0.5f, 0, 0});
    EXPECT_NEAR(point.screen.x, 640 + 2.5f * 72, 1e-3f);
    EXPECT_NEAR(point.screen.y, 360 + 72, 1e-3f);
}

TEST(Ray, MissesAPlaneItRunsAlongOrAwayFrom) {
    const Ray ray{{0, 1, 0}, {1, 0, 0}};
    EXPECT_FALSE(ray.HitPlane({0, 0, 0}, {0, 1, 0}).has_value());
    const Ray up{{0, 1, 0}, {0, 1, 0}};
    EXPECT_FALSE(up.HitPlane({0, 0, 0}, {0, 1, 0}).has_value());
}

}  // namespace
}  // namespace corvel::engine
