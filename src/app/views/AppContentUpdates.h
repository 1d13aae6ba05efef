#pragma once

#include <memory>

#include "data/codex/ContentUpdateTimer.h"

namespace corvel::engine {
class Application;
}

namespace corvel {

/// What the content update timer needs of the rest of the game: the server's "ch_content", the current
/// scene, a box and the way home.
class AppContentUpdates final : public ContentUpdateServices,
                                public std::enable_shared_from_this<AppContentUpdates> {
public:
    static void Install(engine::Application& app);

    void CheckContent(const Hashes& hashes) override;
    engine::Event<int>& OnCheckContent() override;
    engine::Event<std::int16_t, std::string>& OnCheckContentError() override;
    engine::Event<>& OnGetContent() override;
    bool IsInSoloInstanceOrBattle() const override;
    void ShowError(const std::string& title, const std::string& text, const std::string& button,
                   std::function<void()> onButton) override;
    void GoHome() override;

private:
    void RelayCheckContentError(std::int16_t code, const std::optional<std::string>& reason);

    engine::Event<std::int16_t, std::string> checkContentError;
    bool relaying = false;
};

}  // namespace corvel
