/*
 * Opens the packed archive of the first battle and checks that its contents agree with the JSON
 * books and that the battle can be won as the tutorial shows it. The fixture loads the tutorial
 * asset from the bundle before a test body runs, and skips the test when the archive has not been
 * packed. Some tests compare the asset's records with the books, and one brings the dragon's art
 * to life in a scene. The last builds a real battle on a hand-driven clock and a seeded random
 * source, then plays three cards through it.
 */
#include "BuildPaths.h"
#include "PackageSupport.h"

#include <algorithm>

#include <boost/json.hpp>
#include <fstream>
#include <set>
#include <sstream>

#include "assets/archives/ArchiveResources.h"
#include "assets/archives/AssetBundle.h"
#include "assets/content/TutorialAssets.h"
#include "battle/core/Battle.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/scene/TutorialBattle.h"
#include "data/items/ItemContentRecords.h"
#include "data/world/DeepLinkInstructionData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/archive/Archive.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Cloner.h"
#include "foundation/json/JsonUtilFacade.h"
#include "quests/tutorial/TutorialController.h"

namespace corvel::testing {
namespace {

namespace fs = std::filesystem;
using Strategy = TutorialBattleControllerUpdateStrategy;

// Reads one book from the source tree, found through CORVEL_SOURCE_DIR or else the working
// directory. A missing file leaves the text empty, which the parser rejects by throwing, so a
// wrong directory fails the test instead of yielding an empty book.
boost::json::object Book(const std::string& name) {
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    const fs::path root = source ? fs::path(source) : fs::current_path();
    std::ifstream in(root / "standin" / "content" / "codex" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return boost::json::parse(text.str()).as_object();
}

/// The packed archive of the first battle, as the game opens it.
class FirstBattleArchive : public PackageTest {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests use asset
    // without checking it again.
    void SetUp() override {
        const fs::path file = fs::path(build::BUILT_PACKAGE) / "AssetBundles" / "tutorial_ftue_tutorial";
        if (!fs::exists(file)) GTEST_SKIP() << "the art has not been packed";
        bundle = std::make_unique<AssetBundle>(engine::Archive::Open(file));
        OfferArchiveResources(*bundle);
        asset = std::dynamic_pointer_cast<FTUETutorialAsset>(
            bundle->LoadAsset(GuidedTutorialController::FTUE_TUTORIAL_BUNDLE));
        ASSERT_NE(asset, nullptr);
    }

    /// The battle as the tutorial builds it, its allies' looks taken from the lent records; it is won in the
    /// ordinary way here, so that a test can see the win without the dragon.
    std::shared_ptr<Battle> BuildBattle(engine::Random& random) {
        // The lookup below keeps its own copy of this list, since the battle may call it long
        // after this function has returned. The random source is held by address instead, so the
        // caller's must outlive the battle.
        const auto allies = asset->GetAllies();
        BattleServices services;
        services.random = &random;
        // The battle reads time from the fixture's clock, so it moves on only as
        // UntilThePlayerChooses steps it and a run does not depend on the machine's speed.
        services.realTime = [this] { return clock; };
        services.findAlly = [allies](const std::string& id) -> std::optional<AllyBattleLook> {
            for (const auto& ally : allies)
                if (ally->itemID == id)
                    return AllyBattleLook{ally->battleAssetID, ally->displayName, ally->race};
            return std::nullopt;
        };
        return std::make_shared<Battle>(std::make_shared<BattleContentData>(asset->GetBattleContent()),
                                        std::make_shared<BattleStateData>(asset->GetBattleState()),
                                        std::make_shared<NormalBattleCompleteStrategy>(), false, services);
    }

    /// Steps the battle until the player is asked for a card, or it has ended.
    bool UntilThePlayerChooses(Battle& battle) {
        // The bound is 20,000 frames of 1/60 s, about 333 seconds of battle time. Running out
        // gives false just as an ended battle does, so a caller that expects the end must also
        // look at ResultReported.
        for (int frame = 0; frame < 20000; ++frame) {
            if (battle.ResultReported()) return false;
            // An action already chosen means the player is no longer being asked. Without this
            // half, a call made right after a card is chosen could return at once, before the card
            // has been played.
            if (battle.GetPhaseIsActive<WaitToChooseAttackPhase>() && !battle.Player().AI().GetChosenAction())
                return true;
            // The clock moves before the update, so the battle sees the new time within the same
            // step.
            clock += 1.0 / 60;
            battle.Update();
        }
        return false;
    }

    // Looks through the hand alone, so a card that has not been dealt gives null even if an ally
    // holds the ability.
    Ability* Card(Battle& battle, std::string_view id) {
        for (auto* ability : battle.Player().AllyAbilities().HandAbilities())
            if (ability->ID() == id) return ability;
        return nullptr;
    }

    // Declared before the asset, so it is destroyed after it.
    std::unique_ptr<AssetBundle> bundle;
    std::shared_ptr<FTUETutorialAsset> asset;
    double clock = 0;
};

TEST_F(FirstBattleArchive, LendsAlliesOutsideTheBookWhoHoldTheThreeShownAbilitiesAsTheBookWritesThem) {
    const auto allyBook = Book("Allies");
    const auto abilityBook = Book("Abilities");
    const auto allies = asset->GetAllies();
    ASSERT_FALSE(allies.empty());
    std::set<std::string> lent;
    for (const auto& ally : allies) {
        EXPECT_FALSE(allyBook.contains(ally->itemID)) << ally->itemID << " would be lent twice";
        // The insertion reports false for an ID already in the set, which catches two lent allies
        // sharing one ID.
        EXPECT_TRUE(lent.insert(ally->itemID).second) << ally->itemID;
    }

    const auto state = asset->GetBattleState();
    ASSERT_TRUE(state.allies && state.playerAbilities);
    std::set<std::string> held;
    for (const auto& fighter : *state.allies) {
        EXPECT_TRUE(lent.contains(fighter->TemplateID().value_or(""))) << "each ally of the battle is lent";
        for (const auto& ability : *fighter->Abilities()) {
            held.insert(ability->abilityID);
            // Stops the test here, because looking up a missing key with at() below would throw.
            ASSERT_TRUE(abilityBook.contains(ability->abilityID)) << ability->abilityID;
            // The book's record is read into the data type and written out again, so both sides
            // have passed through the same writer. Comparing parsed values then leaves out spacing
            // and key order, and a difference means a difference in content.
            EXPECT_EQ(boost::json::parse(JsonUtilFacade::WriteToJson(*ability)),
                      boost::json::parse(
                          JsonUtilFacade::WriteToJson(JsonUtilFacade::ReadFromJson<AbilityContentData>(
                              boost::json::serialize(abilityBook.at(ability->abilityID))))))
                << ability->abilityID << " differs from the book's record";
        }
    }
    // Equality of the sets works both ways: a missing card fails, and so does a fourth one. Two
    // allies holding the same ability would still count once.
    EXPECT_EQ(held, (std::set<std::string>{std::string(Strategy::ABILITY_1), std::string(Strategy::ABILITY_2),
                                           std::string(Strategy::ABILITY_3)}))
        << "only the three shown cards are dealt, so that each is the only one live in its turn";
}

TEST_F(FirstBattleArchive, PutsTheDragonCommanderInTheFirstWaveAndAntonAmongTheTownsGreyedButtons) {
    const auto content = asset->GetBattleContent();
    ASSERT_FALSE(content.waves.empty());
    const auto& first = content.waves.front()->enemies;
    EXPECT_TRUE(std::ranges::any_of(
        first, [](const auto& enemy) { return enemy->TemplateID() == std::string(Strategy::FIGHTER_1); }));
    EXPECT_TRUE(Book("FighterTemplates").contains(Strategy::FIGHTER_1)) << "its look comes from the book";

    const auto town = asset->GetTownContent();
    EXPECT_EQ(town.townID, "tutorial");
    int anton = 0;
    for (const auto& button : town.buttons) {
        if (button.displayName != "Anton") continue;
        ++anton;
        // The cast gives null for a button with no link as well as for one with another kind of
        // link, so the assertion below covers both.
        const auto* npc = dynamic_cast<const NPCDeepLinkInstructionData*>(button.deepLink.get());
        ASSERT_NE(npc, nullptr) << "Anton's button opens an NPC";
        EXPECT_EQ(npc->npcID, "anton");
    }
    // Counted rather than searched for, so a second button of the same name fails too.
    EXPECT_EQ(anton, 1);
    EXPECT_GE(town.buttons.size(), 3u) << "other buttons stand beside Anton's, to be greyed out";
}

TEST_F(FirstBattleArchive, ItsDragonBreathesAtFireFxWithAMouthAFireAndARoar) {
    auto& scene = Load(R"(<Scene><Node name="Board"/></Scene>)");
    ASSERT_NE(asset->redDragon, nullptr);
    auto dragon = engine::Instantiate(*asset->redDragon, &scene);
    auto* figure = dragon->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->Data(), nullptr);
    EXPECT_NE(figure->Data()->FindAnimation("all_anim"), nullptr);
    EXPECT_TRUE(figure->Data()->HasEvent(CompleteTutorialBattlePhase::FIRE_EVENT));
    auto* roar = dragon->GetComponent<engine::AudioSource>();
    ASSERT_NE(roar, nullptr);
    EXPECT_NE(roar->Clip(), nullptr);
    // The effects are copied under the dragon, which lets the wait below find their emitters by
    // searching from the dragon.
    for (const auto& effect : {asset->redDragonMouth, asset->redDragonFire}) {
        ASSERT_NE(effect, nullptr);
        auto copy = engine::Instantiate(*effect, dragon.get());
        EXPECT_FALSE(copy->GetComponentsInChildren<engine::ParticleEmitter>().empty()) << copy->Name();
    }
    // The copies wake, start and run until each of their emitters has sent out its first particles.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The list is fetched afresh on each try. The check for emptiness matters because
            // all_of holds for an empty range, and the wait would then end with nothing burning.
            const auto emitters = dragon->GetComponentsInChildren<engine::ParticleEmitter>();
            return !emitters.empty() &&
                   std::ranges::all_of(emitters, [](const engine::ParticleEmitter* emitter) {
                       return emitter->ParticleCount() > 0;
                   });
        },
        "the dragon's fire to burn"));
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(FirstBattleArchive, TheThreeCardsPlayedAsShownWinTheBattleWhateverTheEnemiesAimAt) {
    // Five seeds vary the random choices while keeping each run repeatable. The clock restarts for
    // each, and the random source is declared before the battle so that it outlives it.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random random(seed);
        clock = 0;
        const auto battle = BuildBattle(random);
        battle->StartBattle();
        auto& ai = battle->Player().AI();

        ASSERT_TRUE(UntilThePlayerChooses(*battle)) << seed;
        EXPECT_EQ(battle->Player().AllyAbilities().HandAbilities().size(), 3u) << "all three cards are dealt";
        // The first card is aimed at a position, so the commander must be found among the living
        // wave before it is played. The other two cards are played with no target.
        EnemyFighter* commander = nullptr;
        for (const auto& enemy : *battle->CurrentEnemies())
            if (enemy->TemplateID == Strategy::FIGHTER_1) commander = enemy.get();
        ASSERT_NE(commander, nullptr);
        ASSERT_TRUE(ai.TryToChooseAction(Card(*battle, Strategy::ABILITY_1), commander->Position)) << seed;

        ASSERT_TRUE(UntilThePlayerChooses(*battle)) << seed;
        EXPECT_TRUE(commander->IsAlive())
            << "the commander outlives the first card, for its counter to be shown";
        ASSERT_TRUE(ai.TryToChooseAction(Card(*battle, Strategy::ABILITY_2), std::nullopt)) << seed;

        ASSERT_TRUE(UntilThePlayerChooses(*battle)) << seed;
        for (const auto& ally : *battle->Player().Allies()) EXPECT_TRUE(ally->IsAlive()) << seed;
        ASSERT_TRUE(ai.TryToChooseAction(Card(*battle, Strategy::ABILITY_3), std::nullopt)) << seed;

        // False alone could also mean that the frames ran out; the reported result on the next
        // line rules that out, and a living ally then tells a win from a loss.
        EXPECT_FALSE(UntilThePlayerChooses(*battle)) << seed << ": the third card ends the last wave";
        EXPECT_TRUE(battle->ResultReported()) << seed;
        EXPECT_TRUE(
            std::ranges::any_of(*battle->Player().Allies(), [](const auto& ally) { return ally->IsAlive(); }))
            << seed << ": a win, not a loss";
    }
}

}  // namespace
}  // namespace corvel::testing
