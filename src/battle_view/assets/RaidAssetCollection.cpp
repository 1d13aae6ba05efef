/*
 * Fetches a raid scene's ability pictures and backdrop by id, the id also giving the bundle's
 * name. Each load fills its own field, so the two can run together in either order.
 */
#include "battle_view/assets/RaidAssetCollection.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/content/SpriteAsset.h"
#include "engine/scene/Node.h"
#include "foundation/async/AsyncUtil.h"

namespace corvel {

engine::Routine RaidAssetCollection::LoadAssets(std::string abilityAssetID, std::string raidAssetID) {
    co_yield AsyncUtil::AsYieldInstruction(LoadAbilityAsset(std::move(abilityAssetID)),
                                           LoadBackground(std::move(raidAssetID)));
}

// The id is taken by value so that the coroutine owns it across the wait.
engine::Task<> RaidAssetCollection::LoadAbilityAsset(std::string raidAbilityAssetID) {
    // With an empty id the field keeps whatever it held before.
    if (raidAbilityAssetID.empty()) co_return;
    raidAbilityAsset = co_await LoadAsset<RaidAbilityAsset>(
        AssetBundleDefinitions::raidAbilities.GetBundleNameFromId(raidAbilityAssetID), raidAbilityAssetID);
}

engine::Task<> RaidAssetCollection::LoadBackground(std::string raidBackgroundAssetID) {
    if (raidBackgroundAssetID.empty()) co_return;
    background = co_await LoadAsset<engine::Node>(
        AssetBundleDefinitions::raids.GetBundleNameFromId(raidBackgroundAssetID), raidBackgroundAssetID);
}

}  // namespace corvel
