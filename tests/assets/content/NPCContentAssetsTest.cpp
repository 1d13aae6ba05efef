/*
 * Publishes small archives on a test content server and checks which figure and which background
 * NPCContentAssets picks for an NPC record. NPC builds the record, the fixture gives the client
 * its manifest and presets, and Await steps that client until the task is done. The figure's type
 * tells its source: a SpriteAvatar comes from the NPC's own asset, a PaperDollAvatar from a preset
 * in the codex.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../../engine/platform/TemporaryFolder.h"
#include "../archives/ClientRun.h"
#include "../avatars/DollFixture.h"
#include "assets/avatars/IAvatar.h"
#include "assets/content/NPCContentAssets.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "foundation/async/AsyncUtil.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::Png;
using testing::ZipBuilder;

// An empty background still writes the attribute, as background="", which is why npc_bare gives an
// empty id in the table below and not a missing one.
ZipBuilder NPCArchive(const std::string& asset, const std::string& background) {
    ZipBuilder zip;
    zip.Add("avatar.png", Png())
        .Add(asset + ".asset", "<NPCAsset avatarType=\"Sprite\" background=\"" + background +
                                   "\">\n  <SpriteAvatar avatarSprite=\"avatar.png\"/>\n</NPCAsset>\n");
    return zip;
}

/// A content server with two NPC assets (one with a background, one without), and an avatar preset.
class NPCContentAssetsTest : public ::testing::Test {
protected:
    NPCContentAssetsTest() {
        // The archive's name is "npc_" and then the asset id, so the id npc_holt is found in
        // npc_npc_holt. Both are published before the client loads its manifest.
        server.Publish("npc_npc_holt", NPCArchive("npc_holt", "bg_town"));
        server.Publish("npc_npc_bare", NPCArchive("npc_bare", ""));
        run.LoadManifest();
        Codex::AvatarBook().Load(R"({"miller": {"_id": "miller",
            "appearance": {"gender": "Female", "skinID": 2, "headID": 1, "hairColorID": 3, "hairID": 4},
            "equipmentSlots": {"Chest": "vest", "Feet": "boots"}}})");
    }

    template <class T>
    T Await(engine::Task<T> task) {
        const auto running = AsyncUtil::RunAsynchronously(task);
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and this method has
        // to return one.
        EXPECT_TRUE(run.StepUntil([&] { return running.IsDone(); }));
        return running.Result();
    }

    TemporaryFolder data;
    ArchiveServer server;
    // Built from the two members above, so it must stay declared after them; it is also destroyed
    // before them.
    ClientRun run{server, data.Path()};
};

std::shared_ptr<NPCContentData> NPC(std::optional<std::string> assetID, std::optional<std::string> avatarID,
                                    std::optional<std::string> backgroundID) {
    auto npc = std::make_shared<NPCContentData>();
    npc->id = "npc";
    npc->assetID = std::move(assetID);
    npc->avatarID = std::move(avatarID);
    npc->backgroundID = std::move(backgroundID);
    return npc;
}

TEST_F(NPCContentAssetsTest, TheOwnAssetGivesFigureAndBackgroundElseThePresetAndTheContentsBackground) {
    using Id = std::optional<std::string>;
    // An asset id goes before a preset even when the asset cannot be had: npc_gone with miller
    // gives no figure. For the background the record's id goes before the asset's, so npc_holt
    // with bg_own gives bg_own and not bg_town. With neither asset nor preset id, the record's
    // background is not given either.
    const struct {
        Id assetID, avatarID, backgroundID;
        bool sprite, paperDoll;
        Id background;
    } cases[] = {
        {"npc_holt", "miller", std::nullopt, true, false, "bg_town"},
        {"npc_holt", std::nullopt, "bg_own", true, false, "bg_own"},
        {"npc_bare", std::nullopt, std::nullopt, true, false, ""},
        // The record's background stands behind an NPC whose own asset did not come.
        {"npc_gone", "miller", "bg_own", false, false, "bg_own"},
        {"npc_gone", "miller", std::nullopt, false, false, std::nullopt},
        {std::nullopt, "miller", "bg_own", false, true, "bg_own"},
        {std::nullopt, "unknown", "bg_own", false, false, "bg_own"},
        {std::nullopt, std::nullopt, "bg_own", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assetID.value_or("no asset") + " / " + c.avatarID.value_or("no preset"));
        const auto npc = NPC(c.assetID, c.avatarID, c.backgroundID);
        const auto avatar = Await(NPCContentAssets::GetAvatarDataAsync(npc));
        // Casting a null avatar gives null too, so rows without a figure need no branch; the third
        // check catches an avatar of some other type.
        EXPECT_EQ(dynamic_cast<SpriteAvatar*>(avatar.get()) != nullptr, c.sprite);
        EXPECT_EQ(dynamic_cast<PaperDollAvatar*>(avatar.get()) != nullptr, c.paperDoll);
        EXPECT_EQ(avatar != nullptr, c.sprite || c.paperDoll);
        EXPECT_EQ(Await(NPCContentAssets::GetBackgroundIDAsync(npc)), c.background);
    }
}

TEST_F(NPCContentAssetsTest, APresetDollWearsThePresetsLookAndItsEquipmentInSlotOrder) {
    const auto avatar =
        Await(NPCContentAssets::GetAvatarDataAsync(NPC(std::nullopt, "miller", std::nullopt)));
    const auto* doll = dynamic_cast<PaperDollAvatar*>(avatar.get());
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->gender, Gender::Female);
    EXPECT_EQ(doll->hairID, 4);
    EXPECT_EQ(doll->equipment, (std::vector<std::string>{"vest", "boots"}));
}

TEST_F(NPCContentAssetsTest, PreloadingFinishesAlsoWhenNothingCanBeHad) {
    for (const auto& npc :
         {NPC("npc_gone", std::nullopt, "bg_gone"), NPC(std::nullopt, std::nullopt, std::nullopt),
          NPC("npc_holt", std::nullopt, std::nullopt)}) {
        const auto running = AsyncUtil::RunAsynchronously(NPCContentAssets::PreloadAssets(npc));
        EXPECT_TRUE(run.StepUntil([&] { return running.IsDone(); }));
        // A failed task can be done as well, so success is asked for separately: a missing archive
        // must not fail the preload.
        EXPECT_TRUE(running.IsSucceeded());
    }
}

}  // namespace
}  // namespace corvel
