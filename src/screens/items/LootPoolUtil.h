#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvel {

class IItemDisplay;

/// Turns the loot pools of the content into lists of entries for reward displays.
class LootPoolUtil {
public:
    using ItemDisplayList = std::vector<std::shared_ptr<const IItemDisplay>>;

    /// What the pool's info window lists: its items, then the display of each shown sub-pool. Empty for
    /// an unknown id.
    static ItemDisplayList GetLootPoolDisplayContents(const std::string& lootPoolID);
    /// A shown pool adds its display as one entry; a hidden one adds those of its items that the list
    /// lacks, then its sub-pools the same way. An empty or unknown id, or a pool without a display, adds
    /// nothing, and a pool reached again through its own sub-pools is not followed a second time.
    static ItemDisplayList& AddLootPoolRewards(ItemDisplayList& rewards, const std::string& lootPoolID);
};

}  // namespace corvel
