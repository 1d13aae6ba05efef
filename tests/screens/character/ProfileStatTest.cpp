/*
 * Checks the stat rows of the character screens: the text they write for a value and its bonus,
 * the description a press opens, and the widths their layout gives out. The fixture builds two
 * rows from scene mark-up, one with all parts and one with a header alone, and the tests call the
 * rows and read the labels back. The last test needs no scene, as it checks only the rounding of a
 * stat increase.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "screens/character/stats/APEStatsTile.h"
#include "screens/character/stats/ProfileStat.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

/// Stat rows as the character screens place them, over a scene, with the package's stat names.
class StatRows : public PackageTest {
protected:
    StatRows() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        // "Full" has a button, a "Value" node and the stat name table. "Bare" has only a header
        // and names no table, so it covers the row that must manage without those parts.
        auto& rows = Load(R"(<Scene><Node name="Rows" anchor="stretch"><Canvas/>
            <Node name="Full" size="320 80" position="0 100">
              <ProfileStat statType="Health"
                           statTypeData="UI/StatInfo"/>
              <Button/>
              <Node name="Header" size="320 40" position="0 20"><Text style="body"/></Node>
              <Node name="Value" size="320 40" position="0 -20"><Text style="body"/></Node>
            </Node>
            <Node name="Bare" size="320 40" position="0 -100">
              <ProfileStat statType="CritChance"/>
              <Node name="Header" anchor="stretch"><Text style="body"/></Node>
            </Node></Node></Scene>)");
        Frame();
        full = rows.FindInSubtree("Full")->GetComponent<ProfileStat>();
        bare = rows.FindInSubtree("Bare")->GetComponent<ProfileStat>();
    }

    // The node must exist under the row: "Bare" has no "Value", so only its header can be asked
    // for.
    static std::string TextOf(const ProfileStat& row, std::string_view name) {
        return row.Owner().FindInSubtree(name)->GetComponent<engine::Text>()->GetText();
    }

    // Both point at components on the loaded scene's nodes; the fixture does not own them.
    ProfileStat* full = nullptr;
    ProfileStat* bare = nullptr;
};

TEST_F(StatRows, WriteTheNameInCapitalsTheValueAndTheSignedBonus) {
    // A bonus of 0 still gets a plus, and a negative one brings its own minus with no second sign.
    // INT64_MIN has no positive counterpart in 64 bits, so a formatter that negated the bonus to
    // print it would overflow.
    const struct {
        std::int64_t value, bonus;
        const char *header, *line;
    } cases[] = {
        {120, 15, "HEALTH: <color=green>+15</color>", "120 <color=green>+15</color>"},
        {120, 0, "HEALTH: <color=green>+0</color>", "120 <color=green>+0</color>"},
        {7, -4, "HEALTH: <color=green>-4</color>", "7 <color=green>-4</color>"},
        {0, INT64_MIN, "HEALTH: <color=green>-9223372036854775808</color>",
         "0 <color=green>-9223372036854775808</color>"},
    };
    for (const auto& [value, bonus, header, line] : cases) {
        full->SetValues(value, bonus);
        EXPECT_EQ(TextOf(*full, "Header"), header);
        EXPECT_EQ(TextOf(*full, "Value"), line);
    }
    // A row without a value line writes its header only; a stat the table lacks is named as it is called.
    bare->SetValues(3, 2);
    EXPECT_EQ(TextOf(*bare, "Header"), "CRITCHANCE: <color=green>+2</color>");
    // The table gives PhysicalAttack the name "Attack", so the header must not be built from the
    // name of the enum value.
    full->SetStatType(StatType::PhysicalAttack);
    full->SetValues(1, 1);
    EXPECT_EQ(TextOf(*full, "Header"), "ATTACK: <color=green>+1</color>");
}

TEST_F(StatRows, APressOpensOneDescriptionOfTheRowsStatHoweverOftenItWasRefreshed) {
    // If each refresh added another handler to the button, the single press below would open
    // several windows.
    for (int i = 0; i < 3; ++i) full->SetStatType(StatType::MagicDefense);
    full->Owner().GetComponent<engine::Button>()->Press();
    WaitUntilStill("the description's way in");
    const auto windows = app.FindObjectsOfType<StatDescriptionWindow>();
    ASSERT_EQ(windows.size(), 1u) << ::testing::PrintToString(problems);
    const auto* text = windows[0]->Owner().FindInSubtree("Description")->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "Lowers the damage taken from spells.");
    // StatType::None has no description to show, so the answer is its name.
    EXPECT_EQ(windows[0]->GetStatDescription(StatType::None), "None");
    Snapshot("stat-description");
    Click(windows[0]->Owner());
    // Closing takes some frames, so the window is looked for only after its way out has ended.
    WaitUntilStill("the description's way out");
    EXPECT_EQ(app.FindObjectOfType<StatDescriptionWindow>(), nullptr) << "a tap closes it";
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(StatRows, TheRowLayoutPutsTheIconSquareAtTheLeftAndTheTextAndFrameBesideIt) {
    auto& row = Load(R"(<Scene><Node name="Row" anchor="stretch"><Canvas/>
        <Node name="Laid" size="300 40"><ProfileStatLayout image="#Icon" text="#Label" box="#Box"/>
          <Node name="Box" anchor="stretch"/><Node name="Icon" anchor="stretch"/><Node name="Label" anchor="stretch"/>
        </Node></Node></Scene>)");
    WaitUntilStill("the row laid out");
    const auto width = [&](std::string_view name) { return row.FindInSubtree(name)->Rect()->Size().x; };
    // The row is 300 by 40. The icon is a square of the row's height, 40, the label gets the
    // remaining 260, and the box is 20 narrower than the row, which is half the icon.
    EXPECT_FLOAT_EQ(width("Icon"), 40);
    EXPECT_FLOAT_EQ(width("Label"), 260);
    EXPECT_FLOAT_EQ(width("Box"), 280);
    // The distance is half the icon plus half the label, 20 + 130 = 150, so the two meet without a
    // gap or an overlap.
    EXPECT_FLOAT_EQ(row.FindInSubtree("Label")->Rect()->AnchoredPosition().x -
                        row.FindInSubtree("Icon")->Rect()->AnchoredPosition().x,
                    150);
}

TEST(StatGrid, AnIncreaseIsTheFractionOfTheLevelValueRoundedHalfToEven) {
    // 0.25 of 10 is 2.5 and goes down to 2, 0.25 of 14 is 3.5 and goes up to 4, and -0.5 of 7 is
    // -3.5 and goes to -4. Rounding halves away from zero would give 3 in the first and third
    // case, and cutting off the fraction would give 3 in the second.
    const struct {
        float fraction;
        std::int32_t value, increase;
    } cases[] = {{0.25f, 10, 2}, {0.25f, 14, 4}, {0.5f, 5, 2}, {0.1f, 0, 0}, {-0.5f, 7, -4}};
    for (const auto& [fraction, value, increase] : cases)
        EXPECT_EQ(APEStatsTile::StatIncrease(fraction, value), increase) << fraction << " of " << value;
}

}  // namespace
}  // namespace corvel::testing
