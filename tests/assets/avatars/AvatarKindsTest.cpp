/*
 * Covers each kind of avatar and the NPC asset that stores them. Skeletal avatars work out an
 * archive name, preload it and place a copy of the figure in a holder, which the tests drive
 * through a loopback server by stepping frames. The NPC asset keeps one description per kind, with
 * a type that selects the current one, and cuts headshots from a picture. The last test places a
 * plain sprite avatar, which needs no download.
 */
#include <gtest/gtest.h>

#include "../../engine/platform/TemporaryFolder.h"
#include "../archives/ClientRun.h"
#include "assets/avatars/IAvatar.h"
#include "assets/content/NPCAsset.h"
#include "engine/archive/Archive.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/graphics/Image.h"
#include "ui/widgets/ScrollWidgets.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::ZipBuilder;

// The texture is one solid colour, since the tests look at rectangles and texture identity, not at
// pixels.
std::shared_ptr<engine::Sprite> Picture(int width, int height, engine::Rect area) {
    return engine::Sprite::Create(engine::Texture::Solid(width, height, engine::Color{}), area);
}

TEST(SkeletalAvatar, NamesItsArchiveByTheAllyOrMonsterRule) {
    SkeletalAvatar avatar;
    avatar.assetID = "Orc01";
    avatar.assetBundle = SkeletalAvatar::AssetBundle::Monster;
    // The name is the kind's prefix plus the asset id in lower case, so "Orc01" becomes
    // "monster_orc01".
    EXPECT_EQ(avatar.GetBundleName(), "monster_orc01");
    avatar.assetBundle = SkeletalAvatar::AssetBundle::Ally;
    EXPECT_EQ(avatar.GetBundleName(), "ally_orc01");
    // A value outside the enum, as bad data could give. It yields no name at all rather than a
    // wrong one, and Preload then has nothing to wait for.
    avatar.assetBundle = static_cast<SkeletalAvatar::AssetBundle>(7);
    EXPECT_EQ(avatar.GetBundleName(), std::nullopt);
    EXPECT_TRUE(avatar.Preload(true, false).IsDone()) << "an archive of no kind preloads nothing";
}

TEST(SkeletalAvatar, PreloadsItsArchiveOrItsAssetAndEndsEvenWithoutIt) {
    ArchiveServer server;
    TemporaryFolder data;
    // ClientRun registers the loader for ".txt" entries, so this archive can hold an asset without
    // a real figure.
    server.Publish("monster_orc01", ZipBuilder().Add("Orc01.txt", "orc"));
    ClientRun run(server, data.Path());
    run.LoadManifest();

    SkeletalAvatar orc;
    orc.assetBundle = SkeletalAvatar::AssetBundle::Monster;
    orc.assetID = "Orc01";
    const auto fetch = orc.Preload(false, true);
    // Shows that the first preload really waits for the server, which gives meaning to the check
    // below that a repeated one is done at once.
    EXPECT_FALSE(fetch.IsDone());
    ASSERT_TRUE(run.StepUntil([&] { return fetch.IsDone(); }));
    EXPECT_TRUE(fetch.IsSucceeded());
    EXPECT_TRUE(orc.Preload(false, true).IsDone()) << "an archive that is loaded already is done at once";

    const auto load = orc.Preload(true, false);
    ASSERT_TRUE(run.StepUntil([&] { return load.IsDone(); }));
    // Loading the asset reuses the archive from the first preload, so the server still counts one
    // request.
    EXPECT_EQ(server.CountOf("monster_orc01"), 1u);

    SkeletalAvatar missing;
    missing.assetBundle = SkeletalAvatar::AssetBundle::Ally;
    // No archive was published under "ally_nobody". Preloading is treated as optional work: the
    // task ends as succeeded even though nothing was loaded.
    missing.assetID = "Nobody";
    const auto lost = missing.Preload(true, false);
    ASSERT_TRUE(run.StepUntil([&] { return lost.IsDone(); })) << "a failed archive still ends the preload";
    EXPECT_TRUE(lost.IsSucceeded());
    EXPECT_TRUE(SpriteAvatar().Preload(true, false).IsDone());
}

