/*
 * Places renderers in the fixture's world, steps one virtual frame and compares the resulting draw
 * list, in screen pixels, with positions worked out by hand. With the main camera in its usual
 * place, a world point (x, y) lands at (640 + 100x, 360 + 100y), y growing upwards. An unflipped
 * quad has its bottom left corner at vertex 0 and its top right corner at vertex 2 of its six. The
 * list shows what the last Frame() drew, so a change to the scene needs another Frame() before it
 * can be checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace corvel::engine {
namespace {

using WorldPass = WorldFixture;

TEST_F(WorldPass, DrawsASpriteAtItsPlaceThroughTheMainCamera) {
    auto& square = Square("Square", {2, 1, 0});
    square.SetColor({1, 0.5f, 2, 1});  // Stored unclamped, drawn clamped.
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 6u);
    // The centre lands at (640 + 200, 360 + 100) = (840, 460), and half a unit is 50 pixels, which
    // gives the corners (790, 410) and (890, 510).
    EXPECT_EQ(vertices[0].position, glm::vec2(790, 410)) << "bottom left of a unit square centred on (2, 1)";
    EXPECT_EQ(vertices[2].position, glm::vec2(890, 510));
    EXPECT_EQ(vertices[0].uv, glm::vec2(0, 0));
    EXPECT_EQ(vertices[0].color, (Color{1, 0.5f, 1, 1}));
    // Clamping belongs to drawing: the vertex above has blue 1 while the renderer still returns
    // the 2 it was given.
    EXPECT_EQ(square.GetColor().b, 2);
    EXPECT_EQ(Picture().Batches().front().texture, texture);
}

// The names tell the expected rank. The camera stands at z -10, so Far at z 5 is 15 units away and
// Near at z -1 is 9, and Far is drawn first among the two of order 0. Below is the nearest to the
// camera of all, yet its order of -1 puts it first, and layer 1 lifts Top layer over the others in
// spite of its order of -100.
TEST_F(WorldPass, SortsByLayerThenOrderThenDistanceFarFirst) {
    Square("Near", {0, 0, -1}, 0);
    Square("Far", {1, 0, 5}, 0);
    Square("Above", {2, 0, -2}, 3);
    Square("Top layer", {3, 0, 0}, -100).SetSortingLayer(1);
    Square("Below", {-1, 0, -3}, -1);
    Frame();
    // A quad is recognised by its x alone: world x -1, 1, 0, 2 and 3 become 540, 740, 640, 840 and
    // 940. Two squares at the same x could not be told apart here.
    const std::vector<float> expectedX = {540, 740, 640, 840, 940};  // Below, Far, Near, Above, Top layer.
    const auto centres = QuadCentres();
    ASSERT_EQ(centres.size(), expectedX.size());
    for (std::size_t i = 0; i < centres.size(); ++i) EXPECT_EQ(centres[i].x, expectedX[i]) << "quad " << i;
}

TEST_F(WorldPass, LeavesOutWhatTheCameraCannotSee) {
    Square("Seen", {0, 0, 0});
    // Half the screen's width is 640 pixels or 6.4 units. This square spans x 6.5 to 7.5, so no
    // part of it reaches the screen.
    Square("Off the right edge", {7, 0, 0});
    Square("Behind the camera", {0, 0, -20});
    Square("Past the far plane", {0, 0, 2000});
    Square("Disabled", {1, 0, 0}).SetEnabled(false);
    Square("Inactive", {1, 1, 0}).Owner().SetActive(false);
    auto& hidden = Square("Other layer", {-1, 0, 0});
    hidden.Owner().SetLayer(5);
    // The mask has one bit for a layer. Clearing bit 5 hides the square on layer 5 and leaves the
    // other layers visible.
    camera->SetCullingMask(~(1u << 5));
    Square("No sprite", {0, 1, 0}).SetSprite(nullptr);
    Frame();
    EXPECT_EQ(QuadCentres(), std::vector<glm::vec2>{glm::vec2(640, 360)});
    // The count of drawn renderers is checked beside the quads, so the skipped ones must be
    // missing from both.
    EXPECT_EQ(WorldRenderer::Of(app).DrawnCount(), 1u);
}

TEST_F(WorldPass, FlipsMirrorThePictureAboutThePivot) {
    // The rectangle is 100 x 50 pixels of a 100 x 100 texture, so the sprite is 1 x 0.5 units and
    // its uv ends at (1, 0.5).
    auto sprite = Sprite::Create(texture, {{0, 0}, {100, 50}}, {0, 0});  // Pivot at the bottom left.
    auto& square = Square("Flag", {0, 0, 0});
    square.SetSprite(sprite);
    square.SetFlipX(true);
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[0].position, glm::vec2(640, 360)) << "the pivot stays";
    // Unflipped, this corner would be at (740, 410). Mirrored about the pivot at x 640 it lands at
    // 540, and its uv goes with it.
    EXPECT_EQ(vertices[2].position, glm::vec2(540, 410)) << "the far corner goes left";
    EXPECT_EQ(vertices[2].uv, glm::vec2(1, 0.5f)) << "with the texture's right edge";
    // The bounds have to follow the flip too: the sprite now covers x -1 to 0 instead of 0 to 1.
    const auto bounds = *square.Bounds();
    EXPECT_EQ(bounds.min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(bounds.max, glm::vec3(0, 0.5f, 0));
}

TEST_F(WorldPass, MaterialsTintAndTurnGreyAndAPrivateCopyChangesOneRendererOnly) {
    auto shared = Material::Create(nullptr, {0.5f, 1, 1, 1});
    auto& first = Square("First", {-1, 0, 0});
    auto& second = Square("Second", {1, 0, 0});
    first.SetMaterial(shared);
    second.SetMaterial(shared);
    // OwnMaterial() gives this renderer a copy of its own to write to. Writing to the shared
    // material instead would turn both squares grey.
    second.OwnMaterial().SetFloat(Material::GREYSCALE_AMOUNT, 1);
    Frame();
    const auto& batches = Picture().Batches();
    // The grey square draws with another texture, the grey version of the same picture, and so
    // cannot share a batch with the first. Both squares tie on layer, order and distance, and the
    // checks below count on First being drawn first.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, texture);
    EXPECT_EQ(batches[1].texture, texture->Greyscale());
    // The tint multiplies the vertex colour: white's red of 1 times 0.5 gives 0.5.
    EXPECT_EQ(Picture().SortedVertices()[0].color.r, 0.5f);
    EXPECT_EQ(shared->GreyscaleAmount(), 0);
}

// Builds() counts how often a renderer has made its triangles. The test takes the counts before
// and after a frame, so it sees both needless work and a change that was missed.
TEST_F(WorldPass, AStillFrameBuildsNoTrianglesAndEveryChangeRebuildsThem) {
    auto& square = Square("Square", {0, 0, 0});
    auto& line = app.CreateNode("Path").AddComponent<LineRenderer>();
    line.SetPositions({{-2, -1, 0}, {2, -1, 0}});
    auto mesh = std::make_shared<Mesh>();
    mesh->AddQuad({glm::vec3(0, 0, 0), glm::vec3(0, 1, 0), glm::vec3(1, 1, 0), glm::vec3(1, 0, 0)},
                  {{0, 0}, {1, 1}}, {1, 1, 1, 1});
    auto& figure = app.CreateNode("Figure").AddComponent<MeshRenderer>();
    figure.Owner().SetLocalPosition({-3, 1, 0});
    figure.SetMesh(mesh);
    auto material = Material::Create(nullptr, {1, 1, 1, 1});
    square.SetMaterial(material);
    Frame();
    // The order here is the order of the numbers in each case's rebuilt list below.
    const Renderer* renderers[] = {&square, &line, &figure};
    auto builds = [&] {
        std::vector<std::uint64_t> counts;
        for (const auto* renderer : renderers) counts.push_back(renderer->Builds());
        return counts;
    };
    const auto first = builds();
    // Copied by value, so that the picture of this frame is still there to compare with after the
    // next one.
    const std::vector<DrawVertex> before = Picture().SortedVertices();
    Frame();
    EXPECT_EQ(builds(), first) << "nothing moved, so nothing was built";
    EXPECT_EQ(Picture().SortedVertices(), before);

    // The cases run in turn on the same three renderers, each starting from what the one before
    // left behind. The mesh is written without calling a setter, so its renderer has to notice the
    // new data by itself. Vertices are kept in screen pixels, which is why moving the camera
    // rebuilds all three.
    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<int> rebuilt;  // Which of the square, the line and the figure build again.
    } cases[] = {
        {"the square moves", [&] { square.Owner().SetLocalPosition({0.5f, 0, 0}); }, {1, 0, 0}},
        {"its colour", [&] { square.SetColor({1, 0, 0, 1}); }, {1, 0, 0}},
        {"its flip", [&] { square.SetFlipX(true); }, {1, 0, 0}},
        {"its sprite", [&] { square.SetSprite(Sprite::Create(texture, {{0, 0}, {50, 100}})); }, {1, 0, 0}},
        {"its material's tint", [&] { material->SetTint({0.5f, 0.5f, 0.5f, 1}); }, {1, 0, 0}},
        {"a point of the line", [&] { line.SetPosition(1, {2, 1, 0}); }, {0, 1, 0}},
        {"the line's width", [&] { line.SetWidth(0.3f); }, {0, 1, 0}},
        {"the mesh, written in place", [&] { mesh->vertices[2].position.x = 2; }, {0, 0, 1}},
        {"the camera", [&] { camera->Owner().SetLocalPosition({0.25f, 0, -10}); }, {1, 1, 1}},
    };
    for (const auto& [change, make, rebuilt] : cases) {
        const auto was = builds();
        const std::vector<DrawVertex> shown = Picture().SortedVertices();
        make();
        Frame();
        const auto now = builds();
        // The difference must match exactly, so a renderer that builds twice in one frame fails as
        // surely as one that does not build.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(now[i] - was[i], std::uint64_t(rebuilt[i])) << change << ", renderer " << i;
        // A raised count alone would not prove that the new triangles reached the draw list.
        EXPECT_NE(Picture().SortedVertices(), shown) << change << " shows";
    }
}

// Outside the group only its own order of 7 counts; the orders -3 and 100 rank its two sparks
// against each other. Without the group, Spark high would be drawn before the board and the x
// values would read 840, 640, 940, 740.
TEST_F(WorldPass, ASortingGroupKeepsItsItemsTogetherAtItsOwnOrder) {
    Square("Board", {0, 0, 0}, 5);
    Node& effect = app.CreateNode("Effect");
    effect.AddComponent<SortingGroup>().SetSortingOrder(7);
    Square("Spark low", {1, 0, 0}, 100, &effect);
    Square("Spark high", {2, 0, 0}, -3, &effect);
    Square("Plate", {3, 0, 0}, 6);
    Frame();
    const std::vector<float> expectedX = {640, 940, 840, 740};  // Board 5, Plate 6, group at 7: -3, 100.
    const auto centres = QuadCentres();
    ASSERT_EQ(centres.size(), expectedX.size());
    for (std::size_t i = 0; i < centres.size(); ++i) EXPECT_EQ(centres[i].x, expectedX[i]) << "quad " << i;
}

// The two screen cameras stand 10 units apart and see 6.4 units to either side, so neither sees
// the other's square. The second has depth 1 and draws later, which puts its square of order -50
// above the first one's of order 50.
TEST_F(WorldPass, CamerasDrawInDepthOrderAndATargetCameraStaysOffTheScreen) {
    Square("Seen by the first", {0, 0, 0}, 50).SetColor({1, 0, 0, 1});
    Node& overlayCamera = app.CreateNode("Overlay camera");
    overlayCamera.SetLocalPosition({10, 0, -10});
    auto& second = overlayCamera.AddComponent<CameraComponent>();
    second.SetOrthographicSize(3.6f);
    second.SetDepth(1);
    Square("Seen by the second", {10, 0, 0}, -50).SetColor({0, 0, 1, 1});
    Node& headshotCamera = app.CreateNode("Headshot camera");
    headshotCamera.AddComponent<CameraComponent>().SetTargetTexture(Texture::CreateRenderTarget(8, 8));
    Frame();
    // Each camera shows its own square at the centre; the second's lies above, whatever the orders say.
    EXPECT_EQ(QuadCentres(), (std::vector<glm::vec2>{{640, 360}, {640, 360}}));
    const auto& vertices = Picture().SortedVertices();
    // Two quads make 12 vertices. Anything from the camera with a target texture would raise the
    // count.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_EQ(vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(vertices[6].color, (Color{0, 0, 1, 1}));
}

TEST_F(WorldPass, KeysStayBelowTheOverlayCanvases) {
    // An order of 1 << 30 is already 1024 times the limit of 1 << 20, so this holds only if the
    // key bounds the order it is given.
    EXPECT_LT(WorldRenderer::SortingKey(99, 99, 1 << 30), 1 << 20);
    EXPECT_LT(WorldRenderer::SortingKey(0, 0, 5), WorldRenderer::SortingKey(0, 0, 6));
    // The second argument, the layer, outweighs any order: the highest order of layer 3 still
    // sorts below the lowest of layer 4.
    EXPECT_LT(WorldRenderer::SortingKey(0, 3, Renderer::MAX_ORDER),
              WorldRenderer::SortingKey(0, 4, Renderer::MIN_ORDER));
    // The first argument outweighs both, even with orders far out of range on either side.
    EXPECT_LT(WorldRenderer::SortingKey(0, Renderer::MAX_LAYER, 1 << 30),
              WorldRenderer::SortingKey(1, Renderer::MIN_LAYER, -(1 << 30)));
    EXPECT_EQ(WorldRenderer::SortingKey(0, 0, 42), 42) << "world-space canvases use their plain orders";
}

TEST_F(WorldPass, SpriteRenderersLoadFromAScene) {
    // The store must know the object before the load, because the sprite attribute names it.
    app.Resources().AddObject("Art/Square", Sprite::Whole(texture));
    Node& node = Load(R"(<Scene><Node name="Tile" position="1 0 0">
        <SpriteRenderer sprite="Art/Square" color="#ff0000" flipY="true" sortingOrder="3" sortingLayer="-1"
            drawMode="Sliced" size="2 1"/>
    </Node></Scene>)");
    auto* renderer = node.GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->SortingOrder(), 3);
    EXPECT_EQ(renderer->SortingLayer(), -1);
    EXPECT_TRUE(renderer->FlipY());
    EXPECT_EQ(renderer->DrawMode(), SpriteDrawMode::Sliced);
    // The size comes from the size attribute and not from the sprite, which is one unit square.
    EXPECT_EQ(renderer->LocalBounds().Size(), glm::vec2(2, 1));
    Frame();
    EXPECT_EQ(QuadCentres(), std::vector<glm::vec2>{glm::vec2(740, 360)});
}

}  // namespace
}  // namespace corvel::engine
