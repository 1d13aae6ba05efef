#include "screens/guild/GuildScene.h"

#include <memory>

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "engine/core/Log.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

void EnterOrFallBack(const std::function<void()>& elseCallback) {
    const auto cache = GuildCache::Current();
    if (cache && cache->IsInGuild()) {
        engine::Log::Info("The guild hall is not built yet: going home");
        HomeUtil::GoHome();
    } else if (elseCallback) {
        elseCallback();
    } else {
        MessageBoxUIAsset::ShowAsError("Error", "Not in a Guild", "OK");
    }
}

}  // namespace

void GuildScene::LoadIfInGuild(std::function<void()> elseCallback) {
    const auto cache = GuildCache::Current();
    auto* server = Server::Instance();
    if (!server || (cache && cache->IsGuildUpToDate(GuildCache::ONE_MINUTE))) {
        EnterOrFallBack(elseCallback);
        return;
    }
    auto request = std::make_shared<GetGuildRequest>();
    HoldLoadingScreenUntilAnswered(request);
    // The answer has updated the cache by the time it is reported; a failed fetch decides on what is known.
    request->OnAnyResponse.Add([elseCallback] { EnterOrFallBack(elseCallback); });
    server->SendRequest(request);
}

}  // namespace corvel
