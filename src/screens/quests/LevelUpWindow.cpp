/*
 * Fills the level-up window from the levels gained, which the window carries, and the character's
 * present state. OnSetup writes the two level texts, builds the reward tiles, then reports the
 * gained levels to tracking. The character must already stand at its new level, because the
 * reported levels are counted back from it.
 */
#include "screens/quests/LevelUpWindow.h"

#include <algorithm>

#include "client/root/Corvel2.h"
#include "client/tracking/TrackingController.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/formulas/PowerLevel.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/ItemQtyRef.h"
#include "engine/scene/Fields.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/RewardTile.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

constexpr std::string_view PLACEHOLDER = "{0}";

// Gives the resource's growth over the gained levels as a display, or null when the codex has no
// such resource. Five levels at a growth of 10 give 50. The item is copied into a
// ManualItemDisplay because its name has to be replaced; quantity and icon ids carry over.
std::shared_ptr<const IItemDisplay> Refill(const std::string& resourceID, std::int32_t levelsGained) {
    const auto resource = Codex::ResourceBook().Lookup(resourceID);
    if (!resource) return nullptr;
    const ItemQtyRef growth(resource->GetItemRef(),
                            std::int64_t{levelsGained} * resource->maxQuantityAddPerLevel);
    auto display = std::make_shared<LevelUpWindowRoot::ManualItemDisplay>(growth);
    display->SetName(resource->displayName + ", Refill");
    return display;
}

}  // namespace

std::vector<std::shared_ptr<const IItemDisplay>> LevelUpWindowRoot::GetRewards(std::int32_t levelsGained) {
    std::vector<std::shared_ptr<const IItemDisplay>> rewards;
    for (const char* resource : {"stamina", "honor"})
        if (auto refill = Refill(resource, levelsGained)) rewards.push_back(std::move(refill));
    // Three levels give 12 of "sp" here and 6 of "premium" below. These two are added even for a
    // gain of zero.
    rewards.push_back(std::make_shared<ItemQtyRef>(ItemContentRef(ItemType::Currency, "sp"),
                                                   std::int64_t{levelsGained} * SP_PER_LEVEL));
    rewards.push_back(std::make_shared<ItemQtyRef>(ItemContentRef(ItemType::Currency, "premium"),
                                                   std::int64_t{levelsGained} * PC_PER_LEVEL));
    return rewards;
}

void LevelUpWindowRoot::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Continue", [this] { CloseWindow(); });
}

void LevelUpWindowRoot::OnSetup() {
    const auto window = TypedAsset();
    // Without its window the gain counts as zero: the tiles show zero quantities and nothing is
    // tracked.
    const std::int32_t levelsGained = window ? window->LevelsGained : 0;
    const auto& character = Corvel2::Instance().character();
    playerLvlText->SetText(Formatted(*playerLvlText, playerLvlFormat, character.Level()));
    powerLvlText->SetText(Formatted(*powerLvlText, powerLvlFormat,
                                    PowerLevel::CalculatePowerLevelForCharacterVisual(character)));
    rewardGroup->Show<RewardTile>(GetRewards(levelsGained),
                                  [](RewardTile& tile, const std::shared_ptr<const IItemDisplay>& reward) {
                                      tile.SetUpFromItemDisplay(reward);
                                  });
    TrackLevelsGained(levelsGained, character.Level());
}

std::string LevelUpWindowRoot::Formatted(engine::Text& text, std::optional<std::string>& format,
                                         std::int64_t value) {
    // The label's text is kept before it is first overwritten, since afterwards it no longer holds
    // the placeholder. "Level {0}" with 12 becomes "Level 12"; just the first placeholder is
    // replaced, and a text without one is shown unchanged.
    if (!format) format = text.GetText();
    std::string shown = *format;
    const auto at = shown.find(PLACEHOLDER);
    if (at != std::string::npos) shown.replace(at, PLACEHOLDER.size(), std::to_string(value));
    return shown;
}

void LevelUpWindowRoot::TrackLevelsGained(std::int32_t levelsGained, std::int32_t level) {
    auto* tracking = TrackingController::Instance();
    if (!tracking) return;
    // Lowest first: the first level gained is the one just above where the hero stood. A gain beyond the
    // reports kept for one is told by its highest levels.
    const std::int32_t reported = std::min(levelsGained, MAX_LEVELS_REPORTED);
    // Reaching level 10 by 3 levels reports 8, 9 and 10. Reaching 200 by 150 starts i at 50 and
    // reports 101 to 200. A gain of zero or less never enters the loop.
    for (std::int32_t i = levelsGained - reported; i < levelsGained; ++i)
        tracking->TrackLevelUp(level - levelsGained + 1 + i);
}

}  // namespace corvel
