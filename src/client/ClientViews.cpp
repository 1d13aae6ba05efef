#include "client/ClientViews.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {

namespace {

/// Without windows a box can only be reported; its button is never pressed.
class LoggedViews final : public ClientViews {
public:
    void ShowMessageBoxAsError(const std::string& title, const std::string& message, const std::string&,
                               std::function<void()>) override {
        engine::Log::Warning("{}: {}", title, message);
    }
    void ShowMessageBoxInScene(const std::string& title, const std::string& message,
                               const std::string&) override {
        engine::Log::Info("{}: {}", title, message);
    }
    void ShowChoiceBoxInScene(const std::string& title, const std::string& message, const std::string&,
                              const std::string&, std::function<void()>, std::function<void()>,
                              Closing) override {
        engine::Log::Info("{}: {}", title, message);
    }
    void ShowLoadingScreen() override {}
    void HideLoadingScreen() override {}
    void HoldLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>&) override {}
    void ReleaseLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>&) override {}
    void ShowLevelUpWindow(std::int32_t levelsGained) override {
        engine::Log::Info("Levels gained: {}", levelsGained);
    }
};

}  // namespace

void ClientViews::ShowSevereError(const std::string& message) {
    ShowMessageBoxAsError(
        "Error", fmt::format("A severe error has occurred:\n\n{}\n\nPlease contact support.", message),
        "Support", nullptr);
}

namespace {

struct ViewsSlot {
    std::shared_ptr<ClientViews> views;
};

}  // namespace

ClientViews& ClientViews::Current() {
    auto& slot = engine::Application::Current().Service<ViewsSlot>();
    if (!slot.views) slot.views = std::make_shared<LoggedViews>();
    return *slot.views;
}

void ClientViews::Install(engine::Application& app, std::shared_ptr<ClientViews> views) {
    app.Service<ViewsSlot>().views = std::move(views);
}

void ClientViews::ShowAsError(std::int16_t code, const std::string& reason) {
    ShowMessageBoxAsError("Error", fmt::format("{} (code: {})", reason, code), "OK", nullptr);
}

void HoldLoadingScreenUntilAnswered(const std::shared_ptr<ClientRequestWithResponseHandler>& request) {
    if (!request) throw std::invalid_argument("request");
    // Weak handles: the request clears its events once answered, and must not keep itself alive.
    request->OnAnyResponse.Add([sent = std::weak_ptr(request)] {
        if (const auto answered = sent.lock()) ClientViews::Current().ReleaseLoadingScreen(answered);
    });
    // An answer that could not be handled raises none of the events that the window waits for: the cover
    // goes all the same, and the player is told, whoever sent the request.
    request->OnAnswerNotHandled.Add([sent = std::weak_ptr(request)] {
        const auto answered = sent.lock();
        if (!answered) return;
        auto& views = ClientViews::Current();
        views.ReleaseLoadingScreen(answered);
        views.ShowAsError(ServerResponseHandler::CLIENT_PARSE_ERROR,
                          std::string(ClientViews::UNREADABLE_ANSWER));
    });
    ClientViews::Current().HoldLoadingScreen(request);
}

}  // namespace corvel
