/*
 * Fills three windows about an ally: an info window drawn from the ally's content, a stats window
 * and a story window. Each window reads its ally or its texts from the typed asset it was opened
 * with, in OnSetup, and does nothing more when there is none. The info window hands the content on
 * to its portrait, its trait grid and its ability tiles, then fills its own stat rows and shard
 * count. The other two windows open from it: the stats through its asset, the story through the
 * grid's button. Of the three, just the stats window looks the ally up in the player's inventory,
 * to prefer the values of the held item.
 */
#include "screens/allies/AllyItemInfoWindow.h"

#include "assets/icons/ItemAssetUtil.h"
#include "battle/fighters/AllyStats.h"
#include "battle_view/hud/FighterIcons.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/items/AllyProgression.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllySorts.h"
#include "screens/character/stats/ProfileStat.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

// ---- AllyItemInfoWindowAsset ----

void AllyItemInfoWindowAsset::OnAllyStatsClicked() {
    AllyStatsWindowAsset::CreateAndShowInScene(ally);
}

// ---- AllyItemInfoGrid ----

void AllyItemInfoGrid::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("powerLevelText", powerLevelText);
    fields("raceText", raceText);
    fields("classText", classText);
    fields("roleText", roleText);
    fields("sourceText", sourceText);
    fields("raceIcon", raceIcon);
    fields("classIcon", classIcon);
    fields("roleIcon", roleIcon);
    fields("sourceIcon", sourceIcon);
    fields.Action("Story", [this] { OnClickStoryButton(); });
}

// The content is stored before anything is drawn because the Story button reads it later. A null
// ally takes the path of SetDefaultValues, so the power level passed with it is ignored.
void AllyItemInfoGrid::SetValues(std::int64_t powerLvl, std::shared_ptr<const AllyContentData> ally) {
    allyContent = std::move(ally);
    if (!allyContent) return SetDefaultValues();
    powerLevelText->SetText("PL: " + std::to_string(powerLvl));
    raceText->SetText("Race: " + engine::EnumName(allyContent->race));
    classText->SetText("Class: " + engine::EnumName(allyContent->fighterClass));
    roleText->SetText("Role: " + engine::EnumName(allyContent->role));
    sourceText->SetText("Source: " + engine::EnumName(allyContent->source));
    raceIcon->SetRace(allyContent->race);
    classIcon->SetClass(allyContent->fighterClass);
    roleIcon->SetRole(allyContent->role);
    sourceIcon->SetSource(allyContent->source);
}

void AllyItemInfoGrid::SetDefaultValues() {
    allyContent.reset();
    // A text that is not there is passed over, whereas the four icons below are used unchecked and
    // must exist.
    for (auto* text :
         {powerLevelText.Get(), raceText.Get(), classText.Get(), roleText.Get(), sourceText.Get()})
        if (text) text->SetText(std::string());
    raceIcon->SetRace(FighterRace::None);
    classIcon->SetClass(FighterClass::None);
    roleIcon->SetRole(FighterRole::None);
    sourceIcon->SetSource(FighterSource::None);
}

void AllyItemInfoGrid::OnClickStoryButton() {
    if (allyContent) AllyStoryAsset::ShowInScene(allyContent->displayName, allyContent->description);
}

// ---- AllyItemInfoContent ----

void AllyItemInfoContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyItemInfoGrid", allyItemInfoGrid);
    fields("abilityTileGroup", abilityTileGroup);
}

// SetAlly may run before Awake. The flag it sets keeps this call from wiping an ally that is
// already shown.
void AllyItemInfoContent::Awake() {
    if (!isReadyToShow) SetDefaultValues();
}

// The ally is dropped before SetUpAbilityTiles runs, since that method decides from allyContent
// whether to clear the row or fill it.
void AllyItemInfoContent::SetDefaultValues() {
    allyContent.reset();
    allyItemInfoGrid->SetDefaultValues();
    isReadyToShow = true;
    SetUpAbilityTiles();
}

void AllyItemInfoContent::SetAlly(std::shared_ptr<const AllyContentData> ally) {
    if (!ally) return SetDefaultValues();
    allyContent = std::move(ally);
    allyItemInfoGrid->SetValues(PowerLevel::CalculateBasePowerLevelForAllyContent(*allyContent), allyContent);
    isReadyToShow = true;
    SetUpAbilityTiles();
}

