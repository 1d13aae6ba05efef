/*
 * Draws allies as icons, tiles and portraits. AllyIcon shows the picture, traits, name and power
 * level, and recalculates the level when the inventory updates a held ally. AllyTile and
 * UnknownAllyTile wrap an icon, listen to its OnClick and pass the ally on to a callback if one is
 * set; the unknown one is greyed and swaps its shard progress for a summon button once there are
 * enough shards. AllyPortrait works without an icon: it loads its art asynchronously and checks
 * that it still exists before drawing.
 */
#include "screens/allies/AllyIcon.h"

#include <stdexcept>
#include <string>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/AllyAsset.h"
#include "assets/icons/ItemAssetUtil.h"
#include "assets/icons/PortraitIconUtil.h"
#include "battle_view/hud/FighterIcons.h"
#include "client/root/Corvel2.h"
#include "data/codex/ItemBook.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemContentRecords.h"
#include "engine/render/Material.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/audio/AudioManager.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

// The shard is built from the ally's own itemID, so the Shard type is what tells the two items
// apart.
std::shared_ptr<ItemContentData> ShardContentOf(const AllyContentData& ally) {
    return std::make_shared<ItemContentData>(ItemType::Shard, ally.itemID, std::string(), ally.itemID);
}

// ---- AllyIcon ----

void AllyIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("button", button);
    fields("allyPortrait", allyPortrait);
    fields("raceImage", raceImage);
    fields("classImage", classImage);
    fields("roleImage", roleImage);
    fields("sourceImage", sourceImage);
    fields("nameText", nameText);
    fields("powerLevelText", powerLevelText);
    fields.Optional("greyscale", greyscale);
}

void AllyIcon::Awake() {
    // Added under pressing, so that Disable and OnDestroy can drop this handler by renewing it.
    button->OnClick.Add(this, &AllyIcon::Pressed, pressing);
    Corvel2::Instance().inventory().OnItemUpdated.Add(this, &AllyIcon::HandleInventoryUpdate);
    // Applies the flag that was read from the scene or set before the icon woke.
    GreyscalePortait(greyscale);
}

void AllyIcon::OnDestroy() {
    pressing.Renew();
    OnClick.Clear();
}

void AllyIcon::Pressed() {
    AudioUtil::PlayButtonClick();
    OnClick.Raise();
}

// Without an ally the trait icons stay as they are, while SetAllyAsset hides the portrait, empties
// the name and shows a power level of 0.
void AllyIcon::Setup(const std::shared_ptr<const AllyContentData>& ally) {
    if (ally) {
        SetClass(ally->fighterClass);
        SetRace(ally->race);
        SetRole(ally->role);
        SetSource(ally->source);
    }
    SetAllyAsset(ally);
}

// None hides the icon's whole node and any other class shows it again, which matters when one icon
// is set up repeatedly. Race, role and source work the same way.
void AllyIcon::SetClass(FighterClass fighterClass) {
    classImage->Owner().SetActive(fighterClass != FighterClass::None);
    ShowFighterTraitIcon(classImage.Get(), fighterClass);
}

void AllyIcon::SetRace(FighterRace race) {
    raceImage->Owner().SetActive(race != FighterRace::None);
    ShowFighterTraitIcon(raceImage.Get(), race);
}

void AllyIcon::SetRole(FighterRole role) {
    roleImage->Owner().SetActive(role != FighterRole::None);
    ShowFighterTraitIcon(roleImage.Get(), role);
}

void AllyIcon::SetSource(FighterSource source) {
    sourceImage->Owner().SetActive(source != FighterSource::None);
    ShowFighterTraitIcon(sourceImage.Get(), source);
}

void AllyIcon::SetAllyAsset(const std::shared_ptr<const AllyContentData>& ally) {
    if (!ally) {
        // Forgetting the old item keeps later inventory updates from drawing its power level on
        // the empty icon.
        allyItem.reset();
        allyPortrait->Owner().SetActive(false);
        nameText->SetText(std::string());
        ShowPowerLevel(0);
        return;
    }
    // A portrait that never comes keeps the picture it shows.
    AllyIconUtil::TryRequestAndDrawPortrait(*ally, allyPortrait.Get());
    // Null when the player does not hold the ally; the power level then comes from the content's
    // base values.
    allyItem = Corvel2::Instance().inventory().GetItem<AllyItem>(ally->itemID);
    allyPortrait->Owner().SetActive(true);
    nameText->SetText(ally->displayName);
    ShowPowerLevel(allyItem ? PowerLevel::CalculatePowerLevelForAlly(*allyItem)
                            : PowerLevel::CalculateBasePowerLevelForAllyContent(*ally));
}

void AllyIcon::ShowPowerLevel(std::int64_t powerLevel) {
    powerLevelText->SetText("PL: " + std::to_string(powerLevel));
}

void AllyIcon::GreyscalePortait(bool grey) {
    // Kept even when there is no portrait yet, so that Awake can still apply it.
    greyscale = grey;
    auto* portrait = allyPortrait.Get();
    if (!portrait) return;
    // The copy is made once and then reused, so switching between grey and colour only changes the
    // amount.
    if (!materialCopy) {
        // The template's material is shared by every copy of the icon: this one greys its own.
        const auto* shared = portrait->GetMaterial();
        materialCopy = shared ? shared->Copy() : engine::Material::Create();
        portrait->SetMaterial(materialCopy);
    }
    materialCopy->SetFloat(engine::Material::GREYSCALE_AMOUNT, grey ? 1.0f : 0.0f);
}

