#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/render/RenderDevice.h"

namespace corvel::engine {
namespace {

using RenderTargets = WorldFixture;

/// A camera far from the main one photographs a red square on its left half into a 16 x 16 target, with
/// the software renderer; a green neighbour a unit away stays out of the picture.
TEST_F(RenderTargets, ACameraDrawsOnceIntoItsTargetAndTheTextureHoldsThePixels) {
    Node& rig = app.CreateNode("Photo camera");
    rig.SetLocalPosition({100, 0, -2});
    auto& photo = rig.AddComponent<CameraComponent>();
    photo.SetOrthographicSize(0.5f);
    photo.SetBackground({0, 0, 0, 1});
    auto target = Texture::CreateRenderTarget(16, 16, "photo");
    photo.SetTargetTexture(target);
    auto& subject = Square("Subject", {99.75f, 0, 0});
    subject.SetColor({1, 0, 0, 1});
    subject.Owner().SetLocalScale({0.5f, 1, 1});
    Square("Neighbour", {101, 0, 0}).SetColor({0, 1, 0, 1});

    Frame();
    EXPECT_EQ(target->PixelAt(2, 8), (Color{0, 0, 0, 0})) << "a target camera does not draw by itself";
    photo.Render();
    EXPECT_EQ(target->PixelAt(2, 8), (Color{1, 0, 0, 1}));
    EXPECT_EQ(target->PixelAt(13, 8), (Color{0, 0, 0, 1})) << "the background, and no neighbour";
    const auto kept = target->Copy("headshot");
    EXPECT_EQ(kept->PixelAt(2, 2), (Color{1, 0, 0, 1}));

    rig.SetActive(false);  // A rig is kept switched off between photographs.
    subject.SetColor({0, 0, 1, 1});
    photo.Render();
    EXPECT_EQ(target->PixelAt(2, 8), (Color{0, 0, 1, 1}));
    EXPECT_EQ(kept->PixelAt(2, 2), (Color{1, 0, 0, 1})) << "a copy keeps its own pixels";
}

TEST_F(RenderTargets, OnlyRenderTargetsCanBeDrawnInto) {
    auto& photo = app.CreateNode("Camera").AddComponent<CameraComponent>();
    EXPECT_THROW(photo.SetTargetTexture(Texture::Solid(4, 4, {})), std::invalid_argument);
    EXPECT_THROW(photo.Render(), std::logic_error);
}

}  // namespace
}  // namespace corvel::engine
