#include <gtest/gtest.h>

#include "battle/BattleBuilder.h"
#include "battle/core/Battle.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/EndPhases.h"
#include "battle_view/windows/BattleWindows.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

/// The battle's windows from the package, over a scene, for a battle that is under way.
class BattleWindows : public PackageTest {
protected:
    BattleWindows() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        for (int i = 0; i < 300 && !UIManager::Instance()->CurrentScene(); ++i) Frames();
        for (int i = 0; i < 120 && LoadingScreen::IsShowing(); ++i) Frames();
        BattleSetup setup;
        setup.allies = {Fighter("ally", CachedFighterType::Ally)};
        setup.waves = {{Fighter("wolf", CachedFighterType::Fighter, {}, {}, {1, 1})}};
        rig = std::make_unique<BattleRig>(setup);
        rig->battle->StartBattle();
        for (int i = 0; i < 20; ++i) rig->battle->Update();
    }

    template <class Root>
    engine::Node* Open() {
        for (int i = 0; i < 300; ++i) {
            if (auto* root = app.FindObjectOfType<Root>()) {
                Frames(30);  // Until it has faded in.
                return &root->Owner();
            }
            Frames();
        }
        return nullptr;
    }

    void Press(engine::Node& window, std::string_view name) {
        Click(*window.FindInSubtree(name)->GetComponentInChildren<engine::Button>()->OwnerOrNull());
        Frames(2);
    }

    std::unique_ptr<BattleRig> rig;
};

TEST_F(BattleWindows, TheOptionsQuitAsksFirstAndTheConfirmConcedesOnceWhateverIsPressedAfter) {
    BattleOptionsWindowAsset::CreateAndShowInScene(rig->battle);
    auto* options = Open<BattleOptionsWindow>();
    ASSERT_NE(options, nullptr);
    Snapshot("battle-options");
    Press(*options, "Quit");
    auto* confirm = Open<ConfirmQuitBattle>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(app.FindObjectOfType<BattleOptionsWindow>(), nullptr) << "the options stay beneath";
    Snapshot("battle-quit-confirmation");

    for (int press = 0; press < 3; ++press) {
        Press(*confirm, "Concede");
        for (int i = 0; i < 5; ++i) rig->battle->Update();
    }
    ASSERT_EQ(rig->reporter->reports.size(), 1u) << "one concession, one report";
    EXPECT_EQ(rig->reporter->reports[0].result, BattleResultType::Quit);
    EXPECT_NE(app.FindObjectOfType<ConfirmQuitBattle>(), nullptr) << "the scene, not the window, leaves";
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(BattleWindows, AConfirmationOpenedAfterTheBattleEndedConcedesNothing) {
    rig->battle->CurrentEnemies()->at(0)->SetHealth(0);
    rig->battle->CheckForTeamDeaths();
    for (int i = 0; i < 30 && !BattleHasEnded(*rig->battle); ++i) rig->battle->Update();
    ASSERT_TRUE(BattleHasEnded(*rig->battle));
    const auto reports = rig->reporter->reports.size();
    auto window = ConfirmQuitBattleUIWindowAsset::CreateAndShowInScene(rig->battle);
    auto* confirm = Open<ConfirmQuitBattle>();
    ASSERT_NE(confirm, nullptr);
    Press(*confirm, "Concede");
    for (int i = 0; i < 5; ++i) rig->battle->Update();
    EXPECT_FALSE(window->Conceded());
    EXPECT_FALSE(rig->battle->GetPhaseIsActive<ConcedeBattlePhase>());
    EXPECT_EQ(rig->reporter->reports.size(), reports);
    // Its close button still closes it.
    Press(*confirm, "CloseButton");
    Frames(60);
    EXPECT_EQ(app.FindObjectOfType<ConfirmQuitBattle>(), nullptr);
}

}  // namespace
}  // namespace corvel::testing
