#include "screens/guild/GuildScene.h"

#include <memory>

#include "engine/core/Log.h"
#include "social/guild/GuildCache.h"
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
    GuildUtil::WithUpToDateGuildData(
        [elseCallback = std::move(elseCallback)] { EnterOrFallBack(elseCallback); });
}

}  // namespace corvel
