/*
 * Fills the ally profile window from one of three sources and handles the choices and results that
 * end an instance. Each profile factory stores its source on the asset before showing it; the
 * window's setup then reads that asset and picks the matching fill method. The three fill methods
 * share the portrait, ability tiles and stat rows but differ in what they hide and where their
 * numbers come from. The defeat window passes its buttons to its asset, which acts on the instance
 * controller it holds.
 */
#include "screens/battle/AllyWindows.h"

#include "assets/icons/PortraitIconUtil.h"
#include "battle/abilities/Ability.h"
#include "battle/fighters/AllyFighter.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/ScreenWindows.h"
#include "screens/character/stats/ProfileStat.h"
#include "screens/world/instance/InstanceWindows.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/controllers/InstanceController.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/model/InstanceRun.h"

namespace corvel {

namespace {

using AbilityEntry = std::pair<std::shared_ptr<IFighterStats>, std::shared_ptr<AbilityContentData>>;

/// One tile per ability under the template's parent, in order; the template itself is hidden.
void ShowAbilityTiles(const ProfileAbilityTile* tileTemplate, const std::vector<AbilityEntry>& abilities) {
    // A template without a parent leaves nowhere to put the tiles, so none are made.
    if (!tileTemplate || !tileTemplate->Owner().Parent()) return;
    BehaviourUtil::SpawnAndSetupBehavioursFromTemplate<ProfileAbilityTile, AbilityEntry>(
        *tileTemplate, *tileTemplate->Owner().Parent(), abilities,
        [](ProfileAbilityTile& tile, const AbilityEntry& entry) {
            tile.SetAbilityData(entry.first, entry.second);
        },
        true, true);
}

}  // namespace

BattleAllyWindowAsset::BattleAllyWindowAsset() : AbstractWindowedUIAsset(SCENE) {}

// The ally must be on the asset before ShowInScene, because the window's setup chooses its
// contents by which source is set. The other two factories keep the same order, and each sets just
// one source.
std::shared_ptr<BattleAllyWindowAsset> BattleAllyWindowAsset::CreateAndShowInBattle(
    std::shared_ptr<corvel::AllyFighter> ally) {
    auto window = std::make_shared<BattleAllyWindowAsset>();
    window->battleAlly = ally;
    window->ShowInScene();
    return window;
}

std::shared_ptr<BattleAllyWindowAsset> BattleAllyWindowAsset::CreateAndShowInInstance(
    std::shared_ptr<corvel::InstanceAlly> ally) {
    auto window = std::make_shared<BattleAllyWindowAsset>();
    window->instanceAlly = ally;
    window->ShowInScene();
    return window;
}

std::shared_ptr<BattleAllyWindowAsset> BattleAllyWindowAsset::CreateAndShowInFormations(
    std::shared_ptr<const AllyContentData> content) {
    auto window = std::make_shared<BattleAllyWindowAsset>();
    window->allyContent = std::move(content);
    window->ShowInScene();
    return window;
}

void BattleAllyWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

// Collects the stat rows first, since each fill method walks them; clearing the list keeps a
// repeated setup from holding rows twice. The battle ally is tried first, then the instance ally,
// then plain content, and with none of them set the scene's own contents stay as they are.
void BattleAllyWindow::OnSetup() {
    profileStats.clear();
    for (auto* row : statsArea->GetComponentsInChildren<ProfileStat>()) profileStats.emplace_back(row);
    const auto window = TypedAsset();
    if (!window) return;
    if (auto ally = window->BattleAlly())
        FillFromBattle(*ally);
    else if (auto instanceAlly = window->InstanceAlly())
        FillFromInstance(*instanceAlly);
    else if (const auto& content = window->AllyContent())
        FillFromContent(*content);
}

void BattleAllyWindow::ShowIdentity(const AllyContentData& content) {
    windowFrame->SetTitle(content.displayName);
    AllyIconUtil::TryRequestAndDrawPortrait(content, allyPortrait.Get());
}

// The one fill method that shows buffs and gives the tiles live stats. It returns before touching
// any widget when the book has no entry, because the title, portrait and base stats all come from
// that entry.
void BattleAllyWindow::FillFromBattle(corvel::AllyFighter& ally) {
    // An ally missing from the book (a tutorial ally, or a stale book) has nothing to show.
    const auto content = Codex::AllyBook().Lookup(ally.AllyID);
    if (!content) return;
    ShowIdentity(*content);
    buffIconsPanel->Setup(ally, false);
    healthBar->Setup(static_cast<float>(ally.Health()), static_cast<float>(ally.TotalHealth()));
    std::vector<AbilityEntry> abilities;
    // The cast pointer shares ownership with the fighter, so an entry holding it keeps the ally
    // alive. shared_from_this needs the ally to be owned by a shared_ptr already.
    const auto stats = std::static_pointer_cast<IFighterStats>(
        std::static_pointer_cast<AbstractFighter>(ally.shared_from_this()));
    // Abilities without data are left out, so there can be fewer tiles than abilities.
    for (const auto& ability : ally.Abilities)
        if (ability && ability->GetData()) abilities.emplace_back(stats, ability->GetData());
    ShowAbilityTiles(abilityTileTemplate.Get(), abilities);
    const auto levelStats = FighterStatData::FromBaseStatData(content->baseStats, ally.Level);
    for (const auto& row : profileStats) {
        auto* live = row.Get();
        if (!live) continue;
        const std::int64_t value = levelStats.GetStat(live->StatType());
        // The second number is the difference from the base at this level, so the two add up to
        // the total: base 120 and total 150 give 120 and 30, while a total of 100 gives 120 and
        // -20.
        live->SetValues(value, static_cast<std::int64_t>(ally.GetTotalStat(live->StatType())) - value);
    }
}

// Missing content costs only the title and portrait here; health, abilities and stats come from
// the instance ally itself and are still filled.
void BattleAllyWindow::FillFromInstance(corvel::InstanceAlly& ally) {
    const auto content = ally.AllyContentData();
    if (content) ShowIdentity(*content);
    buffIconsPanel->Owner().SetActive(false);
    healthBar->Setup(static_cast<float>(ally.CurrentHealth()), static_cast<float>(ally.MaxHealth()));
    std::vector<AbilityEntry> abilities;
    for (const auto& ability : ally.Abilities())
        abilities.emplace_back(nullptr, std::make_shared<AbilityContentData>(ability));
    ShowAbilityTiles(abilityTileTemplate.Get(), abilities);
    for (const auto& row : profileStats) {
        auto* live = row.Get();
        if (!live) continue;
        const std::int64_t value = ally.GetBaseStat(live->StatType());
        live->SetValues(value, static_cast<std::int64_t>(ally.GetTotalStat(live->StatType())) - value);
    }
}

// Shows an ally outside any fight, so the buff panel is hidden, and so is the health bar's parent
// with everything under it. Stats are the content's base values, without the level of a held ally.
void BattleAllyWindow::FillFromContent(const AllyContentData& content) {
    ShowIdentity(content);
    buffIconsPanel->Owner().SetActive(false);
    if (auto* parent = healthBar->Owner().Parent()) parent->SetActive(false);
    // Abilities come from the player's own ally; for an ally not held there are none to show.
    std::vector<AbilityEntry> abilities;
    if (const auto held = PlayerState::Current().inventory.GetItem<AllyItem>(content.itemID)) {
        // The slot is not used: tiles follow the order in which the held ally lists its abilities,
        // and an ID the book does not know is passed over.
        for (const auto& [slot, abilityID] : held->Abilities())
            if (auto ability = Codex::AbilityBook().Lookup(abilityID))
                abilities.emplace_back(nullptr, ability);
    }
    ShowAbilityTiles(abilityTileTemplate.Get(), abilities);
    for (const auto& row : profileStats)
        if (auto* live = row.Get()) live->SetValues(content.baseStats.GetBaseStatValue(live->StatType()), 0);
}

// Only opens the confirmation and leaves this window up; without a controller it does nothing.
void AllyDefeatUIAsset::CallOnLeaveInstanceEvent() {
    if (InstanceController) ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(InstanceController);
}

void AllyDefeatUIAsset::CallOnReviveAlliesEvent() {
    // Holds the asset for the whole method, so that Close cannot destroy the object while its own
    // code is still running.
    auto keep = SharedWindow();
    Windows::Open(ScreenWindows::INSTANCE_ALLY_CONSUMABLES, InstanceController);
    Close();
}

void AllyDefeatUIAsset::CallOnQuitInstanceEvent() {
    // This hold matters after Close as well: the next line still reads the InstanceController
    // member. The window is closed before the instance it belongs to.
    auto keep = SharedWindow();
    Close();
    if (InstanceController) InstanceController->CloseInstance();
}

void AllyDefeat::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Leave", OnAsset(&AllyDefeatUIAsset::CallOnLeaveInstanceEvent));
    fields.Action("Revive", OnAsset(&AllyDefeatUIAsset::CallOnReviveAlliesEvent));
    fields.Action("Quit", OnAsset(&AllyDefeatUIAsset::CallOnQuitInstanceEvent));
}

void AllyDefeat::OnSetup() {
    if (auto* tips = tipsText.Get()) tips->SetText(HintsAndTips::GetRandomHint());
}

// Only a solo controller can give a completion percentage. The pointer form of dynamic_cast yields
// null for any other kind, so share stays empty rather than 0, and the overload called below can
// tell "no percentage" from "nothing completed".
std::shared_ptr<AllyVictoryWindowAsset> AllyVictoryWindowAsset::CreateAndShowInScene(
    const IInstanceController& instanceController, corvel::InstanceCompletionResults results) {
    std::optional<float> share;
    if (const auto* solo = dynamic_cast<const SoloInstanceController*>(&instanceController))
        share = solo->InstanceCompletionPercentage();
    return CreateAndShowInScene(instanceController.InstanceRef(), std::move(results), share);
}

}  // namespace corvel
