/*
 * Generates battle content from a seeded random generator and plays it to the end. RandomContent
 * builds upward from effects, targeting and shapes to abilities, fighters and finally a content
 * and state pair. PlayRandomly then steps a battle frame by frame and, whenever the player has to
 * choose, draws an action from a second generator. Each draw moves its generator on, so adding or
 * reordering draws changes everything a given seed produces afterwards.
 */
#pragma once

// Random battles over a small sample of content, played with random legal choices. Shared by the test
// that checks that battles end and by the benchmark, so it needs nothing but the battle library.

#include <memory>
#include <string>
#include <vector>

#include "battle/core/Battle.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/phases/EndPhases.h"
#include "battle/phases/TurnPhases.h"
#include "engine/core/Random.h"

namespace corvel::testing {

class RandomContent {
public:
    explicit RandomContent(std::uint64_t seed) : random(seed) {}

    // Range excludes its upper bound, so one is added to make both ends possible: Int(0, 3) can
    // give 0, 1, 2 or 3.
    int Int(int min, int maxIncluded) { return random.Range(min, maxIncluded + 1); }
    bool Chance(float p) { return random.Value() < p; }

    // Kinds 4 and 5 may wrap another effect, built at depth + 1. Below the top level only kinds 0
    // to 3 are drawn and none of them nests, so recursion ends after one step.
    std::shared_ptr<EffectData> Effect(bool enemy, int depth = 0) {
        // Two of the kinds mean damage, so it makes up about 2 in 7 effects at the top level and
        // half of the nested ones.
        const int kind = Int(0, depth > 0 ? 3 : 6);
        switch (kind) {
            case 0:
            case 1: {
                std::shared_ptr<EffectData> effect;
                if (Chance(0.5f)) {
                    effect = std::make_shared<PhysicalDamageEffectData>(0.5f + random.Value());
                } else {
                    effect = std::make_shared<MagicDamageEffectData>(0.5f + random.Value());
                }
                effect->description = "Deals {0} damage";
                return effect;
            }
            case 2: {
                auto heal = std::make_shared<HealEffectData>();
                heal->healAmount = enemy ? Int(1, 20) : Int(1, 40);
                return heal;
            }
            case 3: {
                auto stat = std::make_shared<StatModifier>();
                stat->stat = Chance(0.5f) ? StatType::PhysicalAttack : StatType::PhysicalDefense;
                stat->modType = Chance(0.5f) ? ModifierImplementor::AddStatModifier
                                             : ModifierImplementor::MultiplyStatModifier;
                // The range follows the modifier type: an added value of -20 to 20 may weaken the
                // target, while a multiplier starts at 0.5. Using the additive range for a
                // multiplier could turn a stat negative.
                stat->value = stat->modType == ModifierImplementor::AddStatModifier
                                  ? static_cast<float>(Int(-20, 20))
                                  : 0.5f + random.Value();
                return std::make_shared<BuffEffectData>(BuffType::Stat, Int(0, 3), std::nullopt, nullptr,
                                                        stat);
            }
            case 4: {
                const BuffType types[] = {BuffType::Stun,        BuffType::Taunt,
                                          BuffType::Heal,        BuffType::PhysicalDamage,
                                          BuffType::MagicDamage, BuffType::DamageMod};
                // The bound must match the six entries of the table above.
                const BuffType type = types[Int(0, 5)];
                std::vector<std::shared_ptr<EffectData>> nested;
                if (type == BuffType::Heal || type == BuffType::PhysicalDamage ||
                    type == BuffType::MagicDamage) {
                    // Only these three buff types carry an effect of their own; the others get an
                    // empty list.
                    nested.push_back(Effect(enemy, depth + 1));
                }
                auto modifier = std::make_shared<DamageModifier>(
                    Chance(0.5f) ? DamageModType::Attacker : DamageModType::Defender,
                    EffectType::PhysicalDamage, 0.5f * random.Value());
                return std::make_shared<BuffEffectData>(type, Int(1, 3), std::move(nested), modifier,
                                                        nullptr);
            }
            case 5: {
                auto condition = std::make_shared<BuffConditionData>();
                condition->buffType = Chance(0.5f) ? BuffType::Stun : BuffType::Stat;
                return std::make_shared<ConditionalEffectData>(condition, Effect(enemy, depth + 1));
            }
            default: {
                auto stun =
                    std::make_shared<BuffEffectData>(BuffType::Stun, 1, std::nullopt, nullptr, nullptr);
                return stun;
            }
        }
    }

