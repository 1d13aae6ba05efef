#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/core/Battle.h"
#include "data/battle/BattleRecords.h"
#include "engine/core/Random.h"

namespace corvel::testing {

/// Stats at level 1 from a few named values.
struct Stats {
    std::int32_t health = 100;
    std::int32_t physicalAttack = 0;
    std::int32_t physicalDefense = 0;
    std::int32_t magicAttack = 0;
    std::int32_t magicDefense = 0;
    std::int32_t luck = 0;
    std::int32_t critChance = 0;
    std::shared_ptr<FighterStatData> Make() const;
};

/// An ability whose one component hits a whole team (or the user) with one effect.
std::shared_ptr<AbilityContentData> TeamAbility(std::string id, TeamTargetType team,
                                                std::shared_ptr<EffectData> effect,
                                                std::int32_t coolDown = 1);
std::shared_ptr<AbilityContentData> ShapeAbility(std::string id, std::shared_ptr<Shape> shape,
                                                 std::shared_ptr<EffectData> effect);
std::shared_ptr<AbilityContentData> RandomAbility(std::string id, std::int32_t maxTargets, bool duplicates,
                                                  std::shared_ptr<EffectData> effect);
std::shared_ptr<EffectData> Physical(float damMod);
std::shared_ptr<EffectData> Heal(std::int32_t amount);
std::shared_ptr<EffectData> BuffOf(BuffType type, std::int32_t duration,
                                   std::vector<std::shared_ptr<EffectData>> nested = {});

std::shared_ptr<CachedFighterData> Fighter(std::string id, CachedFighterType type, Stats stats = {},
                                           std::vector<std::shared_ptr<AbilityContentData>> abilities = {},
                                           Index2 position = {});

/// A battle of the given waves and allies on a 5 x 3 board, with a generator seeded by the test and a
/// clock the test moves.
struct BattleSetup {
    std::vector<std::vector<std::shared_ptr<CachedFighterData>>> waves;
    std::vector<std::shared_ptr<CachedFighterData>> allies;
    std::vector<std::shared_ptr<AbilityContentData>> heroAbilities;
    std::int32_t width = 5;
    std::int32_t height = 3;
    bool group = false;
};

class TestReporter final : public IBattleReporter {
public:
    void SendBattleResult(const std::shared_ptr<Battle>&, const BattleReport& report,
                          const BattleWonEvent&) override {
        reports.push_back(report);
    }
    std::vector<BattleReport> reports;
};

struct BattleRig {
    explicit BattleRig(const BattleSetup& setup, std::uint64_t seed = 7);

    engine::Random random;
    double now = 0;
    std::shared_ptr<TestReporter> reporter = std::make_shared<TestReporter>();
    std::shared_ptr<Battle> battle;

    /// The log as the server receives it, one "Type {json}" line per record.
    std::vector<std::string> Wire() const;
};

}  // namespace corvel::testing
