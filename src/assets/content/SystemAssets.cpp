/*
 * Loads the icon sheets of one archive and announces when they are in. Init starts a request,
 * FillSheets sorts its assets into the sheet fields, and HandleAssetLoaded raises the event once
 * no registered request is still running. The instance hangs on the current application, so one
 * must exist before Instance is called.
 */
#include "assets/content/SystemAssets.h"

#include "assets/archives/AssetManager.h"
#include "assets/content/SpriteAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {
namespace {

struct Holder {
    std::shared_ptr<SystemAssets> instance;
};

}  // namespace

SystemAssets& SystemAssets::Instance() {
    auto& holder = engine::Application::Current().Service<Holder>();
    // shared_from_this, used when handlers are added, needs the object to be owned by a
    // shared_ptr.
    if (!holder.instance) holder.instance = std::make_shared<SystemAssets>();
    return *holder.instance;
}

void SystemAssets::ClearInstance() {
    if (!engine::Application::HasCurrent()) return;
    engine::Application::Current().Service<Holder>().instance.reset();
}

void SystemAssets::Init() {
    if (allAssetsLoaded) return;
    auto request = AssetManager::Instance()->LoadAll<engine::Object>(std::string(BUNDLE_NAME), false);
    // FillSheets is added before the handler of RegisterPendingRequest, so that the sheets are set
    // by the time the all-loaded event goes out, given handlers run in the order added.
    request->OnComplete.Add(shared_from_this(), [this](AssetRequest<>& done) { FillSheets(done); });
    RegisterPendingRequest(request);
}

void SystemAssets::FillSheets(AssetRequest<>& request) {
    // The cast holds because Init attaches this handler only to a request from
    // LoadAll<engine::Object>.
    const auto& all = static_cast<AllAssetRequest<engine::Object>&>(request);
    const auto take = [&](std::string_view name, std::shared_ptr<SpritesheetAsset>& sheet) {
        const auto object = all.GetAsset(name);
        // A missing asset leaves the field as it was, whereas one of another type sets it to null
        // and is logged.
        if (!object) return;
        sheet = std::dynamic_pointer_cast<SpritesheetAsset>(object);
        if (!sheet) engine::Log::Error("Archive \"{}\": \"{}\" is not a sprite sheet", BUNDLE_NAME, name);
    };
    take("abilityIcons", abilityIcons);
    take("shapeIcons", shapeIcons);
    take("raceIcons", raceIcons);
    take("classIcons", classIcons);
    take("roleIcons", roleIcons);
    take("sourceIcons", sourceIcons);
    take("statIcons", statIcons);
}

void SystemAssets::RegisterPendingRequest(const std::shared_ptr<AllAssetRequest<engine::Object>>& request) {
    request->OnComplete.Add(shared_from_this(), [this](AssetRequest<>& done) { HandleAssetLoaded(done); });
    pendingRequests.push_back(request);
}

// After two early Init calls, the first completion returns here while the second request runs; the
// last one raises the event, and the flag prevents a repeat.
void SystemAssets::HandleAssetLoaded(AssetRequest<>&) {
    for (const auto& request : pendingRequests)
        if (!request->IsDone()) return;
    if (allAssetsLoaded) return;
    allAssetsLoaded = true;
    OnAllAssetsLoaded.Raise();
}

}  // namespace corvel
