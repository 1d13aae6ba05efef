/*
 * Drives toggles, a slider and a scrolling list with simulated pointer input and compares their
 * state, their callbacks and the drawn triangles with worked-out numbers. The fixtures put the
 * controls under a canvas and record callbacks in members, which some tests clear before the step
 * they want to hear. A press, move or release is followed by Frame before anything is read. The
 * last test needs no scene and steps SmoothDamp directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"

namespace corvel::engine {
namespace {

class Toggles : public UIFixture {
protected:
    Toggle& Make(Node& parent, glm::vec2 position, ToggleGroup* group) {
        Node& node = Child(parent, "Toggle", {50, 50}, position);
        node.AddComponent<Image>();
        auto& toggle = node.AddComponent<Toggle>();
        toggle.SetGroup(group);
        // The toggle's address goes into the record, so a test can tell which toggle spoke and in
        // what order.
        toggle.OnValueChanged.Add([this, &toggle](bool on) { heard.push_back({&toggle, on}); });
        return toggle;
    }
    std::vector<std::pair<Toggle*, bool>> heard;
};

TEST_F(Toggles, AClickFlipsAndAGroupKeepsOneOn) {
    Node& canvas = MakeCanvas();
    auto& group = canvas.AddComponent<ToggleGroup>();
    auto& first = Make(canvas, {-100, 0}, &group);
    auto& second = Make(canvas, {100, 0}, &group);
    Frame();
    EXPECT_TRUE(first.IsOn()) << "a group that cannot be all off turns its first toggle on";
    heard.clear();
    Click({740, 360});
    EXPECT_TRUE(second.IsOn());
    EXPECT_FALSE(first.IsOn());
    EXPECT_EQ(heard, (std::vector<std::pair<Toggle*, bool>>{{&first, false}, {&second, true}}));
    Click({740, 360});
    EXPECT_TRUE(second.IsOn()) << "the last one on stays on";
    // With switching off allowed, the same click that just changed nothing now leaves the group
    // with none on.
    group.SetAllowSwitchOff(true);
    Click({740, 360});
    EXPECT_FALSE(second.IsOn());
    EXPECT_FALSE(group.AnyTogglesOn());
    heard.clear();
    first.SetIsOnWithoutNotify(true);
    first.SetIsOn(true);
    EXPECT_TRUE(heard.empty()) << "setting without notifying, then the same value, raises nothing";
}

class Sliders : public UIFixture {
protected:
    Sliders() {
        Node& canvas = MakeCanvas();
        Node& node = Child(canvas, "Slider", {200, 20});
        node.AddComponent<Image>();
        slider = &node.AddComponent<Slider>();
        Node& area = Child(node, "Fill Area", {0, 0});
        // Stretched over its parent with no extra size, the area matches the slider, so the fill's
        // right anchor can stand for the value.
        area.Rect()->SetAnchors({0, 0}, {1, 1});
        fill = &Child(area, "Fill", {0, 0});
        fill->AddComponent<Image>();
        slider->SetFillRect(fill->Rect());
        slider->OnValueChanged.Add([this](float value) { values.push_back(value); });
        Frame();
    }
    Slider* slider;
    Node* fill;
    std::vector<float> values;
};

TEST_F(Sliders, ValuesClampRoundAndShowInTheFill) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Halves go to the even neighbour, 2.5 to 2 but 3.5 to 4; 12 and -3 stop at the ends of 0 to
    // 10, and a NaN comes out as 0.
    const struct {
        float given, kept;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {12, 10}, {-3, 0}, {std::nanf(""), 0}};
    for (const auto& [given, kept] : cases) {
        slider->SetValue(given);
        EXPECT_FLOAT_EQ(slider->Value(), kept) << given;
    }
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(fill->Rect()->AnchorMax().x, 0.5f);
    values.clear();
    slider->SetValue(5);
    EXPECT_TRUE(values.empty());
    slider->SetMinValue(10);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0) << "an empty range is no 0/0";
}

TEST_F(Sliders, PressingAndDraggingSetTheValue) {
    Input().PressPointer(0, {590, 360});  // A quarter of the way along.
    Frame();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    Input().MovePointer(0, {700, 360});
    Frame();
    // The slider spans x 540 to 740, so 590 gave 50 / 200 = 0.25. At 900 the same sum is 1.8,
    // which is clamped to 1.
    Input().MovePointer(0, {900, 360});
    Frame();
    Input().ReleasePointer(0, {900, 360});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1) << "dragged past the end";
    slider->SetInteractable(false);
    // x 560 would set 0.1 if the slider still answered.
    Click({560, 360});
    EXPECT_FLOAT_EQ(slider->Value(), 1);
}

class Scrolling : public UIFixture {
protected:
    Scrolling() {
        Node& canvas = MakeCanvas();
        Node& view = Child(canvas, "List", {200, 200});
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        Node& rows = Child(view, "Content", {200, 1000});
        // Pinned by its top edge to the view's top, the content has an anchored y equal to the
        // distance scrolled: 0 shows the top and 1000 - 200 = 800 the bottom.
        rows.Rect()->SetAnchors({0, 1}, {1, 1});
        rows.Rect()->SetPivot({0.5f, 1});
        rows.Rect()->SetSizeDelta({0, 1000});
        rows.Rect()->SetAnchoredPosition({0, 0});
        content = rows.Rect();
        scroll->SetContent(content);
        Node& row = Child(rows, "Row", {200, 50});
        row.Rect()->SetAnchors({0.5f, 1}, {0.5f, 1});
        // With its centre 25 below the content's top, the row covers screen y 410 to 460 until the
        // list is scrolled.
        row.Rect()->SetAnchoredPosition({0, -25});
        row.AddComponent<Image>();
        row.AddComponent<Button>().OnClick.Add([this] { ++clicks; });
        Frame();
    }
    ScrollRect* scroll;
    RectTransform* content;
    int clicks = 0;
};

TEST_F(Scrolling, DraggingMovesTheContentAndNeverClicksTheRowItStartedOn) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "the top is shown";
    scroll->SetInertia(false);
    Drag({640, 440}, {640, 520}, 8);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->AnchoredPosition().y, 80, 0.01f) << "the content follows the finger from the press";
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 80.0f / 800, 1e-4);
    // Moved up by 80, the row covers y 490 to 540. The click is on it but outside the view, which
    // ends at 460.
    Click({640, 520});
    EXPECT_EQ(clicks, 0) << "the row is above the viewport now, clipped away";
    scroll->SetVerticalNormalizedPosition(1);
    Click({640, 440});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scrolling, ARowOutsideTheViewIsLeftOutOfThePictureAndOneAtItsEdgeIsKept) {
    Frame();
    const std::size_t shown = Picture().TriangleCount();  // The list's background and the row.
    ASSERT_EQ(shown, 4u);
    // The row is 50 high, so at 49 one pixel is still inside and at 51 nothing is; each image is
    // two triangles. The closing 0 brings the row back after it was left out.
    const struct {
        float scrolled;
        std::size_t triangles;
    } cases[] = {{40, 4}, {49, 4}, {51, 2}, {400, 2}, {0, 4}};
    for (const auto& [scrolled, triangles] : cases) {
        content->SetAnchoredPosition({0, scrolled});
        Frame();
        EXPECT_EQ(Picture().TriangleCount(), triangles) << "scrolled by " << scrolled;
    }
}

TEST_F(Scrolling, ADragKeepsGoingAfterTheFingerLiftsAndSlowsDown) {
    Input().PressPointer(0, {640, 300});
    Frame();
    // Six even moves of 20 pixels, one a frame, give the list a steady speed before the release.
    for (int i = 1; i <= 6; ++i) {
        Input().MovePointer(0, {640, 300 + 20.0f * i});
        Frame();
    }
    Input().ReleasePointer(0, {640, 420});
    Frame();
    const float released = content->AnchoredPosition().y;
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 100);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(content->AnchoredPosition().y, released + 10);
    EXPECT_LT(scroll->Velocity().y, speed / 2);
}

TEST_F(Scrolling, AnOverPulledListSpringsBackAndTheWheelScrolls) {
    Drag({640, 360}, {640, 200}, 8);  // Pull the top down into the view.
    EXPECT_LT(content->AnchoredPosition().y, 0);
    EXPECT_GT(content->AnchoredPosition().y, -160) << "elastic: it follows less than the pointer";
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
    Input().MovePointer(0, {640, 360});
    Input().Scroll({0, -1});
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, ScrollRect::LINE, 0.01f)
        << "a notch of the wheel towards the player shows a line more of what is below";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 800, 0.01);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
}

TEST(SmoothDamping, ReachesItsGoalWithoutOvershooting) {
    // The velocity lives outside the loop so that each step goes on from the last. Sixty steps of
    // 1/60 add up to one second, ten times the 0.1 passed.
    float velocity = 0, value = 0;
    for (int i = 0; i < 60; ++i) {
        value = SmoothDamp(value, 100, velocity, 0.1f, std::numeric_limits<float>::infinity(), 1.0f / 60);
        EXPECT_LE(value, 100);
    }
    EXPECT_NEAR(value, 100, 0.1);
}

}  // namespace
}  // namespace corvel::engine
