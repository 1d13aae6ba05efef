/*
 * Checks two rules of the quest tracker without a scene: how far the reward strip scrolls, and how
 * its sort options are named.
 */
#include <gtest/gtest.h>

#include "screens/quests/QuestTracker.h"

namespace corvel::testing {
namespace {

// The step is 1 / (tiles - 4), so 6 tiles move by 0.5. After 1.0 the strip goes to the first step
// and not to 0. Four tiles leave nothing to scroll, and the position must stay 0.
TEST(QuestRewardStrip, MovesOnByOneTileBeyondTheFourShownAndStartsOverOnceAtTheEnd) {
    const struct {
        std::size_t tiles;
        std::vector<float> positions;
    } cases[] = {{6, {0.5f, 1.0f, 0.5f, 1.0f}},
                 {5, {1.0f, 1.0f}},
                 {8, {0.25f, 0.5f, 0.75f, 1.0f, 0.25f}},
                 {4, {0.0f, 0.0f}}};
    for (const auto& [tiles, positions] : cases) {
        float position = 0;
        for (const float expected : positions) {
            position = QuestTracker::NextScrollPosition(position, tiles);
            EXPECT_FLOAT_EQ(position, expected) << tiles << " tiles";
        }
    }
}

TEST(QuestSortOptions, AreNamedBySortAndOrderInTheDropdownsOrder) {
    const QuestTracker tracker;
    std::vector<std::string> texts;
    for (const auto& [index, option] : tracker.OrderOptions()) texts.push_back(option.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"PowerLevel Ascending", "PowerLevel Descending",
                                               "Date Ascending", "Date Descending"}));
}

}  // namespace
}  // namespace corvel::testing
