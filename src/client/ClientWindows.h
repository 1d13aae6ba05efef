#pragma once

#include <vector>

#include "client/Windows.h"
#include "data/items/ItemQtyRef.h"

namespace corvel {

/// The windows that any folder may open, rules and views alike.
namespace ClientWindows {

/// Tells the player which items just arrived: a claimed mail, a day's login reward, a raid attack, a
/// restored purchase.
inline constexpr WindowKey<std::vector<ItemQtyRef>> ITEMS_RECEIVED{"items received window"};

}  // namespace ClientWindows

}  // namespace corvel
