/*
 * Checks three components that pass a look or a size on to something else: a button that tints
 * several graphics, a mapper that fits a collider to a sprite, and a graphic that draws a given
 * mesh. Each test loads a small scene, runs a frame so the components settle, and reads the result
 * from the components. The mesh test also reads the renderer's batches, where it knows its own
 * drawing by a texture made for it.
 */
#include "PackageSupport.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/graphics/Image.h"
#include "ui/widgets/Graphics.h"

namespace corvel::testing {
namespace {

TEST_F(PackageTest, AMultiImageButtonTintsEveryGraphicBesideItsTarget) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Ability" size="96 96">
            <Node name="Back" anchor="stretch"><Image/></Node>
            <Node name="Icon" anchor="stretch"><Image raycastTarget="false"/></Node>
            <Node name="Hidden" anchor="stretch" active="false"><Image/></Node>
          </Node>
          <Node name="Press" size="96 96"><MultiImageButton targetGraphic="#Back">
            <colors pressedColor="#804020"/></MultiImageButton></Node>
        </Node></Scene>)");
    Frame();
    auto* button = root.FindInSubtree("Press")->GetComponent<MultiImageButton>();
    // The button sits on a node of its own, yet gathers the target and both its siblings, the
    // inactive one included.
    EXPECT_EQ(button->Graphics().size(), 3u);
    button->ColorTween({0.5f, 0.25f, 0.125f, 1}, true);
    for (const char* name : {"Back", "Icon", "Hidden"}) {
        // No frame runs after ColorTween, so the colour has to arrive at once. Green is enough to
        // tell: 0.25 differs from the red and blue values.
        const auto fade = root.FindInSubtree(name)->GetComponent<engine::Image>()->FadeColor();
        EXPECT_NEAR(fade.g, 0.25f, 1e-3f) << name;
    }
}

TEST_F(PackageTest, TheColliderMapperSizesTheBoxToTheSprite) {
    auto& root = Load(R"(<Scene><Node name="Coin"><SpriteRenderer sprite="UI/Icons/gold"/>
          <SpriteToBoxCollider2DBoundsMapper/></Node></Scene>)");
    Frame();
    // The scene text names no collider, so it must have been added by the time the first frame is
    // over.
    auto* box = root.GetComponent<engine::BoxCollider2D>();
    ASSERT_TRUE(box);
    auto* sprite = root.GetComponent<engine::SpriteRenderer>()->Sprite();
    EXPECT_EQ(box->Size(), sprite->Size());
    EXPECT_EQ(box->Offset(), glm::vec2(0));
}

TEST_F(PackageTest, AMeshGraphicDrawsItsMeshTintedWithItsTextureAndClearsWithoutOne) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Figure" size="200 200"><MeshGraphic color="#ff000080"/></Node>
        </Node></Scene>)");
    auto* graphic = root.FindInSubtree("Figure")->GetComponent<MeshGraphic>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->AddQuad(
        {glm::vec3(-50, -50, 0), glm::vec3(-50, 50, 0), glm::vec3(50, 50, 0), glm::vec3(50, -50, 0)},
        {{0, 0}, {1, 1}}, {1, 1, 1, 1});
    // The quad has corners 0 to 3, so index 9 points past the end; such a triangle must be left
    // out without spoiling the other two.
    mesh->indices.insert(mesh->indices.end(), {0, 1, 9});  // Names a corner the mesh lacks.
    auto texture = engine::Texture::Solid(4, 4, {1, 1, 1, 1}, "figure");
    auto material = engine::Material::Create(nullptr, {0, 1, 1, 1});
    graphic->Setup(mesh, material, texture);
    Frame();
    EXPECT_EQ(graphic->Mesh(), mesh.get());
    EXPECT_EQ(graphic->GetMaterial(), material.get());
    EXPECT_EQ(graphic->MainTexture(), texture);

    const auto& picture = engine::FrameRenderer::Of(app).Frame();
    const auto drawn = std::find_if(picture.Batches().begin(), picture.Batches().end(),
                                    [&](const auto& batch) { return batch.texture == texture; });
    ASSERT_NE(drawn, picture.Batches().end());
    EXPECT_EQ(drawn->count, 6u) << "the two whole triangles, and not the broken one";
    // The quad's first corner is (-50, -50) from the centre, so it lands at 640 - 50 = 590 and 360
    // - 50 = 310.
    const auto& corner = picture.SortedVertices()[drawn->first];
    // The canvas is the 1280 x 720 screen; the figure's centre is at its middle.
    EXPECT_EQ(corner.position, glm::vec2(590, 310));
    // The graphic's red times the material's cyan leaves no colour, and the alpha stays half.
    EXPECT_EQ(corner.color.r, 0);
    EXPECT_NEAR(corner.color.a, 0.5f, 0.01f);

    // The texture is still given, so its absence from the batches below comes from the missing
    // mesh.
    graphic->Setup(nullptr, nullptr, texture);
    Frame();
    for (const auto& batch : engine::FrameRenderer::Of(app).Frame().Batches())
        EXPECT_NE(batch.texture, texture);
}

}  // namespace
}  // namespace corvel::testing
