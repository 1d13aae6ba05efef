/*
 * Dresses a doll in equipment fetched from a loopback server and checks which layers each slot
 * fills, hides or leaves alone. An item id leads through the equipment book to an asset name, and
 * that name with the figure's body shape picks the archive, such as "equipment_helm_male". Setup
 * must come before any dressing, because it gives the equipment its body shape and the appearance
 * whose hair it may hide. Updates are tasks, so the tests step frames until they end.
 */
#include <gtest/gtest.h>

#include "../archives/ClientRun.h"
#include "DollFixture.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"

namespace corvel {
namespace {

using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::Doll;
using testing::Png;
using testing::ZipBuilder;

// Packs one picture and one asset description into an archive. The XML passed in has to call the
// picture "Part.png", the name it is stored under here.
ZipBuilder Piece(const std::string& asset, const std::string& xml) {
    ZipBuilder zip;
    zip.Add("Part.png", Png()).Add(asset + ".asset", xml);
    return zip;
}

/// A content server with equipment of every drawn kind, a client with its equipment book, and a doll.
class AvatarEquipmentTest : public ::testing::Test {
protected:
    // The helms differ on purpose: the female one has toggle="true" and leaves the hair showing,
    // while the male and neutral ones cover it. The amulet gets a book record but no archive.
    AvatarEquipmentTest() {
        server.Publish("equipment_helm_male", Piece("Helm", R"(<EquipmentToggleAsset sprite="Part.png"/>)"));
        server.Publish("equipment_helm_female",
                       Piece("Helm", R"(<EquipmentToggleAsset sprite="Part.png" toggle="true"/>)"));
        server.Publish("equipment_helm_neutral",
                       Piece("Helm", R"(<EquipmentToggleAsset sprite="Part.png"/>)"));
        server.Publish("equipment_trousers_male",
                       Piece("Trousers", R"(<EquipmentLegsAsset waist="Part.png" leftLeg="Part.png"/>)"));
        server.Publish("equipment_sword_male",
                       Piece("Sword", R"(<EquipmentToggleAsset sprite="Part.png" toggle="true"/>)"));
        server.Publish("equipment_robe_male", Piece("Robe", R"(<EquipmentGeneralAsset sprite="Part.png"/>)"));
        run.LoadManifest();
        EquipmentBook::Content book;
        for (const auto& [id, asset] : {std::pair{"helm_01", "Helm"},
                                        {"trousers_01", "Trousers"},
                                        {"sword_01", "Sword"},
                                        {"amulet_01", "Amulet"},
                                        {"robe_01", "Robe"}}) {
            // The records carry no slot type here. These tests name the slot themselves, as the
            // key in the map they pass to Dress.
            auto record = std::make_shared<EquipmentContentData>();
            record->itemID = id;
            record->assetID = asset;
            book.insert_or_assign(id, record);
        }
        Codex::EquipmentBook().SetContent(std::move(book));
        doll.equipment->Setup(Gender::Male, doll.appearance);
        doll.appearance->UpdateAppearance({Gender::Male, 0, 0, 0, 0});
    }

    /// Applies the slots and steps until the update is done.
    void Dress(EquippableSlots::SlotMap slots) {
        // A failed assertion below returns from Dress alone, and the calling test carries on with
        // its own checks.
        const auto update =
            doll.equipment->UpdateEquipementSlotsAsync(std::make_shared<EquippableSlots>(std::move(slots)));
        ASSERT_TRUE(run.StepUntil([&] { return update.IsDone(); }));
        ASSERT_TRUE(update.IsSucceeded());
    }

