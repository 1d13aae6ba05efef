/*
 * Drives the display over a raid battle. Setup writes the raid's name and chooses the resource
 * bar, Update refreshes the bar and the countdown each frame, and the battle controller's damage
 * event feeds the log and the loot display. The buttons take the raid and its calendar entry from
 * the scene asset, which Asset reaches through the scene controller. Scene references are checked
 * before use, so a part that is not wired up is passed over.
 */
#include "screens/raid/RaidUI.h"

#include "battle/raid/RaidBattleController.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/time/ServerTime.h"
#include "data/world/RaidRecords.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "screens/ScreenWindows.h"
#include "screens/consumables/PlayerConsumableWindow.h"
#include "screens/guild/GuildScene.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/raid/RaidBattleScene.h"
#include "screens/raid/RaidLootTiersWindow.h"
#include "screens/world/instance/LootViewController.h"
#include "social/guild/GuildCache.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void RaidUI::ResourceBar::Describe(engine::Fields& fields) {
    fields.Optional("labelSyntax", labelSyntax);
    fields("staminaIcon", staminaIcon);
    fields("honorIcon", honorIcon);
    fields("honorFill", honorFill);
    fields("staminaFill", staminaFill);
    fields("label", label);
}

// Activates the icon and fill that belong to the id and remembers that fill for Update. The other
// pair is not touched. An id that is neither "stamina" nor "honor" selects no fill, and Update
// then writes the label alone.
void RaidUI::ResourceBar::Setup(const std::string& id) {
    resourceItemID = id;
    const auto show = [this](engine::Ref<engine::Image>& icon, engine::Ref<engine::Image>& shown) {
        if (auto* image = icon.Get()) image->Owner().SetActive(true);
        if (auto* image = shown.Get()) image->Owner().SetActive(true);
        fill = shown;
    };
    if (id == "stamina")
        show(staminaIcon, staminaFill);
    else if (id == "honor")
        show(honorIcon, honorFill);
}

// Divides as double, since integer division would give 0 for anything short of full: 30 of 120
// gives 0.25. The result is not clamped, so 150 of 120 gives 1.25.
float RaidUI::ResourceBar::FillOf(std::int64_t current, std::int64_t max) {
    if (max <= 0) return 0;
    return static_cast<float>(static_cast<double>(current) / static_cast<double>(max));
}

void RaidUI::ResourceBar::Update() {
    // The id stays empty until Setup has run, and the frames before that leave the bar alone.
    if (resourceItemID.empty() || !Corvel2::InstanceExists()) return;
    const auto resource = Corvel2::Instance().inventory().GetResource(resourceItemID);
    if (!resource) return;
    const auto current = resource->CurrentQuantity();
    const auto max = resource->CalcMaxQuantity();
    // With the default syntax, 30 of 120 reads "30/120".
    if (auto* text = label.Get()) text->SetText(FormatComposite(labelSyntax, current, max));
    if (auto* image = fill.Get()) image->SetFillAmount(FillOf(current, max));
}

void RaidUI::BattleLog::Describe(engine::Fields& fields) {
    fields("content", content);
    fields("entry", entry);
}

// Clones the hidden template line under the content node, writes the text and then shows the copy.
void RaidUI::BattleLog::Add(const std::string& logMessage) {
    auto* holder = content.Get();
    const auto* line = entry.Get();
    if (!holder || !line) return;
    const auto copy = engine::Instantiate(*line, holder, false);
    // The template is switched off in Awake, so its copy starts inactive as well and a search
    // limited to active nodes would miss the text.
    if (auto* text = copy->GetComponentInChildren<engine::Text>(engine::Search::IncludeInactive))
        text->SetText(logMessage);
    copy->SetActive(true);
    // The log follows its newest line, as a room of the chat does.
    if (auto* scroller = holder->GetComponentInParent<engine::ScrollRect>())
        scroller->SetVerticalNormalizedPosition(0);
}

void RaidUI::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("raidSceneController", raidSceneController);
    fields("raidBattleController", raidBattleController);
    fields("resourceBar", resourceBar);
    fields("battleLog", battleLog);
    fields("raidNameLabel", raidNameLabel);
    fields("timeRemainingLabel", timeRemainingLabel);
    fields("lootViewController", lootViewController);
    fields.Action("Exit", [this] { LeaveRaid(); });
    fields.Action("Leaderboard", [this] { OnClickLeaderBoardButton(); });
    fields.Action("LootTiers", [this] { OnRaidLootTiers(); });
    fields.Action("Refill", [this] { OnResourceRefill(); });
}

