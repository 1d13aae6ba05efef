/*
 * Links a scroll view and a scrollbar in one scene and checks that each drives the other. The view
 * sets the bar's size and value when a frame runs, while dragging the handle or pressing the track
 * moves the view. The handle's anchors within its track are the measure of what the bar shows. The
 * listener added in the constructor records the values announced, which tells a player's change
 * from mere following.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UIFixture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"

namespace corvel::engine {
namespace {

// A list four times as tall as its view, with a bar beside it: the bar's track runs from y 160 to 560 on
// the screen, at x 760.
class Scrollbars : public UIFixture {
protected:
    Scrollbars() {
        Node& root = Load(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="View" size="200 400">
      <Image/>
      <RectMask2D/>
      <ScrollRect content="#Content" horizontal="false" verticalScrollbar="#Bar" movementType="Clamped"
                  inertia="false"/>
      <Node name="Content" anchor="stretch-top" pivot="0.5 1" size="0 1600"><Image/></Node>
    </Node>
    <Node name="Bar" size="20 400" position="120 0">
      <Image/>
      <Scrollbar handleRect="#Handle" direction="BottomToTop"/>
      <Node name="Track" anchor="stretch">
        <Node name="Handle" anchor="stretch"><Image/></Node>
      </Node>
    </Node>
  </Node>
</Scene>)");
        scroll = root.Find("View")->GetComponent<ScrollRect>();
        bar = root.Find("Bar")->GetComponent<Scrollbar>();
        handle = bar->HandleRect();
        // Added before the first frames, so a notification raised while the scene settles would be
        // recorded too and would fail the test that expects none.
        bar->OnValueChanged.Add([this](float value) { heard.push_back(value); });
        // The tests read the bar's size and handle without running a frame first, so the layout
        // has to be settled here.
        Frame();
        Frame();
    }
    /// The handle's extent along the track's height, in screen pixels.
    std::pair<float, float> HandleSpan() const {
        // Anchors are fractions of the 400 px track, whose lower end is at y 160: half of the 720
        // px screen less half of the track. An anchor of 0.375 gives 310.
        return {160 + 400 * handle->AnchorMin().y, 160 + 400 * handle->AnchorMax().y};
    }

    ScrollRect* scroll;
    Scrollbar* bar;
    RectTransform* handle;
    std::vector<float> heard;
};

TEST_F(Scrollbars, TheBarShowsTheVisibleShareAndFollowsTheView) {
    EXPECT_EQ(scroll->VerticalScrollbar(), bar);
    // The view shows 400 of 1600 px. At value 1 the handle therefore covers the top quarter of the
    // track, from 0.75 to 1.
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 1) << "the top of the list shows";
    EXPECT_FLOAT_EQ(handle->AnchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(handle->AnchorMax().y, 1);
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    EXPECT_NEAR(bar->Value(), 0, 1e-4f);
    EXPECT_NEAR(handle->AnchorMax().y, 0.25f, 1e-4f);
    EXPECT_TRUE(heard.empty()) << "following the view is no change by the player";
}

TEST_F(Scrollbars, DraggingTheHandleAndPressingTheTrackScrollTheView) {
    // The handle's middle is 50 px below the top; 150 px of the 300 that it can travel is half way.
    Drag({760, 510}, {760, 360});
    EXPECT_NEAR(bar->Value(), 0.5f, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 0.01f);
    // The handle starts at 0.5 * (1 - 0.25) = 0.375 of the track and ends a quarter further, at
    // 0.625, which is 310 to 410 on the screen.
    const auto [low, high] = HandleSpan();
    EXPECT_NEAR(low, 310, 1);
    EXPECT_NEAR(high, 410, 1);

    Click({760, 200});  // Below the handle: one handle's length down.
    EXPECT_NEAR(bar->Value(), 0.25f, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 0.01f);
    // At value 0.25 the handle spans 235 to 335, so this press lands above it and takes the value
    // back up by 0.25.
    Click({760, 550});
    EXPECT_NEAR(bar->Value(), 0.5f, 0.01f);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 0.5f, 0.01f);
}

TEST_F(Scrollbars, TheHandleSitsByDirectionValueSizeAndSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        ScrollbarDirection direction;
        float value, size;
        int steps;
        float shown, min, max;
    } cases[] = {
        {ScrollbarDirection::LeftToRight, 0.5f, 0.2f, 0, 0.5f, 0.4f, 0.6f},
        {ScrollbarDirection::RightToLeft, 0, 0.2f, 0, 0, 0.8f, 1},
        {ScrollbarDirection::TopToBottom, 1, 0.5f, 0, 1, 0, 0.5f},
        {ScrollbarDirection::BottomToTop, 0.4f, 0.5f, 3, 0.5f, 0.25f, 0.75f},
        {ScrollbarDirection::BottomToTop, 7, 0.5f, 0, 1, 0.5f, 1},
        {ScrollbarDirection::LeftToRight, nan, 0.2f, 0, 0, 0, 0.2f},
    };
    // The cases share one bar, so each sets all four properties and inherits none from the case
    // before. No frame runs in the loop, because in a frame the bar would take its value from the
    // view again.
    for (const auto& row : cases) {
        bar->SetDirection(row.direction);
        bar->SetNumberOfSteps(row.steps);
        bar->SetSize(row.size);
        bar->SetValueWithoutNotify(row.value);
        const int axis = row.direction == ScrollbarDirection::LeftToRight ||
                                 row.direction == ScrollbarDirection::RightToLeft
                             ? 0
                             : 1;
        EXPECT_FLOAT_EQ(bar->Value(), row.shown) << "value " << row.value;
        EXPECT_NEAR(handle->AnchorMin()[axis], row.min, 1e-5f) << "value " << row.value;
        EXPECT_NEAR(handle->AnchorMax()[axis], row.max, 1e-5f) << "value " << row.value;
    }
}

TEST_F(Scrollbars, AListThatFitsFillsTheBarAndHidesItUntilTheListOutgrowsTheView) {
    EXPECT_TRUE(bar->Owner().ActiveSelf()) << "the list is longer than its view";
    // 300 px of content in a 400 px view leaves nothing to scroll.
    scroll->Content()->SetSizeDelta({0, 300});
    Frame();
    EXPECT_FLOAT_EQ(bar->Size(), 1);
    EXPECT_FALSE(bar->Owner().ActiveSelf()) << "nothing more to see";
    const float before = bar->Value();
    // The drag crosses the place where the hidden bar stood and runs six frames, so neither the
    // pointer nor the repeated layout may move the value.
    Drag({760, 360}, {760, 200});
    EXPECT_FLOAT_EQ(bar->Value(), before);
    // The position is a share of the scrollable length, which this list does not have, so it must
    // still come out as a number.
    EXPECT_FALSE(std::isnan(scroll->VerticalNormalizedPosition()));
    scroll->Content()->SetSizeDelta({0, 800});
    Frame();
    EXPECT_TRUE(bar->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(bar->Size(), 0.5f);
}

}  // namespace
}  // namespace corvel::engine