TEST(SkeletalAvatar, PlacesACopyOfItsFigureInAHolderUnlessTheHolderIsGoneFirst) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish(
        "monster_orc01",
        ZipBuilder().Add("Orc01.xml", R"(<Scene><Node name="Orc"><Node name="Club"/></Node></Scene>)"));
    ClientRun run(server, data.Path());
    run.LoadManifest();
    auto& scene = run.app.ActiveScene();
    const auto stage = engine::Node::Create("Stage");
    scene.AddRoot(stage);

    SkeletalAvatar orc;
    orc.assetBundle = SkeletalAvatar::AssetBundle::Monster;
    orc.assetID = "Orc01";
    const auto placed = orc.LoadAndInstantiate(stage, true);
    // No frame has been stepped yet. The holder is created by the call itself and the figure joins
    // it later, so a caller can find the holder while the load is still running.
    ASSERT_EQ(stage->ChildCount(), 1u) << "the holder is there at once";
    auto* holder = stage->Child(0);
    EXPECT_EQ(holder->Name(), "Avatar");
    ASSERT_TRUE(holder->Rect());
    // The pivot and the anchor both sit at the middle of the bottom edge.
    EXPECT_EQ(holder->Rect()->Pivot(), glm::vec2(0.5f, 0));
    EXPECT_EQ(holder->Rect()->AnchorMin(), glm::vec2(0.5f, 0));
    ASSERT_TRUE(run.StepUntil([&] { return placed.IsDone(); }));
    ASSERT_EQ(holder->ChildCount(), 1u);
    // The archive's root node "Orc" becomes the holder's child with its own children intact,
    // placed at the holder's origin.
    EXPECT_TRUE(holder->Find("Orc/Club"));
    EXPECT_EQ(holder->Child(0)->LocalPosition(), glm::vec3(0));

    const auto world = engine::Node::Create("World");
    scene.AddRoot(world);
    const auto plain = orc.LoadAndInstantiate(world, false);
    EXPECT_FALSE(world->Child(0)->Rect()) << "outside a layout the holder has no rectangle";
    // Removes the holder before any frame is stepped. The task has to notice this when it resumes
    // and end without placing a figure in the parent instead.
    run.app.DestroyImmediate(*world->Child(0));
    ASSERT_TRUE(run.StepUntil([&] { return plain.IsDone(); }));
    EXPECT_TRUE(plain.IsSucceeded());
    EXPECT_EQ(world->ChildCount(), 0u) << "nothing is placed once the holder is gone";

    SkeletalAvatar missing;
    // The assetBundle field keeps its default here, and no archive was published for this id.
    missing.assetID = "Nobody";
    const auto empty = missing.LoadAndInstantiate(world, false);
    ASSERT_TRUE(run.StepUntil([&] { return empty.IsDone(); }));
    ASSERT_EQ(world->ChildCount(), 1u);
    EXPECT_EQ(world->Child(0)->ChildCount(), 0u) << "without a template the holder stays empty";
}

TEST(PaperDollAvatar, ItsAppearanceIsItsFiveLookFields) {
    PaperDollAvatar doll;
    // The order is gender, skin, head, hair colour and hair style, so the 7 in fourth place is the
    // hair colour.
    doll.SetAppearance({Gender::Female, 3, 1, 7, 2});
    EXPECT_EQ(doll.hairColorID, 7);
    EXPECT_EQ(doll.Appearance(), AppearanceData(Gender::Female, 3, 1, 7, 2));
}

