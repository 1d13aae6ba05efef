/*
 * Checks where layout groups put their children by loading small scenes from inline markup,
 * running a frame so that layout happens, and comparing each child's left edge and width with
 * figures worked out by hand. LeftsAndWidths does the reading for the row and grid tests, and
 * Cells writes the children for the grid. Tests that run several cases destroy each scene before
 * the next, so a case sees only its own nodes.
 */
#include "PackageSupport.h"

#include "ui/widgets/LayoutGroups.h"

namespace corvel::testing {
namespace {

using engine::Node;

class LayoutGroupsTest : public PackageTest {
protected:
    // Returns copies in child order, so index i is the i-th node in the markup. The copies do not
    // follow later layout: read again after another Frame.
    std::vector<std::pair<float, float>> LeftsAndWidths(engine::Node& parent) {
        std::vector<std::pair<float, float>> placed;
        for (const auto& child : parent.Children())
            placed.emplace_back(child->Rect()->OffsetMin().x, child->Rect()->Size().x);
        return placed;
    }
    static std::string Cells(int count) {
        std::string cells;
        for (int i = 0; i < count; ++i) cells += "<Node size=\"10 10\"/>";
        return cells;
    }
};

TEST_F(LayoutGroupsTest, ARowSizesItsChildrenFromTheirSizesAndSharesLeftoverRoomByFlexibility) {
    // The row is 300 wide and needs 100 + 50 + 50 plus two gaps of 10, which is 220, leaving 80.
    // Without expansion the 80 stays outside the children, and centring puts half of it, 40,
    // before the first. With expansion each child gains 80 / 3 and the row starts at 0.
    const struct {
        const char* expand;
        std::vector<std::pair<float, float>> placed;
    } cases[] = {
        {"false", {{40, 100}, {150, 50}, {210, 50}}},
        {"true",
         {{0, 100 + 80.0f / 3},
          {100 + 80.0f / 3 + 10, 50 + 80.0f / 3},
          {300 - 50 - 80.0f / 3, 50 + 80.0f / 3}}},
    };
    for (const auto& [expand, placed] : cases) {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Row" size="300 60">
                <VarnHorizontalLayoutGroup spacing="10" childAlignment="UpperCenter" childForceExpandWidth="{}"/>
                <Node><LayoutElement minWidth="100" preferredWidth="100"/></Node>
                <Node><LayoutElement minWidth="50" preferredWidth="50"/></Node>
                <Node><LayoutElement minWidth="50" preferredWidth="50"/></Node>
              </Node></Node></Scene>)",
                                      expand));
        Frame();
        const auto actual = LeftsAndWidths(*root.FindInSubtree("Row"));
        ASSERT_EQ(actual.size(), placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(actual[i].first, placed[i].first, 1e-3f) << expand << " child " << i;
            EXPECT_NEAR(actual[i].second, placed[i].second, 1e-3f) << expand << " child " << i;
        }
        app.Destroy(root);
        Frame();
    }
}

TEST_F(LayoutGroupsTest, ASubstitutedGroupLaysOutTheOtherRectanglesChildren) {
    // Other is 200 wide and has no group of its own, so its two children get 100 each only if the
    // group on Group lays them out. Sharing by Group's own width would give 150.
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Group" size="300 60"><VarnHorizontalLayoutGroup substituteRect="#Other"/>
            <Node name="Own" size="5 5"/></Node>
          <Node name="Other" size="200 60"><Node name="A" size="1 1"/><Node name="B" size="1 1"/></Node>
        </Node></Scene>)");
    Frame();
    EXPECT_FLOAT_EQ(root.FindInSubtree("A")->Rect()->Size().x, 100);
    EXPECT_FLOAT_EQ(root.FindInSubtree("B")->Rect()->OffsetMin().x, 100);
    // The group's own child keeps its size from the markup, since the substitute takes its place
    // as the thing laid out.
    EXPECT_FLOAT_EQ(root.FindInSubtree("Own")->Rect()->Size().x, 5);
}

TEST_F(LayoutGroupsTest, AFilledGridStretchesItsCellsAndKeepsAFullRowsWidthForAShortOne) {
    // Three columns leave two gaps of 10, so a cell is (width - 20) / 3: about 193.3 at 600 and
    // 76.7 at 250, which shows that cells also shrink below the cellSize of 100. Two children
    // still get the width of a third, not a half.
    const struct {
        float width;
        int children;
        float cell;
    } cases[] = {{600, 5, (600 - 20) / 3.0f}, {600, 2, (600 - 20) / 3.0f}, {250, 3, (250 - 20) / 3.0f}};
    for (const auto& [width, children, cell] : cases) {
        auto& root = Load(fmt::format(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Grid" size="{} 400">
                <FlexibleGridLayoutGroup constraint="FixedColumnCount" constraintCount="3" spacing="10 10"
                                         cellSize="100 100" fillConstraint="FillX"/>{}
              </Node></Node></Scene>)",
                                      width, Cells(children)));
        Frame();
        const auto placed = LeftsAndWidths(*root.FindInSubtree("Grid"));
        ASSERT_EQ(placed.size(), std::size_t(children));
        // The last child is the telling one: with five children it stands in the short second row.
        EXPECT_NEAR(placed.back().second, cell, 1e-3f) << width << " wide, " << children << " children";
        EXPECT_NEAR(root.FindInSubtree("Grid")->Children().front()->Rect()->Size().y, 100, 1e-3f);
        app.Destroy(root);
        Frame();
    }
    FlexibleGridLayoutGroup grid;
    // A count of zero is raised to one.
    grid.SetConstraintCount(0);
    EXPECT_EQ(grid.ConstraintCount(), 1);
}

TEST_F(LayoutGroupsTest, ADrivenRowPlacesChildrenAtTheirOwnSizeUnlessToldToSizeThem) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Row" size="300 60"><DrivenHorizontalOrVerticalLayout spacing="10"/>
            <Node size="40 20"/><Node size="60 20"/>
          </Node></Node></Scene>)");
    Frame();
    auto placed = LeftsAndWidths(*root.FindInSubtree("Row"));
    // The second child starts at 40 + 10 = 50, and the rest of the 300 stays unused.
    EXPECT_EQ(placed, (std::vector<std::pair<float, float>>{{0, 40}, {50, 60}}));
    auto* row = root.FindInSubtree("Row")->GetComponent<DrivenHorizontalOrVerticalLayout>();
    row->Set(LayoutAxis::Vertical, {}, engine::ChildAlignment::UpperLeft, 0, true, false, true, false);
    Frame();
    placed = LeftsAndWidths(*root.FindInSubtree("Row"));
    EXPECT_FLOAT_EQ(placed[0].second, 300);  // A column that sizes widths stretches them across.
}

}  // namespace
}  // namespace corvel::testing
