#pragma once

#include <cstdint>

#include "data/battle/Stats.h"

namespace corvel {

class AllyContentData;
class AllyItem;
class EquipmentContentData;
class ICharacterVisualData;

/// The six stats that rate a fighter, already scaled to its level.
struct PowerLevelStats {
    std::int32_t health = 0;
    std::int32_t physicalAttack = 0;
    std::int32_t physicalDefense = 0;
    std::int32_t magicAttack = 0;
    std::int32_t magicDefense = 0;
    std::int32_t luck = 0;
};

/// The single number that rates an ally, a piece of equipment or a character.
class PowerLevel {
public:
    /// The rating of stats at their level. The steps run in single precision in a fixed order, since the
    /// server computes the same figure that way and a wider sum can land on another integer.
    static std::int64_t FromLevelStats(const PowerLevelStats& stats);

    /// The rating of base stats scaled to the level.
    static std::int64_t CalculatePowerLevelFromBaseStats(const BaseStatData& stats, std::int32_t level);
    /// An ally's content rated at level 0.
    static std::int64_t CalculateBasePowerLevelForAllyContent(const AllyContentData& ally);
    static std::int64_t CalculateBasePowerLevelForEquipment(const EquipmentContentData& equipment,
                                                            std::int32_t level);
    /// The server's figure in the ally's state; the client computes nothing.
    static std::int64_t CalculatePowerLevelForAlly(const AllyItem& ally);
    /// The character's own stats at its level, plus each piece of equipment worn that the codex knows, rated
    /// at the character's level.
    static std::int64_t CalculatePowerLevelForCharacterVisual(const ICharacterVisualData& character);
};

}  // namespace corvel
