/*
 * Takes a published scene template through manifest, download and load, and checks that its
 * sprites resolve from two archives. The scene entry sits in one archive and names a sprite there
 * and another in the archive it depends on. Once the archives are unloaded, the sprite's resource
 * path must stop resolving as well.
 */
#include <gtest/gtest.h>

#include "../avatars/DollFixture.h"
#include "ClientRun.h"
#include "engine/render/SpriteRenderer.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::Png;
using testing::ZipBuilder;

// The archive, sheet and sprite names together form the resource path: sprite "spark" on sheet
// "sparks" in ability_fire is found as ability_fire/sparks/spark.
ZipBuilder SheetArchive(const std::string& sheet, const std::string& sprite) {
    ZipBuilder zip;
    zip.Add(sheet + ".png", Png(16, 8))
        .Add(sheet + ".asset", "<SpritesheetAsset picture=\"" + sheet + ".png\"><Sprite name=\"" + sprite +
                                   "\" rect=\"0 0 8 8\"/></SpritesheetAsset>");
    return zip;
}

TEST(ArchiveResources, ATemplateNamesTheSpritesOfItsOwnArchiveAndOfThoseItNeeds) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("shared_stars", SheetArchive("sky", "star"));
    auto effect = SheetArchive("sparks", "spark");
    effect.Add("fire.xml", R"(<Scene><Node name="Fire">
        <SpriteRenderer sprite="ability_fire/sparks/spark"/>
        <Node name="Glow"><SpriteRenderer sprite="shared_stars/sky/star"/></Node>
    </Node></Scene>)");
    // The dependency list is what brings in shared_stars, since the load below names ability_fire
    // alone.
    server.Publish("ability_fire", effect, {"shared_stars"});
    ClientRun run(server, data.Path());
    run.LoadManifest();

    const auto request = run.manager->Load<engine::Node>("ability_fire", "fire");
    ASSERT_TRUE(run.StepUntil([&] { return request->IsDone(); }));
    const auto fire = request->GetAsset();
    ASSERT_TRUE(fire) << request->DownloadError().value_or("no error");
    const auto* spark = fire->GetComponent<engine::SpriteRenderer>()->Sprite();
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->Name(), "spark");
    const auto* star = fire->Find("Glow")->GetComponent<engine::SpriteRenderer>()->Sprite();
    ASSERT_TRUE(star);
    EXPECT_EQ(star->Name(), "star");

    run.manager->UnloadBundles(true);
    EXPECT_FALSE(run.app.Resources().Load("ability_fire/sparks/spark")) << "withdrawn with the archive";
}

}  // namespace
}  // namespace corvel
