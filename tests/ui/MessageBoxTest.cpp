#include "PackageSupport.h"

#include "engine/scene/ResourceStore.h"
#include "ui/messages/MessageBox.h"

namespace corvel::testing {
namespace {

class MessageBoxContentTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    MessageBoxContentTest() : PackageTest(GetParam()) {}

    MessageBox& Show(const std::shared_ptr<MessageBoxUIAsset>& box) {
        auto& canvas = Load(R"(<Scene><Node name="Canvas"><Canvas/><Corvel2CanvasScaler/></Node></Scene>)");
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/MessageBox", {".xml"}));
        roots.front()->SetParent(&canvas, false);
        UIAssetRoot<>::Setup(*roots.front(), box, false);
        Frames(3);
        return *roots.front()->GetComponent<MessageBox>();
    }
};

TEST_P(MessageBoxContentTest, ShowsTheTextsAndItsButtonsRaiseTheirEvents) {
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->SetTitleText("Rest at the Camp");
    box->SetMessageText("Rest until dawn? Your party heals, and the night's wanderers move on.");
    box->SetCancelButton("Not yet");
    auto& content = Show(box);
    EXPECT_EQ(content.Message()->GetText(), box->MessageText());
    EXPECT_EQ(content.CancelButton()->Instance()->Label()->GetText(), "Not yet");
    Snapshot("message-box");

    std::vector<std::string> raised;
    box->OnOkayEvent.Add([&] { raised.push_back("ok"); });
    box->OnCancelEvent.Add([&] { raised.push_back("cancel"); });
    box->OnCloseEvent.Add([&] { raised.push_back("close"); });
    Click(content.OkButton()->Instance()->Button()->Owner());
    EXPECT_EQ(raised, (std::vector<std::string>{"ok", "close"}));
}

TEST_P(MessageBoxContentTest, ABoxWithoutCancelTextShowsOneButtonAndLaterTextsReachABoundContent) {
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->SetTitleText("Error");
    box->SetMessageText("The server is busy (code: 503)");
    auto& content = Show(box);
    EXPECT_FALSE(content.CancelButton()->Owner().ActiveSelf());
    EXPECT_TRUE(content.OkButton()->Owner().ActiveSelf());
    box->SetMessageText("Try again in a minute.");
    EXPECT_EQ(content.Message()->GetText(), "Try again in a minute.");
    Frames(2);
    Snapshot("error-box");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageBoxContentTest, ::testing::ValuesIn(ScreenShapes()),
                         ScreenShapeName);

}  // namespace
}  // namespace corvel::testing
