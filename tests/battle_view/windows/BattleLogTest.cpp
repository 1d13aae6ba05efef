/*
 * Checks the battle's HUD and its log views against a live battle and logger. The BattleHud
 * fixture loads the packaged battle scene, binds it to a rig and waits for it to settle, after
 * which tests act on the battle or logger and read the nodes by name. Two log views are covered:
 * the HUD's, with one text node per line, and a scroller that joins its lines into a single text.
 * The scroller's test uses no fixture and wires its own small tree, so it depends on neither the
 * scene nor a battle.
 */
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/log/BattleLog.h"
#include "battle_view/References.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/scene/BattleSceneController.h"
#include "battle_view/windows/BattleLogScroller.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/PackageSupport.h"

namespace corvel {
namespace {

using testing::References;

// The reference stays valid after the local pointer goes, because the parent holds the child by
// then. The RectTransform is added here so that callers can put UI components straight on the
// node.
engine::Node& Child(engine::Node& parent, std::string name) {
    auto node = engine::Node::Create(std::move(name));
    node->SetParent(&parent, false);
    node->AddComponent<engine::RectTransform>();
    return *node;
}

// Reads only the active direct children, in child order, so a line that is switched off does not
// count. Each active child must carry a Text, as the result of GetComponent is used unchecked.
std::vector<std::string> Lines(const engine::Node& content) {
    std::vector<std::string> lines;
    for (const auto& child : content.Children())
        if (child->ActiveSelf()) lines.push_back(child->GetComponent<engine::Text>()->GetText());
    return lines;
}

/// The battle scene from the package, bound to a battle of two allies and a wolf.
class BattleHud : public testing::PackageTest {
protected:
    // The order matters: the scene must be loaded before its controllers can be found, and the rig
    // must exist before Setup binds the scene to its battle. The wait comes last, so tests start
    // from a HUD that has stopped moving.
    BattleHud() {
        std::ifstream file(testing::PackageRoots().front() / "Scenes" / "Battle.xml");
        const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Load(xml);
        testing::BattleSetup setup;
        setup.allies = {testing::Fighter("first", CachedFighterType::Ally),
                        testing::Fighter("second", CachedFighterType::Ally)};
        setup.waves = {{testing::Fighter("wolf", CachedFighterType::Fighter, {}, {}, {1, 1})}};
        rig = std::make_unique<testing::BattleRig>(setup);
        scene = app.FindObjectOfType<BattleSceneController>();
        scene->Setup(rig->battle, nullptr);
        canvas = app.FindObjectOfType<BattleUICanvas>();
        WaitUntilStill("the HUD");
    }

    // The name must exist below the canvas, because the search result is dereferenced without a
    // test. Inactive nodes are found too: the tests look up "HurtOverlay" and the hidden buttons
    // this way.
    engine::Node& Hud(std::string_view name) const { return *canvas->Owner().FindInSubtree(name); }