TEST(NPCAsset, TheAvatarKindFollowsTheStoredAvatar) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    NPCAsset npc;
    EXPECT_FALSE(npc.AvatarData());

    const auto doll = std::make_shared<PaperDollAvatar>();
    npc.SetAvatarData(doll);
    EXPECT_EQ(npc.avatarType, NPCAsset::AvatarType::PaperDoll);
    EXPECT_EQ(npc.AvatarData(), doll);

    const auto orc = std::make_shared<SkeletalAvatar>();
    npc.SetAvatarData(orc);
    EXPECT_EQ(npc.AvatarData(), orc);
    // Changing the kind moves the selection and leaves the earlier description stored, so a doll's
    // settings survive a switch to another kind.
    EXPECT_EQ(npc.paperDollAvatar, doll) << "the other kinds keep their descriptions";

    npc.SetAvatarData(PlayerAvatar::Instance());
    EXPECT_EQ(npc.avatarType, NPCAsset::AvatarType::Player);
    EXPECT_EQ(npc.AvatarData(), PlayerAvatar::Instance());

    npc.SetAvatarData(nullptr);
    EXPECT_EQ(npc.avatarType, NPCAsset::AvatarType::None);
    EXPECT_FALSE(npc.AvatarData());

    // A kind of avatar that NPCAsset has no field for. The bodies return empty tasks because the
    // test does not run them.
    struct Stranger final : IAvatar {
        engine::Task<> LoadAndInstantiate(engine::Ref<engine::Node>, bool) const override { return {}; }
        engine::Task<> Preload(bool, bool) const override { return {}; }
    };
    try {
        npc.SetAvatarData(std::make_shared<Stranger>());
        // Without this line, a call that threw nothing would let the test pass.
        ADD_FAILURE() << "an avatar of no known kind was taken";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Unhandled value");
    }

    // Makes the doll current again while the skeletal description is still stored, so the wipe has
    // more than the selected kind to clear.
    npc.SetAvatarData(doll);
    npc.WipeAvatar();
    EXPECT_FALSE(npc.AvatarData());
    EXPECT_FALSE(npc.paperDollAvatar);
    EXPECT_FALSE(npc.skeletalAvatar);
}

TEST(NPCAsset, TheHeadshotIsANewCutOfTheOverrideElseOfTheSpriteAvatar) {
    NPCAsset npc;
    EXPECT_FALSE(npc.GetHeadshotSprite());
    npc.SetAvatarData(std::make_shared<SpriteAvatar>());
    EXPECT_FALSE(npc.GetHeadshotSprite()) << "a sprite avatar without a picture gives no headshot";

    // The picture covers x 100 to 300 and y 0 to 400 of its texture. With the default centre of
    // 0.5 and 0.66, the cut is centred on 100 + 0.5 * 200 = 200 and 0.66 * 400 = 264. Taking off
    // half of its width of 200 gives the corner 100, 164 expected below.
    npc.spriteAvatar->avatarSprite = Picture(300, 500, engine::Rect::FromSize({100, 0}, {200, 400}));
    const auto cut = npc.GetHeadshotSprite();
    ASSERT_TRUE(cut);
    // The first cut is still held, so the second cannot have been given the same address by
    // chance.
    EXPECT_NE(cut, npc.GetHeadshotSprite()) << "a new sprite on every call";
    EXPECT_NEAR(cut->Area().min.x, 100, 1e-3) << "cut from the sprite's own rectangle";
    EXPECT_NEAR(cut->Area().min.y, 164, 1e-3);
    EXPECT_NEAR(cut->Area().Width(), 200, 1e-3);
    EXPECT_EQ(cut->PixelsPerUnit(), 100);

    npc.headshotOverride = Picture(64, 64, engine::Rect::FromSize({0, 0}, {64, 64}));
    // A skeletal avatar has no picture of its own, so the headshot can come from nothing but the
    // override. It shares the override's texture.
    npc.SetAvatarData(std::make_shared<SkeletalAvatar>());
    const auto fromOverride = npc.GetHeadshotSprite();
    ASSERT_TRUE(fromOverride);
    EXPECT_EQ(fromOverride->SourceTexture(), npc.headshotOverride->SourceTexture())
        << "the override serves whatever the avatar kind";
}

