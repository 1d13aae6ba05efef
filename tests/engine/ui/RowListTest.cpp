/*
 * Fills a scrolling list with strings and checks which rows exist, what they show and where they
 * stand. LoadList builds the scene with the list attributes a test asks for. Show then hands each
 * model to Fill, and Shown reads the active rows back in sibling order. The tests cover three ways
 * of making rows: all at once, a few per frame, and only those in view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "UIFixture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RowList.h"

namespace corvel::engine {
namespace {

/// A row that remembers what it shows and how often it was filled.
class Line final : public Component {
public:
    void Describe(Fields& fields) override {
        Component::Describe(fields);
        fields.Optional("shown", shown);
    }
    std::string shown;
    int fills = 0;
};

class RowLists : public UIFixture {
protected:
    // Must come before LoadList, because the scene text names the component as a Line element in
    // the row template.
    RowLists() { app.Types().Register<Line>(); }

    // The attributes replace the single pair of braces in the scene text. Since fmt formats the
    // whole text, a literal brace added to it would have to be doubled.
    RowList& LoadList(std::string_view listAttributes) {
        Node& root = Load(fmt::format(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="View" size="200 400">
      <RectMask2D/>
      <ScrollRect content="#Content" horizontal="false" movementType="Clamped" inertia="false"/>
      <Node name="Content" anchor="stretch-top" pivot="0.5 1" size="0 400">
        <RowList rowTemplate="#Row" {}/>
        <Node name="Header" size="200 40"/>
        <Node name="Row" anchor="stretch-top" pivot="0.5 1" size="0 50"><Line/></Node>
        <Node name="Footer" size="200 40"/>
      </Node>
    </Node>
  </Node>
</Scene>)",
                                      listAttributes));
        content = root.Find("View/Content");
        scroll = root.Find("View")->GetComponent<ScrollRect>();
        return *content->GetComponent<RowList>();
    }
    static void Fill(Line& line, const std::string& model) {
        line.shown = model;
        ++line.fills;
    }
    /// What the active rows show, in sibling order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        // The template and the spare rows stay among the children, so only active ones count.
        // Header and Footer carry no Line and drop out by that.
        for (const auto& child : content->Children())
            if (auto* line = child->GetComponent<Line>(); line && child->ActiveSelf())
                shown.push_back(line->shown);
        return shown;
    }

    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(RowLists, ARebuildReusesItsRowsKeepsTheModelsOrderAmongTheSiblingsAndHidesTheRest) {
    RowList& list = LoadList("");
    list.Show<Line, std::string>({"a", "b", "c"}, &RowLists::Fill);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "c"})) << "the template is hidden";
    EXPECT_EQ(content->Children().back()->Name(), "Footer") << "rows stand where the template stands";
    Node* first = list.RowAt(0);

    list.Show<Line, std::string>({"x", "y"}, &RowLists::Fill);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(list.RowAt(0), first) << "a row is reused, not made again";
    // The third row is kept, hidden, for a later and longer list. RowAt goes by the models now
    // shown, so index 2 gives null although its node exists.
    EXPECT_EQ(list.MadeRows(), 3u);
    EXPECT_EQ(list.RowAt(2), nullptr);

    list.Clear();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RowLists, RowsThatComeAFewAFrameStartOverOnARebuild) {
    RowList& list = LoadList(R"(immediately="2" perFrame="3")");
    const std::vector<std::string> models{"1", "2", "3", "4", "5", "6", "7"};
    list.Show<Line, std::string>(models, &RowLists::Fill);
    EXPECT_EQ(Shown().size(), 2u);
    // Two rows at once and three in this frame make five. After the rebuild the count begins at
    // two again, and two more frames would allow 2 + 3 + 3 = 8, enough for all seven.
    Frame();
    EXPECT_EQ(Shown().size(), 5u);
    list.Show<Line, std::string>(models, &RowLists::Fill);
    EXPECT_EQ(Shown().size(), 2u);
    Frame();
    Frame();
    EXPECT_EQ(Shown(), models);
}

TEST_F(RowLists, AVirtualListMakesOnlyTheRowsInViewAndFollowsTheScroll) {
    RowList& list = LoadList(R"(virtualize="true" margin="1")");
    std::vector<std::string> models;
    for (int i = 0; i < 10000; ++i) models.push_back(std::to_string(i));
    list.Show<Line, std::string>(models, &RowLists::Fill);
    Frame();
    // 10000 rows of 50 px each. The content takes the full height although few rows are made, so
    // that the scroll range is right.
    EXPECT_EQ(content->Rect()->Size().y, 500000) << "the content holds every row";
    EXPECT_LE(list.MadeRows(), 10u) << "eight rows fit the view, one more on each side";
    ASSERT_NE(list.RowAt<Line>(0), nullptr);
    EXPECT_EQ(list.RowAt<Line>(0)->shown, "0");
    EXPECT_EQ(list.RowAt(500), nullptr);

    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    // The view's top is (500000 - 400) * 0.5 = 249800 px down the content, which is the top edge
    // of row 4996. With its pivot at the top, that row must be anchored at y -249800.
    const auto middle = static_cast<std::size_t>((500000 - 400) * 0.5f / 50);
    ASSERT_NE(list.RowAt<Line>(middle), nullptr);
    EXPECT_EQ(list.RowAt<Line>(middle)->shown, std::to_string(middle));
    EXPECT_EQ(list.RowAt<Line>(middle)->Owner().Rect()->AnchoredPosition().y, -50.0f * middle);
    EXPECT_EQ(list.RowAt(0), nullptr);
    // Scrolling five thousand rows down must move the existing rows along. The bound is one above
    // the first, which leaves room for a row that is only partly in view.
    EXPECT_LE(list.MadeRows(), 11u);
}

}  // namespace
}  // namespace corvel::engine
