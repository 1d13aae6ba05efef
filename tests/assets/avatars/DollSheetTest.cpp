/*
 * Runs the packed dolls through a client under test: a server hands out the archives from the
 * build, the client loads their manifest, and AvatarDisplay puts figures together from them. One
 * test compares the set of drawn layers before and after archives are released; the other renders
 * nine figures with their headshots and pastes them into one picture. Both keep the same order:
 * serve the archives, register the UI and avatar types, load the manifest, fill the equipment
 * book, and only then ask for a figure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "../../engine/platform/TemporaryFolder.h"
#include "../archives/ClientRun.h"
#include "BuildPaths.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/AvatarTypes.h"
#include "assets/avatars/IAvatar.h"
#include "assets/avatars/PlayerIconUtil.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/graphics/Image.h"
#include "ui/UITypes.h"

namespace corvel {
namespace {

namespace fs = std::filesystem;
using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;

// Width in pixels of one figure's column on the sheet. Paste does not scale, so the doll's render
// target is made exactly this wide.
constexpr int CELL_WIDTH = 256;
constexpr int DOLL_HEIGHT = 512;

// Opened as binary so that the bytes arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Copies a picture into the sheet with its lower-left corner at x, y (from the sheet's lower left).
void Paste(engine::Texture& sheet, const engine::Texture& picture, int x, int y) {
    std::vector<std::uint8_t> block;
    block.reserve(static_cast<std::size_t>(picture.Width() * picture.Height() * 4));
    // The block is filled from the top row down while PixelAt counts rows from the bottom up, so
    // the loop starts at the highest row.
    for (int row = picture.Height() - 1; row >= 0; --row)
        for (int column = 0; column < picture.Width(); ++column) {
            const auto colour = picture.PixelAt(column, row);
            // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, while 1 becomes 255.5 and
            // is cut to 255. The clamp comes first because a value outside 0 to 1 would not fit
            // the byte.
            for (const float channel : {colour.r, colour.g, colour.b, colour.a})
                block.push_back(static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f));
        }
    // WriteBlock takes the block's upper edge, counted from the top of the sheet. On a sheet 512 +
    // H high, a doll 512 high pasted at y = H starts at row 0, and a headshot H high pasted at y =
    // 0 starts at row 512.
    sheet.WriteBlock(x, sheet.Height() - y - picture.Height(), picture.Width(), picture.Height(), block);
}

/// Serves the archives that the build packed, as the content server does.
void ServeThePackedArchives(ArchiveServer& server) {
    const fs::path served = fs::path(corvel::build::SERVED_ARCHIVES) / "Linux";
    // The folder Linux holds a file of the same name, whose presence is taken as the sign that the
    // build has packed the art. Checking it first gives a readable message, where the directory
    // iterator would throw on a missing folder.
    ASSERT_TRUE(fs::exists(served / "Linux")) << "the sample art is packed by the build";
    for (const auto& file : fs::directory_iterator(served))
        server.Set(ArchiveServer::PathOf(file.path().filename().string()),
                   testing::Reply::Answer(200, "OK", Bytes(file.path())));
}

/// The names of the figure's layers that show a picture.
std::set<std::string> DrawnParts(const AvatarDisplay& display) {
    // A set drops order and repeats, so two figures compare equal when the same layer names are
    // drawn, whichever order the renderers come in. Inactive nodes are searched too, so a
    // switched-off layer that still holds a picture counts.
    std::set<std::string> parts;
    for (const auto* layer :
         display.Figure()->GetComponentsInChildren<engine::SpriteRenderer>(engine::Search::IncludeInactive))
        if (layer->Sprite()) parts.insert(layer->Owner().Name());
    return parts;
}

/// The archives of a figure are let go when nobody asked for them for a while, and all of them when the
/// content changes; the figures on the screen, and those made afterwards from the template kept for the
/// run, still draw every part: body, face and hair as well as what they wear.
TEST(PackedDolls, AFigureKeepsEveryPartWhenTheArchivesItCameFromAreLetGo) {
    ArchiveServer server;
    ServeThePackedArchives(server);
    // A failed ASSERT inside the helper leaves only the helper, so the test has to ask for the
    // failure and stop by itself.
    if (HasFatalFailure()) return;
    TemporaryFolder data;
    ClientRun run(server, data.Path(), corvel::build::BUILT_PACKAGE);
    RegisterUITypes(run.app);
    RegisterAvatarTypes(run.app);
    run.LoadManifest();
    EquipmentBook::Content book;
    // Only the first entry spells out std::pair; the braces after it take their type from that
    // one.
    for (const auto& [id, slot] : {std::pair{"wanderers_hood", EquipmentSlotType::Head},
                                   {"ringmail_vest", EquipmentSlotType::Chest},
                                   {"ember_blade", EquipmentSlotType::MainHand}}) {
        auto record = std::make_shared<EquipmentContentData>();
        // One string serves as both item id and asset id, and the slot map below refers to the
        // item by it.
        record->itemID = id;
        record->assetID = id;
        record->equipmentSlotType = slot;
        book.insert_or_assign(id, record);
    }
    // The outfit holds nothing but item ids, so the records go into the book before a figure is
    // dressed.
    Codex::EquipmentBook().SetContent(std::move(book));
    const auto hero = std::make_shared<PaperDollAvatar::PaperDollAvatarVisualData>(
        AppearanceData{Gender::Male, 2, 1, 3, 0},
        EquippableSlots(EquippableSlots::SlotMap{{EquipmentSlotType::Head, "wanderers_hood"},
                                                 {EquipmentSlotType::Chest, "ringmail_vest"},
                                                 {EquipmentSlotType::MainHand, "ember_blade"}}));
    // Puts up another stand with the same hero and steps the client until the display is done. It
    // uses EXPECT because ASSERT returns without a value, which a lambda that returns a pointer
    // cannot do. The test never destroys the stands, so the pointers stay usable for the later
    // comparisons.
    const auto show = [&] {
        auto& display = run.app.CreateNode("Stand").AddComponent<AvatarDisplay>();
        const auto shown = display.ShowAvatar(hero, false);
        EXPECT_TRUE(run.StepUntil([&] { return shown.IsDone(); }));
        EXPECT_TRUE(display.Ready());
        return &display;
    };
    auto* first = show();
    ASSERT_TRUE(first->Figure());
    const auto whole = DrawnParts(*first);
    // The lower limit matters: if nothing were drawn to begin with, empty sets would agree below
    // and the test would pass without proving anything.
    ASSERT_GE(whole.size(), 12u) << "a body, a face, hair and three pieces";
    const auto loaded = [&](const std::string& name) {
        const auto keys = run.manager->AvailableBundleKeys();
        return std::find(keys.begin(), keys.end(), name) != keys.end();
    };
    // Confirms that the archive is loaded at this point, without which its absence further down
    // would mean nothing.
    ASSERT_TRUE(loaded("avatar_male"));

    // Five minutes on, the manager's next pass lets the doll's archive go: nobody asked for it since.
    run.clock += std::chrono::seconds(301);
    // Moving the clock is not enough by itself: the pass runs once in so many frames, so a full
    // interval is stepped to be sure of meeting one.
    run.Steps(int(AssetManager::EXPIRY_PASS_FRAMES));
    ASSERT_FALSE(loaded("avatar_male"));
    EXPECT_EQ(DrawnParts(*first), whole) << "the figure on the screen";
    auto* second = show();
    EXPECT_EQ(DrawnParts(*second), whole) << "a figure made afterwards from the kept template";

    // New content lets every archive go at once, and the template with them.
    run.manager->UnloadBundles(true);
    // The two older figures are checked before a third is made, because loading the template again
    // could hide pictures that they had lost.
    EXPECT_EQ(DrawnParts(*first), whole);
    EXPECT_EQ(DrawnParts(*second), whole);
    EXPECT_EQ(DrawnParts(*show()), whole) << "a figure of the template loaded again";
}

/// The packed dolls in several looks and outfits, each with its headshot, drawn through the game's own
/// archives, display and headshot camera onto one sheet under build/screens.
TEST(DollSheet, DressesEveryBodyShapeInSeveralLooksAndOutfitsAndPhotographsTheirHeads) {
    ArchiveServer server;
    ServeThePackedArchives(server);
    if (HasFatalFailure()) return;
    TemporaryFolder data;
    ClientRun run(server, data.Path(), corvel::build::BUILT_PACKAGE);
    // The packed dolls carry the widget that keeps a dialogue's text off the figure, as the game knows it.
    RegisterUITypes(run.app);
    RegisterAvatarTypes(run.app);
    run.LoadManifest();
    ASSERT_TRUE(run.manager->AssetBundleManifest());

    // An id worn in one of the outfits below has to appear in this list, with the slot it is worn
    // in.
    const std::vector<std::pair<std::string, EquipmentSlotType>> items = {
        {"wanderers_hood", EquipmentSlotType::Head},     {"ringmail_vest", EquipmentSlotType::Chest},
        {"traveller_breeches", EquipmentSlotType::Legs}, {"mudwalker_boots", EquipmentSlotType::Feet},
        {"ashwood_staff", EquipmentSlotType::MainHand},  {"boarhide_mantle", EquipmentSlotType::Shoulders},
        {"tanned_gloves", EquipmentSlotType::Hands},     {"gnomish_goggles", EquipmentSlotType::Head},
        {"grey_cloak", EquipmentSlotType::Back},         {"ember_blade", EquipmentSlotType::MainHand},
        {"oak_buckler", EquipmentSlotType::OffHand},
    };
    EquipmentBook::Content book;
    for (const auto& [id, slot] : items) {
        auto record = std::make_shared<EquipmentContentData>();
        record->itemID = id;
        record->assetID = id;
        record->equipmentSlotType = slot;
        book.insert_or_assign(id, record);
    }
    Codex::EquipmentBook().SetContent(std::move(book));
    const std::vector<EquippableSlots::SlotMap> outfits = {
        {},
        {{EquipmentSlotType::Head, "wanderers_hood"},
         {EquipmentSlotType::Shoulders, "boarhide_mantle"},
         {EquipmentSlotType::Chest, "ringmail_vest"},
         {EquipmentSlotType::Hands, "tanned_gloves"},
         {EquipmentSlotType::Legs, "traveller_breeches"},
         {EquipmentSlotType::Feet, "mudwalker_boots"},
         {EquipmentSlotType::MainHand, "ashwood_staff"}},
        {{EquipmentSlotType::Head, "gnomish_goggles"},
         {EquipmentSlotType::Back, "grey_cloak"},
         {EquipmentSlotType::MainHand, "ember_blade"},
         {EquipmentSlotType::OffHand, "oak_buckler"}},
    };
    // Indexed by the outfit's number, so there must be at least as many looks as outfits, three of
    // each here. The gender written here does not count, as the loop replaces it with the one
    // being drawn.
    const std::vector<AppearanceData> looks = {
        {Gender::Male, 2, 0, 7, 0}, {Gender::Male, 8, 3, 2, 5}, {Gender::Male, 5, 4, 11, 8}};
    const Gender genders[] = {Gender::Male, Gender::Female, Gender::Neutral};

    // Three genders times three outfits give 9 columns, so the sheet is 9 x 256 = 2304 pixels
    // wide. The dolls fill the upper 512 rows and the headshots the band below them.
    const int columns = static_cast<int>(std::size(genders) * outfits.size());
    const auto sheet = engine::Texture::Solid(columns * CELL_WIDTH, DOLL_HEIGHT + PlayerIconUtil::HEIGHT,
                                              {0.09f, 0.075f, 0.12f, 1}, "dolls");
    auto& cameraNode = run.app.CreateNode("SheetCamera");
    auto& camera = cameraNode.AddComponent<engine::CameraComponent>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.25f);
    camera.SetBackground({0.15f, 0.125f, 0.2f, 1});
    // The camera is placed 5 units from the figure along z, which lies between the planes at 0.1
    // and 10.
    camera.SetClipPlanes(0.1f, 10);

    // Runs on across both loops, so a figure's column is the gender's index x 3 + outfit: the
    // second gender in its third outfit lands in column 1 x 3 + 2 = 5.
    int column = 0;
    for (const Gender gender : genders) {
        for (std::size_t outfit = 0; outfit < outfits.size(); ++outfit, ++column) {
            auto look = looks[outfit];
            look.gender = gender;
            const auto visual = std::make_shared<PaperDollAvatar::PaperDollAvatarVisualData>(
                look, EquippableSlots(outfits[outfit]));
            // Places go from x = 20 for the first column to x = 180 for the ninth, so figures
            // stand apart from one another and from whatever is at the origin.
            const glm::vec3 place{20.0f * (column + 1), 0, 0};
            auto& stand = run.app.CreateNode("Stand");
            stand.SetWorldPosition(place);
            auto& display = stand.AddComponent<AvatarDisplay>();
            const auto shown = display.ShowAvatar(visual, false);
            // The figure is put together over several steps, and a render before the display is
            // done would show it unfinished.
            ASSERT_TRUE(run.StepUntil([&] { return shown.IsDone(); }));
            ASSERT_TRUE(display.Ready()) << engine::EnumName(gender) << " outfit " << outfit;

            cameraNode.SetWorldPosition(place + glm::vec3(0, 1.15f, -5));
            const auto target = engine::Texture::CreateRenderTarget(CELL_WIDTH, DOLL_HEIGHT);
            camera.SetTargetTexture(target);
            // Renders right here and not in some later frame, so the target holds this figure
            // before Paste reads its pixels.
            camera.Render();
            Paste(*sheet, *target, column * CELL_WIDTH, PlayerIconUtil::HEIGHT);

            auto& portrait = run.app.CreateNode("Portrait").AddComponent<engine::Image>();
            // The headshot takes a path of its own, which is why it is given the look and the
            // slots and not the stand. It has no handle to wait on; the image receiving a sprite
            // is the sign that it is finished.
            PlayerIconUtil::TryRequestAndDrawPortrait(look, EquippableSlots(outfits[outfit]), &portrait);
            ASSERT_TRUE(run.StepUntil([&] { return portrait.GetSprite() != nullptr; }));
            Paste(*sheet, *portrait.GetSprite()->SourceTexture(), column * CELL_WIDTH, 0);
            // Both pictures have been copied into the sheet by now, so the figure is no longer
            // needed.
            run.app.Destroy(stand);
        }
    }
    // Takes the last render target off the camera, as it was made for one turn of the loop only.
    camera.SetTargetTexture(nullptr);
    // Makes whatever folders are missing on the path and does nothing when they exist, so that
    // SavePng has a place to write to.
    fs::create_directories(corvel::build::SCREENS_DIR);
    sheet->SavePng(fs::path(corvel::build::SCREENS_DIR) / "dolls.png");
}

}  // namespace
}  // namespace corvel
