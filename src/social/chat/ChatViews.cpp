#include "social/chat/ChatViews.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {

namespace {

class LoggedChatViews final : public ChatViews {
public:
    bool IsInBattle() const override { return false; }
    // The callback is dropped, so nothing is ever agreed to here.
    void ShowAgreement(const std::string& title, const std::string&, std::function<void()>) override {
        engine::Log::Info("Chat agreement: {}", title);
    }
};

struct ChatViewsSlot {
    std::shared_ptr<ChatViews> views;
};

}  // namespace

ChatViews& ChatViews::Current() {
    auto& slot = engine::Application::Current().Service<ChatViewsSlot>();
    // Installing null also leads back here at the next call.
    if (!slot.views) slot.views = std::make_shared<LoggedChatViews>();
    return *slot.views;
}

void ChatViews::Install(engine::Application& app, std::shared_ptr<ChatViews> views) {
    app.Service<ChatViewsSlot>().views = std::move(views);
}

}  // namespace corvel
