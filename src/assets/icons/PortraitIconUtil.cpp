/*
 * Draws ally, boss and raid boss portraits into UI images once their assets have loaded. The
 * overloads taking an id look the record up in the codex and do nothing when it is unknown; those
 * taking a record choose the asset id and pass it to RequestAndDraw. That template starts the
 * load, takes a ticket for the image and draws in the completion callback if the ticket is still
 * current.
 */
#include "assets/icons/PortraitIconUtil.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/AllyAsset.h"
#include "assets/content/SpriteAsset.h"
#include "assets/icons/ItemAssetUtil.h"
#include "data/battle/FighterRecords.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "data/world/RaidRecords.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

/// Asks for the asset and, once it is there, hands it to draw with the image, when the image still
/// exists and no later draw into it has been asked for.
template <class T, class Draw>
void RequestAndDraw(const std::string& bundleName, const std::string& assetName, engine::Image* destImage,
                    Draw draw) {
    auto request = AssetManager::Instance()->Load<T>(bundleName, assetName);
    // The load has already been requested by now, so a null image skips only the drawing.
    if (!destImage) return;
    // Tickets come from the same book as item icons, so a portrait request also outdates a pending
    // item icon for this image, and the reverse.
    const auto ticket = IconDrawTickets::Take(*destImage);
    request->OnComplete.Add(
        [image = engine::Ref<engine::Image>(destImage), ticket, draw](AssetRequest<>& done) {
            auto* target = image.Get();
            if (!target || !IconDrawTickets::IsCurrent(*target, ticket)) return;
            // The downcast relies on T being the type given to Load above. A null asset skips
            // draw.
            if (const auto asset = static_cast<AssetRequest<T>&>(done).GetAsset()) draw(*asset, *target);
        });
}

void DrawSprite(SpriteAsset& asset, engine::Image& image) {
    asset.SetImage(image);
}

}  // namespace

void AllyIconUtil::TryRequestAndDrawPortrait(const std::string& allyID, engine::Image* destImage) {
    if (const auto ally = Codex::AllyBook().Lookup(allyID)) TryRequestAndDrawPortrait(*ally, destImage);
}

void AllyIconUtil::TryRequestAndDrawPortrait(const AllyContentData& allyData, engine::Image* destImage) {
    RequestAndDraw<AllyAsset>(
        AssetBundleDefinitions::allyHeadshots.GetBundleNameFromId(allyData.battleAssetID),
        allyData.battleAssetID, destImage, [](AllyAsset& asset, engine::Image& image) {
            // An asset may load and still have no headshot; the image is then left as it was.
            if (auto headshot = asset.GetHeadshot()) image.SetSprite(std::move(headshot));
        });
}

void BossIconUtil::TryRequestAndDrawPortrait(const std::string& bossID, engine::Image* destImage) {
    if (const auto boss = Codex::FighterTemplateBook().Lookup(bossID))
        TryRequestAndDrawPortrait(*boss, destImage);
}

void BossIconUtil::TryRequestAndDrawPortrait(const FighterTemplateData& bossData, engine::Image* destImage) {
    // An empty asset id counts as missing: with assetID "" and avatarID "wolf" the id is "wolf".
    // With neither, the request goes out with an empty id.
    const auto id =
        bossData.assetID && !bossData.assetID->empty() ? *bossData.assetID : bossData.avatarID.value_or("");
    RequestAndDraw<SpriteAsset>(AssetBundleDefinitions::monsterIcons.GetBundleNameFromId(id), id, destImage,
                                DrawSprite);
}

void RaidBossIconUtil::TryRequestAndDrawPortrait(const std::string& raidBossID, engine::Image* destImage) {
    if (const auto raid = Codex::RaidBook().Lookup(raidBossID)) TryRequestAndDrawPortrait(*raid, destImage);
}

void RaidBossIconUtil::TryRequestAndDrawPortrait(const RaidContentData& raidBossData,
                                                 engine::Image* destImage) {
    const auto& id = raidBossData.bossIconAssetID;
    RequestAndDraw<SpriteAsset>(AssetBundleDefinitions::raidBossIcons.GetBundleNameFromId(id), id, destImage,
                                DrawSprite);
}

}  // namespace corvel