    std::unique_ptr<testing::BattleRig> rig;
    // Both pointers are looked up in the loaded scene and not owned here; the constructor sets
    // them once the scene is in.
    BattleSceneController* scene = nullptr;
    BattleUICanvas* canvas = nullptr;
};

TEST_F(BattleHud, ListsEachRecordWithATextInLoggedOrderAndEachDiscard) {
    auto& logger = rig->battle->BattleLogger();
    // Counted first, so the test holds whatever the fixture's set-up has already logged.
    const auto before = Lines(Hud("LogLines")).size();
    logger.Log(std::make_shared<BattleLogMarker>(BattleLogType::BattleStart, "Battle Start!"));
    logger.LogEndTurn(nullptr);  // no text, no line
    logger.Log(std::make_shared<BattleLogMarker>(BattleLogType::WaveStart, "Wave Start!"));
    logger.OnLogDiscard.Raise(nullptr);
    const auto lines = Lines(Hud("LogLines"));
    // Three records went in, but the turn's end has no text, so the count grows by two. The
    // assertion also guards the step back of two from the end below.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Battle Start!", "Wave Start!"}));
    EXPECT_TRUE(Lines(Hud("DiscardLines")).empty()) << "a discard without an ability adds nothing";
    auto record = testing::TeamAbility("bite", TeamTargetType::Opponent, testing::Physical(1));
    // The display name differs from the id "bite", so the list cannot pass by showing the id.
    record->displayName = "Savage Bite";
    Ability bite(nullptr, record, true);
    logger.OnLogDiscard.Raise(&bite);
    EXPECT_EQ(Lines(Hud("DiscardLines")), std::vector<std::string>{"Savage Bite"})
        << "the discard list names the ability as the player knows it";
    // The log button slides the log out.
    Click(Hud("LogToggle"));
    WaitUntilStill("the log to slide out");
    Snapshot("battle-log");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(BattleHud, ShowsEveryAllyInsideTheScreenAndFlashesWhenOneIsHurt) {
    const auto panels = Hud("Allies").GetComponent<AlliesPanel>()->GetAllyPanels();
    ASSERT_EQ(panels.size(), 2u);
    const glm::vec2 screen = Input().ScreenSize();
    for (auto* panel : panels) {
        // World corners are compared directly with the screen's size, so each panel has to lie
        // between 0 and that size on both axes.
        const auto corners = panel->Owner().Rect()->GetWorldCorners();
        EXPECT_GE(corners.Min().x, 0);
        EXPECT_GE(corners.Min().y, 0);
        EXPECT_LE(corners.Max().x, screen.x);
        EXPECT_LE(corners.Max().y, screen.y);
    }
    // A panel collapsed to no height would pass the bounds above; this rules that out for the
    // first one.
    EXPECT_LT(panels[0]->Owner().Rect()->GetWorldCorners().Min().y,
              panels[0]->Owner().Rect()->GetWorldCorners().Max().y);
    auto damage = std::make_shared<DamageValues>();
    // Large enough to kill, which the skull expected at the end relies on; a hit that left the
    // ally alive would test only the flash.
    damage->hitPoints = 1000;
    rig->battle->Player().Allies()->front()->Hurt(nullptr, damage);
    // Read with no frame in between: the overlay comes on within the call to Hurt.
    EXPECT_TRUE(Hud("HurtOverlay").ActiveSelf());
    Frames(6);  // A tenth of a second into the flash.
    Snapshot("battle-ally-hurt");
    WaitUntil([&] { return !Hud("HurtOverlay").ActiveSelf(); }, "the flash to end");
    EXPECT_FALSE(Hud("HurtOverlay").ActiveSelf());
    EXPECT_TRUE(panels[0]->Owner().FindInSubtree("Skull")->ActiveSelf());
}

TEST_F(BattleHud, HidesExactlyItsFourButtonsAndFadesToBlackInHalfASecond) {
    // The log panel is checked as well as the four buttons, so hiding the whole canvas would fail
    // the test.
    canvas->EnableUI(false);
    for (const char* name : {"Back", "Discard", "Settings", "LogToggle"})
        EXPECT_FALSE(Hud(name).ActiveSelf()) << name;
    EXPECT_TRUE(Hud("LogPanel").ActiveSelf());
    canvas->EnableUI(true);

    auto* fade = canvas->Fade();
    EXPECT_FALSE(fade->Owner().ActiveSelf());
    // The fade's node is active straight after Start, before any frame, so the routine's first
    // step runs inside that call.
    engine::Scheduler::Of(app).Start(*canvas, canvas->FadeOut());
    EXPECT_TRUE(fade->Owner().ActiveSelf());
    // Six frames make a tenth of a second here, so half a second is 30, and one more makes 31.
    Frames(31);  // The half second that the fade lasts, and the frame that ends it.
    EXPECT_EQ(fade->GetColor(), (engine::Color{0, 0, 0, 1}));
}

TEST(BattleLogView, ShowsTheRecordsSoFarOnePerLineAndFollowsTheLogger) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto& root = app.CreateNode("Log");
    root.AddComponent<engine::RectTransform>();
    auto& text = Child(root, "Text").AddComponent<engine::Text>();
    auto& scroll = root.AddComponent<engine::ScrollRect>();
    auto& view = root.AddComponent<BattleLogScroller>();
    // No scene file fills the view's references in this test, so they are set by field name, and
    // before Setup, which writes to the text.
    References::Set(view,
                    {{"contentText", text.shared_from_this()}, {"scrollRect", scroll.shared_from_this()}});
    EXPECT_FALSE(root.ActiveSelf()) << "hidden until someone shows it";

    // These records are logged before the view knows the logger, so the first text check covers
    // the backlog. The wave's end adds neither a line nor a blank between the two markers.
    auto logger = std::make_shared<BattleLogger>();
    logger->Log(std::make_shared<BattleLogMarker>(BattleLogType::BattleStart, "Battle Start!"));
    logger->LogWaveEnd();
    logger->Log(std::make_shared<BattleLogMarker>(BattleLogType::WaveStart, "Wave Start!"));
    view.Setup(logger);
    EXPECT_EQ(text.GetText(), "Battle Start!\nWave Start!");
    // Logged after Setup, so this line can only arrive through the view following the logger.
    logger->LogBattleEnd();
    EXPECT_EQ(text.GetText(), "Battle Start!\nWave Start!\nThe battle is over.");
}

}  // namespace
}  // namespace corvel
