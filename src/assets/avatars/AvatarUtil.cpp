#include "assets/avatars/AvatarUtil.h"

#include "assets/archives/AssetManager.h"
#include "engine/core/Object.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"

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

engine::Task<> AvatarUtil::LoadAndInstantiateSkeletalFighter(std::string bundleName, std::string assetID,
                                                             engine::Ref<engine::Node> parent,
                                                             bool asGraphic) {
    if (!parent) co_return;
    const auto made = engine::Node::Create("Avatar");
    if (asGraphic) {
        auto& rect = made->AddComponent<engine::RectTransform>();
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetPivot({0.5f, 0});
    }
    made->SetParent(parent.Get(), false);
    const engine::Ref<engine::Node> holder(made);

    const auto request = AssetManager::Instance()->Load<engine::Node>(bundleName, assetID, false);
    const auto figure = co_await request->GetAwaiter();
    if (!holder || !figure) co_return;
    const auto copy = engine::Instantiate(*figure, holder.Get(), false);
    copy->SetLocalPosition({0, 0, 0});
}

}  // namespace corvel
