#pragma once

#include <memory>
#include <string>

#include "assets/archives/AssetCollection.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "foundation/scene/Controller.h"

namespace corvel::engine {
class Node;
}

namespace corvel {

class RaidAbilityAsset;

/// Finds the pictures of a raid's attacks.
class IRaidAbilityAssetCollection {
public:
    virtual ~IRaidAbilityAssetCollection() = default;
    virtual std::shared_ptr<RaidAbilityAsset> GetRaidAbilityAsset() const = 0;
};

/// The art of one raid's scene, loaded behind the loading screen and released with the scene: the
/// pictures of its attacks and its backdrop, on which the boss stands.
class RaidAssetCollection final : public AssetCollection, public IRaidAbilityAssetCollection {
public:
    /// Loads both at once and ends when both have ended; a load that failed throws its error there. An
    /// empty id, or an archive without the asset, leaves that one none.
    engine::Routine LoadAssets(std::string abilityAssetID, std::string raidAssetID);
    engine::Task<> LoadAbilityAsset(std::string raidAbilityAssetID);
    engine::Task<> LoadBackground(std::string raidBackgroundAssetID);

    std::shared_ptr<RaidAbilityAsset> GetRaidAbilityAsset() const override { return raidAbilityAsset; }
    /// The backdrop's template, or none.
    const std::shared_ptr<engine::Node>& Background() const { return background; }

private:
    std::shared_ptr<engine::Node> background;
    std::shared_ptr<RaidAbilityAsset> raidAbilityAsset;
};

/// Hands the pictures of the raid's attacks to its ability buttons.
class RaidAssetCollectionController final : public Controller<IRaidAbilityAssetCollection> {
public:
    std::shared_ptr<RaidAbilityAsset> GetRaidAbilityAsset() const {
        return Model() ? Model()->GetRaidAbilityAsset() : nullptr;
    }
};

}  // namespace corvel
