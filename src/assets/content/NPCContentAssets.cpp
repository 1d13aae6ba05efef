#include "assets/content/NPCContentAssets.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/avatars/IAvatar.h"
#include "assets/content/MapAssets.h"
#include "assets/content/NPCAsset.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"

namespace corvel {

namespace {

/// The NPC's own asset; none when the archive or the asset cannot be had.
engine::Task<std::shared_ptr<NPCAsset>> LoadNPCAsset(std::string assetID) {
    auto* manager = AssetManager::Instance();
    if (!manager) co_return nullptr;
    auto request =
        manager->Load<NPCAsset>(AssetBundleDefinitions::npcs.GetBundleNameFromId(assetID), assetID);
    co_return co_await request->GetAwaiter();
}

/// A paper doll of the preset: its look, and the ids in its equipment slots in slot order.
std::shared_ptr<IAvatar> PaperDollOfPreset(const std::string& avatarID) {
    const auto preset = Codex::AvatarBook().Lookup(avatarID);
    if (!preset) return nullptr;
    auto avatar = std::make_shared<PaperDollAvatar>();
    avatar->SetAppearance(preset->appearance.value_or(AppearanceData{}));
    for (const auto& [slot, itemID] : preset->equipmentSlots) avatar->equipment.push_back(itemID);
    return avatar;
}

}  // namespace

engine::Task<std::shared_ptr<IAvatar>> NPCContentAssets::GetAvatarDataAsync(
    std::shared_ptr<const NPCContentData> npc) {
    if (!npc) co_return nullptr;
    if (npc->assetID) {
        const auto asset = co_await LoadNPCAsset(*npc->assetID);
        co_return asset ? asset->AvatarData() : nullptr;
    }
    if (npc->avatarID) co_return PaperDollOfPreset(*npc->avatarID);
    co_return nullptr;
}

engine::Task<std::optional<std::string>> NPCContentAssets::GetBackgroundIDAsync(
    std::shared_ptr<const NPCContentData> npc) {
    if (!npc) co_return std::nullopt;
    if (npc->assetID) {
        // The record's own background stands even when the NPC's archive cannot be had: the town is still
        // shown behind a speaker whose figure did not come.
        if (npc->backgroundID) co_return npc->backgroundID;
        const auto asset = co_await LoadNPCAsset(*npc->assetID);
        if (!asset) co_return std::nullopt;
        co_return asset->background;
    }
    if (npc->avatarID) co_return npc->backgroundID;
    co_return std::nullopt;
}

engine::Task<> NPCContentAssets::PreloadAvatar(std::shared_ptr<const NPCContentData> npc) {
    const auto avatar = co_await GetAvatarDataAsync(std::move(npc));
    if (avatar) co_await avatar->Preload(true, false);
}

engine::Task<std::shared_ptr<TownAsset>> NPCContentAssets::LoadBackgroundAsync(
    std::shared_ptr<const NPCContentData> npc) {
    const auto backgroundID = co_await GetBackgroundIDAsync(std::move(npc));
    auto* manager = AssetManager::Instance();
    if (!backgroundID || backgroundID->empty() || !manager) co_return nullptr;
    auto request = manager->Load<TownAsset>(AssetBundleDefinitions::towns.GetBundleNameFromId(*backgroundID),
                                            *backgroundID);
    co_return co_await request->GetAwaiter();
}

engine::Task<> NPCContentAssets::PreloadBackground(std::shared_ptr<const NPCContentData> npc) {
    co_await LoadBackgroundAsync(std::move(npc));
}

engine::Task<> NPCContentAssets::PreloadAssets(std::shared_ptr<const NPCContentData> npc) {
    co_await engine::WhenAll(PreloadAvatar(npc), PreloadBackground(npc));
}

}  // namespace corvel
