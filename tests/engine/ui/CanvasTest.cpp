/*
 * Runs the UI through whole frames: a test builds a tree of canvases, rectangles and widgets,
 * steps the application and reads the resulting draw list, node transforms or control states. The
 * image tests mostly skip the frame and read the generated mesh directly. Rectangles are measured
 * in canvas units from their pivots with y going up, and a root canvas maps 720 of these units to
 * the height of the screen. Pointer positions and drawn vertices are in screen pixels, so the
 * expected numbers convert from one to the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UIFixture.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Cloner.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel::engine {
namespace {

// The scale is the screen's height over 720, and the width in units is what is left after dividing
// by it: 2400x1080 gives 1080 / 720 = 1.5 and 2400 / 1.5 = 1600. The canvas itself sits at the
// middle of the screen in pixels.
TEST(CanvasScale, RootOverlayCanvasIs720UnitsHighOnEveryScreen) {
    const struct {
        glm::ivec2 screen;
        float scale;
        float width;
    } cases[] = {
        {{1280, 720}, 1, 1280}, {{960, 720}, 1, 960}, {{2560, 1440}, 2, 1280}, {{2400, 1080}, 1.5f, 1600}};
    for (const auto& [screen, scale, width] : cases) {
        Application app(Application::Options{{}, 1, true});
        // Set before the step, because the canvas is fitted to the screen during it.
        EventSystem::Of(app).GetInput().SetScreenSize(screen);
        Node& root = app.CreateNode("Canvas");
        auto& rect = root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        auto nested = Node::Create("Nested");
        nested->SetParent(&root, false);
        nested->AddComponent<RectTransform>();
        nested->AddComponent<Canvas>();
        app.Step();
        EXPECT_FLOAT_EQ(root.LocalScale().x, scale) << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(rect.Size().y, 720) << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(rect.Size().x, width) << screen.x << "x" << screen.y;
        EXPECT_EQ(root.WorldPosition(), glm::vec3(screen.x / 2.0f, screen.y / 2.0f, 0));
        // A nested canvas already inherits the root's scale. Scaling it as well would apply the
        // factor twice, for example 4 instead of 2 on a 1440 pixel screen.
        EXPECT_EQ(nested->LocalScale(), glm::vec3(1)) << "a nested canvas is left alone";
    }
}

// Adds nothing to the base fixture and only gives these tests a group name.
class Drawing : public UIFixture {};

TEST_F(Drawing, ARootCanvasFitsTheScreenAgainAtTheNextFrameAfterAStillStretch) {
    Node& canvas = MakeCanvas();
    auto& rect = *canvas.Rect();
    // The cases run in order on one canvas and build on each other: the screen stays at 2560x1440
    // after the fifth case, so the last one expects that size too.
    const struct {
        const char* change;
        std::function<void()> make;
        glm::ivec2 screen;
    } cases[] = {
        {"moved", [&] { canvas.SetLocalPosition({5, 7, 0}); }, {1280, 720}},
        {"scaled", [&] { canvas.SetLocalScale({3, 3, 1}); }, {1280, 720}},
        {"resized", [&] { rect.SetSizeDelta({10, 10}); }, {1280, 720}},
        {"anchored elsewhere", [&] { rect.SetAnchoredPosition({40, 0}); }, {1280, 720}},
        {"the screen", [&] { Input().SetScreenSize({2560, 1440}); }, {2560, 1440}},
        {"switched off and on",
         [&] {
             // Moves the canvas while it is off, when frames do not correct it. Switching it on
             // must make the next frame fit it again.
             canvas.SetActive(false);
             Frame();
             canvas.SetLocalPosition({1, 1, 0});
             canvas.SetActive(true);
         },
         {2560, 1440}},
    };
    for (const auto& [change, make, screen] : cases) {
        // Lets the canvas come to rest, so that any shortcut for unchanged canvases is in effect
        // before the change. The single frame after the change must then notice it.
        for (int i = 0; i < 3; ++i) Frame();
        make();
        Frame();
        const float scale = float(screen.y) / 720;
        EXPECT_EQ(canvas.LocalPosition(), glm::vec3(screen.x / 2.0f, screen.y / 2.0f, 0)) << change;
        EXPECT_EQ(canvas.LocalScale(), glm::vec3(scale)) << change;
        // At 2560x1440 the scale is 2, which makes the canvas 1280 by 720 units.
        EXPECT_EQ(rect.Size(), glm::vec2(float(screen.x) / scale, 720)) << change;
    }
}

TEST_F(Drawing, ImagesDrawInHierarchyOrderAtTheirScreenPlace) {
    Input().SetScreenSize({2560, 1440});
    Node& canvas = MakeCanvas();
    Child(canvas, "Back", {100, 50}, {-100, 0}).AddComponent<Image>().SetColor({1, 0, 0, 1});
    Child(canvas, "Front", {20, 20}).AddComponent<Image>().SetColor({0, 0, 1, 2.5f});
    Frame();
    const auto& vertices = Picture().SortedVertices();
    // Each quad is written as two triangles, so six vertices. The first image has 0 to 5 and the
    // second starts at 6; within a quad, vertex 0 is the bottom left corner and vertex 2 the top
    // right.
    ASSERT_EQ(vertices.size(), 12u);
    // Scale 2: the back image spans x (640 - 100 - 50) * 2 .. (640 - 100 + 50) * 2.
    EXPECT_EQ(vertices[0].position, glm::vec2(980, 670));
    // In y the image is 50 units high around the centre at 360, so it runs from (360 - 25) * 2 =
    // 670 to (360 + 25) * 2 = 770.
    EXPECT_EQ(vertices[2].position, glm::vec2(1180, 770));
    EXPECT_EQ(vertices[6].color, (Color{0, 0, 1, 1})) << "colours are stored unclamped and drawn clamped";
}

TEST_F(Drawing, FadeGroupsMasksAndSwitchedOffCanvasesShapeWhatIsDrawn) {
    Node& canvas = MakeCanvas();
    Node& faded = Child(canvas, "Faded", {100, 100});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Child(faded, "Inner", {10, 10}).AddComponent<Image>();
    Node& viewport = Child(canvas, "Viewport", {100, 100}, {300, 0});
    viewport.AddComponent<RectMask2D>();
    Child(viewport, "Content", {400, 400}, {100, 0}).AddComponent<Image>();  // Half of it in view.
    Child(viewport, "Beyond", {40, 40}, {200, 0}).AddComponent<Image>();     // Wholly outside: left out.
    Node& hidden = Child(canvas, "Hidden", {10, 10});
    // Switches off the canvas component, not its node, and the image below it must still
    // disappear.
    hidden.AddComponent<Canvas>().SetEnabled(false);
    Child(hidden, "Gone", {10, 10}).AddComponent<Image>();
    Frame();
    const auto& batches = Picture().Batches();
    // Two triangles each for "Inner" and "Content". "Beyond" spans 180 to 220 from the middle of a
    // viewport that ends at 50, so it adds none.
    ASSERT_EQ(Picture().TriangleCount(), 4u) << "nothing under a switched-off canvas draws";
    EXPECT_FLOAT_EQ(Picture().SortedVertices()[0].color.a, 0.5f);
    // The clip rectangle is part of a batch, so the clipped image cannot share one with the
    // unclipped image before it.
    ASSERT_EQ(batches.size(), 2u);
    ASSERT_TRUE(batches[1].clip.has_value());
    // The viewport's centre is at 640 + 300 = 940 across and 360 up. With 50 on each side that
    // gives 890 to 990 and 310 to 410.
    EXPECT_EQ(*batches[1].clip, (Rect{{890, 310}, {990, 410}}));
}

TEST_F(Drawing, AHiddenGroupHidesItsSubtreeUnlessAGroupThereStartsAfresh) {
    Node& canvas = MakeCanvas();
    Node& closed = Child(canvas, "Closed", {100, 100});
    closed.AddComponent<CanvasGroup>().SetAlpha(0);
    // The image lies two levels below the group, so the hiding has to reach beyond direct
    // children.
    Child(Child(closed, "Row", {10, 10}), "Label", {10, 10}).AddComponent<Image>();
    Node& own = Child(closed, "Own", {10, 10});
    auto& fresh = own.AddComponent<CanvasGroup>();
    Child(own, "Badge", {10, 10}).AddComponent<Image>();
    Frame();
    EXPECT_EQ(Picture().TriangleCount(), 0u) << "a group that combines with the hidden one shows nothing";

    // A group that ignores its parents starts from an alpha of 1 again. A hidden subtree therefore
    // cannot be skipped without looking for such groups in it.
    fresh.SetIgnoreParentGroups(true);
    Frame();
    EXPECT_EQ(Picture().TriangleCount(), 2u) << "only the group that starts afresh is drawn";
    EXPECT_FLOAT_EQ(Picture().SortedVertices()[0].color.a, 1);

    // Combining with the hidden parent again must take effect at the next frame, just as leaving
    // it did.
    fresh.SetIgnoreParentGroups(false);
    Frame();
    EXPECT_EQ(Picture().TriangleCount(), 0u);
}

TEST_F(Drawing, AStillScreenDoesNoLayoutAndDrawsTheSameList) {
    Node& canvas = MakeCanvas();
    for (int i = 0; i < 10; ++i) Child(canvas, "Tile", {40, 40}, {i * 50.0f, 0}).AddComponent<Image>();
    Frame();
    // The count is taken after the second frame, when the layout work for the new tiles is done.
    Frame();
    const auto rebuilds = UISystem::Of(app).Layouts().RebuildCount();
    // Copied by value, so that the list from before the next frame is there to compare with.
    const DrawList before = Picture();
    Frame();
    EXPECT_EQ(UISystem::Of(app).Layouts().RebuildCount(), rebuilds);
    EXPECT_TRUE(Picture() == before);
}

TEST_F(Drawing, WorldSpaceCanvasIsSeenThroughTheMainCamera) {
    Node& cameraNode = app.CreateNode("Camera");
    // The world canvas is not given a camera; it finds the main one by this tag.
    cameraNode.SetTag(std::string(CameraComponent::MAIN_CAMERA_TAG));
    cameraNode.SetLocalPosition({0, 0, -10});
    cameraNode.AddComponent<CameraComponent>().SetOrthographicSize(3.6f);  // 100 pixels a unit.
    Node& plate = app.CreateNode("Plate");
    // In world space, sizes are world units and not pixels: this plate is 2 units wide, which the
    // camera shows as 200 pixels.
    plate.AddComponent<RectTransform>().SetSizeDelta({2, 1});
    plate.AddComponent<Canvas>().SetMode(CanvasMode::WorldSpace);
    Child(plate, "Bar", {1, 0.5f}).AddComponent<Image>();
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 6u);
    // The bar is 1 by 0.5 units, so 100 by 50 pixels around the screen's centre at (640, 360). Its
    // bottom left corner is at (640 - 50, 360 - 25) = (590, 335).
    EXPECT_NEAR(vertices[0].position.x, 590, 0.01);
    EXPECT_NEAR(vertices[0].position.y, 335, 0.01);
}

TEST_F(Drawing, AWorldCanvasUnderAPlainNodePlacesItsChildrenByTheirAnchorsAndSoDoItsClones) {
    Node& root = Load(R"(<Scene>
  <Node name="Holder">
    <Node name="Badge" scale="0.01 0.01 1" size="88 40">
      <Canvas mode="WorldSpace"/>
      <Node name="Icon" anchor="left" pivot="0 0.5" size="30 30" position="8 0"/>
      <Node name="Amount" anchor="stretch" inset="40 2 10 4"/>
    </Node>
  </Node>
</Scene>)");
    // Cloned before the first frame, so the copy's children must be placed from their copied
    // anchors and not from positions a frame had already worked out.
    auto copy = Cloner::Clone(root);
    copy->SetParent(&app.CreateNode("Elsewhere"), false);
    Frame();
    for (Node* holder : {&root, copy.get()}) {
        // The badge is 88 wide around its centre, so its left edge is at -44. The icon's pivot is
        // on its own left edge, and 8 further in gives -36.
        EXPECT_EQ(holder->Find("Badge/Icon")->LocalPosition().x, -36)
            << holder->Name() << ": 8 in from the left edge";
        // The insets are left 40, top 2, right 10 and bottom 4. Across, -44 + 40 = -4 to 44 - 10 =
        // 34 has its centre at 15. Up and down, -20 + 4 = -16 to 20 - 2 = 18 has its centre at 1.
        EXPECT_EQ(holder->Find("Badge/Amount")->LocalPosition(), glm::vec3(15, 1, 0)) << holder->Name();
    }
}

TEST_F(Drawing, ARectangleMovedToAnotherParentKeepingItsPlaceStaysWhereItWas) {
    Node& canvas = MakeCanvas();
    Node& panel = Child(canvas, "Panel", {400, 300}, {100, 50});
    Node& badge = Child(panel, "Badge", {20, 20}, {30, 40});
    // Anchored to the parent's top right corner, which is at a different place in the canvas than
    // in the panel. Keeping the badge in place therefore takes a new anchored position.
    badge.Rect()->SetAnchors({1, 1}, {1, 1});
    Frame();
    const auto before = badge.Rect()->GetWorldCorners();
    badge.SetParent(&canvas, true);
    // The frame lays the badge out under its new parent. An offset that was not adjusted to the
    // new anchors would show up here.
    Frame();
    EXPECT_EQ(badge.Rect()->GetWorldCorners().bottomLeft, before.bottomLeft);
    // The local values now suit the canvas. Taken over unchanged by the panel, which is off
    // centre, they put the badge somewhere else.
    badge.SetParent(&panel, false);
    EXPECT_NE(badge.Rect()->GetWorldCorners().bottomLeft, before.bottomLeft)
        << "keeping local values instead";
}

class Images : public UIFixture {
protected:
    // The image's pivot is at its centre, so mesh positions run from minus half the size to plus
    // half: -50 to 50 for a width of 100.
    Image& Make(glm::vec2 size) {
        Node& canvas = MakeCanvas();
        return Child(canvas, "Image", size).AddComponent<Image>();
    }
    // A square sprite of 150 pixels with the same border on all four sides and its pivot in the
    // middle.
    static std::shared_ptr<Sprite> Framed(float border) {
        return Sprite::Create(Texture::Solid(150, 150, {}), {{0, 0}, {150, 150}}, {0.5f, 0.5f}, 100,
                              {border, border, border, border});
    }
};

TEST_F(Images, SlicedBordersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
    auto& image = Make({100, 100});
    image.SetType(ImageType::Sliced);
    image.SetSprite(Framed(60));
    const auto& fitted = image.Mesh();
    ASSERT_EQ(fitted.VertexCount(), 16u) << "four corners meet; the empty middle pieces are left out";
    // Borders that do not fit are shrunk together by 100 / 120, so 60 becomes 50. Nothing is left
    // between them, which leaves the four corner quads with 4 vertices each.
    EXPECT_FLOAT_EQ(fitted.vertices[2].position.x - fitted.vertices[0].position.x, 50)
        << "120 units of border in 100 become 50 each";
    // Doubling the multiplier halves the borders to 30, leaving 40 units in the middle. All nine
    // pieces now have an area and give 9 * 4 = 36 vertices; without the centre piece there are 32.
    image.SetPixelsPerUnitMultiplier(2);
    ASSERT_EQ(image.Mesh().VertexCount(), 36u);
    EXPECT_FLOAT_EQ(image.Mesh().vertices[2].position.x - image.Mesh().vertices[0].position.x, 30);
    image.SetFillCenter(false);
    EXPECT_EQ(image.Mesh().VertexCount(), 32u);
}

TEST_F(Images, FillShowsAFractionAndNeverMoreThanAll) {
    const struct {
        float amount;
        int origin;
        float left, right;
    } cases[] = {{0.25f, 0, -50, -25}, {0.25f, 1, 25, 50}, {1.5f, 0, -50, 50}};
    auto& image = Make({100, 20});
    image.SetType(ImageType::Filled);
    for (const auto& [amount, origin, left, right] : cases) {
        image.SetFillAmount(amount);
        image.SetFillOrigin(origin);
        const auto& mesh = image.Mesh();
        ASSERT_EQ(mesh.VertexCount(), 4u) << amount;
        EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, left) << amount << " from " << origin;
        EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, right) << amount << " from " << origin;
    }
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.5f) << "stored as given";
    // Comparisons with NaN are false, so a plain test for zero or less does not catch it. It must
    // give an empty mesh as zero and negative amounts do, not vertices at NaN.
    for (float nothing : {0.0f, -1.0f, std::nanf("")}) {
        image.SetFillAmount(nothing);
        EXPECT_EQ(image.Mesh().VertexCount(), 0u) << nothing;
    }
}

TEST_F(Images, PreserveAspectShrinksTowardsThePivot) {
    auto& image = Make({200, 100});
    image.SetSprite(Sprite::Create(Texture::Solid(50, 50, {}), {{0, 0}, {50, 50}}));
    image.SetPreserveAspect(true);
    const auto& mesh = image.Mesh();
    // The largest square that fits in 200 by 100 is 100 by 100. With the pivot in the centre it
    // spans -50 to 50 both ways.
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -50);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 50);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.y, 50);
}

TEST_F(Images, AnImageCroppedToItsParentDrawsOnlyThePartOfItsPictureInsideIt) {
    // A picture twice as wide as its parent, as a cover that envelops a narrower screen; then moved right.
    const struct {
        float position;
        // The positions are in the image's own space, where the picture runs from -200 to 200. The
        // parent's left edge at -100 falls on (-100 + 200) / 400 = 0.25. Moving the image 50 to
        // the right puts that edge at -150 in its space, and so at 0.125.
        float left, right, uvLeft, uvRight;
    } cases[] = {{0, -100, 100, 0.25f, 0.75f}, {50, -150, 50, 0.125f, 0.625f}};
    Node& canvas = MakeCanvas();
    Node& parent = Child(canvas, "Screen", {200, 100});
    auto& image = Child(parent, "Cover", {400, 100}).AddComponent<Image>();
    image.SetSprite(Sprite::Create(Texture::Solid(40, 10, {}), {{0, 0}, {40, 10}}));
    image.SetCropToParent(true);
    for (const auto& [position, left, right, uvLeft, uvRight] : cases) {
        image.Owner().Rect()->SetAnchoredPosition({position, 0});
        // The cropped mesh depends on where the image lies in its parent and not only on its size,
        // so it is marked for rebuilding after the move.
        image.SetVerticesDirty();
        const auto& mesh = image.Mesh();
        ASSERT_EQ(mesh.VertexCount(), 4u) << position;
        EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, left) << position;
        EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, right) << position;
        EXPECT_FLOAT_EQ(mesh.vertices[0].uv.x, uvLeft) << position;
        EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, uvRight) << position;
        EXPECT_FLOAT_EQ(mesh.vertices[2].uv.y, 1) << "the height fits: all of it";
    }
    image.SetCropToParent(false);
    EXPECT_FLOAT_EQ(image.Mesh().vertices[0].uv.x, 0) << "drawn whole again";
}

TEST_F(Images, ARawImageRepeatsItsTextureWhereItsRectangleGoesPastOne) {
    Node& canvas = MakeCanvas();
    auto& image = Child(canvas, "Raw", {200, 100}).AddComponent<RawImage>();
    image.SetTexture(Texture::Solid(8, 8, {}));
    // The texture coordinate runs from 0.5 to 2.5 over 200 units, so one repeat takes 100. It
    // passes 1 at x = -50 and 2 at x = 50, which is where the quads are cut.
    image.SetUvRect({0.5f, 0, 2, 1});  // From half a repeat in, across two repeats: three pieces.
    const auto& mesh = image.Mesh();
    ASSERT_EQ(mesh.VertexCount(), 12u);
    const float cuts[][2] = {{-100, -50}, {-50, 50}, {50, 100}};
    const float uvs[][2] = {{0.5f, 1}, {0, 1}, {0, 0.5f}};
    // Each piece has four vertices, the first at its bottom left and the third at its top right.
    // Its coordinates start again within 0 to 1, so no piece reads past the texture's edge.
    for (int piece = 0; piece < 3; ++piece) {
        EXPECT_FLOAT_EQ(mesh.vertices[piece * 4].position.x, cuts[piece][0]) << piece;
        EXPECT_FLOAT_EQ(mesh.vertices[piece * 4 + 2].position.x, cuts[piece][1]) << piece;
        EXPECT_FLOAT_EQ(mesh.vertices[piece * 4].uv.x, uvs[piece][0]) << piece;
        EXPECT_FLOAT_EQ(mesh.vertices[piece * 4 + 2].uv.x, uvs[piece][1]) << piece;
    }
    // From 0.25 to 0.75 no whole number is crossed, so nothing has to be cut.
    image.SetUvRect({0.25f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(image.Mesh().VertexCount(), 4u) << "a rectangle inside the texture is one quad";
}

class Clicks : public UIFixture {
protected:
    // The button covers 540 to 740 by 320 to 400 on the screen and the cover starts at 890, so
    // they are clear of each other until a test moves the cover. The closing frame lays both out,
    // so that the first click finds them in place.
    Clicks() {
        Node& canvas = MakeCanvas();
        buttonNode = &Child(canvas, "Button", {200, 80});
        buttonNode->AddComponent<Image>();
        button = &buttonNode->AddComponent<Button>();
        button->OnClick.Add([this] { ++clicks; });
        cover = &Child(canvas, "Cover", {100, 100}, {300, 0});
        cover->AddComponent<Image>();
        Frame();
    }
    Node* buttonNode;
    Button* button;
    Node* cover;
    int clicks = 0;
};

TEST_F(Clicks, AButtonClicksOnceAndADragNeverClicks) {
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    // Both ends of this drag are on the button, so it is the distance of 80 pixels that cancels
    // the click, not leaving the button.
    Drag({600, 360}, {680, 360});
    EXPECT_EQ(clicks, 1) << "a drag cancels the click";
    // This move is 4 across and 2 up, short enough to count as a click.
    Drag({600, 360}, {604, 362});
    EXPECT_EQ(clicks, 2) << "a move within the threshold still clicks";
}

TEST_F(Clicks, NotInteractableOrCoveredButtonsDoNotClick) {
    button->SetInteractable(false);
    Click({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    // Made interactable again first, so that the next failed click is due to the cover alone.
    button->SetInteractable(true);
    cover->Rect()->SetAnchoredPosition({0, 0});  // The later sibling lies on top.
    Click({640, 360});
    EXPECT_EQ(clicks, 0);
    cover->GetComponent<Image>()->SetRaycastTarget(false);
    Click({640, 360});
    EXPECT_EQ(clicks, 1) << "a graphic that is no raycast target lets the pointer through";
    cover->AddComponent<CanvasGroup>().SetBlocksRaycasts(true);
    // The button's own flag is still true here: a group's setting reaches the controls on its
    // node, and both have to allow the click.
    buttonNode->AddComponent<CanvasGroup>().SetInteractable(false);
    Click({640, 360});
    EXPECT_EQ(clicks, 1) << "a fade group that is not interactable stops its controls";
}

TEST_F(Clicks, StatesTintTheTargetGraphicOverUnscaledTime) {
    auto colors = button->Colors();
    // The colours are a copy, changed here and given back as a whole. Halving the highlight makes
    // the fade readable from the red channel, which goes from 1 to 0.5.
    colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    auto* image = buttonNode->GetComponent<Image>();
    // Stops scaled time altogether. A fade that ran on it would stay at its first colour for good.
    app.SetTimeScale(0);
    Input().MovePointer(0, {640, 360});
    Frame();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Highlighted);
    // One frame after the pointer arrives the state has already changed, but the tint is still on
    // its way to 0.5.
    EXPECT_GT(image->FadeColor().r, 0.5f);
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_FLOAT_EQ(image->FadeColor().r, 0.5f) << "faded in unscaled time, with the game paused";
    button->SetEnabled(false);
    // Read without a frame in between, so switching off must set the tint directly and not start
    // another fade.
    EXPECT_FLOAT_EQ(image->FadeColor().r, 1) << "a switched-off control shows its normal state at once";
}

TEST_F(Drawing, WidgetsLoadFromASceneFileAndClone) {
    Node& root = Load(R"(<Scene>
  <Node name="Canvas">
    <Canvas sortingOrder="3"/>
    <Node name="Ok" anchor="bottom" size="200 56" position="0 24">
      <Image color="0.5 0.5 0.5 1" type="Sliced"/>
      <Button interactable="false" targetGraphic="#Ok">
        <colors pressedColor="1 0 0 1" fadeDuration="0.25"/>
      </Button>
    </Node>
  </Node>
</Scene>)");
    // The clone is made straight from the loaded tree, with no frame run, and its values are read
    // from the copy alone.
    auto copy = Cloner::Clone(root);
    auto* button = copy->Find("Ok")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Interactable());
    EXPECT_FLOAT_EQ(button->Colors().fadeDuration, 0.25f);
    // The file refers to the graphic by node name. In the clone that reference must lead to the
    // clone's own image, or its button would tint the original's.
    EXPECT_EQ(button->TargetGraphic(), copy->Find("Ok")->GetComponent<Image>()) << "inner references follow";
    EXPECT_EQ(copy->GetComponent<Canvas>()->SortingOrder(), 3);
    EXPECT_EQ(copy->Find("Ok")->GetComponent<Image>()->Type(), ImageType::Sliced);
}

}  // namespace
}  // namespace corvel::engine