    std::shared_ptr<ITargetingData> Targeting(bool enemy) {
        // Enemies aim with no cell, so they use whole teams, random picks or themselves.
        const int kind = Int(0, enemy ? 2 : 3);
        if (kind == 0) {
            auto team = std::make_shared<TeamTargetingData>();
            team->teamTarget = Chance(0.75f) ? TeamTargetType::Opponent : TeamTargetType::Own;
            return team;
        }
        if (kind == 1) {
            auto pick = std::make_shared<RandomTargetingData>();
            pick->maxTargets = Int(1, 4);
            pick->allowDuplicateTargets = Chance(0.5f);
            pick->teamTarget = Chance(0.75f) ? TeamTargetType::Opponent : TeamTargetType::Own;
            return pick;
        }
        if (kind == 2) return std::make_shared<SelfTargetingData>();
        return std::make_shared<ShapeTargetingData>(AbilityShape());
    }

    std::shared_ptr<Shape> AbilityShape() {
        auto shape = std::make_shared<Shape>(3, 3, Index2{Int(0, 1), Int(0, 1)}, std::vector<Index2>{});
        const int cells = Int(1, 4);
        // Cells are drawn independently, so a shape may list the same cell twice. It has at least
        // one cell, and each lies within the 3 by 3 box.
        for (int i = 0; i < cells; ++i) shape->indexes.push_back({Int(0, 2), Int(0, 2)});
        return shape;
    }

    std::shared_ptr<AbilityContentData> Ability(const std::string& id, bool enemy, bool mustHurt) {
        auto ability = std::make_shared<AbilityContentData>();
        ability->abilityID = id;
        ability->displayName = id;
        ability->coolDown = Int(0, 2);
        // Returns early with one plain hit on the whole opposing team, leaving nothing but the
        // cooldown to chance. It gives a fighter at least one ability that deals damage.
        if (mustHurt) {
            auto component = std::make_shared<TargetedEffectsData>();
            auto team = std::make_shared<TeamTargetingData>();
            team->teamTarget = TeamTargetType::Opponent;
            component->targetingData = team;
            component->effects.push_back(std::make_shared<PhysicalDamageEffectData>(1.f));
            ability->abilityComponents.push_back(component);
            return ability;
        }
        // The enemy test comes first, so enemies never get a movement component and spend no draw
        // on it. When present, the movement precedes the effects in the component list.
        if (!enemy && Chance(0.25f)) {
            auto move = std::make_shared<MovementComponentData>();
            move->moveShapeData = AbilityShape();
            auto moves = std::make_shared<MoveEffectData>();
            for (const Index2 cell : move->moveShapeData->indexes) {
                // Gives every cell of the shape its own shift of -2 to 2 on both axes, which may
                // also be no shift at all.
                moves->moves.push_back({cell, {Int(-2, 2), Int(-2, 2)}});
            }
            move->moveEffectData = moves;
            ability->abilityComponents.push_back(move);
        }
        auto component = std::make_shared<TargetedEffectsData>();
        component->targetingData = Targeting(enemy);
        const int effects = Int(1, 2);
        for (int i = 0; i < effects; ++i) component->effects.push_back(Effect(enemy));
        ability->abilityComponents.push_back(component);
        return ability;
    }

