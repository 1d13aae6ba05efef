/*
 * Shows that SkeletalAnimationGraphic draws a skeleton figure inside the user interface by taking
 * over its mesh, atlas texture and scale. The application is stepped once without a source and
 * once with one, and the graphic is then compared with the figure.
 */
#include <gtest/gtest.h>

#include "assets/avatars/SkeletalAnimationGraphic.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"

namespace corvel {
namespace {

// The atlas and the region join into "Figures/Imp/body", the key under which the test stores the
// sprite.
constexpr std::string_view FIGURE = R"(<Skeleton atlas="Figures/Imp">
  <Bone name="root"/>
  <Attachment bone="root" region="body" width="1" height="1"/>
</Skeleton>)";

TEST(SkeletalAnimationGraphic, DrawsTheFiguresMeshAndTextureAtItsScaleEvenOverAFlatParent) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    const auto atlas = engine::Texture::Solid(100, 100, {1, 1, 1, 1}, "imp atlas");
    app.Resources().AddObject("Figures/Imp/body", engine::Sprite::Create(atlas, {{0, 0}, {100, 100}}));
    auto& figureNode = app.CreateNode("Imp");
    figureNode.SetLocalScale({2, 3, 1});
    auto& figure = figureNode.AddComponent<engine::SkeletonAnimation>();
    figure.SetData(engine::SkeletonData::Parse(FIGURE, "imp.skel"));

    auto& panel = app.CreateNode("Panel");
    panel.AddComponent<engine::RectTransform>();
    panel.SetLocalScale({1, 0.5f, 0});  // a flat parent: its zero axis must not be divided by
    const auto graphicNode = engine::Node::Create("SkeletalGraphic");
    graphicNode->AddComponent<engine::RectTransform>();
    graphicNode->SetParent(&panel, false);
    auto& graphic = graphicNode->AddComponent<SkeletalAnimationGraphic>();
    app.Step();
    EXPECT_FALSE(graphic.MainTexture()) << "nothing without a source";
    EXPECT_EQ(graphic.Mesh().VertexCount(), 0u);

    graphic.Setup(&figure);
    // The step gives the figure and the graphic a frame in which to build their meshes before the
    // two are compared.
    app.Step();
    EXPECT_EQ(graphic.MainTexture(), atlas);
    ASSERT_TRUE(figure.CurrentMesh());
    EXPECT_EQ(graphic.Mesh().VertexCount(), figure.CurrentMesh()->vertices.size());
    EXPECT_GT(graphic.Mesh().VertexCount(), 0u);
    const auto scale = graphicNode->LocalScale();
    // The parent's scale is divided out axis by axis so that the figure's own remains: 2 / 1 = 2
    // and 3 / 0.5 = 6. The panel's z is 0, which leaves nothing to divide by, and the result there
    // is 1.
    EXPECT_EQ(scale, glm::vec3(2, 6, 1));
    EXPECT_TRUE(std::isfinite(scale.z));

    // Empties the mesh right away, with no step in between.
    graphic.Clear();
    EXPECT_EQ(graphic.Mesh().VertexCount(), 0u);
}

}  // namespace
}  // namespace corvel
