/*
 * Checks data assets, the XML entries of an archive that describe sprites, hair, stats, raid
 * abilities and allies and refer to pictures beside them. The DataAssets fixture packs such
 * entries in memory and loads them straight from an AssetBundle, which covers parsing, lookups and
 * error texts. Tests with a served archive and a stepped client cover the shared icon sheets and
 * requests by class, and a few need no archive at all because they check the arithmetic of crops
 * and texture rectangles alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../../engine/platform/TemporaryFolder.h"
#include "../archives/ClientRun.h"
#include "assets/content/AllyAsset.h"
#include "assets/content/HairAsset.h"
#include "assets/content/NPCAsset.h"
#include "assets/content/SpriteAsset.h"
#include "assets/content/SystemAssets.h"
#include "engine/archive/Archive.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::ZipBuilder;

/// The bytes of a PNG of one colour.
std::string Png(int width, int height) {
    TemporaryFolder folder;
    const auto file = folder.Path() / "picture.png";
    engine::Texture::Solid(width, height, engine::Color{1, 1, 1, 1})->SavePng(file);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// An archive of data assets over two pictures, opened as the asset manager would.
class DataAssets : public ::testing::Test {
protected:
    // Packs the archive on the first call and keeps it, so entries added to zip later are not
    // seen: a test has to add everything before it loads anything. The pictures are 64 by 32 and
    // 200 by 400, and the numbers expected in the tests rest on those sizes.
    std::shared_ptr<engine::Object> Load(const std::string& asset) {
        if (!bundle) {
            zip.Add("Pictures/Sheet.png", Png(64, 32)).Add("Pictures/Tall.png", Png(200, 400));
            bundle = std::make_unique<AssetBundle>(engine::Archive::FromBytes("test", zip.Bytes()));
        }
        return bundle->LoadAsset(asset);
    }
    // Reports a wrong class with EXPECT, since ASSERT cannot be used in a function that returns a
    // value. The caller then gets null, so a test checks the result before relying on it.
    template <class T>
    std::shared_ptr<T> LoadAs(const std::string& asset) {
        auto object = std::dynamic_pointer_cast<T>(Load(asset));
        EXPECT_TRUE(object) << asset << " is not of the expected class";
        return object;
    }

    engine::Application app{engine::Application::Options{{}, 1, true}};
    ZipBuilder zip;
    std::unique_ptr<AssetBundle> bundle;
};

TEST_F(DataAssets, ASheetAnswersItsSpritesByNameTheLaterOfTwoNamesakesWinning) {
    // The sheet is 64 by 32, so the rectangles are its left and right halves; the second "human"
    // shares the right half with "elf".
    zip.Add("Sheet.asset", R"(<SpritesheetAsset picture="Pictures/Sheet.png">
        <Sprite name="human" rect="0 0 32 32"/>
        <Sprite name="elf" rect="32 0 32 32" pivot="0.5 0"/>
        <Sprite name="human" rect="32 0 32 32"/>
    </SpritesheetAsset>)");
    const auto sheet = LoadAs<SpritesheetAsset>("Sheet");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->sprites.size(), 3u);
    sheet->sprites.insert(sheet->sprites.begin(), nullptr);  // a missing entry is skipped
    ASSERT_TRUE(sheet->Item("human"));
    EXPECT_EQ(sheet->Item("human")->Area().min.x, 32) << "the later sprite of a name wins";
    EXPECT_EQ(sheet->Item("elf")->Pivot(), glm::vec2(0.5f, 0));
    EXPECT_FALSE(sheet->Item("Human")) << "names are matched exactly";
}

TEST_F(DataAssets, HairStatAndRaidAbilityLookupsAnswerOnlyWhatTheyHold) {
    // Hair2 has a back and no front, and Hair3 is not listed at all, which separates a missing
    // side from a missing style.
    zip.Add("Hair.asset", R"(<HairAsset pixelsPerUnit="500">
        <Hair assetID="Hair1">
            <Sprite location="Back" icon="Pictures/Sheet.png"/>
            <Sprite location="Front" icon="Pictures/Tall.png"/>
        </Hair>
        <Hair assetID="Hair2"><Sprite location="Back" icon="Pictures/Sheet.png"/></Hair>
    </HairAsset>)");
    // ability2 is left out to show that a gap stays a gap: the third picture still answers to 3
    // and does not move up.
    zip.Add("Raid.asset",
            R"(<RaidAbilityAsset ability1="Pictures/Sheet.png" ability3="Pictures/Tall.png"/>)");

    // Health is listed twice, and here the first entry wins, the opposite of two namesakes in a
    // sheet.
    zip.Add("Stats.asset", R"(<StatInfoAsset>
        <StatInfo stat="Luck" displayName="Luck" icon="Pictures/Sheet.png"/>
        <StatInfo stat="Health" displayName="Vigour"/>
        <StatInfo stat="Health" displayName="Life"/>
    </StatInfoAsset>)");
    zip.Add("NoStats.asset", "<StatInfoAsset/>");

    const auto hair = LoadAs<HairAsset>("Hair");
    ASSERT_TRUE(hair);
    const auto* first = hair->Item("Hair1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSprite(HairLocation::Front)->SourceTexture()->Width(), 200);
    // The density is written once on the HairAsset element and reaches the sprites made for its
    // styles.
    EXPECT_EQ(first->GetSprite(HairLocation::Back)->PixelsPerUnit(), 500);
    EXPECT_FALSE(hair->Item("Hair2")->GetSprite(HairLocation::Front));
    EXPECT_FALSE(hair->Item("hair1")) << "ids differing in case are different styles";
    EXPECT_FALSE(hair->Item("Hair3"));

    const auto stats = LoadAs<StatInfoAsset>("Stats");
    ASSERT_TRUE(stats);
    ASSERT_TRUE(stats->ForStat(StatType::Health));
    EXPECT_EQ(stats->ForStat(StatType::Health)->displayName, "Vigour") << "the first entry of a stat";
    EXPECT_TRUE(stats->ForStat(StatType::Luck)->icon);
    EXPECT_FALSE(stats->ForStat(StatType::CritChance));
    EXPECT_FALSE(LoadAs<StatInfoAsset>("NoStats")->ForStat(StatType::Health));

    const auto raid = LoadAs<RaidAbilityAsset>("Raid");
    ASSERT_TRUE(raid);
    EXPECT_TRUE(raid->Item(1));
    EXPECT_FALSE(raid->Item(2));
    EXPECT_TRUE(raid->Item(3));
    // Abilities are counted from 1, so 0 answers none just as 4 does.
    EXPECT_FALSE(raid->Item(0));
    EXPECT_FALSE(raid->Item(4));
}

TEST_F(DataAssets, AnAssetThatCannotBeReadIsAnErrorNamingIt) {
    // The message column holds only how a message begins, as some go on with details that are not
    // fixed here. In "Outside" the rectangle runs from x = 60 to 92 on a picture 64 wide.
    const struct {
        const char* entry;
        const char* contents;
        const char* message;
    } cases[] = {
        {"Unknown.asset", "<Spaceship/>", "Data asset \"Unknown\": <Spaceship> is no kind of data asset"},
        {"Lost.asset", R"(<SpriteAsset sprite="Pictures/Gone.png"/>)",
         "Data asset \"Lost\": it names the picture \"Pictures/Gone.png\", which the archive lacks"},
        {"Outside.asset",
         R"(<SpritesheetAsset picture="Pictures/Sheet.png"><Sprite name="a" rect="60 0 32 32"/>
         </SpritesheetAsset>)",
         "Data asset \"Outside\": sprite \"a\": "},
        {"Damaged.asset", "<SpriteAsset", "Data asset \"Damaged\" is damaged: "},
        {"Density.asset", R"(<SpriteAsset pixelsPerUnit="0"/>)",
         "Data asset \"Density\": pixelsPerUnit must be above 0"},
    };
    // Everything goes in first because the first Load packs the archive. The broken entries must
    // not keep the archive from opening either, or the later cases could not be reached.
    for (const auto& [entry, contents, message] : cases) zip.Add(entry, contents);
    for (const auto& [entry, contents, message] : cases) {
        // Assets are asked for without their extension: "Unknown.asset" is loaded as "Unknown".
        const std::string name = std::string(entry).substr(0, std::string(entry).find('.'));
        try {
            // Has to throw, so reaching the next line is the failure. An exception that is not a
            // runtime_error is not caught here and fails the test as well.
            Load(name);
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(message)) << error.what();
        }
    }
}

TEST(HeadshotCrop, IsASquareOfTheShorterSideKeptInsideThePictureTheLowerBoundWinning) {
    const engine::Rect portrait{{0, 0}, {200, 400}};
    // The side is the scale times the shorter side; the square is centred on the given point and
    // then pushed inside. For (0.5, 0.66) at scale 1 the side is 200 and the middle (100, 264), so
    // it starts at (0, 164). For (0.5, 1) it would start at y = 300 and is pulled back to 400 -
    // 200 = 200.
    const struct {
        glm::vec2 center;
        float scale;
        engine::Rect crop;
    } cases[] = {
        {{0.5f, 0.66f}, 1, engine::Rect::FromSize({0, 164}, {200, 200})},
        {{0.5f, 1}, 1, engine::Rect::FromSize({0, 200}, {200, 200})},
        {{0, 0}, 0.5f, engine::Rect::FromSize({0, 0}, {100, 100})},
        {{0.5f, 0.66f}, 2, engine::Rect::FromSize({0, 0}, {400, 400})},
    };
    // In the last case the side is 400 on a picture 200 wide. Keeping the right edge inside would
    // need x = 200 - 400 = -200, but the lower bound of 0 wins, so the square sticks out on the
    // right.
    for (const auto& [center, scale, crop] : cases) {
        const auto got = NPCAsset::RestrictHeadShotRect(portrait, center, scale);
        // Compared with a margin because 0.66 has no exact float value.
        EXPECT_NEAR(got.min.x, crop.min.x, 1e-3) << center.x << "," << center.y << " x" << scale;
        EXPECT_NEAR(got.min.y, crop.min.y, 1e-3) << center.x << "," << center.y << " x" << scale;
        EXPECT_NEAR(got.Width(), crop.Width(), 1e-3);
        EXPECT_NEAR(got.Height(), crop.Height(), 1e-3);
    }
    // The first case again with the rectangle moved to (10, 20): the crop moves along with it, to
    // 10 + 0 and 20 + 164 = 184.
    const auto offset =
        NPCAsset::RestrictHeadShotRect(engine::Rect::FromSize({10, 20}, {200, 400}), {0.5f, 0.66f}, 1);
    EXPECT_EQ(offset.min, glm::vec2(10, 184)) << "the crop is placed within the rectangle";
}

TEST_F(DataAssets, AnAllyHeadshotIsItsOverrideOrACutOfItsArtMadeOnce) {
    // A scale of 2 asks for a 400 by 400 crop of art that is 200 wide, so the sprite is cut down
    // to the 200 by 400 that exist. Mage has both art and an override, and Ghost has neither.
    zip.Add("Knight.asset", R"(<AllyAsset fullFrontalArt="Pictures/Tall.png" headshotScale="2"/>)");
    zip.Add("Mage.asset",
            R"(<AllyAsset fullFrontalArt="Pictures/Tall.png" headshotOverride="Pictures/Sheet.png"/>)");
    zip.Add("Ghost.asset", "<AllyAsset/>");

    const auto knight = LoadAs<AllyAsset>("Knight");
    ASSERT_TRUE(knight);
    // The entry names no centre, so this is the default, the same point that the crop test above
    // uses.
    EXPECT_EQ(knight->headshotCenter, glm::vec2(0.5f, 0.66f));
    const auto headshot = knight->GetHeadshot();
    ASSERT_TRUE(headshot);
    EXPECT_EQ(headshot->Area(), engine::Rect::FromSize({0, 0}, {200, 400}))
        << "a crop past the picture's edge keeps what lies inside";
    EXPECT_EQ(knight->GetHeadshot(), headshot) << "made once";

    const auto mage = LoadAs<AllyAsset>("Mage");
    ASSERT_TRUE(mage);
    EXPECT_EQ(mage->GetHeadshot(), mage->headshotOverride);
    EXPECT_FALSE(LoadAs<AllyAsset>("Ghost")->GetHeadshot());
}

TEST(AllyArt, TextureRectanglesAreScaledByTheAspectAroundTheCentre) {
    AllyFullLengthAsset full;
    full.allyFullArt = engine::Texture::Solid(600, 900, engine::Color{1, 1, 1, 1});
    // The whole width is used, and the height is the picture's width over its height: 600 / 900 =
    // 2/3, centred on 0.5.
    const auto rect = full.ImageUVRect();
    EXPECT_NEAR(rect.Width(), 1, 1e-6);
    EXPECT_NEAR(rect.Height(), 1 / 1.5, 1e-6);
    EXPECT_NEAR(rect.Center().y, 0.5, 1e-6);

    full.allyFullArt = engine::Texture::Solid(100, 200, engine::Color{1, 1, 1, 1});
    // The height is 100 / 200 = 0.5, which leaves 0.25 above and below.
    EXPECT_EQ(full.ImageUVRect(), engine::Rect::FromSize({0, 0.25f}, {1, 0.5f}))
        << "a square from the middle";
    // The middle moves to 0.5 + 0.5 x 0.2 = 0.6, and taking off half of the width 0.5 gives 0.35.
    // With an unscaled offset it would be 0.45.
    const auto moved = AllyAsset::ToTextureUVRect({0.5f, 0.5f}, 0.5f, 1, {0.2f, 0});
    EXPECT_NEAR(moved.min.x, 0.35f, 1e-6) << "the offset is scaled";
    EXPECT_NEAR(moved.Width(), 0.5f, 1e-6);
}

TEST(SystemAssets, EveryInitBeforeTheSheetsArriveWaitsAndTheEventComesOnceAfterTheLast) {
    ArchiveServer server;
    TemporaryFolder data;
    ZipBuilder icons;
    icons.Add("Pictures/Icons.png", Png(64, 64));
    icons.Add("raceIcons.asset",
              R"(<SpritesheetAsset picture="Pictures/Icons.png"><Sprite name="human" rect="0 0 32 32"/>
                 </SpritesheetAsset>)");
    // Bears the name of a sheet but is a SpriteAsset, for the check below that StatIcons stays
    // none.
    icons.Add("statIcons.asset", R"(<SpriteAsset sprite="Pictures/Icons.png"/>)");
    // Comes before LoadManifest, from which the client learns which archives there are.
    server.Publish("battleicons", icons);
    ClientRun run(server, data.Path());
    run.LoadManifest();

    auto& assets = SystemAssets::Instance();
    int raised = 0;
    assets.OnAllAssetsLoaded.Add([&] { ++raised; });
    assets.Init();
    // This second Init arrives while the first is still waiting. It counts as a request of its
    // own, yet it must cause neither a second download nor a second event.
    assets.Init();
    EXPECT_EQ(assets.PendingRequests().size(), 2u);
    ASSERT_TRUE(run.StepUntil([&] { return assets.AllAssetsLoaded(); }));
    // Two more steps give a repeated event the chance to show itself before the count is read.
    run.Steps(2);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(server.CountOf("battleicons"), 1u);
    ASSERT_TRUE(assets.RaceIcons());
    EXPECT_TRUE(assets.RaceIcons()->Item("human"));
    EXPECT_FALSE(assets.ClassIcons()) << "a sheet the archive lacks stays none";
    EXPECT_FALSE(assets.StatIcons()) << "an asset of another class is not taken as a sheet";

    assets.Init();
    EXPECT_EQ(assets.PendingRequests().size(), 2u) << "once loaded, Init does nothing";
    run.manager->UnloadBundles(true);
    // Instance() is asked again, since the reference taken earlier need not stand for the state
    // after the release.
    EXPECT_FALSE(SystemAssets::Instance().AllAssetsLoaded()) << "a forced release starts afresh";
}

TEST(SystemAssets, WhenTheIconArchiveFailsTheSheetsStayNoneAndLoadingStillEnds) {
    ArchiveServer server;
    TemporaryFolder data;
    // The archive is listed for the client but has no contents published, so loading it ends in
    // failure.
    server.ListOnly("battleicons");
    ClientRun run(server, data.Path());
    run.LoadManifest();

    auto& assets = SystemAssets::Instance();
    bool raised = false;
    assets.OnAllAssetsLoaded.Add([&] { raised = true; });
    assets.Init();
    // Loaded here means that nothing is awaited any more, not that the sheets arrived. Otherwise
    // whoever waits for the event would wait forever after a failed download.
    ASSERT_TRUE(run.StepUntil([&] { return assets.AllAssetsLoaded(); }));
    EXPECT_TRUE(raised);
    EXPECT_FALSE(assets.AbilityIcons());
    EXPECT_FALSE(assets.RaceIcons());
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

TEST(DataAssetRequest, TakesTheAssetOfItsClassAmongEntriesOfOneName) {
    testing::ArchiveServer server;
    engine::testing::TemporaryFolder data;
    // The asset and the picture share the name Sword01 and differ only in their extension, so the
    // class asked for has to decide between them. Png can be used here because the unnamed
    // namespace blocks of one file are one namespace.
    server.Publish("item_equipment_sword01",
                   testing::ZipBuilder()
                       .Add("Sword01.asset", R"(<SpriteAsset sprite="Sword01.png"/>)")
                       .Add("Sword01.png", Png(16, 16)));
    testing::ClientRun run(server, data.Path());
    run.LoadManifest();

    const auto icon = run.manager->Load<SpriteAsset>("item_equipment_sword01", "Sword01");
    const auto picture = run.manager->Load<engine::Texture>("item_equipment_sword01", "Sword01");
    const auto sheet = run.manager->Load<SpritesheetAsset>("item_equipment_sword01", "Sword01");
    // The request for a class that is not there has to finish too, only without an asset, so all
    // three are awaited.
    ASSERT_TRUE(run.StepUntil([&] { return icon->IsDone() && picture->IsDone() && sheet->IsDone(); }));
    ASSERT_TRUE(icon->GetAsset());
    EXPECT_EQ(icon->GetAsset()->sprite->SourceTexture(), picture->GetAsset()) << "one picture, loaded once";
    EXPECT_FALSE(sheet->GetAsset()) << "no entry of that name is a sheet";
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

TEST(AllyArt, FillsARawImageWithTheFullFrontalAndTheFullLengthPictures) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    const auto node = engine::Node::Create("Art");
    app.ActiveScene().AddRoot(node);
    node->AddComponent<engine::RectTransform>();
    auto& raw = node->AddComponent<engine::RawImage>();
    // Set before SetFullFrontal, which works out the position from the pivot. At 0 in x the image
    // is shifted, and at 0.5 in y it stays at 0.
    node->Rect()->SetPivot({0, 0.5f});

    AllyAsset ally;
    ally.fullFrontalArt = engine::Texture::Solid(200, 400, engine::Color{});
    ally.fullFrontalScale = 0.5f;
    ally.SetFullFrontal(raw);
    EXPECT_EQ(raw.GetTexture(), ally.fullFrontalArt);
    // The picture's 200 by 400 times the scale of 0.5.
    EXPECT_EQ(node->Rect()->SizeDelta(), glm::vec2(100, 200));
    EXPECT_EQ(node->Rect()->AnchoredPosition(), glm::vec2(25, 0)) << "0.5 x 0.5 x 200 x (0.5 - pivot 0)";

    AllyFullLengthAsset full;
    full.allyFullArt = engine::Texture::Solid(600, 900, engine::Color{});
    full.SetAllyImage(&raw);
    EXPECT_EQ(raw.GetTexture(), full.allyFullArt);
    // UvRect holds x, y, width and height in that order. The height is 600 / 900 = 2/3, which
    // leaves 1/6 below and 1/6 above.
    EXPECT_NEAR(raw.UvRect().y, 1 / 6.0f, 1e-5f);
    EXPECT_NEAR(raw.UvRect().z, 1, 1e-5f);
    EXPECT_NEAR(raw.UvRect().w, 2 / 3.0f, 1e-5f);
    // No image at all is a permitted argument; the call simply has to return.
    full.SetAllyImage(nullptr);
}

}  // namespace
}  // namespace corvel
