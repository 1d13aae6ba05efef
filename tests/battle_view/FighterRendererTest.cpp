/*
 * Checks how fighter figures animate, die, sort their sprites and hold up a battle, using both
 * packed art and small figures built in place. The packed tests open an archive after the archives
 * it depends on, copy its template into the scene and step frames; they are skipped when no packed
 * manifest is found. The other tests build nodes in code or load scene text, so they run without
 * art. An animated figure is stepped once to settle into its idle loop, then triggered and stepped
 * again, with a plain app.Step() counted as a sixtieth of a second.
 */
#include <filesystem>
#include <map>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "app/Boot.h"
#include "assets/archives/ArchiveResources.h"
#include "assets/archives/AssetBundle.h"
#include "battle/BattleBuilder.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/IFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/RaidBossRenderer.h"
#include "battle_view/fighters/SkeletalAnimatedFighterRenderer.h"
#include "battle_view/fighters/StateAnimatedFighterRenderer.h"
#include "data/battle/Shape.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"
#include "engine/core/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace corvel {
namespace {

namespace fs = std::filesystem;

/// The packed archives of both roads, by name, with the manifest that says what each needs.
class PackedFigures : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders fill one map keyed by file name, so a name found in both keeps the path
        // from the second folder. A folder that doesn't exist is passed over.
        for (const fs::path& folder : {fs::path(corvel::build::BUILT_PACKAGE) / "AssetBundles",
                                       fs::path(corvel::build::SERVED_ARCHIVES) / "Linux"}) {
            if (!fs::is_directory(folder)) continue;
            for (const auto& file : fs::directory_iterator(folder))
                files[file.path().filename().string()] = file.path();
        }
        // The archive named "Linux" carries the manifest. Skipping here also keeps the test body
        // from running, so no test meets the null manifest.
        if (!files.contains("Linux")) GTEST_SKIP() << "the art has not been packed";
        auto manifestArchive = engine::Archive::Open(files.at("Linux"));
        const auto bytes = manifestArchive->Read(engine::ArchiveManifest::ENTRY_NAME);
        manifest =
            engine::ArchiveManifest::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        RegisterGameTypes(app);
    }

    /// The archive, with its own resources and those of every archive it needs offered.
    AssetBundle& Load(const std::string& name) {
        // Dependencies come first so that their resources are already on offer when the archive's
        // own template is loaded.
        for (const auto& dependency : manifest->AllDependencies(name)) Bundle(dependency);
        return Bundle(name);
    }

    /// A copy of the archive's one template, placed in the scene.
    engine::Node& Figure(AssetBundle& bundle) {
        for (const auto& entry : bundle.EntryNames()) {
            // Takes the first .xml entry that loads as a node; an .xml entry holding another kind
            // of object fails the cast and is passed over.
            if (!entry.ends_with(".xml")) continue;
            auto root = std::dynamic_pointer_cast<engine::Node>(bundle.LoadEntry(entry));
            // The copy gets a new "Board" node as its parent, so a test removes everything it
            // placed by destroying that parent.
            if (root) return *engine::Instantiate(*root, &app.CreateNode("Board"));
        }
        throw std::runtime_error(bundle.Name() + " holds no template");
    }

    engine::Application app{engine::Application::Options{{}, 7, true}};
    std::map<std::string, fs::path> files;
    std::shared_ptr<engine::ArchiveManifest> manifest;

private:
    AssetBundle& Bundle(const std::string& name) {
        // Opens each archive once. The lookup inserts a null pointer for a new name, which marks
        // it as still to be loaded; later calls return the same bundle and don't offer its
        // resources again. A name with no file makes files.at throw, leaving the null entry, so a
        // later call tries again.
        auto& bundle = bundles[name];
        if (!bundle) {
            bundle = std::make_unique<AssetBundle>(engine::Archive::Open(files.at(name)));
            OfferArchiveResources(*bundle);
        }
        return *bundle;
    }
    // Keeps every opened bundle alive for the whole test, so references returned by Load stay
    // valid as more archives are added. Being declared after app, the bundles are destroyed before
    // it.
    std::map<std::string, std::unique_ptr<AssetBundle>> bundles;
};

