/*
 * Checks the number field of the developers' monster panel: how it rounds, when it reports a
 * change and how it compares floats.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "battle_view/dev/DevViewers.h"

namespace corvel {
namespace {

TEST(DevSliderInput, KeepsTwoDecimalsHalvesToEvenAndRaisesOnlyForANewValue) {
    DevMonsterViewerEditorPanel::SliderInput input;
    std::vector<float> raised;
    input.OnValueChanged.Add([&](float value) { raised.push_back(value); });
    EXPECT_EQ(input.Value(), 0) << "no value yet reads 0";
    input.SetValue(1.234f);
    // 1.2301 rounds to 1.23, the value already held, so nothing is raised.
    input.SetValue(1.2301f);  // The same once rounded.
    input.SetValue(0.125f);   // A half: to the even neighbour.
    input.SetValue(0);
    // Setting 0 twice raises once, hence three values from five calls.
    input.SetValue(0);
    EXPECT_EQ(raised, (std::vector<float>{1.23f, 0.12f, 0.0f}));
    EXPECT_FLOAT_EQ(input.Value(), 0);
}

TEST(DevSliderInput, CountsFloatsAsEqualWhenOnlyRoundingSetsThemApart) {
    // The sum is the next float above 1, so the two really differ.
    EXPECT_TRUE(DevMonsterViewerEditorPanel::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(DevMonsterViewerEditorPanel::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(DevMonsterViewerEditorPanel::Approximately(0, 0));
    // The smallest normal float still differs from 0, so the tolerance must shrink with the values
    // compared.
    EXPECT_FALSE(DevMonsterViewerEditorPanel::Approximately(0, std::numeric_limits<float>::min()));
}

}  // namespace
}  // namespace corvel
