/*
 * Runs avatar displays and paper dolls from download to finished figure, against a loopback
 * content server. The fixture publishes the doll and helm archives, loads the manifest and fills
 * the equipment book; a test then starts a task and steps frames until it ends. Request counts on
 * the server show what was fetched and what came from a cache. The later tests cover the mirror
 * that redraws a doll's sprite layers as UI images inside a layout.
 */
#include <gtest/gtest.h>

#include "../archives/ClientRun.h"
#include "DollFixture.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/AvatarUtil.h"
#include "assets/avatars/IAvatar.h"
#include "assets/avatars/SpriteCanvasRender.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::DollArt;
using testing::Png;
using testing::ZipBuilder;
using Look = PaperDollAvatar::PaperDollAvatarVisualData;

/// A content server with the male and female dolls and a helm, and a client with its equipment book.
class AvatarDisplayTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the client has been configured with
    // the server's address. Archives are published first and the manifest is requested after them.
    AvatarDisplayTest() {
        for (const auto* gender : {"male", "female"}) {
            ZipBuilder doll;
            doll.Add(std::string(gender) + ".xml", testing::DOLL_XML);
            server.Publish(std::string("avatar_") + gender, doll);
        }
        // Only the male helm is published, so tests that dress a figure in it use Gender::Male.
        ZipBuilder helm;
        helm.Add("Part.png", Png()).Add("Helm.asset", R"(<EquipmentToggleAsset sprite="Part.png"/>)");
        server.Publish("equipment_helm_male", helm);
        run.LoadManifest();
        EquipmentBook::Content book;
        // The list's element type is deduced from the first entry, which is why that one spells
        // out std::tuple and the next can be plain braces. The ring has a record but no archive,
        // so a request for it could not succeed.
        for (const auto& [id, asset, slot] : {std::tuple{"helm_01", "Helm", EquipmentSlotType::Head},
                                              {"ring_01", "Ring", EquipmentSlotType::Ring}}) {
            auto record = std::make_shared<EquipmentContentData>();
            record->itemID = id;
            record->assetID = asset;
            record->equipmentSlotType = slot;
            book.insert_or_assign(id, record);
        }
        // The book is reached through a static accessor rather than through the client, so each
        // test installs its own content here.
        Codex::EquipmentBook().SetContent(std::move(book));
    }

    // The scene keeps the node alive after the local pointer goes, which is what lets this return
    // a plain reference. That reference ends when the node is destroyed.
    AvatarDisplay& NewDisplay() {
        const auto node = engine::Node::Create("Display");
        run.app.ActiveScene().AddRoot(node);
        return node->AddComponent<AvatarDisplay>();
    }
    // Skin 1 is chosen because its tint, 246, 217, 217, differs from the white of skin 0, so a
    // test can tell that the look was really applied.
    static std::shared_ptr<Look> LookOf(Gender gender, EquippableSlots::SlotMap slots = {}) {
        return std::make_shared<Look>(AppearanceData{gender, 1, 0, 0, 0}, EquippableSlots(std::move(slots)));
    }
    // Returns false if the task is still running when StepUntil gives up, so callers wrap it in
    // ASSERT_TRUE before reading results. It tells that the task ended, not that it succeeded.
    bool Finish(const engine::Task<>& task) {
        return run.StepUntil([&] { return task.IsDone(); });
    }

    // The order matters: the client takes the server's address and the data folder, and the art is
    // registered with the client's application.
    ArchiveServer server;
    TemporaryFolder data;
    ClientRun run{server, data.Path()};
    DollArt art{run.app};
};

TEST_F(AvatarDisplayTest, ShowsADressedFigureOnceAndLoadsEachTemplateOncePerRun) {
    auto& display = NewDisplay();
    int readies = 0;
    // Subscribed before the call, so a display that became ready at once would be counted too.
    display.OnReady.Add([&] { ++readies; });
    const auto shown = display.ShowAvatar(LookOf(Gender::Male, {{EquipmentSlotType::Head, "helm_01"}}), true);
    ASSERT_TRUE(Finish(shown));
    EXPECT_TRUE(display.Ready());
    EXPECT_EQ(readies, 1);
    ASSERT_TRUE(display.Figure());
    EXPECT_TRUE(display.Figure()->ActiveSelf());
    EXPECT_EQ(display.Figure()->LocalScale(), glm::vec3(0.9f));
    EXPECT_EQ(display.Figure()->Find("Torso")->GetComponent<engine::SpriteRenderer>()->GetColor(),
              (engine::Color{246 / 255.0f, 217 / 255.0f, 217 / 255.0f, 1}));
    EXPECT_TRUE(display.Figure()->Find("EquipHead")->GetComponent<engine::SpriteRenderer>()->Sprite());

    auto& second = NewDisplay();
    // No frame is stepped between the call and IsDone, so this passes only if the template comes
    // from the cache. The request count below confirms that the archive was not fetched again.
    EXPECT_TRUE(second.ShowAvatar(LookOf(Gender::Male), false).IsDone())
        << "the cached template is used at once";
    EXPECT_TRUE(second.Ready());
    EXPECT_EQ(server.CountOf("avatar_male"), 1u);

    // Releasing every archive with force destroys the template: the next display loads it again.
    run.manager->UnloadBundles(true);
    EXPECT_FALSE(AvatarDisplay::CachedTemplate(Gender::Male));
    auto& third = NewDisplay();
    ASSERT_TRUE(Finish(third.ShowAvatar(LookOf(Gender::Male), true)));
    EXPECT_TRUE(third.Ready());
}

