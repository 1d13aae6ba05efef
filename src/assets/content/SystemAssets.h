#pragma once

#include <memory>
#include <vector>

#include "assets/archives/AssetRequest.h"
#include "engine/core/Event.h"

namespace corvel {

class SpritesheetAsset;

/// The seven icon sheets of the "battleicons" archive, which the battle, its HUD and the character
/// screens draw their small icons from. One holder per run, made on first use; a forced release of all
/// archives forgets it, and the sheets are then loaded afresh. When the archive cannot be had the
/// sheets stay none and the all-loaded event is raised all the same: callers guard their lookups.
class SystemAssets : public std::enable_shared_from_this<SystemAssets> {
public:
    static constexpr std::string_view BUNDLE_NAME = "battleicons";

    static SystemAssets& Instance();
    static void ClearInstance();

    /// Asks for the sheets unless they are loaded; every call before they are registers one more
    /// request, and the archive is downloaded once.
    void Init();

    /// Raised once every registered request is done; its handlers stay.
    engine::Event<> OnAllAssetsLoaded;

    bool AllAssetsLoaded() const { return allAssetsLoaded; }
    const std::shared_ptr<SpritesheetAsset>& AbilityIcons() const { return abilityIcons; }
    const std::shared_ptr<SpritesheetAsset>& ShapeIcons() const { return shapeIcons; }
    const std::shared_ptr<SpritesheetAsset>& RaceIcons() const { return raceIcons; }
    const std::shared_ptr<SpritesheetAsset>& ClassIcons() const { return classIcons; }
    const std::shared_ptr<SpritesheetAsset>& RoleIcons() const { return roleIcons; }
    const std::shared_ptr<SpritesheetAsset>& SourceIcons() const { return sourceIcons; }
    const std::shared_ptr<SpritesheetAsset>& StatIcons() const { return statIcons; }
    const std::vector<std::shared_ptr<AllAssetRequest<engine::Object>>>& PendingRequests() const {
        return pendingRequests;
    }

private:
    void FillSheets(AssetRequest<>& request);
    void RegisterPendingRequest(const std::shared_ptr<AllAssetRequest<engine::Object>>& request);
    void HandleAssetLoaded(AssetRequest<>& request);

    std::shared_ptr<SpritesheetAsset> abilityIcons;
    std::shared_ptr<SpritesheetAsset> shapeIcons;
    std::shared_ptr<SpritesheetAsset> raceIcons;
    std::shared_ptr<SpritesheetAsset> classIcons;
    std::shared_ptr<SpritesheetAsset> roleIcons;
    std::shared_ptr<SpritesheetAsset> sourceIcons;
    std::shared_ptr<SpritesheetAsset> statIcons;
    std::vector<std::shared_ptr<AllAssetRequest<engine::Object>>> pendingRequests;
    bool allAssetsLoaded = false;
};

}  // namespace corvel
