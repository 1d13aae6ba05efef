/*
 * Builds rows, columns and grids, runs frames and compares where the children end up, which layout
 * passes ran and how often. The Layouts fixture points the file-level passes at its own list, and
 * two small components write to that list when a pass calls them. Changes to a group are picked up
 * by the next Frame, so the tests change something, run a frame and then read positions or the
 * list. Tests that go through a table of cases destroy the canvas and run a frame between rows, so
 * that each row starts afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {
namespace {

// Where the recording components write. It points at the running fixture's list and is null
// outside a Layouts test. The components use it without a check, so they belong only in scenes
// laid out while that fixture lives.
std::vector<std::string>* passes = nullptr;

/// Writes down each pass it takes part in.
class Recorder final : public Component, public ILayoutElement, public ILayoutGroup {
public:
    bool NeedsRect() const override { return true; }
    void CalculateLayoutInputHorizontal() override { passes->push_back(Owner().Name() + " measure x"); }
    void CalculateLayoutInputVertical() override { passes->push_back(Owner().Name() + " measure y"); }
    void SetLayoutHorizontal() override { passes->push_back(Owner().Name() + " place x"); }
    void SetLayoutVertical() override { passes->push_back(Owner().Name() + " place y"); }
};

/// Writes down "line" each time a pass measures its node's height.
class MeasureCounter final : public Component, public ILayoutElement {
public:
    bool NeedsRect() const override { return true; }
    void CalculateLayoutInputVertical() override { passes->push_back("line"); }
};

class Layouts : public UIFixture {
protected:
    Layouts() { passes = &heard; }
    // This runs before heard is destroyed and before the base class is torn down, so the pointer
    // never outlives the list.
    ~Layouts() override { passes = nullptr; }

    /// A row 300 wide of children whose minimum and preferred widths are given.
    HorizontalLayoutGroup& Row(std::initializer_list<float> widths) {
        Node& canvas = MakeCanvas();
        Node& row = Child(canvas, "Row", {300, 100});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        for (float width : widths) {
            // The group replaces the cell's own width of 10 with the element's. With minimum and
            // preferred equal, the cell has no range to shrink in.
            auto& element = Child(row, "Cell", {10, 10}).AddComponent<LayoutElement>();
            element.SetMinWidth(width);
            element.SetPreferredWidth(width);
        }
        return group;
    }
    // Measured from world corners, so the result does not depend on how the children are anchored.
    // Children left out of the layout are listed too, at their place in the child order.
    std::vector<glm::vec2> Cells(Node& row) {
        std::vector<glm::vec2> found;  // Left edge from the row's left, and width.
        for (const auto& child : row.Children()) {
            const auto corners = child->Rect()->GetWorldCorners();
            found.push_back({corners.bottomLeft.x - row.Rect()->GetWorldCorners().bottomLeft.x,
                             corners.bottomRight.x - corners.bottomLeft.x});
        }
        return found;
    }
    std::vector<std::string> heard;
};

// A parent needs its children's sizes before it can be measured, and a child needs its parent's
// size before it can be placed, so measuring runs upwards and placing downwards. Height comes
// second because the height of wrapped text depends on its width.
TEST_F(Layouts, PassesRunMeasuringChildrenFirstAndPlacingParentsFirstWidthBeforeHeight) {
    Node& canvas = MakeCanvas();
    Node& outer = Child(canvas, "Outer", {100, 100});
    outer.AddComponent<Recorder>();
    Child(outer, "Inner", {10, 10}).AddComponent<Recorder>();
    // Marking the inner node alone lays out the outer one too, as the pass starts from the outer
    // group.
    LayoutRebuilder::MarkLayoutForRebuild(*outer.Find("Inner")->Rect());
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"Inner measure x", "Outer measure x", "Outer place x",
                                               "Inner place x", "Inner measure y", "Outer measure y",
                                               "Outer place y", "Inner place y"}));
    heard.clear();
    Frame();
    EXPECT_TRUE(heard.empty()) << "nothing was marked";
    // Two recorders with four calls each make 8; laying out the inner node a second time would add
    // to that.
    LayoutRebuilder::MarkLayoutForRebuild(*outer.Find("Inner")->Rect());
    LayoutRebuilder::MarkLayoutForRebuild(*outer.Rect());
    Frame();
    EXPECT_EQ(heard.size(), 8u) << "a tree marked twice is laid out once, from its outer group";
}

TEST_F(Layouts, ARowPlacesItsChildrenByTheirSizesSpacingAndAlignment) {
    auto& group = Row({100, 50, 50});
    group.SetSpacing(10);
    group.SetChildAlignment(ChildAlignment::UpperCenter);
    group.SetChildForceExpand(false, false);
    // Cells and gaps take 200 + 2 * 10 = 220 of the 300. Centred, the 80 left over is split into
    // 40 on either side, so the cells start at 40, 40 + 100 + 10 = 150 and 150 + 50 + 10 = 210.
    Frame();
    EXPECT_EQ(Cells(group.Owner()), (std::vector<glm::vec2>{{40, 100}, {150, 50}, {210, 50}}));
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 220);
    // Forced to expand, the cells share the 80 left over evenly, about 26.67 each, and the first
    // starts at the left edge.
    group.SetChildForceExpand(true, false);
    Frame();
    const float extra = 80.0f / 3;
    const auto cells = Cells(group.Owner());
    EXPECT_FLOAT_EQ(cells[0].x, 0);
    EXPECT_FLOAT_EQ(cells[0].y, 100 + extra);
    EXPECT_FLOAT_EQ(cells[2].x + cells[2].y, 300) << "the row is filled exactly";
}

TEST_F(Layouts, ANarrowRowGivesMinimumsAndIgnoredChildrenStayPut) {
    // The minimums add up to 400 in a row of 300 and are not cut, so the second cell ends 100 past
    // the right edge.
    auto& group = Row({200, 200});
    auto& ignored = Child(group.Owner(), "Badge", {30, 30}, {5, 5});
    ignored.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    group.SetChildForceExpand(false, false);
    Frame();
    const auto cells = Cells(group.Owner());
    EXPECT_EQ(cells[0], glm::vec2(0, 200));
    EXPECT_EQ(cells[1], glm::vec2(200, 200)) << "the row overflows on the far side";
    EXPECT_EQ(ignored.Rect()->AnchoredPosition(), glm::vec2(5, 5));
    // With one component ignoring and one not, the child is back in the layout and gets moved.
    ignored.AddComponent<LayoutElement>();  // A second ignorer that does not ignore.
    Frame();
    EXPECT_NE(ignored.Rect()->AnchoredPosition(), glm::vec2(5, 5));
}

TEST_F(Layouts, AGridFillsRowsFromItsCorner) {
    Node& canvas = MakeCanvas();
    Node& grid = Child(canvas, "Grid", {320, 200});
    auto& group = grid.AddComponent<GridLayoutGroup>();
    group.SetCellSize({100, 50});
    group.SetSpacing({10, 10});
    group.SetConstraint(GridConstraint::FixedColumnCount);
    group.SetConstraintCount(0);
    EXPECT_EQ(group.ConstraintCount(), 1) << "at least one";
    // Three cells of 100 and two gaps of 10 fill the 320 exactly. Counted from the right, the
    // cells start at 220, 110 and 0, and the fourth opens the second row at 220.
    group.SetConstraintCount(3);
    group.SetStartCorner(GridCorner::UpperRight);
    for (int i = 0; i < 4; ++i) Child(grid, "Cell", {1, 1});
    Frame();
    const auto cells = Cells(grid);
    EXPECT_EQ(cells[0], glm::vec2(220, 100)) << "the first cell is at the right";
    EXPECT_EQ(cells[2], glm::vec2(0, 100));
    EXPECT_EQ(cells[3], glm::vec2(220, 100)) << "the second row starts at the right again";
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 110);
}

TEST_F(Layouts, AFitterGrowsALabelWithItsTextOnceItsWidthIsKnown) {
    Node& canvas = MakeCanvas();
    Node& column = Child(canvas, "Column", {200, 600});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpand(true, false);
    group.SetChildControl(true, true);
    Node& labelNode = Child(column, "Label", {10, 10});
    auto& label = labelNode.AddComponent<Text>();
    label.SetText("one two three four five six seven eight nine ten eleven twelve");
    // The fitter leaves the width alone and sets the height to what the group prefers, which here
    // is the height of its one label.
    column.AddComponent<ContentSizeFitter>().SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
    Frame();
    const float lines = labelNode.Rect()->Size().y / label.FontSize();
    EXPECT_EQ(labelNode.Rect()->Size().x, 200);
    EXPECT_GT(lines, 2) << "wrapped at the width the column gave it";
    EXPECT_FLOAT_EQ(column.Rect()->Size().y, labelNode.Rect()->Size().y);
    const float tall = column.Rect()->Size().y;
    // Nothing marks the layout by hand here; setting the text has to do it.
    label.SetText("short");
    Frame();
    EXPECT_LT(column.Rect()->Size().y, tall) << "a new text marks the layout";
}

TEST_F(Layouts, AColumnOfLabelsIsLaidOutOnceForEachChangeAndNotAgainForTheSizesItGave) {
    Node& canvas = MakeCanvas();
    Node& column = Child(canvas, "Column", {200, 600});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpand(true, false);
    group.SetChildControl(true, true);
    column.AddComponent<ContentSizeFitter>().SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
    auto addLabel = [&] {
        Child(column, "Label", {10, 10}).AddComponent<Text>().SetText("one two three four five six seven");
    };
    for (int i = 0; i < 3; ++i) addLabel();
    const auto& layouts = UISystem::Of(app).Layouts();
    Frame();
    const auto first = layouts.RebuildCount();
    // The group resized its labels in the first frame. If those sizes marked the layout again,
    // this frame would rebuild and raise the count.
    Frame();
    EXPECT_EQ(layouts.RebuildCount(), first) << "the sizes the column gave its labels mark nothing more";
    addLabel();
    // The second frame would bring out a rebuild put off by the first; one added label is worth
    // one rebuild.
    Frame();
    Frame();
    EXPECT_EQ(layouts.RebuildCount(), first + 1);
    // All four labels hold the same text at the same width, so they are equally tall, with no gaps
    // between them.
    EXPECT_FLOAT_EQ(column.Rect()->Size().y, 4 * column.Children().front()->Rect()->Size().y);
    const float wide = column.Children().front()->Rect()->Size().y;
    column.Rect()->SetSizeDelta({100, 0});
    Frame();
    Frame();
    EXPECT_GT(column.Children().front()->Rect()->Size().y, wide)
        << "a narrower column wraps its labels again";
    EXPECT_FLOAT_EQ(column.Rect()->Size().y, 4 * column.Children().front()->Rect()->Size().y);
}

TEST_F(Layouts, ALayoutPropertyChangedAfterAPassIsSeenInTheNextOne) {
    // Three cells that prefer 80 in a row of 300, left-aligned; each row changes the middle cell once the
    // row has been laid out, and the next frame places all three anew.
    const struct {
        const char* change;
        std::function<void(Node& cell)> apply;
        std::vector<glm::vec2> cells;
    } cases[] = {
        {"a wider preferred width",
         [](Node& cell) { cell.GetComponent<LayoutElement>()->SetPreferredWidth(120); },
         {{0, 80}, {80, 120}, {200, 80}}},
        {"a minimum above the preferred width",
         [](Node& cell) { cell.GetComponent<LayoutElement>()->SetMinWidth(100); },
         {{0, 80}, {80, 100}, {180, 80}}},
        {"a flexible width that takes what is left",
         [](Node& cell) { cell.GetComponent<LayoutElement>()->SetFlexibleWidth(1); },
         {{0, 80}, {80, 140}, {220, 80}}},
        {"an element of a higher priority beside it",
         [](Node& cell) {
             // The added element wins by priority and not by size: 40 replaces the preferred 80,
             // and also the old minimum of 60, which would otherwise hold the cell at 60.
             auto& over = cell.AddComponent<LayoutElement>();
             over.SetMinWidth(40);
             over.SetPreferredWidth(40);
             over.SetLayoutPriority(2);
         },
         {{0, 80}, {80, 40}, {120, 80}}},
        {"its element disabled",
         [](Node& cell) { cell.GetComponent<LayoutElement>()->SetEnabled(false); },
         {{0, 80}, {80, 0}, {80, 80}}},
        {"left out of the layout, where it stays",
         [](Node& cell) { cell.GetComponent<LayoutElement>()->SetIgnoreLayout(true); },
         {{0, 80}, {80, 80}, {80, 80}}},
    };
    // At the start 300 - 3 * 80 = 60 is left over, which the flexible cell takes whole: 80 + 60 =
    // 140. A minimum of 100 outweighs the preferred 80. With its element disabled the cell has
    // width 0, so the third starts at 80. An ignored cell stays at 80, and the third moves to the
    // same place.
    for (const auto& [change, apply, expected] : cases) {
        auto& group = Row({60, 60, 60});
        // The minimum stays at 60 while the preferred width rises to 80, so the two can be told
        // apart.
        for (const auto& cell : group.Owner().Children())
            cell->GetComponent<LayoutElement>()->SetPreferredWidth(80);
        group.SetChildForceExpand(false, false);
        Frame();
        ASSERT_EQ(Cells(group.Owner()), (std::vector<glm::vec2>{{0, 80}, {80, 80}, {160, 80}})) << change;
        apply(*group.Owner().Children()[1]);
        Frame();
        EXPECT_EQ(Cells(group.Owner()), expected) << change;
        app.Destroy(*group.Owner().Root());
        Frame();
    }
}

TEST_F(Layouts, AColumnLaysOutOnlyTheChildrenAppendedAndComesToWhatAFullPassGives) {
    // A log's column of wrapping lines that fits its height to them. Each row changes the laid-out column,
    // appending lines or not; the pass that follows must leave every line where a full pass of the same
    // column puts it, and measure only the appended lines when nothing else changed.
    using Append = std::function<void(std::string)>;
    const struct {
        const char* change;
        std::function<void(Node& column, const Append& append)> apply;
        // The column starts with five lines and a spacer, so with one line appended a full pass
        // measures 6 and a pass over the new line alone measures 1.
        std::size_t measured;  // Lines measured by the passes after the change.
    } cases[] = {
        {"lines appended",
         [](Node&, const Append& append) {
             append("more");
             append("and more, long enough to wrap at the column's width");
         },
         2},
        {"lines appended over two frames, the second pass keeping what the first laid out",
         [this](Node&, const Append& append) {
             append("one more");
             // Each new line gets a pass of its own, so 1 + 1 lines are measured. A second pass
             // that started over would measure all seven.
             Frame();
             append("and another");
         },
         2},
        {"a line rewritten",
         [](Node& column, const Append&) {
             // Nothing is appended, yet all five lines are measured: a change to an existing line
             // calls for a full pass.
             column.Children()[1]->GetComponent<Text>()->SetText("rewritten");
         },
         5},
        {"a line appended and an earlier one rewritten",
         [](Node& column, const Append& append) {
             append("after");
             column.Children()[2]->GetComponent<Text>()->SetText(
                 "rewritten at length, over two lines or more");
         },
         6},
        {"a line appended and an earlier one hidden",
         [](Node& column, const Append& append) {
             append("after");
             // Six lines exist, but the hidden one is not measured, which leaves 5.
             column.Children()[0]->SetActive(false);
         },
         5},
        {"a line appended and an earlier one taken out",
         [](Node& column, const Append& append) {
             append("after");
             column.Children()[3]->SetParent(nullptr);
         },
         5},
        {"a line appended and the spacer, which nothing draws, hidden",
         [](Node& column, const Append& append) {
             append("after");
             // Child 5 is the spacer, which has no counter. Hiding it moves the line after it, and
             // all six lines are measured again.
             column.Children()[5]->SetActive(false);
         },
         6},
        {"a line appended and put first",
         [](Node& column, const Append& append) {
             append("first");
             // The new line becomes child 0 and pushes the others down, so their old places cannot
             // be kept.
             column.Children().back()->SetAsFirstSibling();
         },
         6},
        {"a line appended to a narrower column",
         [](Node& column, const Append& append) {
             append("after");
             // Narrowing from 200 to 140 can change where lines wrap, so old heights no longer
             // hold; the column's height is passed on as it was.
             column.Rect()->SetSizeDelta({140, column.Rect()->SizeDelta().y});
         },
         6},
        {"a line appended and the spacing widened",
         [](Node& column, const Append& append) {
             append("after");
             column.GetComponent<VerticalLayoutGroup>()->SetSpacing(10);
         },
         6},
        {"a line appended and an earlier one left out of the layout",
         [](Node& column, const Append& append) {
             append("after");
             column.Children()[1]->AddComponent<LayoutElement>().SetIgnoreLayout(true);
         },
         6},
    };
    const auto linesOf = [](Node& column) {
        std::vector<glm::vec4> found;  // Each line's anchored position and size, then the column's size.
        for (const auto& child : column.Children()) {
            const auto* rect = child->Rect();
            found.push_back({rect->AnchoredPosition(), rect->SizeDelta()});
        }
        found.push_back({column.Rect()->Size(), 0, 0});
        return found;
    };
    // Counting also empties the list, so the entries of one change cannot leak into a later count.
    const auto measuredLines = [&] {
        return std::size_t(std::ranges::count(std::exchange(heard, {}), "line"));
    };
    for (const auto& [change, apply, measured] : cases) {
        Node& canvas = MakeCanvas();
        Node& column = Child(canvas, "Column", {200, 0});
        auto& group = column.AddComponent<VerticalLayoutGroup>();
        group.SetSpacing(4);
        group.SetChildForceExpand(true, false);
        group.SetChildControl(true, true);
        column.AddComponent<ContentSizeFitter>().SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
        const Append append = [&](std::string text) {
            Node& line = Child(column, "Line", {10, 10});
            line.AddComponent<Text>().SetText(std::move(text));
            line.AddComponent<MeasureCounter>();
        };
        for (const char* text : {"first line", "the second line, which is long enough to wrap", "third",
                                 "fourth", "the fifth and last of the lines there at the start"})
            append(text);
        // Child 5, after the five lines; it has no text and no counter.
        Child(column, "Spacer", {10, 10});
        Frame();
        // Drops the entries of the first layout, which measured every line, so that only the
        // change counts.
        heard.clear();
        apply(column, append);
        Frame();
        EXPECT_EQ(measuredLines(), measured) << change;
        const auto appended = linesOf(column);
        // Marks the group itself with no child changed, which brings the full pass that the
        // earlier result is compared with.
        group.SetDirty();
        Frame();
        EXPECT_EQ(appended, linesOf(column)) << change;
        app.Destroy(canvas);
        Frame();
    }
}

TEST_F(Layouts, AnAspectFitterFitsInItsParent) {
    Node& canvas = MakeCanvas();
    Node& frame = Child(canvas, "Frame", {1000, 800});
    Node& content = Child(frame, "Content", {10, 10});
    auto& fitter = content.AddComponent<AspectRatioFitter>();
    fitter.SetAspectRatio(5.0f / 3);
    fitter.SetMode(AspectMode::FitInParent);
    // At 5 to 3 a width of 1000 needs a height of 600, which fits in 800, so the width decides.
    // This is read straight after SetMode, with no frame run.
    EXPECT_FLOAT_EQ(content.Rect()->Size().x, 1000);
    EXPECT_FLOAT_EQ(content.Rect()->Size().y, 600);
    frame.Rect()->SetSizeDelta({500, 150});
    // Now the height decides: a width of 500 would need 300 where there is only 150, so the width
    // becomes 150 * 5 / 3 = 250.
    Frame();
    EXPECT_FLOAT_EQ(content.Rect()->Size().x, 250);
    EXPECT_FLOAT_EQ(content.Rect()->Size().y, 150);
}

}  // namespace
}  // namespace corvel::engine