// True when the renderer's node is active up to its root and at least one engine::Renderer on or
// below it is active and enabled. A figure can therefore be hidden by switching off its node or
// all of its renderers.
bool Drawn(const FighterRenderer& renderer) {
    const engine::Node& node = renderer.Owner();
    if (!node.ActiveInHierarchy()) return false;
    for (auto* sprite : node.GetComponentsInChildren<engine::Renderer>())
        if (sprite->IsActiveAndEnabled()) return true;
    return false;
}

TEST_F(PackedFigures, EveryFighterFigureLoadsIdlesAndIsHiddenOnceItsDeathHasPlayed) {
    int figures = 0;
    for (const auto& [name, file] : files) {
        if (!name.starts_with("monster_") && !name.starts_with("ally_")) continue;
        SCOPED_TRACE(name);
        engine::Node* figure = nullptr;
        // A template that can't be loaded is recorded as a failure and the loop moves on, so one
        // run reports every such archive. The ASSERT checks further down end the whole test
        // instead.
        try {
            figure = &Figure(Load(name));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        auto* renderer = figure->GetComponentInChildren<FighterRenderer>();
        ASSERT_NE(renderer, nullptr);
        app.Step();
        EXPECT_TRUE(Drawn(*renderer));
        if (auto* skeletal = dynamic_cast<SkeletalAnimatedFighterRenderer*>(renderer)) {
            ASSERT_NE(skeletal->Skeleton(), nullptr);
            EXPECT_EQ(skeletal->Skeleton()->State()->GetCurrent(0)->Animation().name, "idle");
        } else if (auto* state = dynamic_cast<StateAnimatedFighterRenderer*>(renderer)) {
            EXPECT_EQ(figure->GetComponentInChildren<engine::AnimationPlayer>()->CurrentState(), "idle");
            EXPECT_NE(&state->RendererTransform(), &state->Owner()) << "the body carries the figure";
        }
        int deaths = 0;
        // The callback holds a reference to this iteration's counter, so the figure has to be gone
        // before the iteration ends.
        renderer->OnDeathAnimationComplete.Add([&] { ++deaths; });
        renderer->Die();
        // 120 frames are two seconds, the time a death may take. Stepping on after the end also
        // shows that the completion is reported once and not on each later frame.
        for (int frame = 0; frame < 120; ++frame) app.Step();
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(Drawn(*renderer));
        // Destroying the parent takes the figure with it, and the step lets the removal take
        // effect before the next archive is placed.
        app.Destroy(*figure->Parent());
        app.Step();
        ++figures;
    }
    // Without this count the test would pass when no archive name matched.
    EXPECT_GT(figures, 20);
}

TEST_F(PackedFigures, ARaidBossIdlesAndPlaysItsAttacksFromTheTemplate) {
    int raids = 0;
    for (const auto& [name, file] : files) {
        if (!name.starts_with("raid_")) continue;
        SCOPED_TRACE(name);
        engine::Node& backdrop = Figure(Load(name));
        auto* boss = backdrop.GetComponentInChildren<RaidBossRenderer>();
        ASSERT_NE(boss, nullptr);
        auto* skeleton = boss->GetComponent<engine::SkeletonAnimation>();
        app.Step();
        EXPECT_EQ(skeleton->State()->GetCurrent(0)->Animation().name, "idle");
        // The template waits 4 to 8 whole seconds of the server clock between two animations.
        bool attacked = false;
        // 600 frames are ten seconds, longer than the longest wait of eight, and the loop stops at
        // the first animation seen.
        for (int frame = 0; frame < 60 * 10 && !attacked; ++frame) {
            app.Step();
            const auto& playing = skeleton->State()->GetCurrent(0)->Animation().name;
            attacked = playing == "attack" || playing == "hurt";
        }
        EXPECT_TRUE(attacked);
        ++raids;
    }
    EXPECT_GT(raids, 0);
}

/// A figure of two sprites at orders 0 and 1 and a third at 3, on a state player.
TEST(StateAnimatedFigures, LiftEverySpriteByTheOrderAndAnswerTheHighest) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    engine::Node& figure = app.CreateNode("Figure");
    // The gap between 1 and 3 shows that the spacing between sprites is kept rather than
    // renumbered.
    for (const int order : {0, 1, 3}) {
        auto part = engine::Node::Create("Part");
        part->SetParent(&figure, false);
        part->AddComponent<engine::SpriteRenderer>().SetSortingOrder(order);
    }
    auto& renderer = figure.AddComponent<StateAnimatedFighterRenderer>();
    // The given order is added to each sprite's own, and the highest sum is returned: 3 + 10 = 13.
    EXPECT_EQ(renderer.SetSortingOrder(10), 13);
    std::vector<int> orders;
    for (auto* sprite : figure.GetComponentsInChildren<engine::SpriteRenderer>())
        orders.push_back(sprite->SortingOrder());
    EXPECT_EQ(orders, (std::vector<int>{10, 11, 13}));
}

