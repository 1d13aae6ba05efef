#include <gtest/gtest.h>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/core/Battle.h"
#include "battle/log/BattleLog.h"
#include "battle_view/References.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/windows/BattleLogScroller.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel {
namespace {

using testing::References;

engine::Node& Child(engine::Node& parent, std::string name) {
    auto node = engine::Node::Create(std::move(name));
    node->SetParent(&parent, false);
    node->AddComponent<engine::RectTransform>();
    return *node;
}

std::vector<std::string> Lines(const engine::Node& content) {
    std::vector<std::string> lines;
    for (const auto& child : content.Children())
        if (child->ActiveSelf()) lines.push_back(child->GetComponent<engine::Text>()->GetText());
    return lines;
}

/// A battle of one ally and one wolf, and a HUD canvas with its buttons, chat bar and slide-out log.
class BattleCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes(app);
        testing::BattleSetup setup;
        setup.allies = {testing::Fighter("ally", CachedFighterType::Ally)};
        setup.waves = {{testing::Fighter("wolf", CachedFighterType::Fighter)}};
        rig = std::make_unique<testing::BattleRig>(setup);

        auto& controllerNode = app.CreateNode("Battle");
        controller = &controllerNode.AddComponent<BattleController>();
        auto& root = app.CreateNode("HUD");
        root.AddComponent<engine::RectTransform>();
        std::map<std::string_view, std::shared_ptr<engine::Object>> refs{
            {"battleController", controller->shared_from_this()}};
        for (const char* name : {"backButton", "discardButton", "settingsButton", "logButton"})
            refs[name] = Child(root, name).AddComponent<engine::Button>().shared_from_this();
        refs["fade"] = Child(root, "Fade").AddComponent<engine::Image>().shared_from_this();
        refs["chatBar"] = Child(root, "ChatBar").shared_from_this();
        logContent = &Child(root, "Log");
        discardContent = &Child(root, "Discards");
        auto& entry = Child(root, "Entry");
        entry.AddComponent<engine::Text>();
        entry.SetActive(false);
        refs["logContent"] = logContent->shared_from_this();
        refs["discardContent"] = discardContent->shared_from_this();
        refs["entry"] = entry.shared_from_this();
        canvas = &root.AddComponent<BattleUICanvas>();
        References::Set(*canvas, refs);
        root.SetActive(false);
        root.SetActive(true);
    }

    engine::Application app{engine::Application::Options{{}, 1, true}};
    std::unique_ptr<testing::BattleRig> rig;
    BattleController* controller = nullptr;
    BattleUICanvas* canvas = nullptr;
    engine::Node* logContent = nullptr;
    engine::Node* discardContent = nullptr;
};

TEST_F(BattleCanvas, ListsEachRecordWithATextInLoggedOrderAndEachDiscard) {
    canvas->Setup(rig->battle, [] {});
    auto& logger = rig->battle->BattleLogger();
    logger.Log(std::make_shared<BattleLogMarker>(BattleLogType::BattleStart, "Battle Start!"));
    logger.LogEndTurn(nullptr);  // no text, no line
    logger.Log(std::make_shared<BattleLogMarker>(BattleLogType::WaveStart, "Wave Start!"));
    logger.OnLogDiscard.Raise(nullptr);
    EXPECT_EQ(Lines(*logContent), (std::vector<std::string>{"Battle Start!", "Wave Start!"}));
    EXPECT_TRUE(Lines(*discardContent).empty()) << "a discard without an ability adds nothing";
}

TEST_F(BattleCanvas, HidesExactlyItsFourButtonsAndFadesToBlackInHalfASecond) {
    canvas->Setup(rig->battle, [] {});
    canvas->EnableUI(false);
    for (const char* name : {"backButton", "discardButton", "settingsButton", "logButton"})
        EXPECT_FALSE(canvas->Owner().Find(name)->ActiveSelf()) << name;
    EXPECT_TRUE(canvas->Owner().Find("ChatBar")->ActiveSelf());
    EXPECT_TRUE(logContent->ActiveSelf());

    auto* fade = canvas->Fade();
    fade->Owner().SetActive(false);
    auto routine = canvas->FadeOut();
    engine::Scheduler::Of(app).Start(*canvas, std::move(routine));
    EXPECT_TRUE(fade->Owner().ActiveSelf());
    for (int i = 0; i < 31; ++i) app.Step(1.0 / 60);
    EXPECT_EQ(fade->GetColor(), (engine::Color{0, 0, 0, 1}));
}

TEST(BattleLogView, ShowsTheRecordsSoFarOnePerLineAndFollowsTheLogger) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto& root = app.CreateNode("Log");
    root.AddComponent<engine::RectTransform>();
    auto& text = Child(root, "Text").AddComponent<engine::Text>();
    auto& scroll = root.AddComponent<engine::ScrollRect>();
    auto& view = root.AddComponent<BattleLogScroller>();
    References::Set(view,
                    {{"contentText", text.shared_from_this()}, {"scrollRect", scroll.shared_from_this()}});
    EXPECT_FALSE(root.ActiveSelf()) << "hidden until someone shows it";

    auto logger = std::make_shared<BattleLogger>();
    logger->Log(std::make_shared<BattleLogMarker>(BattleLogType::BattleStart, "Battle Start!"));
    logger->LogWaveEnd();
    logger->Log(std::make_shared<BattleLogMarker>(BattleLogType::WaveStart, "Wave Start!"));
    view.Setup(logger);
    EXPECT_EQ(text.GetText(), "Battle Start!\nWave Start!");
    logger->LogBattleEnd();
    EXPECT_EQ(text.GetText(), "Battle Start!\nWave Start!\nThe battle is over.");
}

}  // namespace
}  // namespace corvel