    /// The hero's damage does nothing and its buffs never run out, so sample heroes push and heal.
    std::shared_ptr<AbilityContentData> HeroAbility(const std::string& id) {
        auto ability = std::make_shared<AbilityContentData>();
        ability->abilityID = id;
        ability->displayName = id;
        // A hero ability has exactly one component, either a push or a heal, and its cooldown
        // keeps the default value.
        if (Chance(0.5f)) {
            auto move = std::make_shared<MovementComponentData>();
            move->moveShapeData = AbilityShape();
            auto moves = std::make_shared<MoveEffectData>();
            for (const Index2 cell : move->moveShapeData->indexes)
                moves->moves.push_back({cell, {Int(-2, 2), Int(-2, 2)}});
            move->moveEffectData = moves;
            ability->abilityComponents.push_back(move);
        } else {
            auto component = std::make_shared<TargetedEffectsData>();
            auto team = std::make_shared<TeamTargetingData>();
            team->teamTarget = TeamTargetType::Opponent;  // the hero's opponents are the allies
            component->targetingData = team;
            auto heal = std::make_shared<HealEffectData>();
            heal->healAmount = Int(5, 30);
            component->effects.push_back(heal);
            ability->abilityComponents.push_back(component);
        }
        return ability;
    }

    std::shared_ptr<CachedFighterData> Fighter(const std::string& id, bool enemy, Index2 position) {
        auto fighter = std::make_shared<CachedFighterData>();
        fighter->fighterID = id;
        fighter->templateID = id;
        fighter->displayName = id;
        fighter->fighterType = enemy ? CachedFighterType::Fighter : CachedFighterType::Ally;
        const std::int32_t health = enemy ? Int(50, 300) : Int(300, 800);
        // The array is positional, so its order must not change. The first entry is the same
        // health that is assigned to the fighter below, which therefore starts at full health.
        fighter->fighterStats = std::make_shared<FighterStatData>(
            Int(1, 30), std::array<std::int32_t, 14>{health, enemy ? Int(200, 400) : Int(50, 300), Int(0, 50),
                                                     Int(50, 300), Int(0, 50), Int(0, 200), Int(0, 20),
                                                     Int(0, 20), Int(0, 3500), Int(0, 500), Int(0, 200),
                                                     Int(0, 3500), Int(0, 500), Int(0, 200)});
        fighter->health = fighter->startingHealth = health;
        fighter->startingCooldown = Int(0, 3);
        fighter->position = position;
        fighter->shape = std::make_shared<Shape>(2, 2, Index2{}, std::vector<Index2>{{0, 0}});
        // Adds a second cell beside the first, making roughly three in ten fighters two cells
        // wide.
        if (Chance(0.3f)) fighter->shape->indexes.push_back({1, 0});
        auto abilities = std::make_shared<std::vector<std::shared_ptr<AbilityContentData>>>();
        // The count is at least 1 and an enemy's ability 0 is the guaranteed hit, so every enemy
        // can deal damage.
        const int count = Int(1, 3);
        for (int i = 0; i < count; ++i)
            abilities->push_back(Ability(id + "_a" + std::to_string(i), enemy, enemy && i == 0));
        fighter->abilities = abilities;
        return fighter;
    }

    std::pair<std::shared_ptr<BattleContentData>, std::shared_ptr<BattleStateData>> Battle(int waves) {
        auto content = std::make_shared<BattleContentData>();
        content->battleID = "random";
        content->board = std::make_shared<BoardData>(BoardData{6, 4});
        for (int w = 0; w < waves; ++w) {
            auto wave = std::make_shared<BattleWaveData>();
            const int enemies = Int(1, 4);
            // The loop index is the enemy's first coordinate, so no two enemies of a wave start on
            // the same cell. It reaches 3 at most, and a two-cell enemy then ends at 4, still on a
            // board of 6. The index is a single digit, which keeps the joined IDs unique across
            // waves.
            for (int e = 0; e < enemies; ++e) {
                wave->enemies.push_back(
                    Fighter("e" + std::to_string(w) + std::to_string(e), true, {e, Int(0, 3)}));
            }
            content->waves.push_back(wave);
        }
        auto state = std::make_shared<BattleStateData>();
        state->allies.emplace();
        const int allies = Int(1, 3);
        for (int a = 0; a < allies; ++a)
            state->allies->push_back(Fighter("a" + std::to_string(a), false, {}));
        state->playerAbilities.emplace();
        // May be 0, which leaves the hero without abilities.
        const int hero = Int(0, 3);
        for (int h = 0; h < hero; ++h)
            state->playerAbilities->push_back(HeroAbility("h" + std::to_string(h)));
        // Depth 1 limits the effect to kinds 0 to 3, and only kind 3, the stat buff, survives the
        // cast. The others become null and the list is dropped below, so about 0.3 x 1/4 = 7.5% of
        // battles have a formation buff.
        if (Chance(0.3f))
            state->formationBuffs = std::vector{std::dynamic_pointer_cast<BuffEffectData>(Effect(false, 1))};
        if (state->formationBuffs && !(*state->formationBuffs)[0]) state->formationBuffs.reset();
        return {content, state};
    }

