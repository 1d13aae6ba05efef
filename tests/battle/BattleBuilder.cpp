/*
 * Makes battle data in code, so that battle tests need no content files. The ability functions
 * choose a targeting and hand it with one effect to OneComponent; Fighter joins such abilities
 * with stats and a place on the board. BattleRig turns a setup of fighters into content and state,
 * starts a Battle on its own generator, clock and reporter, and gives the battle's log back as
 * text.
 */
#include "BattleBuilder.h"

#include "battle/fighters/BattlePlayer.h"

namespace corvel::testing {

std::shared_ptr<FighterStatData> Stats::Make() const {
    // The position in the array decides which stat a value is, so the zeros must stay: critChance
    // is at index 8, after two unused places. Stats with only physicalAttack set to 20 give 100,
    // 20 and then zeros.
    return std::make_shared<FighterStatData>(
        1, std::array<std::int32_t, 14>{health, physicalAttack, physicalDefense, magicAttack, magicDefense,
                                        luck, 0, 0, critChance, 0, 0, 0, 0, 0});
}

namespace {

std::shared_ptr<AbilityContentData> OneComponent(std::string id, std::shared_ptr<ITargetingData> targeting,
                                                 std::shared_ptr<EffectData> effect, std::int32_t coolDown) {
    auto component = std::make_shared<TargetedEffectsData>();
    component->targetingData = std::move(targeting);
    component->effects.push_back(std::move(effect));
    auto ability = std::make_shared<AbilityContentData>();
    // The id serves as the display name too, so it is copied here and not moved.
    ability->abilityID = id;
    ability->displayName = id;
    ability->coolDown = coolDown;
    ability->abilityComponents.push_back(component);
    return ability;
}

}  // namespace

std::shared_ptr<AbilityContentData> TeamAbility(std::string id, TeamTargetType team,
                                                std::shared_ptr<EffectData> effect, std::int32_t coolDown) {
    auto targeting = std::make_shared<TeamTargetingData>();
    targeting->teamTarget = team;
    return OneComponent(std::move(id), targeting, std::move(effect), coolDown);
}

std::shared_ptr<AbilityContentData> ShapeAbility(std::string id, std::shared_ptr<Shape> shape,
                                                 std::shared_ptr<EffectData> effect) {
    // The cool-down is fixed at 1, the same as TeamAbility takes by default.
    return OneComponent(std::move(id), std::make_shared<ShapeTargetingData>(std::move(shape)),
                        std::move(effect), 1);
}

std::shared_ptr<AbilityContentData> RandomAbility(std::string id, std::int32_t maxTargets, bool duplicates,
                                                  std::shared_ptr<EffectData> effect) {
    auto targeting = std::make_shared<RandomTargetingData>();
    targeting->maxTargets = maxTargets;
    targeting->allowDuplicateTargets = duplicates;
    return OneComponent(std::move(id), targeting, std::move(effect), 1);
}

std::shared_ptr<EffectData> Physical(float damMod) {
    auto effect = std::make_shared<PhysicalDamageEffectData>(damMod);
    effect->type = EffectType::PhysicalDamage;
    return effect;
}

std::shared_ptr<EffectData> Heal(std::int32_t amount) {
    auto effect = std::make_shared<HealEffectData>();
    effect->healAmount = amount;
    return effect;
}

std::shared_ptr<EffectData> BuffOf(BuffType type, std::int32_t duration,
                                   std::vector<std::shared_ptr<EffectData>> nested) {
    // The nested effects belong to the buff from here on; without any, it is a buff that carries
    // no effects.
    return std::make_shared<BuffEffectData>(type, duration, std::move(nested), nullptr, nullptr);
}

std::shared_ptr<CachedFighterData> Fighter(std::string id, CachedFighterType type, Stats stats,
                                           std::vector<std::shared_ptr<AbilityContentData>> abilities,
                                           Index2 position) {
    auto fighter = std::make_shared<CachedFighterData>();
    // One id fills three fields, so fighters a test wants to tell apart need different ids.
    fighter->fighterID = id;
    fighter->templateID = id;
    fighter->displayName = id;
    fighter->fighterType = type;
    fighter->fighterStats = stats.Make();
    // Begins at full health, 100 unless the stats say otherwise. A test that wants a wounded
    // fighter lowers health afterwards and leaves startingHealth.
    fighter->health = fighter->startingHealth = stats.health;
    fighter->abilities =
        std::make_shared<std::vector<std::shared_ptr<AbilityContentData>>>(std::move(abilities));
    // Covers a single cell, the one at the fighter's position.
    fighter->shape = std::make_shared<Shape>(1, 1, Index2{}, std::vector{Index2{}});
    fighter->position = position;
    return fighter;
}

BattleRig::BattleRig(const BattleSetup& setup, std::uint64_t seed) : random(seed) {
    auto content = std::make_shared<BattleContentData>();
    content->battleID = "b1";
    content->board = std::make_shared<BoardData>(BoardData{setup.width, setup.height});
    for (const auto& wave : setup.waves) {
        auto waveData = std::make_shared<BattleWaveData>();
        // Copies pointers and not fighters, so two rigs built from one setup are given the same
        // fighter objects.
        waveData->enemies.assign(wave.begin(), wave.end());
        content->waves.push_back(waveData);
    }
    auto state = std::make_shared<BattleStateData>();
    state->allies = setup.allies;
    state->playerAbilities = setup.heroAbilities;

    BattleServices services;
    // The services point to this rig's generator and, through the lambda, to its clock. The rig
    // must therefore stay where it was built and not be copied or moved while the battle is used.
    // The clock is read at each call, so the battle sees a new value of now at once.
    services.random = &random;
    services.realTime = [this] { return now; };
    services.playerID = "p1";
    battle = std::make_shared<Battle>(content, state, std::make_shared<NormalBattleCompleteStrategy>(),
                                      setup.group, services);
    battle->reporter = reporter;
}

std::vector<std::string> BattleRig::Wire() const {
    std::vector<std::string> lines;
    // The log goes through the same conversion as for the server, so tests compare the wire form
    // and its order. An empty log gives no lines.
    for (const auto& record : ToWireRecords(battle->BattleLogger().Logs()))
        lines.push_back(record.type + " " + record.values);
    return lines;
}

}  // namespace corvel::testing