// Subscribes to the damage event and hides the log's template line, which Add later copies.
void RaidUI::Awake() {
    if (auto* controller = raidBattleController.Get())
        controller->OnDoDamageAtRaid.Add(this, &RaidUI::OnDoDamageAtRaid);
    if (auto* entry = battleLog.entry.Get()) entry->SetActive(false);
}

void RaidUI::Setup(const RaidContentData& raidContentData) {
    if (auto* name = raidNameLabel.Get()) name->SetText(raidContentData.displayName);
    resourceBar.Setup(raidContentData.resourceCostID);
    // Fills the bar at once instead of leaving it to the next frame.
    resourceBar.Update();
}

// Callers must expect null: each button handler does nothing in that case, and Update skips the
// countdown.
std::shared_ptr<RaidBattleScene> RaidUI::Asset() const {
    const auto* controller = raidSceneController.Get();
    return controller ? controller->TypedAsset() : nullptr;
}

// The time left is measured against server time, not the device clock. With 90 seconds between now
// and the entry's end, the label gets the text for a span of 90 seconds.
void RaidUI::Update() {
    resourceBar.Update();
    const auto scene = Asset();
    auto* label = timeRemainingLabel.Get();
    if (!scene || !scene->RaidCalendarEntry() || !label) return;
    // A span past the end writes nothing.
    label->SetText(TimeUtil::FormatTime(scene->RaidCalendarEntry()->endTime - ServerTime::Now(),
                                        TimeUtil::DetailLevel::Seconds));
}

// Logs the strike first and then a reached tier, so the two lines read in that order. The items
// window opens only when the strike earned tier items, whereas ability items go to the loot
// display on every strike. The third argument, the contributed total, is not used here.
void RaidUI::OnDoDamageAtRaid(std::int64_t damage, std::int64_t,
                              const std::vector<ItemQtyRef>& tierItemsGained,
                              const std::vector<ItemQtyRef>& abilityItemsGained) {
    battleLog.Add("Dealt " + std::to_string(damage) + " damage");
    if (!tierItemsGained.empty()) {
        ItemsReceivedWindowAsset::CreateAndShowInScene(tierItemsGained);
        battleLog.Add("Tier reached! Items rewarded!");
    }
    if (auto* loot = lootViewController.Get()) {
        const auto where = loot->Owner().WorldPosition();
        loot->ShowLootResult({where.x, where.y}, 50, {&abilityItemsGained});
    }
}

// The raid id alone does not tell one occurrence from another, so the entry's start time goes with
// it. Without a calendar entry the press does nothing.
void RaidUI::OnClickLeaderBoardButton() {
    const auto scene = Asset();
    if (scene && scene->RaidCalendarEntry())
        Windows::Open(ScreenWindows::RAID_LEADERBOARD, scene->RaidContentData()->raidContentID,
                      scene->RaidCalendarEntry()->startTime);
}

// Repeated presses need no check here, since LoadLootTiers drops them while a question is pending.
void RaidUI::OnRaidLootTiers() {
    const auto scene = Asset();
    if (scene && scene->RaidCalendarEntry())
        RaidLootTiersWindowUIAsset::LoadLootTiers(scene->RaidContentData(),
                                                  scene->RaidCalendarEntry()->startTime);
}

void RaidUI::OnResourceRefill() {
    if (const auto scene = Asset())
        PlayerConsumableWindowUIAsset::CreateAndShow(scene->RaidContentData()->resourceCostID);
}

// Chooses where the player goes next. A guild raid leads to the guild scene only if the player is
// in a guild at this moment; in every other case, including a raid the book does not know, the
// province is looked up from the raid id.
void RaidUI::LeaveRaid() {
    const auto scene = Asset();
    if (!scene) return;
    const auto& raidID = scene->RaidContentData()->raidContentID;
    const auto raid = Codex::RaidBook().Lookup(raidID);
    const auto guild = GuildCache::Current();
    if (raid && raid->type == RaidType::Guild && guild && guild->IsInGuild())
        GuildScene::LoadIfInGuild(nullptr);
    else
        ProvinceUtil::OpenProvinceFromRaidID(raidID);
}

}  // namespace corvel
