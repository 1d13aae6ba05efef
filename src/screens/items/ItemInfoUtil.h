#pragma once

#include <memory>

namespace corvel {

class IItemDisplay;

/// Opens the info pop-up that fits a pressed item entry: a loot pool's contents, a shard's ally, a
/// formation, a piece of equipment, or the general item window for anything else.
class ItemInfoUtil {
public:
    /// Nothing for a null entry.
    static void ShowItemInfoWindow(std::shared_ptr<const IItemDisplay> item);
};

}  // namespace corvel
