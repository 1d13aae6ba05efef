#include "battle_view/hud/ProfileAbilityTile.h"

#include "battle/abilities/Ability.h"
#include "battle/effects/Effect.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/hud/ShapeIcon.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

std::int32_t ProfileAbilityTile::MockAbilitySource::GetTotalStat(StatType stat) const {
    // Without stats the totals are 0 and the damage factors below are 1, so an ability can still
    // be described, with no bonus from a fighter.
    return fighterStats ? fighterStats->GetTotalStat(stat) : 0;
}
float ProfileAbilityTile::MockAbilitySource::GetAttackerDamageMod(EffectType effect) {
    return fighterStats ? fighterStats->GetAttackerDamageMod(effect) : 1.f;
}
float ProfileAbilityTile::MockAbilitySource::GetDefenderDamageMod(EffectType effect) {
    return fighterStats ? fighterStats->GetDefenderDamageMod(effect) : 1.f;
}

void ProfileAbilityTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("button", button);
    fields.Optional("icon", icon);
    fields.Optional("title", title);
    fields.Optional("description", description);
    fields.Optional("effectIconRows", effectIconRows);
}

void ProfileAbilityTile::Awake() {
    // One listener for the tile's life: a press opens one pop-up however often the tile is refilled.
    if (auto* pressable = button.Get()) pressable->OnClick.Add(this, &ProfileAbilityTile::OnPressed);
}

void ProfileAbilityTile::SetAbilityData(std::shared_ptr<IFighterStats> stats,
                                        std::shared_ptr<AbilityContentData> data) {
    // Checked first, so a missing record leaves the tile's earlier ability in place.
    if (!data) throw std::invalid_argument("An ability tile needs an ability record.");
    // The ability gets a bare pointer to this source, so the member must keep the source alive for
    // as long as the ability is in use. The stats may be null.
    source = std::make_shared<MockAbilitySource>(stats);
    ability = std::make_shared<corvel::Ability>(source.get(), data, false);
    if (auto* label = title.Get()) label->SetText(ability->DisplayName());
    if (auto* label = description.Get()) label->SetText(ability->Description(stats.get()));
    if (auto* shape = icon.Get()) {
        // The tile's own source is never an ally fighter.
        auto info = ability->FindAbilityInfoForIcon(false);
        // The info is a local copy, so its parts can be moved into the icon.
        shape->SetShape(std::move(info.shape), std::move(info.moves), std::move(info.shapeIconData));
    }
    // The tile's own source passes the stats on.
    if (auto* rows = effectIconRows.Get()) ShowEffectIcons(*rows, EffectIconsOf(*ability));
}

void ProfileAbilityTile::OnPressed() {
    // A press before the first SetAbilityData has nothing to open.
    if (!ability) return;
    const auto* rect = Owner().Rect();
    // The window is placed at the middle of the tile's rectangle, or at the node's position when
    // it has none.
    const glm::vec3 centre =
        rect ? rect->GetWorldCorners().GetAnchorPosition({0.5f, 0.5f}) : Owner().WorldPosition();
    AbilityDescriptionWindowAsset::CreateAndShowInScene(ability.get(), centre, {0.5f, 0.5f}, std::nullopt,
                                                        std::nullopt);
}

}  // namespace corvel