TEST_F(AvatarDisplayTest, ShowsNothingWithoutABodyShapeOrWhenDestroyedWhileLoading) {
    auto& display = NewDisplay();
    EXPECT_TRUE(display.ShowAvatar(LookOf(Gender::None), true).IsDone());
    EXPECT_FALSE(display.Figure());
    EXPECT_FALSE(display.Ready());

    auto& doomed = NewDisplay();
    // Taken while the display still exists. After DestroyImmediate the reference "doomed" is
    // dangling, so the checks below use just the task and the local counter.
    auto* holder = &doomed.Owner();
    int readies = 0;
    doomed.OnReady.Add([&] { ++readies; });
    const auto shown = doomed.ShowAvatar(LookOf(Gender::Female), true);
    run.app.DestroyImmediate(*holder);
    ASSERT_TRUE(Finish(shown));
    // Losing the display during the load is a normal end for the task, not an error, but OnReady
    // must not fire.
    EXPECT_TRUE(shown.IsSucceeded());
    EXPECT_EQ(readies, 0);
}

TEST_F(AvatarDisplayTest, NewEquipmentClearsReadyUntilTheFigureWearsOnlyTheNewSlots) {
    auto& display = NewDisplay();
    ASSERT_TRUE(
        Finish(display.ShowAvatar(LookOf(Gender::Male, {{EquipmentSlotType::Head, "helm_01"}}), true)));
    int readies = 0;
    // Added after the first outfit is finished, so the count of 1 belongs to the equipment update
    // alone.
    display.OnReady.Add([&] { ++readies; });
    const auto update = display.UpdateEquipment(
        std::make_shared<EquippableSlots>(EquippableSlots::SlotMap{{EquipmentSlotType::Ring, "ring_01"}}));
    ASSERT_TRUE(Finish(update));
    EXPECT_TRUE(display.Ready());
    EXPECT_EQ(readies, 1);
    // The new map does not name the head slot, yet the helm is gone. AvatarEquipment by itself
    // keeps the picture of a slot that is absent from the map, so a display has to clear the old
    // outfit as well.
    EXPECT_FALSE(display.Figure()->Find("EquipHead")->GetComponent<engine::SpriteRenderer>()->Sprite());
}

TEST_F(AvatarDisplayTest, APaperDollPreloadsOnlyItsTemplateAndDrawnEquipment) {
    PaperDollAvatar doll;
    doll.gender = Gender::Male;
    // Three cases in one list: an item in a drawn slot, one in a slot that is not drawn, and an id
    // the book does not hold. The first alone leads to an equipment request, and the others do not
    // keep the preload from ending.
    doll.equipment = {"helm_01", "ring_01", "no_such_item"};
    const auto preload = doll.Preload(false, true);
    ASSERT_TRUE(Finish(preload));
    EXPECT_EQ(server.CountOf("avatar_male"), 1u);
    EXPECT_EQ(server.CountOf("equipment_helm_male"), 1u);
    EXPECT_EQ(server.CountOf("equipment_ring_male"), 0u);
    EXPECT_THROW(doll.VisualData()->GetName(), std::logic_error);
}

