/*
 * Keeps hide callbacks in an application service, one per bar key, and runs them all for a given
 * asset.
 */
#include "ui/hud/HUDBars.h"

#include <map>

#include "engine/core/Application.h"

namespace corvel {

namespace {
struct Registry {
    std::map<const void*, HUDBars::Hider> hiders;
};
}  // namespace

void HUDBars::Register(const void* barClass, Hider hide) {
    // Registering again under the same key replaces the callback, so a recreated bar is not called
    // twice.
    engine::Application::Current().Service<Registry>().hiders.insert_or_assign(barClass, std::move(hide));
}

void HUDBars::HideAll(IUIAsset& asset) {
    auto* registry = engine::Application::Current().FindService<Registry>();
    if (!registry) return;
    const auto hiders = registry->hiders;  // A hide may register another bar.
    for (const auto& [barClass, hide] : hiders) hide(asset);
}

}  // namespace corvel