TEST(FighterRenderers, KillingHitsDieAndOtherHitsHurtOrHeal) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    engine::Node& figure = app.CreateNode("Figure");
    figure.AddComponent<engine::SpriteRenderer>();
    auto& renderer = figure.AddComponent<DefaultFighterRenderer>();
    int deaths = 0;
    renderer.OnDeathAnimationComplete.Add([&] { ++deaths; });
    // With no fighter there is no shape to centre on, so x stays 0; the elevation becomes y, and z
    // is -0.1.
    EXPECT_EQ(FighterRenderer::CalcFighterStatusBarLocalPosition(nullptr, 2.f), glm::vec3(0, 2, -0.1f));
    EXPECT_EQ(renderer.SetSortingOrder(5), 5);
    EXPECT_EQ(figure.GetComponent<engine::SpriteRenderer>()->SortingOrder(), 5);
    // The static figure shows nothing for a hurt and hides at once on the killing hit.
    renderer.Hurt();
    EXPECT_EQ(deaths, 0);
    // No frame is stepped between this call and the checks: a figure without a death animation
    // reports its end inside Die.
    renderer.Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(figure.GetComponent<engine::SpriteRenderer>()->Enabled());
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

/// Sets text fields by name through the component's description, as a template would.
class TextSetter final : public engine::Fields {
public:
    explicit TextSetter(std::map<std::string_view, std::string> values) : values(std::move(values)) {}
    // Describing a component visits its fields of all kinds; the empty overrides leave everything
    // but text as it was.
    void Boolean(const engine::FieldInfo&, bool&) override {}
    void Integer(const engine::FieldInfo&, const engine::IntegerField&) override {}
    void Real(const engine::FieldInfo&, const engine::RealField&) override {}
    void Text(const engine::FieldInfo& info, std::string& value) override {
        // A text field whose name isn't in the map keeps its value, so a test can change one
        // animation name later without giving the others again.
        if (const auto found = values.find(info.name); found != values.end()) value = found->second;
    }
    void Vector(const engine::FieldInfo&, std::span<float>) override {}
    void Enumeration(const engine::FieldInfo&, const engine::EnumField&) override {}
    void Reference(const engine::FieldInfo&, const engine::ReferenceField&) override {}
    void Record(const engine::FieldInfo&, const engine::RecordField&) override {}
    void List(const engine::FieldInfo&, const engine::ListField&) override {}
    void Map(const engine::FieldInfo&, const engine::MapField&) override {}
    void Nullable(const engine::FieldInfo&, const engine::NullableField&) override {}
    void Custom(const engine::FieldInfo&, const engine::CustomField&) override {}

private:
    // The keys are views, so the names passed in must outlive the setter; string literals do. The
    // values are owned copies.
    std::map<std::string_view, std::string> values;
};

// Names that match no text field are ignored without an error, so a misspelt key shows up only as
// a field that didn't change.
void DescribeWith(engine::Component& component, std::map<std::string_view, std::string> values) {
    TextSetter setter(std::move(values));
    component.Describe(setter);
}

// The lengths matter to the tests: an attack of 0.6 s is over within one second of frames, and a
// death of 0.9 s is still playing after 0.5 s.
constexpr std::string_view FIGURE = R"(<Skeleton atlas="none">
  <Bone name="root"/>
  <Animation name="idle" duration="1.6"><Rotate bone="root" time="0.8" angle="5"/></Animation>
  <Animation name="attack" duration="0.6"><Rotate bone="root" time="0.3" angle="20"/></Animation>
  <Animation name="death" duration="0.9"><Rotate bone="root" time="0.9" angle="90"/></Animation>
</Skeleton>)";