void AllyIcon::Disable() {
    GreyscalePortait(true);
    // Drops the press handler, so a press no longer raises OnClick. Calling
    // GreyscalePortait(false) later restores the colour but not the handler.
    pressing.Renew();
}

void AllyIcon::HandleInventoryUpdate(const std::shared_ptr<Item>& item) {
    if (!allyItem || !item) return;
    // The update may carry another object for the same item, so an equal reference counts as a
    // match too.
    if (item != allyItem && !(item->ItemRef() == allyItem->ItemRef())) return;
    ShowPowerLevel(PowerLevel::CalculatePowerLevelForAlly(*allyItem));
}

// ---- AllyTile ----

void AllyTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyIcon", allyIcon);
}

void AllyTile::PopulateFromStateData(const AllyStateData& state) {
    const auto content = state.itemRef ? ItemBook::Lookup(*state.itemRef) : nullptr;
    auto ally = std::dynamic_pointer_cast<const AllyContentData>(content);
    // One check covers three cases: no itemRef, a lookup that finds nothing, and an item that is
    // not an ally. The throw comes before any member changes, so the tile keeps its former ally.
    if (!ally)
        throw std::invalid_argument("The ally tile's state names no ally: " +
                                    (state.itemRef ? state.itemRef->itemID.value_or("") : std::string()));
    allyContentData = std::move(ally);
    allyIcon->Setup(allyContentData);
    allyIcon->OnClick.Listen(this, &AllyTile::OnClick);
}

void AllyTile::OnClick() {
    if (OnClickTile) OnClickTile(allyContentData);
}

// ---- UnknownAllyTile ----

void UnknownAllyTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyIcon", allyIcon);
    fields("progressSection", progressSection);
    fields("progressTxt", progressTxt);
    fields("filled", filled);
    fields("shardIcon", shardIcon);
    fields("summonSection", summonSection);
    fields("summonButton", summonButton);
}

void UnknownAllyTile::PopulateFromContentData(const std::shared_ptr<const AllyContentData>& ally) {
    allyContent = ally;
    allyIcon->Setup(ally);
    allyIcon->GreyscalePortait(true);
    allyIcon->OnClick.Listen(this, &UnknownAllyTile::OnClickIcon);
    if (ally) ItemAssetUtil::TryRequestAndDrawIcon(ShardContentOf(*ally).get(), shardIcon.Get());
}

// With 30 of 50 shards the text reads "30/50" and the bar is 0.6 full; from 50 on the summon
// section takes the place of the progress section.
void UnknownAllyTile::SetShardProgress(std::int64_t current, std::int64_t needed) {
    if (current >= needed) {
        progressSection->SetActive(false);
        summonSection->SetActive(true);
        // A tile filled again keeps one summon handler.
        summoning.Renew();
        summonButton->onClick.Add(this, &UnknownAllyTile::OnClickSummon, summoning);
        return;
    }
    progressTxt->SetText(std::to_string(current) + "/" + std::to_string(needed));
    // needed is greater than current here, so a count of 0 or more never divides by zero. The
    // casts avoid integer division, which would leave the bar at 0.
    filled->SetFillAmount(static_cast<float>(current) / static_cast<float>(needed));
    progressSection->SetActive(true);
    summonSection->SetActive(false);
}

void UnknownAllyTile::OnClickIcon() {
    if (OnClickTile) OnClickTile(allyContent);
}

void UnknownAllyTile::OnClickSummon() {
    if (OnSummon) OnSummon(allyContent);
}

void UnknownAllyTile::OnDestroy() {
    // The icon may already be gone when the tile is destroyed, hence the check before the handler
    // is removed.
    if (auto* icon = allyIcon.Get()) icon->OnClick.Remove(this, &UnknownAllyTile::OnClickIcon);
    summoning.Renew();
}

// ---- AllyPortrait ----

void AllyPortrait::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("portraitImage", portraitImage);
    fields.Optional("isFullLength", isFullLength);
}

void AllyPortrait::SetAlly(std::shared_ptr<const AllyContentData> ally) {
    allyContent = std::move(ally);
    SetupAllyAsset();
}

void AllyPortrait::SetupAllyAsset() {
    // Switched off first, so that a null ally does not leave the previous one's picture on show.
    portraitImage->SetEnabled(false);
    if (!allyContent) return;
    const auto& id = allyContent->battleAssetID;
    auto& assets = *AssetManager::Instance();
    // The load may finish after this component is destroyed, so the callbacks hold and test this
    // Ref instead of a bare this.
    auto portrait = engine::Ref<AllyPortrait>(this);
    if (isFullLength) {
        // The bundle name is derived from the asset id. Full-length art and headshots come from
        // different bundle definitions, so the same id leads to different bundles.
        assets.Load<AllyFullLengthAsset>(AssetBundleDefinitions::allyFulls.GetBundleNameFromId(id), id)
            ->OnComplete.Add([portrait](AssetRequest<>& done) {
                // The event hands over the request as its base type; the cast must name the same
                // asset type as the Load call it belongs to.
                const auto art = static_cast<AssetRequest<AllyFullLengthAsset>&>(done).GetAsset();
                if (portrait && art) art->SetAllyImage(portrait->portraitImage.Get());
            });
    } else {
        assets.Load<AllyAsset>(AssetBundleDefinitions::allyHeadshots.GetBundleNameFromId(id), id)
            ->OnComplete.Add([portrait](AssetRequest<>& done) {
                const auto art = static_cast<AssetRequest<AllyAsset>&>(done).GetAsset();
                if (portrait && art && portrait->portraitImage) art->SetFullFrontal(*portrait->portraitImage);
            });
    }
    portraitImage->SetEnabled(true);
}

}  // namespace corvel
