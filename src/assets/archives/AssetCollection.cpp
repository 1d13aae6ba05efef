/*
 * Hands each recorded archive back through UnloadBundle; without a manager the names stay
 * recorded.
 */
#include "assets/archives/AssetCollection.h"

namespace corvel {

void AssetCollection::Cleanup() {
    if (!AssetManager::InstanceExists()) return;
    auto* manager = AssetManager::Instance();
    if (!manager) return;
    for (const auto& name : bundlesLoaded) manager->UnloadBundle(name, true);
    bundlesLoaded.clear();
}

}  // namespace corvel
