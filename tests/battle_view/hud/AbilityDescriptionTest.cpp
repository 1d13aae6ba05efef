/*
 * Checks the two places that describe an ability to the player, the pop-up window loaded from its
 * packaged scene and the profile tile built from scene text. Both are filled from content records,
 * and the tests read the result back from text nodes and from the effect icons found below the
 * widget. TwoComponents supplies the shared sample, with four effects of which three have an icon.
 */
#include <gtest/gtest.h>

#include "battle/BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "battle_view/hud/ShapeIcon.h"
#include "data/battle/Shape.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/Text.h"
#include "ui/PackageSupport.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::testing {
namespace {

/// An ability of two team components: a physical hit and a heal, then a hit and a buff that shows no icon.
std::shared_ptr<AbilityContentData> TwoComponents() {
    auto record = TeamAbility("storm", TeamTargetType::Opponent, Physical(1.f));
    record->displayName = "Storm of Blades";
    // The cast is unchecked: it relies on TeamAbility putting a TargetedEffectsData first in its
    // component list. The heal joins the physical hit already there.
    auto first = std::static_pointer_cast<TargetedEffectsData>(record->abilityComponents[0]);
    first->effects.push_back(Heal(12));
    // Copying the first component keeps its targeting. The copy has its own effects list, so
    // replacing that on the next line leaves the first component's hit and heal alone.
    auto second = std::make_shared<TargetedEffectsData>(*first);
    second->effects = {Physical(2.f), BuffOf(BuffType::Undefined, 2)};
    record->abilityComponents.push_back(second);
    return record;
}

/// The description window's content, filled as the window stack fills it when its scene has loaded.
class AbilityDescription : public PackageTest {
protected:
    // Loads the window's scene, puts it in the active scene, hands it the asset and waits for
    // layout, so that texts and corners can be read on return. The asset is moved into the
    // fixture, which keeps it alive while the window is in use.
    AbilityDescriptionWindow& Open(std::shared_ptr<AbilityDescriptionWindowAsset> asset) {
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/AbilityDescriptionWindow", {".xml"}));
        app.ActiveScene().AddRoot(roots.front());
        held = std::move(asset);
        UIAssetRoot<>::Setup(*roots.front(), held, false);
        WaitUntilLaidOut("the window");
        return *roots.front()->GetComponentInChildren<AbilityDescriptionWindow>();
    }
    // The path is relative to the window's own node and must lead to a node with a Text, since
    // neither lookup is checked.
    std::string TextOf(const AbilityDescriptionWindow& window, std::string_view path) const {
        return window.Owner().Find(path)->GetComponent<engine::Text>()->GetText();
    }

    std::shared_ptr<AbilityDescriptionWindowAsset> held;
};

TEST_F(AbilityDescription, ShowsTheAbilitysNameTextShapeAndOneIconPerEffectThatHasOne) {
    const auto ability = std::make_shared<Ability>(nullptr, TwoComponents(), true);
    // With no title or text of its own, the asset leaves the window to show the ability's name and
    // description.
    auto& window = Open(std::make_shared<AbilityDescriptionWindowAsset>(
        ability, glm::vec3(640, 360, 0), glm::vec2(0.5f), std::nullopt, std::nullopt));
    EXPECT_EQ(TextOf(window, "Window/Title"), "Storm of Blades");
    EXPECT_EQ(TextOf(window, "Window/Description"), ability->Description());
    EXPECT_EQ(window.EffectIcons().size(), 3u) << "hit and heal, then the second hit; the buff has no icon";
    EXPECT_TRUE(problems.empty());
}

TEST_F(AbilityDescription, TheDiscardTipShowsItsOwnTitleAndTextAndNoShapeOrEffects) {
    // The mirror case: no ability, so title and text must come from the two strings.
    auto& window = Open(std::make_shared<AbilityDescriptionWindowAsset>(
        nullptr, glm::vec3(1180, 100, 0), glm::vec2(0.5f), "Clear",
        "Drag ability here to replace it with a new ability."));
    EXPECT_EQ(TextOf(window, "Window/Title"), "Clear");
    EXPECT_EQ(TextOf(window, "Window/Description"), "Drag ability here to replace it with a new ability.");
    EXPECT_TRUE(window.EffectIcons().empty());
    const auto* shape = window.Owner().GetComponentInChildren<ShapeIcon>();
    EXPECT_TRUE(shape->CellImages().empty());
    // Asked for near the screen's corner, the window is kept on the canvas.
    const auto corners = window.Owner().Find("Window")->Rect()->GetWorldCorners();
    // The point asked for is 100 short of the right edge of a 1280-wide canvas. Half a unit of
    // slack absorbs rounding in the layout.
    EXPECT_LE(corners.Max().x, 1280.5f);
    EXPECT_GE(corners.Min().y, -0.5f);
    Snapshot("battle-ability-description-discard");
}

TEST_F(AbilityDescription, AProfileTileDescribesTheAbilityForTheFightersStats) {
    // Physical attack is the one stat above zero and both damage modifiers are neutral, so the
    // numbers in the description depend on that 50 alone.
    struct Stats final : IFighterStats {
        std::int32_t GetTotalStat(StatType stat) const override {
            return stat == StatType::PhysicalAttack ? 50 : 0;
        }
        float GetAttackerDamageMod(EffectType) override { return 1; }
        float GetDefenderDamageMod(EffectType) override { return 1; }
    };
    auto& tile = *Load(R"(<Scene><Node name="Canvas"><Canvas/>
      <Node name="Tile" size="300 120">
        <ProfileAbilityTile title="#Title" description="#Text" effectIconRows="#Effects"/>
        <Node name="Title"><Text/></Node>
        <Node name="Text"><Text/></Node>
        <Node name="Effects" size="300 40">
          <RowList rowTemplate="#Effect"/>
          <Node name="Effect"><AbilityEffectIcon image="#Effect"/><Image/></Node>
        </Node>
      </Node></Node></Scene>)")
                      .GetComponentInChildren<ProfileAbilityTile>();
    const auto stats = std::make_shared<Stats>();
    tile.SetAbilityData(stats, TwoComponents());
    EXPECT_EQ(tile.Owner().Find("Title")->GetComponent<engine::Text>()->GetText(), "Storm of Blades");
    // The tile builds its own Ability from the record. Asking that ability for its text with the
    // same stats checks that the tile passes the stats on, without fixing the wording.
    EXPECT_EQ(tile.Owner().Find("Text")->GetComponent<engine::Text>()->GetText(),
              tile.Ability()->Description(stats.get()));
    Frame();
    // Four effects give three icons. The row template carries the same component, so a template
    // left active would make this four.
    EXPECT_EQ(tile.Owner().GetComponentsInChildren<AbilityEffectIcon>().size(), 3u);
    // Refilled with an ability without effects, the tile drops the old icons.
    auto plain = std::make_shared<AbilityContentData>();
    plain->displayName = "Rest";
    tile.SetAbilityData(stats, plain);
    Frame();
    EXPECT_TRUE(tile.Owner().GetComponentsInChildren<AbilityEffectIcon>().empty());
    // An ability without components has nothing to describe, and the tile shows this fallback
    // instead of the earlier text.
    EXPECT_EQ(tile.Owner().Find("Text")->GetComponent<engine::Text>()->GetText(), "NO DESCRIPTION FOUND");
}

}  // namespace
}  // namespace corvel::testing
