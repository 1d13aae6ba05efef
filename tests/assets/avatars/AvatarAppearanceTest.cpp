/*
 * Checks how a paper doll's looks, given as table indexes, turn into tints and pictures on its
 * named layers. The fixture builds one doll inside a bare application; each test changes the look
 * through the doll's appearance component and reads the layers straight back, with no frame
 * stepped in between. Setters clamp what they store, while a whole look passed to UpdateAppearance
 * is stored as given and clamped for drawing. Hair needs its own cases, since its pictures come
 * from a separate asset that may lack a style or be absent.
 */
#include <gtest/gtest.h>

#include "DollFixture.h"

namespace corvel {
namespace {

using testing::Doll;

// Takes channels from 0 to 255 and scales them to the engine's 0 to 1, so 51 becomes 0.2. Alpha is
// fixed at 1.
engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

class AvatarAppearanceTest : public ::testing::Test {
protected:
    // Must stay above the doll, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    engine::Application app{engine::Application::Options{{}, 1, true}};
    Doll doll{app};
};

// Indexes start at 0 but names at 1, so index 4 is "Head5". The sizes are asserted first because a
// shorter table would make the indexing below run past its end.
TEST(AvatarAppearanceTables, HoldTheNamedHeadsHairsAndColours) {
    ASSERT_EQ(AvatarAppearance::Head::Heads.size(), 5u);
    EXPECT_EQ(AvatarAppearance::Head::Heads[4].AssetName, "Head5");
    EXPECT_EQ(AvatarAppearance::Head::Heads[0].DisplayName, "Head 1");
    ASSERT_EQ(AvatarAppearance::Hair::Hairs.size(), 9u);
    EXPECT_EQ(AvatarAppearance::Hair::Hairs[8].AssetName, "Hair9");
    EXPECT_EQ(AvatarAppearance::Hair::Hairs[8].DisplayName, "Hair 9");
    ASSERT_EQ(AvatarAppearance::HairColor::Colors.size(), 12u);
    EXPECT_EQ(AvatarAppearance::HairColor::Colors[11].Color, Rgb(84, 62, 42));
    ASSERT_EQ(AvatarAppearance::SkinColor::Colors.size(), 11u);
    EXPECT_EQ(AvatarAppearance::SkinColor::Colors[10].HighlightColor, Rgb(43, 78, 118));
}

TEST_F(AvatarAppearanceTest, DrawsALookOnItsLayers) {
    // The numbers after the gender are skin, head, hair colour and hair style. Hair style 2
    // therefore draws "Hair3Front" and "Hair3Back", and head 0 draws "Head1".
    doll.appearance->UpdateAppearance({Gender::Female, 1, 0, 7, 2});
    EXPECT_EQ(doll.Layer("Torso").GetColor(), Rgb(246, 217, 217));
    EXPECT_EQ(doll.Layer("Arm").GetColor(), Rgb(246, 217, 217));
    EXPECT_EQ(doll.Layer("Eyes").GetColor(), Rgb(214, 255, 255));
    EXPECT_EQ(doll.Layer("HairFront").GetColor(), Rgb(112, 46, 31));
    EXPECT_EQ(doll.Layer("HairBack").GetColor(), Rgb(112, 46, 31));
    EXPECT_EQ(doll.PictureOf("Face"), "Head1");
    EXPECT_EQ(doll.PictureOf("HairFront"), "Hair3Front");
    EXPECT_EQ(doll.PictureOf("HairBack"), "Hair3Back");
    EXPECT_EQ(doll.appearance->Gender(), Gender::Female);
}

TEST_F(AvatarAppearanceTest, SettersClampIntoTheirTables) {
    // Nine hairs give the indexes 0 to 8, so 20 is stored as 8. The getter returns the clamped
    // value, not the one passed in.
    doll.appearance->SetHairID(20);
    EXPECT_EQ(doll.appearance->HairID(), 8);
    doll.appearance->SetSkinID(-3);
    EXPECT_EQ(doll.appearance->SkinID(), 0);
    EXPECT_EQ(doll.Layer("Torso").GetColor(), Rgb(255, 255, 255));
    doll.appearance->SetHeadID(5);
    EXPECT_EQ(doll.appearance->HeadID(), 4);
    EXPECT_EQ(doll.PictureOf("Face"), "Head5");
    doll.appearance->SetHairColorID(12);
    EXPECT_EQ(doll.appearance->HairColorID(), 11);
}

TEST_F(AvatarAppearanceTest, ALookFromOutsideTheTablesIsStoredAsItCameAndDrawnClamped) {
    // Other players' looks come from the server as they are.
    doll.appearance->UpdateAppearance({Gender::Male, 99, -4, 1000, 7});
    // The getter still gives 99, yet drawing uses the nearest valid row: skin 99 becomes 10, head
    // -4 becomes 0 and hair colour 1000 becomes 11. Hair style 7 is within range and stays.
    EXPECT_EQ(doll.appearance->SkinID(), 99);
    EXPECT_EQ(doll.Layer("Torso").GetColor(), Rgb(75, 57, 50));
    EXPECT_EQ(doll.PictureOf("Face"), "Head1");
    EXPECT_EQ(doll.Layer("HairFront").GetColor(), Rgb(84, 62, 42));
    EXPECT_EQ(doll.PictureOf("HairFront"), "Hair8Front");
}

TEST_F(AvatarAppearanceTest, AHairStyleTheArtLacksOrNoHairAssetDrawsNoHairAndHairLetGoByItsArchiveStays) {
    doll.appearance->SetHairID(8);  // "Hair9", which the hair asset lacks
    EXPECT_EQ(doll.Layer("HairFront").Sprite(), nullptr);
    EXPECT_EQ(doll.Layer("HairBack").Sprite(), nullptr);
    // The archive that held the hair lets it go: the doll that names it keeps it.
    doll.hairs.reset();
    // With the fixture's own pointer dropped and the name now registered as null, the doll's
    // reference is what still supplies "Hair1Front".
    app.Resources().AddObject("doll/hair", nullptr);
    doll.appearance->SetHairID(0);
    EXPECT_EQ(doll.PictureOf("HairFront"), "Hair1Front");

    std::string bald(testing::DOLL_XML);
    // Changes the first mention of the hair asset to a name that is not registered here. If the
    // XML stopped containing "doll/hair", find would return npos and replace would throw
    // std::out_of_range.
    bald.replace(bald.find("doll/hair"), std::string_view("doll/hair").size(), "none");
    const auto root = engine::SceneLoader(app.Resources()).LoadSceneText(bald, "bald.xml").at(0);
    app.ActiveScene().AddRoot(root);
    root->GetComponent<AvatarAppearance>()->SetHairID(0);
    EXPECT_EQ(root->Find("HairFront")->GetComponent<engine::SpriteRenderer>()->Sprite(), nullptr)
        << "a doll that names no hair draws none";
}

TEST_F(AvatarAppearanceTest, HiddenHairKeepsItsPictureAndStaysHiddenThroughARedraw) {
    doll.appearance->UpdateAppearance({Gender::Male, 0, 0, 3, 1});
    doll.appearance->ShowHair(false);
    EXPECT_FALSE(doll.Shown("HairFront"));
    EXPECT_FALSE(doll.Shown("HairBack"));
    EXPECT_EQ(doll.PictureOf("HairFront"), "Hair2Front");
    // A colour change redraws the hair. The new tint must reach the hidden layer without turning
    // it visible again.
    doll.appearance->SetHairColorID(4);
    EXPECT_FALSE(doll.Shown("HairFront"));
    EXPECT_EQ(doll.Layer("HairFront").GetColor(), Rgb(218, 163, 150));
}

}  // namespace
}  // namespace corvel
