#include "assets/avatars/AvatarUtil.h"

#include "assets/archives/AssetManager.h"
#include "engine/core/Object.h"

namespace corvel {

engine::Task<> AvatarUtil::PreloadBundle(std::string bundleName, std::string assetID, bool toMemory,
                                         bool suppressLoading) {
    auto* manager = AssetManager::Instance();
    if (toMemory) {
        const auto request = manager->Load<engine::Object>(bundleName, assetID, suppressLoading);
        co_await request->GetAwaiter();
        co_return;
    }
    if (const auto loader = manager->LoadBundle(bundleName, suppressLoading)) co_await loader->GetAwaiter();
}

}  // namespace corvel
