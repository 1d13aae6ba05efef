#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Enum.h"

namespace corvel {

class AllyItem;
class AllyContentData;

/// The orders of the ally roster; each orders the allies held and the allies still to summon its own way.
CORVEL_ENUM(AllySort, std::int32_t, Power = 0, Alphabetical = 1, Newest = 2)

/// How near the player is to summoning an ally: the ally's shards held against the shards of its unlock.
struct AllyShardProgress {
    std::int64_t held = 0;
    std::int64_t needed = 0;

    /// Held from the player's inventory, needed from the shard-rank rule (0 while there is none).
    static AllyShardProgress Of(const AllyContentData& ally);
    /// Held over needed, in single precision; an ally that needs no shards is complete (1).
    float Fraction() const;
};

/// The comparisons of the roster's orders: negative, zero or positive as a comes before, with or after b.
/// Each is made on first use and kept. The orders are not stable: apart from the tie-break of Newest,
/// allies that compare equal come in no set order.
struct AllySorts {
    using AllyItemComparison = std::function<int(const AllyItem& a, const AllyItem& b)>;
    using ContentComparison = std::function<int(const AllyContentData& a, const AllyContentData& b)>;

    /// Power: highest first; Alphabetical: by display name; Newest: the latest added first. Throws
    /// NotImplementedException for any other value.
    static const AllyItemComparison& GetAllyComparisonForAllyItem(AllySort sort);
    /// Power: highest base power first; Alphabetical: by display name; Newest: the most complete shard
    /// progress first, then the fewest shards needed. Throws NotImplementedException for any other value.
    static const ContentComparison& GetAllyComparisonForContentData(AllySort sort);
};

}  // namespace corvel
