/*
 * Checks that a row list fills a row template's texts from plain records and runs a row's action
 * with the record it shows. NoticeBoard binds a Rows member to the "Notices" node of BOARD. Show
 * hands it records, and the fields that Notice describes replace the names in braces in the
 * template. The fixture loads BOARD before every test, so the tests start from a board on which
 * nothing has been shown yet. The last test instead loads spoilt copies of BOARD and expects the
 * load to throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PackageSupport.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Fields.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/DateText.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/TimeUtil.h"
#include "ui/widgets/Rows.h"

namespace corvel::testing {
namespace {

// The names given to Describe are what a template may write in braces, so renaming one here means
// renaming it in BOARD too.
struct Notice {
    std::string title;
    std::int32_t pins = 0;
    DateTime date;
    void Describe(engine::Fields& fields) {
        fields("title", title);
        fields("pins", pins);
        fields("date", date);
    }
};

/// A board of notices whose rows have no class: Read runs with the row's notice.
class NoticeBoard final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override {
        Component::Describe(fields);
        // OnRow turns a handler that takes a notice into an action for the row list, so the
        // handler never looks up which row it was run from.
        fields.Action("Read", notices.OnRow([this](const std::shared_ptr<Notice>& notice) {
            read.push_back(notice->title);
        }));
    }
    // The string must match the name of the node in BOARD that holds the RowList.
    Rows<std::shared_ptr<Notice>> notices{this, "Notices"};
    std::vector<std::string> read;
};

constexpr std::string_view BOARD = R"(<Scene><Node name="Canvas" anchor="stretch"><Canvas/>
  <Node name="Board" size="600 400"><NoticeBoard/>
    <Node name="Notices" anchor="stretch">
      <RowList rowTemplate="#Notice" empty="#Empty" emptyText="Nothing is pinned up." waiting="#Waiting"/>
      <Node name="Notice" size="600 60">
        <Node name="Title" size="400 30"><Text style="body">{title} ({pins})</Text></Node>
        <Node name="Rich" size="400 30"><Text style="body">{title}</Text></Node>
        <Node name="Date" size="400 30"><Text style="body" richText="false">Pinned {date:date}</Text></Node>
        <Node name="Read" size="100 30"/>
      </Node>
    </Node>
    <Node name="Empty" size="600 60" active="false"><Text style="body"/></Node>
    <Node name="Waiting" size="600 60" active="false"><Text style="body">Loading...</Text></Node>
  </Node></Node></Scene>)";

class RowsOfRecords : public PackageTest {
protected:
    // The type has to be registered before the load, because BOARD names NoticeBoard as a
    // component.
    RowsOfRecords() {
        app.Types().Register<NoticeBoard>();
        Load(BOARD);
        WaitUntilStill("the board");
        board = app.FindObjectOfType<NoticeBoard>();
    }
    std::string TextAt(std::size_t row, const char* part) {
        return board->notices->RowAt(row)->Find(part)->GetComponent<engine::Text>()->GetText();
    }
    NoticeBoard* board = nullptr;
};

TEST_F(RowsOfRecords, ShowTheRecordsFieldsWhereTheTemplatesTextsNameThemAndRunTheRowsAction) {
    const auto date = TimeUtil::UnixTimeStampToDateTime(1'700'000'000'000);
    board->notices.Show({std::make_shared<Notice>(Notice{"Wolves <b>seen</b>", 3, date}),
                         std::make_shared<Notice>(Notice{"Market day", 0, date})});
    WaitUntilStill("the board");
    // The title holds mark-up characters, so it is wrapped in noparse, while the template's own "
    // (3)" stays outside. "Market day" has none and is inserted bare.
    EXPECT_EQ(TextAt(0, "Title"), "<noparse>Wolves <b>seen</b></noparse> (3)")
        << "a record's text is no mark-up";
    EXPECT_EQ(TextAt(1, "Title"), "Market day (0)");
    // The expected date comes from ShortDateText on the same value, so the test fixes the
    // {date:date} format without spelling out a date.
    EXPECT_EQ(TextAt(0, "Date"), "Pinned " + ShortDateText(date));

    board->notices.Show({std::make_shared<Notice>(Notice{"Harvest", 1, date})});
    WaitUntilStill("the board");
    EXPECT_EQ(TextAt(0, "Title"), "Harvest (1)") << "a reused row is filled from the template again";
    // The action is run from the Read node inside the row, without a pointer. The list must then
    // hold just "Harvest", which shows that the reused row passes its present record and not
    // "Wolves", which it showed first.
    ASSERT_TRUE(engine::RunAction(*board->notices->RowAt(0)->Find("Read"), engine::ActionName{"Read"}));
    EXPECT_EQ(board->read, std::vector<std::string>{"Harvest"});
}

TEST_F(RowsOfRecords, ShowTheEmptyTextWithoutRowsAndTheWaitingStateInItsPlace) {
    auto& list = *board->notices;
    // No frame is stepped in this test, so Show and SetWaiting must switch the state nodes before
    // they return.
    board->notices.Show({});
    EXPECT_TRUE(app.ActiveScene().Roots().front()->Find("Board/Empty")->ActiveSelf());
    EXPECT_EQ(app.ActiveScene().Roots().front()->Find("Board/Empty")->GetComponent<engine::Text>()->GetText(),
              "Nothing is pinned up.");
    list.SetWaiting(true);
    EXPECT_FALSE(app.ActiveScene().Roots().front()->Find("Board/Empty")->ActiveSelf());
    EXPECT_TRUE(app.ActiveScene().Roots().front()->Find("Board/Waiting")->ActiveSelf());
    // Showing a record ends the waiting state by itself; SetWaiting(false) is not called.
    board->notices.Show({std::make_shared<Notice>()});
    EXPECT_FALSE(app.ActiveScene().Roots().front()->Find("Board/Waiting")->ActiveSelf());
    EXPECT_FALSE(app.ActiveScene().Roots().front()->Find("Board/Empty")->ActiveSelf());
}

TEST_F(RowsOfRecords, ATextNamingNoFieldOrNoFormatFailsTheLoad) {
    // The first names a field that Notice lacks; the second names a real field with an unknown
    // format.
    for (const auto* wrong : {"{titel}", "{date:weekday}"}) {
        std::string text(BOARD);
        // 16 is the length of "{title} ({pins})", so the whole text of Title is replaced.
        text.replace(text.find("{title} ({pins})"), 16, wrong);
        try {
            engine::SceneLoader(app.Resources()).LoadSceneText(text, "Board.xml");
            ADD_FAILURE() << "loaded " << wrong;
        } catch (const engine::SceneLoadError& error) {
            EXPECT_EQ(error.Line(), 2) << error.what();
            EXPECT_NE(std::string(error.what()).find(wrong), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace corvel::testing