TEST(NPCAsset, IsReadFromItsArchiveWithEachAvatarDescription) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    ZipBuilder zip;
    // Two descriptions are stored, and avatarType decides which one AvatarData returns. Attributes
    // left out, such as the headshot centre and the doll's head and hair colour, keep their
    // defaults.
    zip.Add("Ghost.asset", R"(<NPCAsset avatarType="Skeletal" background="harbour" headshotScale="0.8">
        <PaperDollAvatar gender="Neutral" skinID="3" hairID="2">
            <Equipment id="robe_01"/><Equipment id="hood_02"/>
        </PaperDollAvatar>
        <SkeletalAvatar assetBundle="Monster" assetID="Orc01"/>
    </NPCAsset>)");
    zip.Add("Odd.asset", R"(<NPCAsset avatarType="Dragon"/>)");
    // The archive is built in memory, so this test needs neither a server nor frames to step.
    AssetBundle bundle(engine::Archive::FromBytes("npc_ghost", zip.Bytes()));

    const auto npc = std::dynamic_pointer_cast<NPCAsset>(bundle.LoadAsset("Ghost"));
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->background, "harbour");
    EXPECT_EQ(npc->headshotScale, 0.8f);
    EXPECT_EQ(npc->headshotCenter, glm::vec2(0.5f, 0.66f));
    const auto orc = std::dynamic_pointer_cast<SkeletalAvatar>(npc->AvatarData());
    ASSERT_TRUE(orc);
    EXPECT_EQ(orc->GetBundleName(), "monster_orc01");
    ASSERT_TRUE(npc->paperDollAvatar);
    // Skin 3 and hair style 2 come from the XML, and the two zeros between them are the head and
    // hair colour it leaves out.
    EXPECT_EQ(npc->paperDollAvatar->Appearance(), AppearanceData(Gender::Neutral, 3, 0, 0, 2));
    EXPECT_EQ(npc->paperDollAvatar->equipment, (std::vector<std::string>{"robe_01", "hood_02"}));
    EXPECT_FALSE(npc->spriteAvatar);
    // An unknown avatar type fails when that asset is loaded. The other asset in the same bundle
    // was read without trouble.
    EXPECT_THROW(bundle.LoadAsset("Odd"), std::runtime_error);
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

TEST(SpriteAvatar, PlacesItsPictureWithTheRegionThatTextAvoids) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    const auto parent = engine::Node::Create("Panel");
    app.ActiveScene().AddRoot(parent);
    SpriteAvatar ghost;
    ghost.avatarSprite = engine::Sprite::Whole(engine::Texture::Solid(10, 20, engine::Color{}));
    // The picture is already in memory, so the task is done on return and the node can be looked
    // up at once.
    EXPECT_TRUE(ghost.LoadAndInstantiate(parent, false).IsDone());
    auto* picture = parent->Find("Sprite");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->LocalScale(), glm::vec3(0.015f, 0.015f, 0));
    EXPECT_EQ(picture->Rect()->Pivot(), glm::vec2(0.65f, 0.2f));
    const auto* image = picture->GetComponent<engine::Image>();
    ASSERT_TRUE(image);
    // The image shows the avatar's own sprite object, not a copy of it.
    EXPECT_EQ(image->GetSprite(), ghost.avatarSprite.get());
    EXPECT_TRUE(image->PreserveAspect());
    const auto* region = picture->GetComponent<TextUnsafeRegion>();
    ASSERT_TRUE(region);
    // Corners 0 and 2 lie diagonally opposite, so together they fix the whole region: 50 wide and
    // 100 high, from -25 to 25 across and from -25 to 75 upwards.
    EXPECT_EQ(region->GetCorners()[0], glm::vec2(-25, -25));
    EXPECT_EQ(region->GetCorners()[2], glm::vec2(25, 75));
}

}  // namespace
}  // namespace corvel
