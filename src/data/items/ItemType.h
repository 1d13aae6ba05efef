#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Enum.h"

namespace corvel {

/// The kinds of item. Each of Currency to PlayerConsumable has a book of its own in the codex; None marks an
/// unreadable type and All is a filter value of screens that never names an item.
CORVEL_ENUM(ItemType, std::int32_t, None = 0, Currency = 1, Equipment = 2, Formation = 3, Ally = 4,
            Resource = 5, Shard = 6, Seal = 7, InstanceConsumable = 8, AllyExperience = 9,
            PlayerConsumable = 10, All = 11)

/// The ids of the currencies that the client names itself.
struct CurrencyItemID {
    static constexpr std::string_view Gold = "gold";
    static constexpr std::string_view Guild = "guild";
    static constexpr std::string_view Premium = "premium";
    /// Character experience gained and not yet spent.
    static constexpr std::string_view Exp = "exp";
    /// Guild experience gained and not yet spent.
    static constexpr std::string_view GuildExp = "guild_exp";
    static constexpr std::string_view SP = "sp";
};

/// The ids of the resources that the client names itself.
struct ResourceItemID {
    static constexpr std::string_view Stamina = "stamina";
    static constexpr std::string_view Honor = "honor";
};

}  // namespace corvel
