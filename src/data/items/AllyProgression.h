#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/battle/Stats.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

class AllyContentData;

CORVEL_ENUM(AbilitySlot, std::int32_t, Class = 0, Race = 1, Damage = 2, Role = 3, CapStone = 4)

/// The rewards of an ally's shard and training ranks: effects that grant an ability or raise a stat by a
/// fraction, listed per rank in the ally's content.
struct AllyProgressionEffects {
    /// What the ranks reached so far add up to.
    class AllyProgressionResults {
    public:
        AllyProgressionResults() { Reset(); }
        AllyProgressionResults(const AllyContentData& contentData, int shardRank, int trainingRank) {
            Populate(contentData, shardRank, trainingRank);
        }

        /// No abilities, and every stat type, None included, at 0.
        void Reset();
        /// Applies the first shardRank shard entries and the first trainingRank + 1 training entries, in
        /// order.
        void Populate(const AllyContentData& contentData, int shardRank, int trainingRank);

        std::map<AbilitySlot, std::string> abilities;
        /// 0.1 means plus 10 percent.
        std::map<StatType, float> statsPercents;
    };

    class AllyProgressionEffect {
    public:
        virtual ~AllyProgressionEffect() = default;
        virtual void Describe(engine::Fields& fields) = 0;
        virtual std::string TypeTag() const = 0;
        virtual void ApplyTo(AllyProgressionResults& results) const = 0;
    };

    /// Puts an ability in a slot, replacing an earlier one.
    class Ability final : public AllyProgressionEffect {
    public:
        void Describe(engine::Fields& fields) override;
        std::string TypeTag() const override { return "APE_Ability"; }
        void ApplyTo(AllyProgressionResults& results) const override;

        AbilitySlot abilitySlot = AbilitySlot::Class;
        std::string abilityID;
    };

    /// Adds a fraction to a stat.
    class Stat final : public AllyProgressionEffect {
    public:
        void Describe(engine::Fields& fields) override;
        std::string TypeTag() const override { return "APE_Stat"; }
        void ApplyTo(AllyProgressionResults& results) const override;

        StatType statType = StatType::None;
        float value = 0;
    };
};

using AllyProgressionResults = AllyProgressionEffects::AllyProgressionResults;

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::AllyProgressionEffects::AllyProgressionEffect> {
    static std::string Tag(const corvel::AllyProgressionEffects::AllyProgressionEffect& value) {
        return value.TypeTag();
    }
    static std::shared_ptr<corvel::AllyProgressionEffects::AllyProgressionEffect> Make(std::string_view tag);
};
