#include "PackageSupport.h"

#include "app/views/AppClientViews.h"
#include "ui/UIManager.h"
#include "ui/messages/MessageBox.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel::testing {
namespace {

class ErrorBoxAnswer : public PackageTest {
protected:
    ErrorBoxAnswer() {
        Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
        Frame();
    }
    std::shared_ptr<IWindowedUIAsset> TopError() {
        auto& errors = UIManager::Instance()->ErrorStack();
        return errors.Count() ? errors.Topmost() : nullptr;
    }
    AppClientViews views;
};

// The player who closes an error box with Back must be taken on as surely as one who presses its button.
TEST_F(ErrorBoxAnswer, RunsItsAnswerOnceWhetherTheButtonOrBackClosesIt) {
    int answered = 0;
    views.ShowMessageBoxAsError("Error", "The raid is over.", "OK", [&] { ++answered; });
    WaitUntilStill("the box's way in");
    auto box = TopError();
    ASSERT_TRUE(box);
    box->Close();  // What the back key does to the topmost box.
    WaitUntilStill("the box's way out");
    EXPECT_EQ(answered, 1);

    views.ShowMessageBoxAsError("Error", "The raid is over.", "OK", [&] { ++answered; });
    WaitUntilStill("the box's way in");
    auto pressed = std::dynamic_pointer_cast<MessageBoxUIAsset>(TopError());
    ASSERT_TRUE(pressed);
    pressed->OnOkayEvent.Raise();
    pressed->Close();
    WaitUntilStill("the box's way out");
    EXPECT_EQ(answered, 2) << "the button answers, and the close that follows does not answer again";
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace corvel::testing