TEST(SkeletalFigures, HoldTheTurnHalfASecondForAnAttackButNotForTheIdleLoop) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    testing::BattleSetup setup;
    setup.waves = {{testing::Fighter("wolf", CachedFighterType::Fighter)}};
    testing::BattleRig rig(setup);

    engine::Node& figure = app.CreateNode("Figure");
    figure.AddComponent<engine::SkeletonAnimation>().SetData(
        engine::SkeletonData::Parse(FIGURE, "figure.skel"));
    auto& renderer = figure.AddComponent<SkeletalAnimatedFighterRenderer>();
    // The names are set before the first step, so that the figure has an idle animation to start
    // with.
    DescribeWith(renderer,
                 {{"idleAnimation", "idle"}, {"attackAnimation", "attack"}, {"deathAnimation", "death"}});
    app.Step();
    int delays = 0;
    // Counts the routines offered without running them, so the battle itself isn't delayed here.
    const auto count = [&](BattleRoutine) { ++delays; };

    renderer.ProvideBattleDelays(*rig.battle, count);
    EXPECT_EQ(delays, 0) << "no attack is being waited for";
    // A delay needs two things at once: this phase on the battle's stack and an attack playing.
    // The checks add them one at a time, and the count rises only when both hold.
    rig.battle->Stack().Push(std::make_shared<WaitForAttackToFinishPhase>(rig.battle.get()));
    renderer.ProvideBattleDelays(*rig.battle, count);
    EXPECT_EQ(delays, 0) << "the idle loop holds nothing";
    renderer.Attack(nullptr);
    EXPECT_EQ(renderer.Skeleton()->State()->GetCurrent(0)->Animation().name, "attack");
    renderer.ProvideBattleDelays(*rig.battle, count);
    EXPECT_EQ(delays, 1);
    // 60 frames are one second, enough for the 0.6 s attack to end and the idle loop to return.
    for (int frame = 0; frame < 60; ++frame) app.Step();
    EXPECT_EQ(renderer.Skeleton()->State()->GetCurrent(0)->Animation().name, "idle")
        << "idle after the attack";

    // The death plays its length, then the figure disappears and says so once.
    int deaths = 0;
    renderer.OnDeathAnimationComplete.Add([&] { ++deaths; });
    renderer.Die();
    // One long frame stops at 0.5 s of the 0.9 s death. The 40 frames below add about 0.67 s,
    // which takes it to about 1.17 s, past the end.
    app.Step(0.5);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(renderer.Skeleton()->RendererEnabled());
    for (int frame = 0; frame < 40; ++frame) app.Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(renderer.Skeleton()->RendererEnabled());
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

/// A raid boss on the test figure, with the interval and attacks its template gives.
std::shared_ptr<engine::Node> Boss(engine::Application& app, std::string_view interval, bool attacks) {
    // The skeleton is stored first because the scene text refers to it by this path when it is
    // loaded.
    app.Resources().AddObject("test/figure.skel", engine::SkeletonData::Parse(FIGURE, "figure.skel"));
    // With attacks off, the attack list is present but empty. The hurt animation is mapped to
    // "attack", so playing it would also count as leaving the idle loop.
    const std::string scene = fmt::format(
        R"(<Scene><Node name="Boss"><SkeletonAnimation skeleton="test/figure.skel" animation="idle" loop="true"/>
           <RaidBossRenderer animationInterval="{}" idleAnimation="idle" hurtAnimation="attack">
             <attackAnimations>{}</attackAnimations></RaidBossRenderer></Node></Scene>)",
        interval, attacks ? R"(<SerializedSkeletalAnimation name="attack"/>)" : "");
    auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(scene, "boss.xml");
    // The boss has to be a root of the active scene for the application's steps to reach it.
    app.ActiveScene().AddRoot(roots.front());
    return roots.front();
}

/// Seconds of play until the boss first leaves its idle loop; none within a minute.
std::optional<double> FirstMove(engine::Application& app, engine::Node& boss) {
    const auto* state = boss.GetComponent<engine::SkeletonAnimation>()->State();
    // 3600 frames are one minute. The time is taken from the frame count, so a move seen after
    // frame 300 is reported as 5.0 seconds.
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        app.Step();
        if (state->GetCurrent(0)->Animation().name != "idle") return frame / 60.0;
    }
    return std::nullopt;
}