void AllyItemInfoContent::SetUpAbilityTiles() {
    if (!allyContent) {
        abilityTileGroup->Clear();
        return;
    }
    // The abilities of the starting shard rank and training rank 0, in the order their slots filled.
    const AllyProgressionResults results(*allyContent, allyContent->startingShardRank, 0);
    std::vector<std::shared_ptr<AbilityContentData>> abilities;
    // An id that the ability book does not know gets no tile, so TileCount can be lower than the
    // number of abilities in the results.
    for (const auto& [slot, id] : results.abilities)
        if (auto ability = Codex::AbilityBook().Lookup(id)) abilities.push_back(std::move(ability));
    // All the tiles share this one stats object. The callback below captures it by reference, so
    // it must not be kept beyond this method.
    const auto stats = std::make_shared<AllyFighterStats>(allyContent);
    abilityTileGroup->Show<ProfileAbilityTile>(
        abilities,
        [&stats](ProfileAbilityTile& tile, const auto& ability) { tile.SetAbilityData(stats, ability); });
}

std::size_t AllyItemInfoContent::TileCount() const {
    return abilityTileGroup->Count();
}

// ---- AllyItemInfoWindow ----

void AllyItemInfoWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("infoContent", infoContent);
    fields("portrait", portrait);
    fields("allyShardIcon", allyShardIcon);
    fields("progressText", progressText);
    fields("stats", stats);
    fields("windowFrame", windowFrame);
    fields.Action("AllStats", OnAsset(&AllyItemInfoWindowAsset::OnAllyStatsClicked));
}

// The order matters: the portrait needs its allyContent before SetupAllyAsset, and the two Setup
// calls at the end read the member assigned here and return at once when it is null.
void AllyItemInfoWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    allyContent = asset->Ally();
    portrait->allyContent = allyContent;
    portrait->SetupAllyAsset();
    infoContent->SetAlly(allyContent);
    // The title is a rich label; the ally's name is shown as written.
    windowFrame->SetTitle(allyContent ? std::optional(engine::RichText::Escape(allyContent->displayName))
                                      : std::nullopt);
    SetupStats();
    SetupShardProgress();
}

// Each row names the stat it shows, so the order of the rows is free. The bonus is 0 because
// content alone carries no gear.
void AllyItemInfoWindow::SetupStats() {
    if (!allyContent) return;
    for (const auto& row : stats)
        if (auto* stat = row.Get())
            stat->SetValues(allyContent->baseStats.GetBaseStatValue(stat->StatType()), 0);
}

// The icon is that of the ally's shard item, built from the content. With 12 shards held of 50
// needed the text reads "12/50".
void AllyItemInfoWindow::SetupShardProgress() {
    if (!allyContent) return;
    ItemAssetUtil::TryRequestAndDrawIcon(ShardContentOf(*allyContent).get(), allyShardIcon.Get());
    const auto progress = AllyShardProgress::Of(*allyContent);
    progressText->SetText(std::to_string(progress.held) + "/" + std::to_string(progress.needed));
}

// ---- AllyStatsWindow ----

void AllyStatsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("stats", stats);
    fields.Optional("windowFrame", windowFrame);
}

// The item is looked up by the content's own reference. When nothing is held, or what is found is
// not an AllyItem, the cast gives null and the rows fall back to the content's base values.
void AllyStatsWindow::OnSetup() {
    const auto asset = TypedAsset();
    allyContent = asset ? asset->Ally() : nullptr;
    if (!allyContent) return;
    if (auto* frame = windowFrame.Get()) frame->SetTitle(engine::RichText::Escape(allyContent->displayName));
    allyItem = std::dynamic_pointer_cast<AllyItem>(
        Corvel2::Instance().inventory().GetItem(allyContent->GetItemRef()));
    if (allyItem)
        SetUpFromData();
    else
        SetUpFromContentData();
}

// Needs a non-null allyItem, which OnSetup checks before it chooses this path.
void AllyStatsWindow::SetUpFromData() {
    for (const auto& row : stats)
        if (auto* stat = row.Get())
            stat->SetValues(allyItem->GetBaseStatValue(stat->StatType()),
                            allyItem->GetBonusStatValue(stat->StatType()));
}

void AllyStatsWindow::SetUpFromContentData() {
    for (const auto& row : stats)
        if (auto* stat = row.Get())
            stat->SetValues(allyContent->baseStats.GetBaseStatValue(stat->StatType()), 0);
}

// ---- AllyStory ----

void AllyStory::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("windowFrame", windowFrame);
    fields("description", description);
    fields.Action("Okay", [this] { Okay(); });
}

void AllyStory::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    windowFrame->SetTitle(engine::RichText::Escape(asset->AllyName));
    description->SetText(asset->AllyDescription);
}

// The listeners are told before the window closes, so they run while it is still open.
void AllyStory::Okay() {
    const auto asset = TypedAsset();
    if (!asset) return;
    asset->CallOnOkayEvent();
    asset->Close();
}

}  // namespace corvel
