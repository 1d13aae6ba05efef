/*
 * Fills a details panel with a piece of equipment's name, power level, icon and base stats. The
 * window passes its asset's item to EquipmentDetails::Setup, which formats the stats as text lines
 * and lets ShowStats place them in one or two columns.
 */
#include "screens/items/EquipmentItemInfoWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/content/SpriteAsset.h"
#include "assets/icons/ItemAssetUtil.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TextUtil.h"

namespace corvel {

void EquipmentDetails::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("statInfo", statInfo);
}

void EquipmentDetails::Awake() {
    // Hides the panel until a caller supplies an item.
    Setup(nullptr);
}

void EquipmentDetails::Setup(std::shared_ptr<const corvel::EquipmentItem> equipmentItem) {
    const auto content = equipmentItem ? equipmentItem->ItemContentData() : nullptr;
    Owner().SetActive(content != nullptr);
    if (!content) return;
    nameText->SetText(content->displayName);
    powerLvlText->SetText("PL:" + std::to_string(equipmentItem->PowerLevel()));
    ShowStats(FormatStats(content->baseStats));
    setBonusText->SetText("");
    ItemAssetUtil::TryRequestAndDrawIcon(content.get(), icon.Get());
}

void EquipmentDetails::ShowStats(const std::string& lines) {
    auto* more = moreStatsText.Get();
    if (!more) {
        statsText->SetText(lines);
        return;
    }
    std::size_t split = 0;
    // The first column takes half the stats, rounded up: 14 stats give (14 + 1) / 2 = 7 lines.
    // Each pass moves `split` just past the next newline. If none is left, the min makes it
    // lines.size(), and the loop test keeps empty text from reaching size() - 1.
    for (std::size_t line = 0; line < (STATS_IN_ORDER.size() + 1) / 2 && split < lines.size(); ++line)
        split = std::min(lines.find('\n', split), lines.size() - 1) + 1;
    statsText->SetText(lines.substr(0, split));
    more->SetText(lines.substr(split));
}

std::string EquipmentDetails::StatName(StatType stat) const {
    const auto* table = statInfo.Get();
    const auto* info = table ? table->ForStat(stat) : nullptr;
    return info ? info->displayName : engine::EnumName(stat);
}

std::string EquipmentDetails::FormatStats(const BaseStatData& stats) const {
    std::string text;
    // Each line ends in a newline, the last one too, and ShowStats counts these to find its split.
    // Four is a minimum width: 85 is padded with two spaces, while a longer value is written in
    // full.
    for (const auto stat : STATS_IN_ORDER)
        text += fmt::format("{}: {:>4}\n", ToUpperInvariant(StatName(stat)), stats.GetBaseStatValue(stat));
    return text;
}

void EquipmentItemInfoWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void EquipmentItemInfoWindow::OnSetup() {
    auto asset = TypedAsset();
    if (asset && equipmentDetails) equipmentDetails->Setup(asset->EquipmentItem);
}

}  // namespace corvel