    ArchiveServer server;
    TemporaryFolder data;
    ClientRun run{server, data.Path()};
    Doll doll{run.app};
};

TEST_F(AvatarEquipmentTest, DrawsEachSlotIntoItsLayersAndNeverFetchesUndrawnSlots) {
    Dress({{EquipmentSlotType::Head, "helm_01"},
           {EquipmentSlotType::Neck, "amulet_01"},
           {EquipmentSlotType::Legs, "trousers_01"},
           {EquipmentSlotType::MainHand, "sword_01"}});
    EXPECT_TRUE(doll.Layer("EquipHead").Sprite());
    EXPECT_FALSE(doll.Shown("HairFront")) << "this helm covers the hair";
    EXPECT_FALSE(doll.Shown("HairBack"));
    EXPECT_FALSE(doll.Shown("Shorts")) << "trousers hide the clothes";
    EXPECT_TRUE(doll.Layer("EquipWaist").Sprite());
    EXPECT_TRUE(doll.Layer("EquipLeftLeg").Sprite());
    // The trousers asset names a waist and a left leg but no right leg, so that layer ends up
    // empty.
    EXPECT_FALSE(doll.Layer("EquipRightLeg").Sprite()) << "a missing picture clears its layer";
    EXPECT_TRUE(doll.Layer("MainHandOver").Sprite()) << "a toggled weapon is drawn over the body";
    EXPECT_FALSE(doll.Layer("MainHand").Sprite());
    // The amulet has a record in the book, so the count of zero comes from its slot: Neck is not
    // drawn, and no request is sent.
    EXPECT_EQ(server.CountOf("equipment_amulet_male"), 0u);

    // The next outfit shows hair and clothes again before it loads; an unknown item changes nothing.
    Dress({{EquipmentSlotType::Chest, "robe_01"}, {EquipmentSlotType::Legs, "no_such_item"}});
    EXPECT_TRUE(doll.Shown("HairFront"));
    EXPECT_TRUE(doll.Shown("Shorts"));
    EXPECT_TRUE(doll.Layer("EquipBody").Sprite());
    EXPECT_TRUE(doll.Layer("EquipHead").Sprite()) << "a slot absent from the map keeps its picture";

    doll.equipment->ClearEquipement();
    for (auto* layer : doll.equipment->Layers())
        if (layer) EXPECT_FALSE(layer->Sprite()) << layer->Owner().Name();
}

TEST_F(AvatarEquipmentTest, EachBodyShapeDressesFromItsOwnArchiveAndNoneWearsTheMaleOne) {
    const struct {
        Gender gender;
        const char* archive;
        bool hairShows;
    } cases[] = {{Gender::Male, "equipment_helm_male", false},
                 {Gender::Female, "equipment_helm_female", true},
                 {Gender::Neutral, "equipment_helm_neutral", false},
                 {Gender::None, "equipment_helm_male", false}};
    for (const auto& [gender, archive, hairShows] : cases) {
        // Setup is called again on the same doll to change its body shape. Hair hidden by one case
        // does not leak into the next, because every outfit shows the hair again before it loads.
        doll.equipment->Setup(gender, doll.appearance);
        Dress({{EquipmentSlotType::Head, "helm_01"}});
        // Gender::None comes last and uses the male archive, which the first case has already
        // fetched, so its count is still 1.
        EXPECT_EQ(server.CountOf(archive), 1u) << archive;
        EXPECT_EQ(doll.Shown("HairFront"), hairShows) << archive;
    }
}

TEST_F(AvatarEquipmentTest, AnEmptyMapChangesNothingAndADestroyedFigureStopsTheUpdate) {
    // Hides the clothes first. A real update would show them again, so finding them still hidden
    // proves that neither the empty map nor the null one started anything.
    doll.equipment->ShowClothes(false);
    const auto nothing = doll.equipment->UpdateEquipementSlotsAsync(std::make_shared<EquippableSlots>());
    EXPECT_TRUE(nothing.IsDone());
    EXPECT_TRUE(doll.equipment->UpdateEquipementSlotsAsync(nullptr).IsDone());
    EXPECT_FALSE(doll.Shown("Shorts"));

    const auto update =
        doll.equipment->UpdateEquipementSlotsAsync(std::make_shared<EquippableSlots>(EquippableSlots::SlotMap{
            {EquipmentSlotType::Head, "helm_01"}, {EquipmentSlotType::Legs, "trousers_01"}}));
    // Destroys the figure straight after the update of two slots was started. The task must still
    // end, and end as a success, without the figure's layers.
    run.app.DestroyImmediate(*doll.root);
    ASSERT_TRUE(run.StepUntil([&] { return update.IsDone(); }));
    EXPECT_TRUE(update.IsSucceeded());
}

// The rule is static and needs no figure. Every slot is checked against the four exceptions, so a
// newly added slot fails here unless it is drawn or listed.
TEST(AvatarEquipmentSlots, OnlyNineSlotsAreDrawn) {
    for (const auto slot : AllEquipmentSlots()) {
        const bool drawn = slot != EquipmentSlotType::None && slot != EquipmentSlotType::Neck &&
                           slot != EquipmentSlotType::Waist && slot != EquipmentSlotType::Ring;
        EXPECT_EQ(AvatarEquipment::WillLoadEquipmentSlotAsset(slot), drawn) << engine::EnumName(slot);
    }
}

}  // namespace
}  // namespace corvel