    engine::Random random;
};

/// Whether the next frame runs an end phase: one is on the phase stack.
inline bool WouldReport(Battle& battle) {
    return battle.GetPhaseIsActive<CompleteBattlePhase>() || battle.GetPhaseIsActive<LoseBattlePhase>() ||
           battle.GetPhaseIsActive<ConcedeBattlePhase>();
}

/// Random content can leave a stalemate (heals that outpace every hit); after this many frames the
/// player gives up, which is a legal choice too.
inline constexpr int STALEMATE_FRAMES = 5000;

/// Plays a battle with random legal choices until it reports its result; the number of frames it took,
/// or -1 when it did not end within the limit.
/// With stopBeforeReport, stops at the frame that would send the report, without stepping it.
inline int PlayRandomly(Battle& battle, engine::Random& choices, double& clock, int frameLimit,
                        bool stopBeforeReport = false) {
    auto& player = battle.Player();
    battle.StartBattle();
    for (int frame = 0; frame < frameLimit; ++frame) {
        // The clock belongs to the caller and runs on from its earlier value, one sixtieth of a
        // second for each frame.
        clock += 1.0 / 60;
        // Checked before the update, because the update is what would send the report.
        if (stopBeforeReport && battle.GetPhaseIsActive<AbstractBattlePhase>() && WouldReport(battle))
            return frame;
        battle.Update();
        if (battle.ResultReported()) return frame;
        // The equality makes this a single call. It takes effect only when frameLimit is above
        // 5000, and the battle needs further frames to report the result.
        if (frame == STALEMATE_FRAMES) battle.ConcedeBattle();
        // Once an action is chosen the phase may last for more frames; skipping them keeps that
        // choice from being replaced.
        if (!battle.GetPhaseIsActive<WaitToChooseAttackPhase>() || player.AI().GetChosenAction()) continue;
        // A copy, because the hero's abilities are appended to it and the player's own hand must
        // not change.
        std::vector<Ability*> hand = player.AllyAbilities().HandAbilities();
        const auto& heroHand = player.PlayerAbilities().HandAbilities();
        hand.insert(hand.end(), heroHand.begin(), heroHand.end());
        // Ten outcomes: 0 skips, 1 discards and the other eight use an ability. With nothing in
        // hand, every outcome ends in a skip.
        const int pick = choices.Range(0, 10);
        if (pick == 0) {
            player.ChooseSkipTurn();
        } else if (pick == 1 && !hand.empty()) {
            player.ChooseToDiscardHand(
                hand[static_cast<std::size_t>(choices.Range(0, static_cast<int>(hand.size())))]);
        } else if (!hand.empty()) {
            auto* ability = hand[static_cast<std::size_t>(choices.Range(0, static_cast<int>(hand.size())))];
            // Gives -1 to 6 and -1 to 4, one step past each edge of the 6 by 4 sample board, so
            // aims outside the board are tried too.
            const Index2 cell{choices.Range(-1, 7), choices.Range(-1, 5)};
            // The same ability is tried again without a cell only if the aimed attempt is refused.
            // When both are refused the turn is skipped, so an unusable ability can't hold up the
            // battle.
            if (!player.AI().TryToChooseAction(ability, cell) &&
                !player.AI().TryToChooseAction(ability, std::nullopt)) {
                player.ChooseSkipTurn();
            }
        } else {
            player.ChooseSkipTurn();
        }
    }
    // The frame limit ran out before a result was reported.
    return -1;
}

}  // namespace corvel::testing
