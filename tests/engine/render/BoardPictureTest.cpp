#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

constexpr int COLUMNS = 8;
constexpr int ROWS = 5;

Color CellColor(int x, int y) {
    const bool dark = (x + y) % 2 == 0;
    return dark ? Color{0.21f, 0.17f, 0.28f, 1} : Color{0.30f, 0.25f, 0.38f, 1};
}

/// A board of cells on the ground plane, cell (x, y) centred on world (x, 0, y), seen by a camera tilted
/// down onto it; each camera kind draws it and picks every cell back from the screen.
TEST(BoardPicture, DrawsTheGroundThroughATiltedCameraAndPicksEachCellBack) {
    for (const bool orthographic : {true, false}) {
        Camera camera;
        camera.orthographic = orthographic;
        camera.orthographicSize = 3.2f;
        camera.fieldOfView = 40;
        camera.position = {3.5f, 7.5f, -6.5f};
        camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
        camera.viewport = {1280, 720};

        DrawList list;
        const auto projection = camera.Projection();
        for (int y = 0; y < ROWS; ++y) {
            for (int x = 0; x < COLUMNS; ++x) {
                const glm::vec3 centre{float(x), 0, float(y)};
                // Farther rows first: the painter's order by distance.
                list.Begin({nullptr, 0, camera.Depth(centre)});
                const float h = 0.48f;
                list.AddQuad(projection,
                             {centre + glm::vec3(-h, 0, -h), centre + glm::vec3(-h, 0, h),
                              centre + glm::vec3(h, 0, h), centre + glm::vec3(h, 0, -h)},
                             {{0, 0}, {1, 1}}, CellColor(x, y));
            }
        }
        // A figure standing on cell (5, 2), facing the camera, drawn above the board.
        list.Begin({nullptr, 1, camera.Depth({5, 0, 2})});
        list.AddQuad(projection,
                     {glm::vec3(4.8f, 0, 2), glm::vec3(4.8f, 0.9f, 2), glm::vec3(5.2f, 0.9f, 2),
                      glm::vec3(5.2f, 0, 2)},
                     {{0, 0}, {1, 1}}, {0.89f, 0.71f, 0.36f, 1});
        list.Finish();

        auto device = RenderDevice::Offscreen(1280, 720);
        device->DrawFrame(list, {0.09f, 0.07f, 0.12f, 1});
        auto picture = device->CaptureFrame();
        const char* root = std::getenv("CORVEL_SOURCE_DIR");
        const auto folder = std::filesystem::path(root ? root : ".") / "build" / "screens";
        std::filesystem::create_directories(folder);
        picture->SavePng(folder /
                         (orthographic ? "render-board-orthographic.png" : "render-board-perspective.png"));

        for (int y = 0; y < ROWS; ++y) {
            for (int x = 0; x < COLUMNS; ++x) {
                if (x == 5 && (y == 2 || y == 3)) continue;  // Behind the figure.
                const auto screen = camera.WorldToScreenPoint({float(x), 0, float(y)});
                ASSERT_GE(screen.x, 0);
                ASSERT_LT(screen.x, 1280);
                ASSERT_GE(screen.y, 0);
                ASSERT_LT(screen.y, 720);
                const auto drawn = picture->PixelAt(int(screen.x), int(screen.y));
                EXPECT_NEAR(drawn.r, CellColor(x, y).r, 0.01f) << "cell " << x << "," << y;
                // Picking: the ray onto the ground, rounded to the nearest cell.
                const auto hit =
                    camera.ScreenPointToRay(glm::vec2(screen) + glm::vec2(7, -5)).HitPlane({}, {0, 1, 0});
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(int(std::floor(hit->x + 0.5f)), x)
                    << (orthographic ? "orthographic" : "perspective");
                EXPECT_EQ(int(std::floor(hit->z + 0.5f)), y)
                    << (orthographic ? "orthographic" : "perspective");
            }
        }
    }
}

}  // namespace
}  // namespace corvel::engine
