#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace corvel::engine {
namespace {

/// A body with a head on top that turns a quarter about the body's centre over one second; the body is
/// listed first, so it lies behind the head.
constexpr const char* FIGURE = R"(<Skeleton atlas="Figures/Imp">
  <Bone name="root"/>
  <Bone name="head" parent="root" x="0" y="1"/>
  <Attachment bone="root" region="body" width="1" height="1"/>
  <Attachment bone="head" region="head" width="0.5" height="0.5" color="#ff000080"/>
  <Attachment bone="head" region="hat" width="0.5" height="0.5"/>
  <Animation name="turn" duration="1"><Rotate bone="root" time="0" angle="0"/><Rotate bone="root" time="1" angle="90"/></Animation>
</Skeleton>)";

class Figures : public WorldFixture {
protected:
    Figures() {
        atlas = Texture::Solid(200, 100, {1, 1, 1, 1}, "imp atlas");
        app.Resources().AddObject("Figures/Imp/body", Sprite::Create(atlas, {{0, 0}, {100, 100}}));
        app.Resources().AddObject("Figures/Imp/head", Sprite::Create(atlas, {{100, 0}, {200, 100}}));
        // The hat is on a texture of its own, which one mesh cannot draw.
        app.Resources().AddObject("Figures/Imp/hat", Sprite::Whole(Texture::Solid(4, 4, {0, 0, 1, 1})));
    }

    SkeletonAnimation& Imp() {
        Node& node = app.CreateNode("Imp");
        auto& figure = node.AddComponent<SkeletonAnimation>();
        figure.SetData(SkeletonData::Parse(FIGURE, "imp.skel"));
        figure.State()->SetAnimation(0, "turn", false);
        return figure;
    }

    std::shared_ptr<Texture> atlas;
};

TEST_F(Figures, ASkeletonDrawsItsAttachmentsInOrderFromOneAtlasAndFollowsItsPose) {
    auto& figure = Imp();
    figure.SetTimeScale(0);  // Still, while the frames draw it.
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 12u) << "body and head; the hat on another texture is left out";
    EXPECT_EQ(Picture().Batches().size(), 1u);
    EXPECT_EQ(Picture().Batches()[0].texture, atlas);
    EXPECT_EQ(vertices[0].position, glm::vec2(590, 310)) << "the body first, centred on the node";
    EXPECT_EQ(vertices[0].uv, glm::vec2(0, 0));
    EXPECT_EQ(vertices[6].position, glm::vec2(615, 435)) << "then the head, a unit up";
    EXPECT_EQ(vertices[6].uv, glm::vec2(0.5f, 0));
    EXPECT_EQ(vertices[6].color.r, 1);
    EXPECT_NEAR(vertices[6].color.a, 0.5f, 0.01f);

    figure.State()->Update(1);  // A quarter turn: the head now sits a unit to the left.
    figure.RebuildMesh();
    Frame();
    const auto& turned = Picture().SortedVertices();
    ASSERT_EQ(turned.size(), 12u);
    const glm::vec2 headCentre = (turned[6].position + turned[8].position) * 0.5f;
    EXPECT_NEAR(headCentre.x, 540, 1e-3f);
    EXPECT_NEAR(headCentre.y, 360, 1e-3f);
    EXPECT_EQ(figure.CurrentTexture(), atlas);
    EXPECT_EQ(figure.CurrentMesh()->indices.size(), 12u);
}

TEST_F(Figures, TheFiguresRendererCarriesItsOrderAndCanBeSwitchedOff) {
    Square("Ground", {0, 0, 0}, 5);
    auto& figure = Imp();
    ASSERT_NE(figure.MeshRenderer(), nullptr);
    figure.SetSortingOrder(6);
    EXPECT_EQ(figure.MeshRenderer()->SortingOrder(), 6);
    Frame();
    ASSERT_EQ(Picture().Batches().size(), 2u);
    EXPECT_EQ(Picture().Batches()[1].texture, atlas) << "the figure stands above the ground";
    figure.SetRendererEnabled(false);
    Frame();
    EXPECT_EQ(Picture().Batches().size(), 1u);
}

TEST_F(Figures, AMeshRendererDrawsItsMeshWithTheMaterialsTextureAndTint) {
    auto mesh = std::make_shared<Mesh>();
    mesh->AddQuad({glm::vec3(0, 0, 0), glm::vec3(0, 1, 0), glm::vec3(1, 1, 0), glm::vec3(1, 0, 0)},
                  {{0, 0}, {1, 1}}, {1, 1, 1, 1});
    Node& node = app.CreateNode("Tile");
    node.SetLocalPosition({1, 0, 0});
    auto& renderer = node.AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(Material::Create(atlas, {0, 1, 0, 1}));
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[0].position, glm::vec2(740, 360));
    EXPECT_EQ(vertices[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Picture().Batches()[0].texture, atlas);
    const auto bounds = *renderer.Bounds();
    EXPECT_EQ(bounds.min, glm::vec3(1, 0, 0));
    EXPECT_EQ(bounds.max, glm::vec3(2, 1, 0));
}

}  // namespace
}  // namespace corvel::engine