TEST(RaidBosses, WaitTheirWholeSecondIntervalBeforeEachAnimationAndIdleForEverWithoutAttacks) {
    // Equal ends pin the wait to 5 seconds, with 0.1 s (six frames) of slack. For "2.9 4.5" the
    // accepted range starts at 2, below the written 2.9, because fractions are dropped, and a wait
    // of 4 seconds would fail.
    const struct {
        const char* interval;
        bool attacks;
        double shortest, longest;
    } cases[] = {{"5 5", true, 5, 5.1}, {"2.9 4.5", true, 2, 3.1}};
    for (const auto& [interval, attacks, shortest, longest] : cases) {
        // Each case gets its own application, so its boss starts on a new clock and the skeleton's
        // path is added once per resource store.
        engine::Application app{engine::Application::Options{{}, 3, true}};
        RegisterGameTypes(app);
        auto boss = Boss(app, interval, attacks);
        const auto first = FirstMove(app, *boss);
        ASSERT_TRUE(first.has_value()) << interval;
        EXPECT_GE(*first, shortest) << interval;
        EXPECT_LE(*first, longest) << interval;
    }
    engine::Application app{engine::Application::Options{{}, 3, true}};
    RegisterGameTypes(app);
    // The interval alone would bring a move within two seconds; the empty attack list is what
    // keeps the boss idle for the full minute.
    auto idle = Boss(app, "1 2", false);
    EXPECT_EQ(FirstMove(app, *idle), std::nullopt);
}

/// A figure with a strike event in its attack, and an effect's attachment point on its root.
constexpr std::string_view STRIKING_FIGURE = R"(<Skeleton atlas="none">
  <Bone name="root"/>
  <Animation name="idle" duration="1.6"><Rotate bone="root" time="0.8" angle="5"/></Animation>
  <Animation name="attack" duration="0.6"><Event name="effect" time="0.3"/></Animation>
</Skeleton>)";

// The skeleton attribute is a resource path, so the test must store the parsed figure under it
// before loading this text. The single attachment, "root", is why one strike starts exactly one
// effect flow.
constexpr std::string_view STRIKING_SCENE = R"(<Scene>
  <Node name="Figure">
    <SkeletonAnimation skeleton="Figures/Striking"/>
    <SkeletalAnimatedFighterRenderer idleAnimation="idle" attackAnimation="attack" particleEffectAttachements="root"/>
  </Node>
</Scene>)";

TEST(SkeletalFigures, StartTheirEffectsAtTheStrikeOrAtOnceWithoutAnAttackToCarryIt) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    testing::BattleSetup setup;
    setup.allies = {
        testing::Fighter("ally", CachedFighterType::Ally, {},
                         {testing::ShapeAbility("hew", std::make_shared<Shape>(), testing::Physical(1))})};
    setup.waves = {{testing::Fighter("wolf", CachedFighterType::Fighter)}};
    testing::BattleRig rig(setup);
    // A plain pointer to an ability owned by the rig's ally, so it is valid as long as the rig is.
    auto* hew = rig.battle->Player().Allies()->front()->Abilities[0].get();

    app.Resources().AddObject("Figures/Striking",
                              engine::SkeletonData::Parse(STRIKING_FIGURE, "striking.skel"));
    auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(STRIKING_SCENE, "striking.xml");
    app.ActiveScene().AddRoot(roots.front());
    auto* renderer = roots.front()->GetComponent<SkeletalAnimatedFighterRenderer>();
    app.Step();

    renderer->Attack(hew);
    EXPECT_TRUE(renderer->AbilityEffectFlows().empty()) << "the effects wait for the strike";
    // 30 frames are 0.5 s: past the strike event at 0.3 s but still inside the 0.6 s attack.
    for (int frame = 0; frame < 30; ++frame) app.Step();
    EXPECT_EQ(renderer->AbilityEffectFlows().size(), 1u) << "one point, one component";

    // An attack animation that is missing cannot carry the event: the effects start at once.
    DescribeWith(*renderer, {{"attackAnimation", "lunge"}});
    renderer->Attack(hew);
    // Checked without stepping a frame. The second flow joins the one from the first strike, since
    // the list keeps growing across attacks.
    EXPECT_EQ(renderer->AbilityEffectFlows().size(), 2u);
    renderer->Attack(nullptr);
    EXPECT_EQ(renderer->AbilityEffectFlows().size(), 2u) << "no ability, no effects";
    // The figure is destroyed after starting two flows, and the frames that follow must run
    // through without it. The renderer pointer can't be used from here on.
    app.Destroy(*roots.front());
    for (int frame = 0; frame < 30; ++frame) app.Step();
}

}  // namespace
}  // namespace corvel
