/*
 * Turns an ally's rank-up stat effects into rows of bonuses. Setup drops null effects, has the row
 * list show one ProfileStat per remaining effect, and then sizes the grid's cells to fill the
 * parent.
 */
#include "screens/character/stats/APEStatsTile.h"

#include "data/formulas/Numbers.h"
#include "data/inventory/AllyItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RowList.h"
#include "screens/character/stats/ProfileStat.h"

namespace corvel {

void APEStatsTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("statPrefab", statPrefab);
    fields("listParent", listParent);
    fields.Optional("gridLayout", gridLayout);
    fields("rows", rows);
}

void APEStatsTile::Awake() {
    if (auto* row = statPrefab.Get()) row->Owner().SetActive(false);
}

std::int32_t APEStatsTile::StatIncrease(float fraction, std::int32_t currentLevelValue) {
    // An exact half goes to the even neighbour: 0.25 of 10 is 2.5 and gives 2, 0.25 of 14 is 3.5
    // and gives 4.
    const float product = fraction * static_cast<float>(currentLevelValue);
    // Kept to the low 32 bits, as the server's integer conversion does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(RoundHalfEvenToInt64(product)));
}

void APEStatsTile::Setup(const std::vector<std::shared_ptr<AllyProgressionEffects::Stat>>& statIncreases,
                         const AllyItem& allyItem) {
    if (!listParent || !statPrefab) return;
    std::vector<std::shared_ptr<AllyProgressionEffects::Stat>> effects;
    // The row callback dereferences its effect unchecked, so nulls must go first.
    for (const auto& effect : statIncreases)
        if (effect) effects.push_back(effect);
    rows->Show<ProfileStat>(std::move(effects), [&allyItem](ProfileStat& row, const auto& effect) {
        row.SetStatType(effect->statType);
        row.SetHeaderSyntax(ProfileStat::DEFAULT_HEADER_SYNTAX);
        row.SetValues(0, StatIncrease(effect->value, allyItem.GetCurrentLevelStatValue(effect->statType)));
    });
    SizeCells();
}

void APEStatsTile::SizeCells() {
    auto* grid = gridLayout.Get();
    auto* parent = listParent.Get();
    if (!grid || !parent) return;
    const glm::vec2 size = parent->Size();
    const auto& padding = grid->Padding();
    const glm::vec2 spacing = grid->Spacing();
    // Two columns leave one gap and three rows leave two. A parent 320 by 260 with spacing 20 by
    // 10 and paddings totalling 20 and 30 gives cells of 140 by 70.
    grid->SetCellSize({(size.x - spacing.x - static_cast<float>(padding.Horizontal())) / 2,
                       (size.y - 2 * spacing.y - static_cast<float>(padding.Vertical())) / 3});
}

}  // namespace corvel
