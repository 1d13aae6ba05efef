/*
 * Checks how NpcDisplayData keeps a look: part numbers outside a table jump to its other end, and
 * a preset comes back with its id and look, later changes included.
 */
#include <gtest/gtest.h>

#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/NpcDisplayData.h"

namespace corvel {
namespace {

TEST(NpcDisplayData, EachPartOfTheLookWrapsAroundItsTableWhereTheFiguresOwnSetterClamps) {
    // The numbers in the table below hold only for five heads, so the size is checked first.
    ASSERT_EQ(AvatarAppearance::Head::Heads.size(), 5u);
    // A number out of range goes to the far end however far off it is, which is not a remainder:
    // -7 gives 4 where modulo 5 would give 3, and 99 gives 0 where it would give 4.
    const struct {
        int asked, stored;
    } heads[] = {{-1, 4}, {5, 0}, {2, 2}, {0, 0}, {4, 4}, {-7, 4}, {99, 0}};
    for (const auto& [asked, stored] : heads) {
        NpcDisplayData npc;
        npc.SetHeadID(asked);
        EXPECT_EQ(npc.HeadID(), stored) << asked;
    }
    NpcDisplayData npc;
    npc.SetHairID(-1);
    EXPECT_EQ(npc.HairID(), static_cast<int>(AvatarAppearance::Hair::Hairs.size()) - 1);
    npc.SetSkinID(static_cast<int>(AvatarAppearance::SkinColor::Colors.size()));
    EXPECT_EQ(npc.SkinID(), 0);
    npc.SetHairColorID(-1);
    EXPECT_EQ(npc.HairColorID(), static_cast<int>(AvatarAppearance::HairColor::Colors.size()) - 1);
    EXPECT_EQ(npc.Gender(), Gender::Neutral) << "only the wrapped parts changed";
    // The upper bound is exclusive: a value below the minimum of 2 becomes the last one allowed, 6
    // - 1 = 5.
    EXPECT_EQ(NpcDisplayData::WrapClamp(-1, 2, 6), 5);
}

TEST(NpcDisplayData, TakesAPresetAndHandsBackItsIdLookAndSlots) {
    NpcDisplayData npc;
    EXPECT_EQ(npc.GetAppearance(), AppearanceData(Gender::Neutral, 0, 0, 0, 0));
    AvatarContentData preset;
    preset.id = "warden_holt";
    preset.appearance = AppearanceData(Gender::Male, 1, 2, 3, 4);
    npc.SetData(preset);
    // Changed after the preset is taken, so the result must show the new gender beside the
    // preset's four numbers.
    npc.SetGender(Gender::Female);
    const auto back = npc.GetData();
    EXPECT_EQ(back.id, "warden_holt");
    EXPECT_EQ(back.appearance, AppearanceData(Gender::Female, 1, 2, 3, 4));
    EXPECT_EQ(preset.appearance->gender, Gender::Male) << "the preset itself is left alone";
    EXPECT_EQ(npc.GetName(), "warden_holt");
    EXPECT_EQ(npc.GetLevel(), 0);
    EXPECT_TRUE(npc.GetStats().empty());
}

}  // namespace
}  // namespace corvel
