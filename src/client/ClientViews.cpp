#include "client/ClientViews.h"

#include <fmt/format.h>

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
    void ShowLoadingScreen() override {}
    void HideLoadingScreen() override {}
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

}  // namespace corvel
