/*
 * Loads the art for one battle into maps that the battle views query by name. LoadAssets empties
 * the maps, starts a load for each id and waits for them all; each load stores its own result as
 * it finishes. Enemies come either from an avatar preset, dressed as a paper doll in a hidden
 * node, or from a monster bundle with the dummy as fallback. The getters return null for a name
 * that has no entry.
 */
#include "battle_view/assets/BattleAssetCollection.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/avatars/IAvatar.h"
#include "assets/content/AllyAsset.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"

namespace corvel {

engine::Task<> BattleAssetCollection::LoadAssets(std::vector<std::string> allyAssetIDs,
                                                 std::vector<std::string> monstersVisualIDs,
                                                 std::vector<std::string> particleEffectAssetIDs,
                                                 std::string dungeonAssetID) {
    // Has to run before the loads start, since they write into the same maps.
    Clear();
    // Every load starts before any is awaited, so they run together and finish in any order.
    std::vector<engine::Task<>> loads;
    // Kept apart only because these tasks yield a bool, which is not used here.
    std::vector<engine::Task<bool>> monsterLoads;
    for (const auto& id : allyAssetIDs) loads.push_back(LoadAllyHeadshotAssets(id));
    for (const auto& id : monstersVisualIDs) monsterLoads.push_back(LoadMonsterAsset(id));
    for (const auto& id : particleEffectAssetIDs) loads.push_back(LoadParticleEffectAsset(id));
    loads.push_back(LoadDungeonAsset(dungeonAssetID));
    for (auto& load : loads) co_await load;
    for (auto& load : monsterLoads) co_await load;
}

// The id picks the bundle, but the entries are keyed by each asset's own name, so GetAlly finds an
// ally only if that name equals the id it is asked for. The id is taken by value so that the
// coroutine keeps its own copy across the wait.
engine::Task<> BattleAssetCollection::LoadAllyHeadshotAssets(std::string allyAssetID) {
    const auto found = co_await LoadAllAsset<AllyAsset>(
        AssetBundleDefinitions::allyHeadshots.GetBundleNameFromId(allyAssetID));
    for (const auto& ally : found)
        if (ally) allies.insert_or_assign(ally->Name(), ally);
}

engine::Task<bool> BattleAssetCollection::LoadMonsterAsset(std::string monsterVisualID) {
    // An avatar preset of that id is always dressed as a paper doll, never taken from a monster archive.
    if (const auto preset = Codex::AvatarBook().Lookup(monsterVisualID)) {
        auto avatar = std::make_shared<PaperDollAvatar>();
        if (preset->appearance) avatar->SetAppearance(*preset->appearance);
        for (const auto& [slot, equipmentID] : preset->equipmentSlots.EquipmentSlots())
            avatar->equipment.push_back(equipmentID);
        auto& holder = engine::Application::Current().CreateNode("NPCAvatarTemplate");
        // Hidden before the figure is loaded into it, so the half-dressed template does not show
        // in the scene.
        holder.SetActive(false);
        auto figure = std::static_pointer_cast<engine::Node>(holder.shared_from_this());
        co_await avatar->LoadAndInstantiate(engine::Ref<engine::Node>(&holder), false);
        monsters.insert_or_assign(monsterVisualID, figure);
        // Recorded separately from the map because Clear must destroy these scene nodes. If an id
        // appears twice, the map keeps the later figure, while this list still holds both.
        monsterAvatarTemplates.push_back(std::move(figure));
        co_return true;
    }
    auto figure = co_await LoadMonsterFromMonsterBundle(monsterVisualID);
    // The figure may be null here when the dummy is missing too; GetMonster then returns null,
    // just as for an unknown name.
    monsters.insert_or_assign(monsterVisualID, std::move(figure));
    co_return true;
}

engine::Task<std::shared_ptr<engine::Node>> BattleAssetCollection::LoadMonsterFromMonsterBundle(
    std::string monsterAssetID) {
    auto figure = co_await LoadAsset<engine::Node>(
        AssetBundleDefinitions::monsters.GetBundleNameFromId(monsterAssetID), monsterAssetID);
    // The id check ends the recursion: the dummy is loaded through this same method, and without
    // the check a missing dummy would ask for itself forever.
    if (!figure && monsterAssetID != DUMMY_MONSTER_ID) co_return co_await LoadDummyMonsterFromMonsterBundle();
    co_return figure;
}

engine::Task<std::shared_ptr<engine::Node>> BattleAssetCollection::LoadDummyMonsterFromMonsterBundle() {
    // Once loaded, the dummy is shared by all enemies that need it. A failed load leaves the
    // member null, so the next request tries again.
    if (!dummyMonster) dummyMonster = co_await LoadMonsterFromMonsterBundle(std::string(DUMMY_MONSTER_ID));
    co_return dummyMonster;
}

engine::Task<> BattleAssetCollection::LoadParticleEffectAsset(std::string particleEffectAssetID) {
    auto effect = co_await LoadAsset<engine::Node>(
        AssetBundleDefinitions::abilities.GetBundleNameFromId(particleEffectAssetID), particleEffectAssetID);
    // An effect that fails to load gets no entry.
    if (effect) particleEffects.insert_or_assign(particleEffectAssetID, std::move(effect));
}

engine::Task<> BattleAssetCollection::LoadDungeonAsset(std::string dungeonAssetID) {
    if (dungeonAssetID.empty()) co_return;
    auto backdrop = co_await LoadAsset<engine::Node>(
        AssetBundleDefinitions::dungeons.GetBundleNameFromId(dungeonAssetID), dungeonAssetID);
    // A failed load leaves the present backdrop as it is.
    if (backdrop) background = std::move(backdrop);
}

void BattleAssetCollection::Cleanup() {
    AssetCollection::Cleanup();
    Clear();
}

void BattleAssetCollection::Clear() {
    // The nodes are destroyed while the list still refers to them; dropping the pointers alone
    // would not take them out of the scene. Nodes that are already destroyed are skipped.
    for (const auto& figure : monsterAvatarTemplates)
        if (figure && !figure->IsDestroyed()) engine::Application::Current().Destroy(*figure);
    monsterAvatarTemplates.clear();
    allies.clear();
    monsters.clear();
    particleEffects.clear();
}

std::shared_ptr<AllyAsset> BattleAssetCollection::GetAlly(const std::string& name) const {
    const auto found = allies.find(name);
    return found == allies.end() ? nullptr : found->second;
}

std::shared_ptr<engine::Node> BattleAssetCollection::GetMonster(const std::string& name) const {
    const auto found = monsters.find(name);
    return found == monsters.end() ? nullptr : found->second;
}

std::shared_ptr<engine::Node> BattleAssetCollection::GetParticleEffect(const std::string& name) const {
    const auto found = particleEffects.find(name);
    return found == particleEffects.end() ? nullptr : found->second;
}

}  // namespace corvel
