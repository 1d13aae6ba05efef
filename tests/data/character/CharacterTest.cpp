/*
 * Checks how a character takes over a server record, which events that raises, and which values it
 * refuses. Appearance and gender helpers are covered as plain value functions. Counters and lists
 * filled by event handlers show how often each event fired, so handlers are added after the setup
 * whose events should not count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/character/Appearance.h"
#include "data/character/Character.h"

namespace corvel {
namespace {

TEST(Character, TakesTheRecordOverAndRaisesOneChange) {
    Character character;
    int changes = 0;
    character.OnChanged.Add([&] { ++changes; });
    CharacterData record;
    record.id = "c1";
    record.playerID = "p1";
    record.name = "Brann";
    record.level = 7;
    record.experience = 120;
    record.pronoun = Pronoun::They;
    record.appearance = AppearanceData(Gender::Female, 1, 2, 3, 4);
    record.dailyLoginCount = 3;
    record.userID = "u1";
    // Many fields change at once, but listeners hear a single OnChanged, raised for the record as
    // a whole.
    character.SetData(record);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(character.Level(), 7);
    EXPECT_EQ(character.GetName(), "Brann");

    const auto back = character.GetData();
    EXPECT_EQ(back.id, "c1");
    EXPECT_EQ(back.playerID, "p1");
    EXPECT_EQ(back.experience, 120);
    EXPECT_EQ(back.pronoun, Pronoun::They);
    EXPECT_EQ(back.appearance, record.appearance);
    EXPECT_EQ(back.dailyLoginCount, 3);
    EXPECT_FALSE(back.userID);  // not kept
}

// The jump from the default level to 9 adds no event beyond the one for the record.
// ActiveLoadoutChanged passes its index to its own listeners and leaves OnChanged alone.
TEST(Character, AHigherLevelArrivesSilentlyAndTheActiveLoadoutOnlyRaisesItsEvent) {
    Character character;
    int changes = 0;
    std::vector<std::int32_t> loadouts;
    character.OnChanged.Add([&] { ++changes; });
    character.OnActiveLoadoutChanged.Add([&](std::int32_t index) { loadouts.push_back(index); });
    CharacterData record;
    record.level = 9;
    character.SetData(record);
    EXPECT_EQ(changes, 1);
    character.ActiveLoadoutChanged(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loadouts, std::vector<std::int32_t>{2});
}

TEST(Character, ALevelOutsideTheExperienceRuleIsRefusedAndChangesNothing) {
    // The upper limit fits the experience rule, which multiplies level 999 by 16: 134,217,727 x 16
    // = 2,147,483,632 still fits a signed 32-bit integer, while one level more gives 2^31.
    // Negative levels have no multiplier and are refused as well.
    const struct {
        std::int32_t level;
        bool taken;
    } cases[] = {{0, true},
                 {1, true},
                 {1'000'000, true},
                 {134'217'727, true},
                 {134'217'728, false},
                 {2'147'483'647, false},
                 {-1, false},
                 {-5, false}};
    for (const auto& [level, taken] : cases) {
        Character character;
        character.Name = "Brann";
        character.SetLevel(3);
        int changes = 0;
        character.OnChanged.Add([&] { ++changes; });
        CharacterData record;
        record.name = "Ada";
        record.level = level;
        if (taken) {
            character.SetData(record);
            EXPECT_EQ(character.Level(), level);
            continue;
        }
        // The level has to be checked before any field is assigned. Otherwise the name would
        // already be "Ada" when the exception leaves SetData.
        EXPECT_THROW(character.SetData(record), std::out_of_range) << level;
        EXPECT_EQ(character.Level(), 3) << level;
        EXPECT_EQ(character.GetName(), "Brann") << level;
        EXPECT_EQ(changes, 0) << level;
    }
}

TEST(Character, TheGuildComesFromTheGuildCache) {
    struct InGuild : GuildMembership {
        std::string id;
        std::string CurrentGuildID() const override { return id; }
    };
    Character character;
    EXPECT_EQ(character.GuildID(), "");
    auto guild = std::make_shared<InGuild>();
    character.SetGuildMembership(guild);
    // The id is set after the membership was handed over, so the character must ask for it on each
    // call and not keep a copy. SetData with an empty record leaves the membership in place, and
    // without one the id is empty.
    guild->id = "g7";
    EXPECT_EQ(character.GuildID(), "g7");
    character.SetData(CharacterData());
    EXPECT_EQ(character.GuildID(), "g7");
}

TEST(Appearance, EqualLooksHashAlikeAndDifferentGendersDiffer) {
    const AppearanceData looks(Gender::Male, 1, 2, 3, 4);
    EXPECT_EQ(looks, AppearanceData(Gender::Male, 1, 2, 3, 4));
    // The results fit a sum of the four numbers and the gender's value: 1 + 2 + 3 + 4 + 1 = 11.
    // The sum wraps at 32 bits, so the largest int plus 1 becomes INT32_MIN, and Neutral adds 3.
    // Different looks can share a hash, which is why equality is checked separately.
    EXPECT_EQ(looks.Hash(), 11);
    EXPECT_NE(looks, AppearanceData(Gender::Female, 1, 2, 3, 4));
    EXPECT_EQ(AppearanceData(Gender::Neutral, INT32_MAX, 1, 0, 0).Hash(), INT32_MIN + 3);
}

// None is not a stop in the cycle: it steps to Male or back to Neutral, and it borrows the male
// avatar and bundle. An undefined value such as 9 also steps to Male.
TEST(GenderExtensions, StepsThroughTheThreeGendersAndWraps) {
    const struct {
        Gender gender, next, previous;
        const char* avatar;
        EquipmentGroupBundleType bundle;
    } cases[] = {
        {Gender::None, Gender::Male, Gender::Neutral, "male", EquipmentGroupBundleType::Male},
        {Gender::Male, Gender::Female, Gender::Neutral, "male", EquipmentGroupBundleType::Male},
        {Gender::Female, Gender::Neutral, Gender::Male, "female", EquipmentGroupBundleType::Female},
        {Gender::Neutral, Gender::Male, Gender::Female, "neutral", EquipmentGroupBundleType::Neutral},
    };
    for (const auto& [gender, next, previous, avatar, bundle] : cases) {
        EXPECT_EQ(GenderExtensions::GetNextGender(gender), next);
        EXPECT_EQ(GenderExtensions::GetPreviousGender(gender), previous);
        EXPECT_EQ(GenderExtensions::GetAvatarTemplateID(gender), avatar);
        EXPECT_EQ(GenderExtensions::GetEquipmentGroupBundleName(gender), bundle);
    }
    EXPECT_EQ(GenderExtensions::GetNextGender(static_cast<Gender>(9)), Gender::Male);
}

}  // namespace
}  // namespace corvel
