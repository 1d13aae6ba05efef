/*
 * Pins the order of two consumable lists whose comparators have different shapes. The player's
 * comparator goes straight into std::sort, so it has to answer whether its first argument comes
 * first. The ally comparator returns a signed number, and only its sign is checked. Both are fed
 * the ends of their integer ranges, where ordering by subtraction would overflow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemContentRecords.h"
#include "screens/consumables/InstanceAllyConsumableWindow.h"
#include "screens/consumables/PlayerConsumableWindow.h"

namespace corvel {
namespace {

PlayerConsumableContentData Refill(std::int32_t value) {
    PlayerConsumableContentData content;
    content.itemID = std::to_string(value);
    content.valueToAdd = value;
    return content;
}

TEST(PlayerConsumableOrder, SmallestRefillFirstEvenAtTheEndsOfTheRange) {
    constexpr auto MOST = std::numeric_limits<std::int32_t>::max();
    constexpr auto LEAST = std::numeric_limits<std::int32_t>::min();
    std::vector<PlayerConsumableContentData> consumables{Refill(10), Refill(50), Refill(25), Refill(MOST),
                                                         Refill(LEAST)};
    std::sort(consumables.begin(), consumables.end(), PlayerConsumableWindow::ConsumablesSorter);
    std::vector<std::int32_t> order;
    for (const auto& content : consumables) order.push_back(content.valueToAdd);
    // A difference of the two values would wrap for the ends and put them in the middle.
    EXPECT_EQ(order, (std::vector<std::int32_t>{LEAST, 10, 25, 50, MOST}));
}

// One helper serves heals, revives and a null behavior, because the behavior is taken by its base
// pointer. The other fields are the same for each potion, so nothing but the behavior can decide
// the order.
InstanceConsumableContentData Potion(std::shared_ptr<IUseBehaviorData> behavior) {
    return InstanceConsumableContentData("potion", "Potion", std::move(behavior), std::nullopt, "");
}

TEST(InstanceConsumableOrder, HealsBeforeRevivesAndLessHealthFirstWithoutWrapping) {
    const auto heal = [](std::int64_t health) { return Potion(std::make_shared<HealBehaviorData>(health)); };
    const auto revive = [](std::int64_t health) {
        return Potion(std::make_shared<ReviveBehaviorData>(health));
    };
    // The expected order is a sign: -1 puts a first, 1 puts b first and 0 is a tie. The kind
    // outranks the amount, so a heal of 1000 still comes before a revive of 1.
    const struct {
        InstanceConsumableContentData a, b;
        int order;
    } cases[] = {
        {heal(25), heal(100), -1},
        {heal(100), heal(25), 1},
        {heal(40), heal(40), 0},
        {heal(1000), revive(1), -1},
        {revive(1), heal(1000), 1},
        {revive(80), revive(150), -1},
        // 2^32 + 1 against 1: a 32-bit difference reads these as equal, and 2^31 against 0 as smaller.
        {heal((std::int64_t{1} << 32) + 1), heal(1), 1},
        {heal(std::int64_t{1} << 31), heal(0), 1},
        {heal(std::numeric_limits<std::int64_t>::min()), heal(std::numeric_limits<std::int64_t>::max()), -1},
        {Potion(nullptr), Potion(nullptr), 0},
    };
    for (const auto& [a, b, order] : cases) {
        const int got = InstanceAllyConsumableWindow::ConsumablesSorter(a, b);
        // Folds the result to -1, 0 or 1, so the comparator may return a number of whatever size.
        EXPECT_EQ((got > 0) - (got < 0), order)
            << a.GetShortDescription() << " against " << b.GetShortDescription();
    }
}

}  // namespace
}  // namespace corvel
