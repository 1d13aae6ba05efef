#include <unistd.h>

#include <fstream>

#include "PackageSupport.h"
#include "UITestSupport.h"
#include "engine/scene/Node.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

/// A camp screen with one gold button, written beside the package for the journey.
std::filesystem::path CampFolder() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-journey-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Scenes");
    std::ofstream(folder / "Scenes" / "Camp.xml") << R"(<Scene>
  <Node name="Camp" anchor="stretch">
    <Node name="Title" anchor="stretch-top" size="0 72" position="0 -48">
      <Text style="title" horizontal="Center" vertical="Middle" text="The Camp by the Ford"/>
    </Node>
    <Node name="Rest" size="280 80" position="0 -120">
      <StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Rest"/>
    </Node>
  </Node>
</Scene>)";
    return folder;
}

class UIJourney : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    UIJourney() : PackageTest(GetParam(), {CampFolder()}) {
        Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
        manager = UIManager::Instance();
        Frames();
    }
    ~UIJourney() override {
        std::error_code ignored;
        std::filesystem::remove_all(CampFolder(), ignored);
    }

    template <class Condition>
    bool FramesUntil(Condition condition, int most = 600) {
        for (int i = 0; i < most && !condition(); ++i) Frames();
        return condition();
    }

    MessageBox& ContentOf(const std::shared_ptr<MessageBoxUIAsset>& box) {
        auto* content = box->Placeholder().Owner().GetComponentInChildren<MessageBox>();
        EXPECT_TRUE(content);
        return *content;
    }

    void Press(StandardCorvelButtonSpawnerBehaviour& spawner) {
        Click(spawner.Instance()->Button()->Owner());
    }

    std::string Shot(const std::string& name) { return "journey-" + name; }

    UIManager* manager = nullptr;
};

TEST_P(UIJourney, ScenesWindowsErrorBoxesBlockersAndToasts) {
    // A scene change happens behind the loading screen.
    auto camp = std::make_shared<TestScene>("Camp");
    manager->LoadGameScene(camp);
    EXPECT_TRUE(FramesUntil([&] { return LoadingScreen::Instance().FillAlpha() >= 1; }));
    ASSERT_TRUE(FramesUntil([&] { return manager->CurrentScene() == camp && !manager->GoalScene(); }));
    ASSERT_TRUE(FramesUntil([&] { return !LoadingScreen::Instance().Owner().ActiveSelf(); }));
    auto* rest = camp->Placeholder()
                     .Owner()
                     .FindInSubtree("Rest")
                     ->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
    int rests = 0;
    rest->onClick.Add([&] { ++rests; });
    Press(*rest);
    EXPECT_EQ(rests, 1);
    Snapshot(Shot("camp"));

    // A window over the scene: its click blocker keeps the scene's button from the pointer.
    auto box = MessageBoxUIAsset::ShowInScene("Rest at the Camp", "Rest until dawn? The fire is low.", "Rest",
                                              "Not yet");
    ASSERT_TRUE(FramesUntil([&] { return box->CurrentState() == UIAssetState::Ready; }));
    Frames(10);
    Snapshot(Shot("window"));
    Press(*rest);
    EXPECT_EQ(rests, 1) << "the click blocker let a click through";

    // An error box stacks above it and takes the blocker.
    auto error = MessageBoxUIAsset::ShowAsError(503, "The <b>server</b> is busy");
    ASSERT_TRUE(FramesUntil([&] { return error->CurrentState() == UIAssetState::Ready; }));
    Frames(10);
    Snapshot(Shot("error"));
    EXPECT_EQ(manager->ErrorStack().Topmost(), error);
    EXPECT_EQ(ContentOf(error).Message()->GetText(), error->MessageText());

    Press(*ContentOf(error).OkButton());
    ASSERT_TRUE(FramesUntil([&] { return error->CurrentState() == UIAssetState::Disposed; }));
    bool cancelled = false;
    box->OnCancelEvent.Add([&] { cancelled = true; });
    Press(*ContentOf(box).CancelButton());
    EXPECT_TRUE(cancelled);
    ASSERT_TRUE(FramesUntil([&] { return box->CurrentState() == UIAssetState::Disposed; }));

    // With every window gone the scene takes clicks again.
    Press(*rest);
    EXPECT_EQ(rests, 2);

    // A toast slides in over the scene.
    manager->Toasts()->ShowToast(std::make_shared<UnlockTerritoryToastData>("ford"));
    Frames(60);
    Snapshot(Shot("toast"));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, UIJourney,
                         ::testing::Values(glm::ivec2{960, 720}, glm::ivec2{1280, 720},
                                           glm::ivec2{2400, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace corvel::testing