TEST_F(AvatarDisplayTest, APaperDollInALayoutIsMirroredAsUIImagesInSortingOrder) {
    const auto parent = engine::Node::Create("Panel");
    parent->AddComponent<engine::RectTransform>();
    run.app.ActiveScene().AddRoot(parent);
    PaperDollAvatar doll;
    doll.gender = Gender::Male;
    ASSERT_TRUE(Finish(doll.LoadAndInstantiate(parent, true)));
    auto* holder = parent->Find("Avatar");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->LocalScale(), glm::vec3(0.6f));
    const auto* mirror = holder->GetComponent<SpriteCanvasRender>();
    ASSERT_TRUE(mirror);
    ASSERT_TRUE(holder->GetComponent<AvatarDisplay>()->Ready());
    // The mirror follows its layers frame by frame, so a step is needed here and after each change
    // below before its images are read.
    run.Steps(1);
    // The pictured layers: hair behind, face, hair in front.
    std::vector<std::string> shown;
    // Images of layers that show nothing may stay in the list as inactive nodes, so the active
    // ones are what counts as drawn.
    for (const auto& image : mirror->Images())
        if (image->Owner().ActiveSelf()) shown.push_back(image->GetSprite()->Name());
    EXPECT_EQ(shown, (std::vector<std::string>{"Hair1Back", "Head1", "Hair1Front"}))
        << "in sorting order, lowest first";
    // The layer's tint, which carries the skin and hair colours, is its image's.
    const engine::Color auburn{0.6f, 0.3f, 0.2f, 1};
    holder->Find("Doll/HairFront")->GetComponent<engine::SpriteRenderer>()->SetColor(auburn);
    run.Steps(1);
    int tinted = 0;
    for (const auto& image : mirror->Images())
        if (image->Owner().ActiveSelf() && image->GetColor() == auburn) ++tinted;
    // Exactly one match shows that the tint reached the front hair's image and did not spread to
    // the others.
    EXPECT_EQ(tinted, 1);
    const auto imageCount = mirror->Images().size();

    holder->Find("Doll/HairFront")->SetActive(false);
    run.Steps(1);
    EXPECT_EQ(mirror->Images().size(), imageCount) << "a hidden layer hides its image, which is kept";
    std::size_t active = 0;
    for (const auto& image : mirror->Images()) active += image->Owner().ActiveSelf();
    // Three images were active before, and hiding the front hair leaves the back hair and the
    // face.
    EXPECT_EQ(active, 2u);

    // The same doll placed with the flag false goes into the world as sprites, so its holder gets
    // no mirror.
    PaperDollAvatar plain = doll;
    const auto world = engine::Node::Create("World");
    run.app.ActiveScene().AddRoot(world);
    ASSERT_TRUE(Finish(plain.LoadAndInstantiate(world, false)));
    EXPECT_FALSE(world->Find("Avatar")->GetComponent<SpriteCanvasRender>());
}

TEST(SpriteCanvasRender, SizesAMirrorFromItsPictureAtFiveHundredPixelsAUnit) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    const auto holder = engine::Node::Create("Holder");
    holder->AddComponent<engine::RectTransform>();
    auto& mirror = holder->AddComponent<SpriteCanvasRender>();
    const auto layer = engine::Node::Create("Layer");
    layer->SetParent(holder.get(), false);
    layer->SetLocalPosition({1, 2, 0});
    auto& renderer = layer->AddComponent<engine::SpriteRenderer>();
    // The picture is 500 by 1000 pixels, so at 500 pixels a unit the image must measure 1 by 2.
    // Its pivot and the layer's position carry over unchanged.
    renderer.SetSprite(engine::Sprite::Create(engine::Texture::Solid(500, 1000, engine::Color{}),
                                              {{0, 0}, {500, 1000}}, {0.5f, 0}));
    app.ActiveScene().AddRoot(holder);
    // Called directly, so the mirror is brought up to date without stepping a frame.
    mirror.UpdateMesh();
    ASSERT_EQ(mirror.Images().size(), 1u);
    const auto& image = *mirror.Images().front();
    EXPECT_EQ(image.Owner().Rect()->SizeDelta(), glm::vec2(1, 2));
    EXPECT_EQ(image.Owner().Rect()->Pivot(), glm::vec2(0.5f, 0));
    EXPECT_EQ(image.Owner().LocalPosition(), glm::vec3(1, 2, 0));

    // A doll's layer carries a pivot outside its picture, which places it; the mirror keeps it.
    renderer.SetSprite(engine::Sprite::Create(engine::Texture::Solid(500, 1000, engine::Color{}),
                                              {{0, 0}, {500, 1000}}, {0.5f, -1.5f}));
    // The reference "image" is used again after this second update, so the test also relies on the
    // mirror reusing the image it made for the layer.
    mirror.UpdateMesh();
    EXPECT_EQ(image.Owner().Rect()->Pivot(), glm::vec2(0.5f, -1.5f));
    // Divides component by component: 2/2, 6/3 and 1/4.
    EXPECT_EQ(SpriteCanvasRender::DivideVector3({2, 6, 1}, {2, 3, 4}), glm::vec3(1, 2, 0.25f));
}

}  // namespace
}  // namespace corvel
