/*
 * Adds up what an ally's shard and training ranks grant. Populate clears the results, then walks
 * the per-rank lists of the content, and each effect writes itself in through ApplyTo, shard
 * effects before training effects. Make turns a tag back into an effect object, so its tags must
 * stay equal to those that TypeTag returns.
 */
#include "data/items/AllyProgression.h"

#include "data/items/ItemContentRecords.h"

namespace corvel {

void AllyProgressionEffects::AllyProgressionResults::Reset() {
    abilities.clear();
    statsPercents.clear();
    statsPercents[StatType::None] = 0;
    for (const auto stat : AllStats()) statsPercents[stat] = 0;
}

void AllyProgressionEffects::AllyProgressionResults::Populate(const AllyContentData& contentData,
                                                              int shardRank, int trainingRank) {
    // Without the reset, a second call would add its fractions on top of the first.
    Reset();
    if (const auto& shards = contentData.shardRankProgression) {
        // With shardRank 2 and three lists, lists 0 and 1 apply. std::cmp_less keeps a negative
        // rank below 0, so it applies nothing instead of turning into a huge unsigned bound.
        for (std::size_t i = 0; std::cmp_less(i, shardRank) && i < shards->size(); ++i)
            for (const auto& effect : (*shards)[i])
                if (effect) effect->ApplyTo(*this);
    }
    if (const auto& training = contentData.trainingRankProgression) {
        // Training rank n applies n + 1 entries: rank 0 already has the first.
        for (std::size_t i = 0; std::cmp_less(i, std::int64_t(trainingRank) + 1) && i < training->size();
             ++i) {
            // A rank without effects still uses up its index.
            if (!(*training)[i].progressionEffects) continue;
            for (const auto& effect : *(*training)[i].progressionEffects)
                if (effect) effect->ApplyTo(*this);
        }
    }
}

void AllyProgressionEffects::Ability::Describe(engine::Fields& fields) {
    fields("abilitySlot", abilitySlot);
    fields("abilityID", abilityID);
}

void AllyProgressionEffects::Ability::ApplyTo(AllyProgressionResults& results) const {
    // As training effects run last, a training ability takes the slot from a shard ability.
    results.abilities[abilitySlot] = abilityID;
}

void AllyProgressionEffects::Stat::Describe(engine::Fields& fields) {
    fields("statType", statType);
    fields("value", value);
}

void AllyProgressionEffects::Stat::ApplyTo(AllyProgressionResults& results) const {
    // Fractions add and do not compound: 0.25 and 0.5 give 0.75.
    results.statsPercents[statType] += value;
}

}  // namespace corvel

namespace corvel::engine {

std::shared_ptr<AllyProgressionEffects::AllyProgressionEffect>
PolymorphicTags<AllyProgressionEffects::AllyProgressionEffect>::Make(std::string_view tag) {
    if (tag == "APE_Ability") return std::make_shared<AllyProgressionEffects::Ability>();
    if (tag == "APE_Stat") return std::make_shared<AllyProgressionEffects::Stat>();
    return nullptr;
}

}  // namespace corvel::engine
