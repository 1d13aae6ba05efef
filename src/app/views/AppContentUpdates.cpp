#include "app/views/AppContentUpdates.h"

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "engine/core/Application.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void AppContentUpdates::Install(engine::Application& app) {
    app.SetService<ContentUpdateServices>(std::make_shared<AppContentUpdates>());
}

engine::Event<std::int16_t, std::string>& AppContentUpdates::OnCheckContentError() {
    // The server's error carries an optional reason; the timer hears a plain text. The relay is made on
    // first use, once the server exists.
    if (!relaying) {
        relaying = true;
        Server::Response()->OnCheckContentError.Add(
            shared_from_this(), [self = weak_from_this()](std::int16_t code, const auto& reason) {
                if (auto alive = self.lock()) alive->RelayCheckContentError(code, reason);
            });
    }
    return checkContentError;
}

void AppContentUpdates::CheckContent(const Hashes& hashes) {
    Server::Request()->CheckContent(hashes);
}

engine::Event<int>& AppContentUpdates::OnCheckContent() {
    return Server::Response()->OnCheckContent;
}

engine::Event<>& AppContentUpdates::OnGetContent() {
    return Server::Response()->OnGetContent;
}

bool AppContentUpdates::IsInSoloInstanceOrBattle() const {
    // The group instance and the raid battle are left out on purpose: an update may interrupt them.
    if (!UIManager::InstanceExists()) return false;
    const auto& scene = UIManager::Instance()->CurrentScene();
    return scene && (scene->SceneName() == "SoloInstance" || scene->SceneName() == "Battle");
}

void AppContentUpdates::ShowError(const std::string& title, const std::string& text,
                                  const std::string& button, std::function<void()> onButton) {
    ClientViews::Current().ShowMessageBoxAsError(title, text, button, std::move(onButton));
}

void AppContentUpdates::GoHome() {
    HomeUtil::GoHome();
}

void AppContentUpdates::RelayCheckContentError(std::int16_t code, const std::optional<std::string>& reason) {
    checkContentError.Raise(code, reason.value_or(std::string()));
}

}  // namespace corvel
