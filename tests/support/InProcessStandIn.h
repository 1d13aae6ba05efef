#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ClientViews.h"
#include "client/server/WebTransport.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/StepUntil.h"

namespace corvel::standin {
class StandIn;
}

namespace corvel::testing {

/// The client's HTTP mounted straight on a stand-in in this process: every post is answered by the
/// stand-in's handler, and the client reads it on its next frame as it would a real answer.
class InProcessTransport final : public WebTransport {
public:
    explicit InProcessTransport(standin::StandIn& standIn) : standIn(standIn) {}
    std::shared_ptr<WebRequest> Get(std::string url, std::chrono::milliseconds timeout) override;
    std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                     Headers headers) override;

    /// The commands posted, in order.
    std::vector<std::string> commands;

private:
    standin::StandIn& standIn;
};

/// Remembers what the client core would show.
class ShownViews final : public ClientViews {
public:
    void ShowMessageBoxAsError(const std::string& title, const std::string& message, const std::string&,
                               std::function<void()>) override {
        boxes.push_back(title + ": " + message);
    }
    void ShowMessageBoxInScene(const std::string& title, const std::string& message,
                               const std::string&) override {
        boxes.push_back(title + ": " + message);
    }
    void ShowChoiceBoxInScene(const std::string& title, const std::string& message, const std::string&,
                              const std::string&, std::function<void()>, std::function<void()>,
                              Closing) override {
        boxes.push_back(title + ": " + message);
    }
    void ShowLoadingScreen() override { ++loadingShown; }
    void HideLoadingScreen() override { ++loadingHidden; }
    void HoldLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>&) override {
        ++loadingShown;
    }
    void ReleaseLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>&) override {
        ++loadingHidden;
    }
    void ShowLevelUpWindow(std::int32_t levelsGained) override { levelUps.push_back(levelsGained); }

    std::vector<std::string> boxes;
    std::vector<std::int32_t> levelUps;
    int loadingShown = 0;
    int loadingHidden = 0;
};

/// A client application logged in to a stand-in of its own, in this process, on the sample world: the
/// codex is the world's, and the inventory is the player's as the server lists it. Register the
/// folders under test in the boot function.
class StandInSession {
public:
    explicit StandInSession(const std::function<void(engine::Application&)>& boot,
                            std::string device = "device-1");
    ~StandInSession();

    standin::StandIn& Server() { return *standIn; }
    engine::Application& App() { return app; }
    /// Steps frames of a thirtieth of a second until the condition holds; false, with a failed test, once
    /// the real time given has passed.
    bool RunUntil(const std::function<bool()>& done, std::string_view what = "the session's wait",
                  std::chrono::duration<double> within = STEP_WAIT);
    /// Steps frames until the server client has nothing out or queued: every request sent is answered.
    bool RunUntilAnswered(std::string_view what = "the answers");

    std::filesystem::path folder;
    std::unique_ptr<standin::StandIn> standIn;
    engine::Application app;
    std::shared_ptr<InProcessTransport> transport;
    std::shared_ptr<ShownViews> views = std::make_shared<ShownViews>();
    std::int64_t now = 1'700'000'000'000;

private:
    std::optional<engine::ScopedLogSink> sink;
};

}  // namespace corvel::testing
