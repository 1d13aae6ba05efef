/*
 * Checks how a co-operative boss battle exchanges damage and health with the game server through
 * the battle scene controller. Bind starts a battle and attaches it to the scene, Hurt raises the
 * boss's health event, Reports reads back what was posted, and Answer feeds healths to the oldest
 * open request. Nothing reaches the server or returns from it until frames run, so the helpers
 * step the application themselves. The tests cover running totals, saturation, the confirmed kill,
 * leaving the scene, polling and ordinary battles.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/scene/BattleSceneController.h"
#include "data/time/SecondTimer.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonValue.h"

namespace corvel::testing {
namespace {

/// The battle scene's root with the views that its binding needs.
constexpr std::string_view SCENE = R"(<Scene>
  <Node name="Battle">
    <BattleSceneController battleController="#BattleController" board="#Board" background="#Backdrop"
                           allyAssetCollectionController="#AllyArt" monsterAssetCollectionController="#MonsterArt"
                           battleUI="#HUD" battleEffectsRenderer="#Effects" alliesPanel="#Allies"/>
    <Node name="AllyArt"><AllyAssetCollectionController/></Node>
    <Node name="Effects">
      <BattleEffectsRenderer battleController="#BattleController" boardController="#Board"/>
    </Node>
    <Node name="HUD" anchor="stretch">
      <Canvas/>
      <BattleUICanvas battleController="#BattleController" backButton="#Back" fade="#Fade" discardButton="#Discard"
                      settingsButton="#Settings" logButton="#LogToggle">
        <battleLog logContent="#LogLines" discardContent="#DiscardLines" entry="#LogEntry"/>
      </BattleUICanvas>
      <Node name="Back"><Image/><Button/></Node>
      <Node name="Settings"><Image/><Button/></Node>
      <Node name="LogToggle"><Image/><Button/></Node>
      <Node name="Discard"><Image/><DiscardButton/></Node>
      <Node name="Fade" active="false"><Image/></Node>
      <Node name="LogLines"/>
      <Node name="DiscardLines"/>
      <Node name="LogEntry" active="false"><Text/></Node>
      <Node name="Allies">
        <AlliesPanel allyPanelTemplate="#AllyPanel"/>
        <Node name="AllyPanel" active="false">
          <AllyPanel allyName="#AllyPanel/Name" allyPortrait="#AllyPanel/Portrait" skullPortrait="#AllyPanel/Skull"
                     shakeTransform="#AllyPanel"/>
          <Node name="Name"><Text/></Node>
          <Node name="Portrait"><Image/></Node>
          <Node name="Skull"><Image/></Node>
        </Node>
      </Node>
    </Node>
    <Node name="MonsterArt"><MonsterAssetCollectionController/></Node>
    <Node name="Backdrop"/>
    <Node name="Board"><BoardController battleController="#BattleController"/></Node>
    <Node name="BattleController">
      <BattleController battleWaveControllerTemplate="#WaveTemplate" boardController="#Board"
                        monsterAssetCollectionController="#MonsterArt"/>
      <Node name="WaveTemplate">
        <BattleWaveController fighterControllerTemplate="#FighterTemplate"/>
        <Node name="FighterTemplate"><FighterController/></Node>
      </Node>
    </Node>
  </Node>
</Scene>)";

/// A co-operative boss battle on screen: its damage reports go through the game-server client.
class BossDamageSync : public ClientTest {
protected:
    BossDamageSync() {
        // Types are registered before the scene text is loaded, as the loader has to know the
        // component names in it.
        RegisterGameTypes(app);
        LogIn();
        auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(SCENE, "battle-test.xml");
        root = roots.front();
        app.ActiveScene().AddRoot(root);
        controller = root->GetComponent<BattleSceneController>();
    }

    void Bind(std::optional<BossValues> bossHealths) {
        BattleSetup setup;
        setup.allies = {Fighter("ally", CachedFighterType::Ally)};
        setup.waves = {{Fighter("boss", CachedFighterType::Fighter)}};
        // Given healths make it a group battle; std::nullopt gives an ordinary one.
        setup.group = bossHealths.has_value();
        rig = std::make_unique<BattleRig>(setup);
        // Starting does not yet run a phase. The controller is attached before the frame below
        // steps the battle, so it is already listening when the wave starts and can apply the
        // start healths then.
        rig->battle->StartBattle();
        controller->Setup(rig->battle, std::make_shared<BattleAssetCollection>(), std::move(bossHealths));
        Frame();
        boss = rig->battle->Waves()[0]->AllEnemies()[0];
    }

    // Raises only the event, with the damage and the signed change, such as {10, -10}. The boss's
    // own health does not move, so any change that a test sees came from the start healths or an
    // answer.
    void Hurt(int amount) {
        boss->OnFighterHealthChanged.Raise(boss.get(),
                                           std::make_shared<DamageValues>(DamageValues{amount, -amount}));
    }

    /// The damages of each "btlgrp_dmg" sent so far, in order.
    std::vector<BossValues> Reports() const {
        std::vector<BossValues> reports;
        for (const auto& post : transport->posts) {
            const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(post->body));
            // The transport holds the fixture's other requests too, so those with another command
            // are passed over.
            if (body.GetUtfString("c").value_or("") != "btlgrp_dmg") continue;
            // A report without the "bts10" text reads as "{}" and becomes an empty map. It still
            // counts as a report, which lets the polling test tell an empty one from none.
            const auto payload = body.GetVarnObject("p");
            const auto damages =
                JsonValue::Parse(VarnObjectExtensions::GetJsonText(*payload, "bts10").value_or("{}"));
            BossValues report;
            for (const auto& [id, amount] : damages.as_object())
                report[std::string(id)] = amount.to_number<std::int64_t>();
            reports.push_back(report);
        }
        return reports;
    }

    /// Answers the oldest unanswered report with the bosses' healths.
    void Answer(const BossValues& healths) {
        auto payload = std::make_shared<VarnObject>();
        VarnObjectExtensions::PutSerializedObject(*payload, "bts09", healths);
        for (const auto& post : transport->posts)
            if (!post->done) {
                // Only the first open request is answered, then the loop stops; a later one waits
                // for another call.
                post->Answer(Envelope("btlgrp_dmg", payload));
                break;
            }
        // Two frames let the answer be handled and a waiting report go out before the caller looks
        // at either.
        Frame();
        Frame();
    }

    std::shared_ptr<engine::Node> root;
    // Not owned: the root node holds the controller, so this pointer must not be used after a test
    // destroys the root.
    BattleSceneController* controller = nullptr;
    std::unique_ptr<BattleRig> rig;
    // Shared, so the boss can still be examined after the scene has gone.
    std::shared_ptr<EnemyFighter> boss;
};

TEST_F(BossDamageSync, EachHitReportsTheRunningTotalAndEachAnswerSetsTheBossAndClearsItsEntry) {
    Bind(BossValues{{"boss", 9000}});
    EXPECT_EQ(boss->Health(), 9000) << "the start healths apply at the wave's start";

    // The total grows while no answer has come: the first report says 10 and the second 15, not 5.
    Hurt(10);
    Hurt(5);
    boss->OnFighterHealthChanged.Raise(boss.get(), std::make_shared<DamageValues>(DamageValues{0, 7}));
    // Requests go one at a time: the second report waits, already written, for the first answer.
    EXPECT_EQ(Reports(), (std::vector<BossValues>{{{"boss", 10}}})) << "a heal sends nothing";

    Answer({{"boss", 8000}});
    EXPECT_EQ(boss->Health(), 8000);
    EXPECT_TRUE(controller->DamagesDealt().empty()) << "an answer drops the whole entry";
    EXPECT_EQ(Reports(), (std::vector<BossValues>{{{"boss", 10}}, {{"boss", 15}}}));
    // This answers the report of 15, which had been written before the first answer cleared the
    // entry.
    Answer({{"boss", 7000}});
    EXPECT_EQ(boss->Health(), 7000);
    EXPECT_FALSE(rig->battle->ServerConfirmedBossDead);
}

TEST_F(BossDamageSync, AHugeHealthStaysAliveAndAnAnswerWithoutHealthsConfirmsNothing) {
    // The shift is done in 64 bits, as it would overflow a 32-bit int. The result lies above the
    // int32 maximum of 2147483647, where the boss's health is expected to stop.
    Bind(BossValues{{"boss", std::int64_t{1} << 40}});
    EXPECT_EQ(boss->Health(), std::numeric_limits<std::int32_t>::max()) << "saturated, not wrapped";
    Hurt(3);
    // The payload has no "bts09", so there are no healths to apply, and the damage entry is kept
    // instead of cleared.
    transport->posts.back()->Answer(Envelope("btlgrp_dmg", std::make_shared<VarnObject>()));
    Frame();
    EXPECT_FALSE(rig->battle->ServerConfirmedBossDead);
    EXPECT_EQ(controller->DamagesDealt().at("boss"), 3) << "the damage waits for the next report";
}

TEST_F(BossDamageSync, ABossBelowOneConfirmsTheKillAndLeavingAfterItSendsNoLastReport) {
    Bind(BossValues{{"boss", 50}});
    Hurt(20);
    Answer({{"boss", 0}});
    EXPECT_TRUE(rig->battle->ServerConfirmedBossDead);
    // Counted after the kill is confirmed, so any report sent on leaving would raise the number.
    const auto sent = Reports().size();
    app.Destroy(*root);
    Frame();
    EXPECT_EQ(Reports().size(), sent);
}

TEST_F(BossDamageSync, LeavingBeforeTheKillSendsOneLastReportWhoseAnswerFindsNothingToChange) {
    Bind(BossValues{{"boss", 50}});
    Hurt(20);
    Answer({{"boss", 30}});
    // The answer of 30 cleared the 20, so this hit starts a new total and its report says 4. That
    // report is still open when the root is destroyed, which is why the last one, sent on leaving,
    // says 4 as well.
    Hurt(4);
    app.Destroy(*root);
    Frame();
    // Answers the hit's report, not the last one; only then can the last report go out and be read
    // below.
    Answer({{"boss", 26}});
    EXPECT_EQ(boss->Health(), 30) << "the answer came after the controller had gone";
    EXPECT_EQ(Reports().back(), (BossValues{{"boss", 4}})) << "the last report";
    Answer({{"boss", 0}});
    EXPECT_FALSE(rig->battle->ServerConfirmedBossDead) << "the controller is gone";
}

TEST_F(BossDamageSync, AQuietBossBattlePollsWithAnEmptyReportOnceFiveSecondsHavePassed) {
    Bind(BossValues{{"boss", 50}});
    // At 60 frames a second this is two seconds, too short for a poll. The next 300 frames make
    // seven in all, enough for one poll but not for two.
    for (int i = 0; i < 2 * 60; ++i) Frame();
    EXPECT_TRUE(Reports().empty());
    for (int i = 0; i < 5 * 60; ++i) Frame();
    EXPECT_EQ(Reports(), (std::vector<BossValues>{{}}));
}

TEST_F(BossDamageSync, AnOrdinaryBattleKeepsNoSync) {
    Bind(std::nullopt);
    // Eight seconds is past the five after which a boss battle polls, so silence here shows that
    // no polling runs.
    for (int i = 0; i < 8 * 60; ++i) Frame();
    Hurt(5);
    EXPECT_TRUE(Reports().empty()) << "an ordinary battle keeps no sync";
}

}  // namespace
}  // namespace corvel::testing
