/*
 * Checks the HUD's small widgets one at a time: health bars, buff icons, shape icons, the row of
 * ability cards and the raid button. Each test loads a scene written as text, finds the widget by
 * its component, feeds it values or battle objects, and steps a virtual clock by tenths of a
 * second. Expected fills, colours and anchors are therefore exact results of a known number of
 * frames. Widgets that follow battle objects get a BattleRig or a hand-made deck, and the tests
 * raise the changes themselves.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "assets/content/SpriteAsset.h"
#include "battle/BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle/abilities/AbilityCollection.h"
#include "battle/buffs/Buff.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/raid/RaidAbility.h"
#include "battle/raid/RaidBattleController.h"
#include "battle_view/assets/RaidAssetCollection.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/BattleAbilityButton.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/RaidAbilityButton.h"
#include "battle_view/hud/ShapeIcon.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/ColorUtil.h"

namespace corvel::testing {
namespace {

/// Widgets built from scene text on a virtual clock, without the package's art.
class HudWidgets : public ::testing::Test {
protected:
    // The loader can build the game's own components from scene text after they are registered, so
    // this has to come before the first Load.
    HudWidgets() { RegisterGameTypes(app); }

    // Adds each root to the active scene and returns the first. The scene keeps the nodes alive,
    // so references taken from the result stay good until the node is destroyed. The text must
    // hold at least one root.
    engine::Node& Load(std::string_view xml) {
        auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(xml, "hud-test.xml");
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        return *roots.front();
    }
    /// One frame of a tenth of a second.
    void Frame() { app.Step(0.1); }
    /// Exactly so many frames of a tenth of a second: the animations' pace is what these tests check.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    engine::Application app{engine::Application::Options{{}, 3, true}};
};

// Fill is named both as the bar and as the colorized image, so one Image shows the amount and the
// colour together.
constexpr std::string_view BAR = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Bar" size="200 20">
      <FighterHealthBar bar="#Fill" colorizedImages="#Fill" text="#Label"/>
      <Node name="Fill" anchor="stretch"><Image type="Filled"/></Node>
      <Node name="Label" anchor="stretch"><Text/></Node>
    </Node>
  </Node>
</Scene>)";

TEST_F(HudWidgets, AHitSlidesTheBarToItsNewShareInHalfASecondFromRedToTheBlendOfThatShare) {
    auto& bar = *Load(BAR).GetComponentInChildren<FighterHealthBar>();
    auto& fill = *bar.Owner().Find("Fill")->GetComponent<engine::Image>();
    const auto& label = *bar.Owner().Find("Label")->GetComponent<engine::Text>();
    // The qualified call picks the overload that takes plain numbers, because FighterHealthBar's
    // own Setup takes a fighter and hides it.
    bar.HealthBar::Setup(100, 100);
    EXPECT_EQ(fill.FillAmount(), 1.f);
    EXPECT_EQ(label.GetText(), "100/100");

    bar.SetHealthValues(40, 100, true);
    EXPECT_EQ(label.GetText(), "40/100") << "the numbers change at once";
    Frame();
    EXPECT_EQ(fill.FillAmount(), 1.f) << "the first step draws the old state";
    Frame();
    // One tenth of a second is a fifth of the half-second fall, and a fifth of the way from 1 to
    // 0.4 is 1 - 0.2 * 0.6 = 0.88.
    EXPECT_NEAR(fill.FillAmount(), 0.88f, 1e-4);
    const auto red = fill.GetColor();
    EXPECT_GT(red.r, 0.9f) << "a loss flashes red";
    EXPECT_GT(red.r, red.g);
    // A second hit restarts from the fill drawn now.
    bar.SetHealthValues(20, 100, true);
    Frame();
    // As with the first hit, the first step draws the starting state. It is 0.88 and not 0.4, so
    // the new fall continues from what the player sees without a jump.
    EXPECT_NEAR(fill.FillAmount(), 0.88f, 1e-4);
    Frames(6);  // Past the half second that a fall lasts.
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.2f);
    // At rest the flash is over and the colour depends on the share alone: a fifth of the way from
    // red to green.
    EXPECT_EQ(fill.GetColor(),
              ColorUtil::HSVLerp(engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, 0.2f));
    EXPECT_FALSE(bar.IsAnimating());
}

// Particles come from distance alone, since the rate over time is zero and the rate over distance
// is a flat 0.5. The count thus tells how far the emitter moved while it was throwing.
TEST_F(HudWidgets, ALossThrowsBloodFromTheEndOfTheFillAndAGainOnlyMovesTheEmitter) {
    auto& bar = *Load(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Bar" size="200 20">
      <HealthBar bar="#Fill" BloodParticleEffect="#Blood"/>
      <Node name="Fill" anchor="stretch"><Image type="Filled"/></Node>
      <Node name="Blood">
        <ParticleEmitter playOnAwake="false" rateOverTime="0" maxParticles="500" lifetime="5">
          <rateOverDistance><keys><key time="0" value="0.5"/><key time="10" value="0.5"/></keys></rateOverDistance>
        </ParticleEmitter>
      </Node>
    </Node>
  </Node>
</Scene>)")
                     .GetComponentInChildren<HealthBar>();
    auto& blood = *bar.Owner().Find("Blood")->GetComponent<engine::ParticleEmitter>();
    bar.Setup(100, 100);
    // Works out the fill's end from the Fill node's world corners at each call, so the same check
    // holds before, during and after a slide. The rect itself stays full width; CurrentFill gives
    // the share of it that is drawn.
    const auto fillEnd = [&] {
        return bar.Owner()
            .Find("Fill")
            ->Rect()
            ->GetWorldCorners()
            .GetAnchorPosition({bar.CurrentFill(), 0.5f})
            .x;
    };
    EXPECT_FLOAT_EQ(blood.Owner().WorldPosition().x, fillEnd())
        << "set up, the emitter waits at the fill's end";
    EXPECT_EQ(blood.ParticleCount(), 0u);
    bar.SetHealthValues(20, 100, true);
    Frames(8);  // 0.8 s: the whole fall and a little after.
    // 160 units of travel at half a particle a unit.
    EXPECT_GE(blood.ParticleCount(), 75u);
    EXPECT_LE(blood.ParticleCount(), 90u);
    EXPECT_FLOAT_EQ(blood.Owner().WorldPosition().x, fillEnd());
    const auto thrown = blood.ParticleCount();
    bar.SetHealthValues(90, 100, true);
    Frames(8);  // As long again.
    // The rise from 20% to 90% covers 140 units and would add about 70 at the same rate. Only 1.6
    // seconds have passed of a five-second lifetime, so no expired particles can hide new ones.
    EXPECT_LE(blood.ParticleCount(), thrown) << "a gain throws nothing";
    EXPECT_FLOAT_EQ(blood.Owner().WorldPosition().x, fillEnd());
}

TEST_F(HudWidgets, TheLabelCutsTowardZeroAndAnEmptyTotalShowsAnEmptyBar) {
    auto& bar = *Load(BAR).GetComponentInChildren<FighterHealthBar>();
    // The label and the fill treat odd values differently. 150 of 100 is printed as it stands
    // while the fill stops at 1, and -3.9 prints as -3 while the fill stops at 0. A zero total
    // gives an empty fill in place of a division. The last row is past the range of a 32-bit
    // integer; 30000001024 is the float nearest to 3e10.
    const struct {
        float current, total;
        const char* text;
        float fill;
    } cases[] = {{35.7f, 120, "35/120", 35.7f / 120},
                 {0, 0, "0/0", 0},
                 {5, 0, "5/0", 0},
                 {150, 100, "150/100", 1},
                 {-3.9f, 10, "-3/10", 0},
                 {3e10f, 1, "30000001024/1", 1}};
    for (const auto& [current, total, text, fill] : cases) {
        // Without animation the fill is at its goal when the call returns, so no frame is needed
        // before reading it.
        bar.SetHealthValues(current, total, false);
        EXPECT_EQ(bar.Owner().Find("Label")->GetComponent<engine::Text>()->GetText(), text);
        EXPECT_FLOAT_EQ(bar.CurrentFill(), fill) << text;
    }
}

TEST_F(HudWidgets, AFighterBarFollowsHitsAtOnceAndHealsAtItsNextUpdate) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 100})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 100})}};
    BattleRig rig(setup);
    AbstractFighter& ally = *rig.battle->CurrentAllies().front();
    auto& bar = *Load(BAR).GetComponentInChildren<FighterHealthBar>();
    bar.Setup(&ally);
    auto hit = std::make_shared<DamageValues>();
    hit->hitPoints = 60;
    ally.Hurt(nullptr, hit);
    // The goal is read in place of the drawn fill because it changes inside Hurt, before a frame
    // has passed. 60 off 100 leaves 0.4.
    EXPECT_FLOAT_EQ(bar.GoalFillAmount(), 0.4f);
    Frames(10);  // A second, in which the heal must not land.
    ally.Heal(nullptr, 30);
    EXPECT_FLOAT_EQ(bar.GoalFillAmount(), 0.4f) << "the heal is announced before it lands";
    Frames(10);  // And one in which it has landed.
    // 40 left after the hit plus 30 healed makes 70 of 100.
    EXPECT_FLOAT_EQ(bar.CurrentFill(), 0.7f);
    // A boss's health set by the server jumps without animation.
    ally.SetBossCurrentHealth(10);
    // Read without a frame in between: an animated bar would still draw 0.7 here.
    EXPECT_FLOAT_EQ(bar.CurrentFill(), 0.1f);
    EXPECT_FALSE(bar.IsAnimating());

    // Destroyed, the bar leaves the fighter's events.
    app.Destroy(bar.Owner());
    // The frame lets the destruction take effect before the fighter raises more events. From here
    // on bar must not be touched; a subscription left behind would be called by the heal and the
    // hit below.
    Frame();
    ally.Heal(nullptr, 5);
    ally.Hurt(nullptr, hit);
    Frame();
    // Set up without a fighter, a bar shows nothing and reads nothing.
    auto& bare = *Load(BAR).GetComponentInChildren<FighterHealthBar>();
    bare.Setup(nullptr);
    EXPECT_EQ(bare.Fighter(), nullptr);
}

// The template node is its own image, and it sits inside the panel, so the panel has to hide it
// for the icon counts to be right.
constexpr std::string_view BUFFS = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Buffs" size="200 40">
      <BuffIconsPanel buffIconTemplate="#Template"/>
      <Node name="Template" size="40 40"><BuffIcon image="#Template"/><Image/></Node>
    </Node>
  </Node>
</Scene>)";

// A bare buff of the given type, with a duration of 3, no effects and neither of its two fighters,
// for cases where only the type matters.
std::shared_ptr<Buff> MakeBuff(BuffType type) {
    return std::make_shared<Buff>(nullptr, nullptr, 3, std::vector<std::shared_ptr<Effect>>{}, type);
}

TEST_F(HudWidgets, ABuffIconStandsForTheNewestActiveBuffOfItsKind) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally)};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter)}};
    BattleRig rig(setup);
    AbstractFighter& ally = *rig.battle->CurrentAllies().front();
    auto& panel = *Load(BUFFS).GetComponentInChildren<BuffIconsPanel>();
    panel.Setup(ally, false);
    EXPECT_FALSE(panel.Owner().Find("Template")->ActiveSelf());

    // Damage buffs never push each other out, so two of a kind can be active at once.
    const auto taunt = MakeBuff(BuffType::Taunt);
    const DamageModifier boost{DamageModType::Attacker, EffectType::PhysicalDamage, 0.2f};
    // Two separate buffs with the same modifier. They count as one kind for the panel, yet can be
    // told apart by address.
    const auto firstBoost = std::make_shared<DamageModBuff>(nullptr, &ally, 3, boost);
    const auto secondBoost = std::make_shared<DamageModBuff>(nullptr, &ally, 3, boost);
    ally.Buffs.AddBuffImmediately(taunt);
    ally.Buffs.AddBuffImmediately(firstBoost);
    ally.Buffs.AddBuffImmediately(secondBoost);
    // Lists the buff behind each followed icon, in the panel's order. The raw pointers are for
    // comparing identity; the test's own shared pointers keep the buffs alive.
    const auto shown = [&] {
        std::vector<const Buff*> buffs;
        for (auto* icon : panel.Icons()) buffs.push_back(icon->Buff().get());
        return buffs;
    };
    // Three active buffs give two icons. The boost's icon keeps its place after the taunt and now
    // stands for the second boost.
    EXPECT_EQ(shown(), (std::vector<const Buff*>{taunt.get(), secondBoost.get()}));

    // The newest boost goes while the first still holds: the icon stands for the first again.
    secondBoost->EndBuff();
    EXPECT_EQ(shown(), (std::vector<const Buff*>{taunt.get(), firstBoost.get()}));
    firstBoost->EndBuff();
    taunt->EndBuff();
    Frame();
    EXPECT_TRUE(shown().empty());

    // Preview icons are not followed: a later set-up leaves them in place.
    panel.PreviewSetup(3);
    panel.Setup(ally, false);
    Frame();
    // The two counts differ on purpose: the components are found in the node tree, while Icons
    // lists those tied to a fighter's buffs.
    EXPECT_EQ(panel.Owner().GetComponentsInChildren<BuffIcon>().size(), 3u);
    EXPECT_TRUE(panel.Icons().empty());
}

// The padding of 1 insets a cell on both sides, which is why the size delta expected below is -2
// on each axis.
constexpr std::string_view ICON = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Icon" size="500 300">
      <ShapeIcon nonShapeImage="#Plain" baseImage="#Cell" arrowImage="#Arrow" baseImagePadding="1"/>
      <Node name="Plain" anchor="stretch"><Image/></Node>
      <Node name="Cell" anchor="stretch"><Image/></Node>
      <Node name="Arrow" anchor="stretch"><Image/></Node>
    </Node>
  </Node>
</Scene>)";

TEST_F(HudWidgets, AShapeIconDrawsOneInsetCellPerCellOfTheShapeCentredOnTheGrid) {
    auto& icon = *Load(ICON).GetComponentInChildren<ShapeIcon>();
    const auto row = std::make_shared<Shape>(3, 1, Index2{0, 0}, std::vector<Index2>{{0, 0}, {1, 0}, {2, 0}});
    icon.SetShape(row, std::nullopt, std::nullopt);
    ASSERT_EQ(icon.CellImages().size(), 3u);
    // The icon's grid is five columns by three rows. A row of three leaves two columns over, one
    // on each side, so its cells start at columns 1, 2 and 3, or 0.2, 0.4 and 0.6. Vertically it
    // takes the middle row, at 1/3.
    const float xs[] = {0.2f, 0.4f, 0.6f};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& rect = *icon.CellImages()[i]->Owner().Rect();
        EXPECT_NEAR(rect.AnchorMin().x, xs[i], 1e-5);
        EXPECT_NEAR(rect.AnchorMin().y, 1 / 3.f, 1e-5);
        EXPECT_EQ(rect.SizeDelta(), glm::vec2(-2, -2));
    }
    const auto full = std::make_shared<Shape>();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) full->indexes.push_back({x, y});
    // A shape of the whole grid fills it, corner to corner.
    EXPECT_NEAR(ShapeIcon::CalcOffset(*full, {0, 0}).x, 0.f, 1e-5);
    EXPECT_NEAR(ShapeIcon::CalcOffset(*full, {0, 0}).y, 0.f, 1e-5);
    // The last cell starts at column 4 of 5 and row 2 of 3, so it ends exactly at the far corner.
    EXPECT_NEAR(ShapeIcon::CalcOffset(*full, {4, 2}).x, 0.8f, 1e-5);
    EXPECT_NEAR(ShapeIcon::CalcOffset(*full, {4, 2}).y, 2 / 3.f, 1e-5);

    // A new shape replaces the old look; cells from the server past the cap are not drawn.
    const auto huge = std::make_shared<Shape>();
    // Thousands of cells with coordinates running down from the largest 32-bit value: the icon has
    // to survive both the count and the spread.
    for (int x = 0; x < 5000; ++x) huge->indexes.push_back({x, INT32_MAX - x});
    icon.SetShape(huge, std::nullopt, std::nullopt);
    EXPECT_EQ(icon.CellImages().size(), ShapeIcon::MAX_CELLS);
    // A null shape must clear the cells left by the capped one, not just skip drawing.
    icon.SetShape(nullptr, std::nullopt, std::nullopt);
    EXPECT_TRUE(icon.CellImages().empty());
    EXPECT_FALSE(icon.NonShapeImage()->Owner().ActiveSelf()) << "no shape and no icon: an empty icon";
}

TEST_F(HudWidgets, AShapeIconWithAGridDrawsTheBoardsFreeCellsInLineWithTheShapeAndInsideTheIcon) {
    auto& root = Load(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Icon" size="500 300">
      <ShapeIcon nonShapeImage="#Plain" baseImage="#Cell" arrowImage="#Arrow" gridImage="#Slot"/>
      <Node name="Plain" anchor="stretch"><Image/></Node>
      <Node name="Slot" anchor="stretch"><Image/></Node>
      <Node name="Cell" anchor="stretch"><Image/></Node>
      <Node name="Arrow" anchor="stretch"><Image/></Node>
    </Node>
  </Node>
</Scene>)");
    auto& icon = *root.GetComponentInChildren<ShapeIcon>();
    EXPECT_FALSE(root.FindInSubtree("Slot")->ActiveSelf()) << "the template hides";
    // One cell in the middle of the 15 leaves 14 free. Two cells side by side are centred at
    // columns 1.5 and 2.5, so the slots shift by half a column to stay in line; four columns fit,
    // giving 12 slots less 2, and the first starts at 0.5 / 5 = 0.1. Three cells in a column leave
    // 12.
    const struct {
        std::vector<Index2> cells;
        std::size_t free;
        float firstColumn;
    } cases[] = {{{{0, 0}}, 14, 0}, {{{0, 0}, {1, 0}}, 10, 0.1f}, {{{0, 0}, {0, 1}, {0, 2}}, 12, 0}};
    for (const auto& [cells, free, firstColumn] : cases) {
        const auto shape = std::make_shared<Shape>();
        shape->indexes = cells;
        icon.SetShape(shape, std::nullopt, std::nullopt);
        ASSERT_EQ(icon.GridImages().size(), free) << cells.size() << " cells";
        // Starts at the right edge, so any slot inside the icon lowers it and the loop ends with
        // the leftmost one.
        float left = 1;
        for (const auto& slot : icon.GridImages()) {
            const auto& rect = *slot->Owner().Rect();
            left = std::min(left, rect.AnchorMin().x);
            // The tolerance is for float rounding at the edges; a slot that stuck out by half a
            // column would miss by 0.1.
            EXPECT_GE(rect.AnchorMin().y, -1e-4f);
            EXPECT_LE(rect.AnchorMax().x, 1 + 1e-4f);
            EXPECT_LE(rect.AnchorMax().y, 1 + 1e-4f);
        }
        EXPECT_NEAR(left, firstColumn, 1e-5) << cells.size() << " cells";
    }
    icon.SetShape(nullptr, std::nullopt, std::nullopt);
    EXPECT_TRUE(icon.GridImages().empty()) << "an empty icon has no board either";
}

TEST_F(HudWidgets, AShapeIconDrawsAnArrowOnEachCellThatAMovePasses) {
    auto& icon = *Load(ICON).GetComponentInChildren<ShapeIcon>();
    const auto cell = std::make_shared<Shape>(1, 1, Index2{0, 0}, std::vector<Index2>{{0, 0}});
    // The move's length sets the number of arrows and its direction their flip: two to the right
    // gives two, one down gives one with y mirrored. A zero move and NONE give none, so their
    // scaleY goes unused. A move of the largest 32-bit length stops at 64 arrows.
    const struct {
        Index2 offset;
        std::size_t arrows;
        float scaleY;
    } cases[] = {
        {{2, 0}, 2, 1}, {{0, -1}, 1, -1}, {{0, 0}, 0, 1}, {Index2::NONE, 0, 1}, {{INT32_MAX, 0}, 64, 1}};
    for (const auto& [offset, arrows, scaleY] : cases) {
        // A move pairs the cell it starts from with its offset. Each call replaces the arrows of
        // the case before, so the counts do not add up over the loop.
        icon.SetShape(cell, std::vector<MoveIndex2>{{{0, 0}, offset}}, std::nullopt);
        ASSERT_EQ(icon.ArrowImages().size(), arrows) << offset.x << "," << offset.y;
        for (const auto& arrow : icon.ArrowImages()) {
            EXPECT_EQ(arrow->Owner().LocalScale().y, scaleY);
            EXPECT_EQ(arrow->Owner().Rect()->SizeDelta(), glm::vec2(-1, -1));
        }
    }
    icon.SetShape(cell, std::vector<MoveIndex2>{{{0, 0}, {2, 0}}}, std::nullopt);
    // A one-cell shape sits at (0.4, 0.33); its arrows stand on the cells the move passes, to its right.
    EXPECT_NEAR(icon.ArrowImages()[0]->Owner().Rect()->AnchorMin().x, 0.6f, 1e-5);
    EXPECT_NEAR(icon.ArrowImages()[1]->Owner().Rect()->AnchorMin().x, 0.8f, 1e-5);
}

/// A deck whose hand the test deals.
class DealtHand final : public AbstractAbilityCollection {
public:
    // The empty list and null pointer leave the base class nothing to draw from; the hand is what
    // Deal puts there.
    DealtHand(int handSize, engine::Random& random)
        : AbstractAbilityCollection(AbilityCollectionType::Ally, handSize, {}, nullptr, random) {}
    void SetInitialState(const std::vector<std::uint8_t>&) override {}
    // Left empty so that a draw requested by other code cannot change the hand the test has dealt.
    void DrawAbilitiesToHand() override {}
    // Replaces the whole hand. The pointers are borrowed, so the caller keeps the abilities alive,
    // and cards show the new hand after DecorateButtons.
    void Deal(std::vector<Ability*> abilities) { hand = std::move(abilities); }
};

constexpr std::string_view GROUP = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Group" size="600 100">
      <AbilityButtonGroup buttonTemplate="#Card"/>
      <Node name="Card" size="100 100">
        <PlayerAbilityButton dragTransform="#Body" nameText="#Name"/>
        <Node name="Body" anchor="stretch"><Node name="Name" anchor="stretch"><Text/></Node></Node>
      </Node>
    </Node>
  </Node>
</Scene>)";

TEST_F(HudWidgets, ADealKeepsEachAbilityOnTheCardThatShowsItAndFillsTheRestInHandOrder) {
    auto& group = *Load(GROUP).GetComponentInChildren<AbilityButtonGroup>();
    // Owns the abilities for the whole test, while the deck and the cards work with raw pointers
    // to them.
    std::vector<std::shared_ptr<Ability>> owned;
    std::vector<Ability*> a;
    for (const char* id : {"A", "B", "C", "D"}) {
        owned.push_back(
            std::make_shared<Ability>(nullptr, TeamAbility(id, TeamTargetType::Opponent, Physical(1)), true));
        a.push_back(owned.back().get());
    }
    auto deck = std::make_shared<DealtHand>(4, app.Rng());
    deck->Deal({a[0], a[1], a[2]});
    group.Setup(deck);
    ASSERT_EQ(group.Buttons().size(), 3u) << "one card per ability in the hand";
    const auto shown = [&] {
        std::vector<Ability*> abilities;
        for (auto* button : group.Buttons()) abilities.push_back(button->Ability());
        return abilities;
    };
    EXPECT_EQ(shown(), (std::vector<Ability*>{a[0], a[1], a[2]}));

    deck->Deal({a[2], a[3], a[0]});
    group.DecorateButtons();
    // A and C stay on the cards that already show them although their places in the hand have
    // swapped. D is new and takes the card that B left free.
    EXPECT_EQ(shown(), (std::vector<Ability*>{a[0], a[3], a[2]}));
    EXPECT_EQ(group.Buttons()[1]->NameText()->GetText(), "D");

    // A growing hand adds cards at the end of the row; a shrinking one empties the cards it no longer fills.
    deck->Deal({a[0], a[1], a[2], a[3]});
    group.DecorateButtons();
    // A, D and C keep their cards, and B, which has none, gets a new fourth one. The row therefore
    // differs from the hand's order.
    EXPECT_EQ(shown(), (std::vector<Ability*>{a[0], a[3], a[2], a[1]}));
    deck->Deal({a[1]});
    group.DecorateButtons();
    // The cards stay in the row when the hand shrinks, so B does not slide to the front and the
    // other three hold null.
    EXPECT_EQ(shown(), (std::vector<Ability*>{nullptr, nullptr, nullptr, a[1]}));
    EXPECT_EQ(group.Buttons()[0]->NameText()->GetText(), "");
}

constexpr std::string_view RAID = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Raid" anchor="stretch"><RaidBattleController AttackArea="#Area"/></Node>
    <Node name="Area" anchor="top" size="600 300" position="0 -40"/>
    <Node name="Attack" size="160 160">
      <RaidAbilityButton dragTransform="#Body" nameText="#Cost"/>
      <Node name="Body" anchor="stretch"><Node name="Cost" anchor="stretch"><Text/></Node></Node>
    </Node>
  </Node>
</Scene>)";

TEST_F(HudWidgets, ARaidButtonTakesOnlyRaidAttacksShowsTheirCostAndLocksWhileOneIsOnItsWay) {
    auto& button = *Load(RAID).GetComponentInChildren<RaidAbilityButton>();
    auto plain =
        std::make_shared<Ability>(nullptr, TeamAbility("slash", TeamTargetType::Opponent, Physical(1)), true);
    try {
        // Caught by hand and not with EXPECT_THROW, so that the message, which names the offending
        // ability's ID, can be checked too.
        button.SetAbility(plain.get());
        ADD_FAILURE() << "a board ability was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Ability passed in was not a raid ability. Ability ID = slash");
    }
    // The raid ability keeps a pointer to its source, so the source is declared first and outlives
    // it.
    RaidAbilitySource source;
    auto data = std::make_shared<RaidAbilityData>();
    data->abilityID = "2";
    data->cost = 3;
    auto attack = std::make_shared<RaidAbility>(&source, data);
    button.SetAbility(attack.get());
    // The cost is followed by a smaller x through a size tag, and GetText returns the tag as well.
    EXPECT_EQ(button.NameText()->GetText(), "3<size=24>x</size>");
    EXPECT_TRUE(button.Lock()) << "no raid entered, nothing to pay with";

    auto& raid = *button.Owner().Parent()->Find("Raid")->GetComponent<RaidBattleController>();
    raid.OnRaidDamageCalled.Raise();
    // IsTurnLocked is asked here because Lock is already true without a raid and would not show
    // the event's effect.
    EXPECT_TRUE(button.IsTurnLocked());
    raid.OnRaidDamageComplete.Raise(attack);
    EXPECT_FALSE(button.IsTurnLocked());
}

constexpr std::string_view RAID_CARD = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Raid" anchor="stretch"><RaidBattleController AttackArea="#Area"/></Node>
    <Node name="Art"><RaidAssetCollectionController/></Node>
    <Node name="Area" anchor="top" size="600 300" position="0 -40"/>
    <Node name="Attack" size="160 160">
      <RaidAbilityButton dragTransform="#Body" nameText="#Cost" portrait="#Portrait"
                         raidAssetCollectionController="#Art"/>
      <Node name="Body" anchor="stretch">
        <Node name="Portrait" size="80 80"><Image/></Node>
        <Node name="Cost" anchor="stretch"><Text/></Node>
      </Node>
    </Node>
  </Node>
</Scene>)";

/// A raid's three pictures, as its art collection hands them out.
class RaidPictures final : public IRaidAbilityAssetCollection {
public:
    // Returns the shared asset itself, so pictures set on it by the test are the ones the
    // controller hands to the button.
    std::shared_ptr<RaidAbilityAsset> GetRaidAbilityAsset() const override { return asset; }
    std::shared_ptr<RaidAbilityAsset> asset = std::make_shared<RaidAbilityAsset>();
};

TEST_F(HudWidgets, ARaidCardShowsThePictureItsNumberNamesBesideItsCostAndNoneForAnotherNumberOrAName) {
    auto& root = Load(RAID_CARD);
    auto pictures = std::make_shared<RaidPictures>();
    // Makes a new sprite at each call. The three look alike, but the test compares addresses, so a
    // wrong choice still shows.
    const auto picture = [] {
        return engine::Sprite::Create(engine::Texture::Solid(4, 4, engine::Color{}), {{0, 0}, {4, 4}});
    };
    pictures->asset->ability1 = picture();
    pictures->asset->ability2 = picture();
    pictures->asset->ability3 = picture();
    // The art is in place before the first ability is set, so a missing portrait below is due to
    // the ID and not to absent art.
    root.GetComponentInChildren<RaidAssetCollectionController>()->Setup(pictures);
    auto& button = *root.GetComponentInChildren<RaidAbilityButton>();
    auto& portrait = *root.Find("Attack/Body/Portrait");

    struct Case {
        const char* id;
        std::shared_ptr<engine::Sprite> shown;
    };
    // The whole ID has to be a number from 1 to 3. 0 and 4 fall outside, strike is no number, and
    // 2b must not pass as 2. The closing 3 follows four misses, to show that a hidden portrait
    // comes back.
    const Case cases[] = {{"2", pictures->asset->ability2},
                          {"1", pictures->asset->ability1},
                          {"3", pictures->asset->ability3},
                          {"4", nullptr},
                          {"0", nullptr},
                          {"strike", nullptr},
                          {"2b", nullptr},
                          {"3", pictures->asset->ability3}};
    RaidAbilitySource source;
    for (const auto& each : cases) {
        auto data = std::make_shared<RaidAbilityData>();
        data->abilityID = each.id;
        data->cost = 5;
        auto attack = std::make_shared<RaidAbility>(&source, data);
        button.SetAbility(attack.get());
        EXPECT_EQ(portrait.GetComponent<engine::Image>()->GetSprite(), each.shown.get()) << each.id;
        // Without a picture the portrait's node is switched off as well, because an Image without
        // a sprite would still take up its place.
        EXPECT_EQ(portrait.ActiveSelf(), each.shown != nullptr) << "no empty frame for " << each.id;
        // The cost does not depend on the picture, so it has to appear for the misses too.
        EXPECT_EQ(button.NameText()->GetText(), "5<size=24>x</size>") << each.id;
        // The attack dies at the end of each pass, so the button lets go of its raw pointer first.
        button.SetAbility(nullptr);
    }
}

}  // namespace
}  // namespace corvel::testing
