/*
 * Lists the held allies that may stand in one place of a formation and reports the one pressed.
 * Candidates filters the inventory by the place's restriction, and OnSetup makes an icon for each
 * result. Icons of allies already in the formation are disabled; the others raise OnSelectAlly
 * with their id and close the picker. The listener, not the picker, puts the ally in its place.
 */
#include "screens/formations/FormationAllySelect.h"

#include <algorithm>

#include "client/root/Corvel2.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/RowList.h"
#include "screens/formations/FormationAllyIcon.h"

namespace corvel {

namespace {

/// The four criteria, each passed by None or by the ally's own value; the ally id is not one of them.
bool PassesTraits(const FormationRestriction& restriction, const AllyContentData& ally) {
    // A restriction with just a race set passes all allies of that race, and one with None four
    // times passes them all.
    return (restriction.classRestriction == FighterClass::None ||
            restriction.classRestriction == ally.fighterClass) &&
           (restriction.raceRestriction == FighterRace::None || restriction.raceRestriction == ally.race) &&
           (restriction.roleRestriction == FighterRole::None || restriction.roleRestriction == ally.role) &&
           (restriction.sourceRestriction == FighterSource::None ||
            restriction.sourceRestriction == ally.source);
}

}  // namespace

std::vector<std::shared_ptr<AllyItem>> FormationAllySelectUIAsset::Candidates() const {
    std::vector<std::shared_ptr<AllyItem>> candidates;
    for (auto& ally : Corvel2::Instance().inventory().GetItems<AllyItem>(ItemType::Ally)) {
        const auto content = ally->ItemContentData();
        // OnSetup reads the content of each candidate without a null test and relies on this line.
        if (!content) continue;
        if (!restriction.allyRestriction.empty()) {
            if (content->itemID != restriction.allyRestriction) continue;
            candidates.push_back(std::move(ally));
            break;
        }
        if (PassesTraits(restriction, *content)) candidates.push_back(std::move(ally));
    }
    return candidates;
}

void FormationAllySelect::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    const auto candidates = asset->Candidates();
    shown.clear();
    for (const auto& ally : candidates) shown.push_back(ally->ItemContentData()->itemID);
    allyScroll->Show<FormationAllyIcon>(
        candidates, [this, asset](FormationAllyIcon& icon, const std::shared_ptr<AllyItem>& ally) {
            const auto content = ally->ItemContentData();
            icon.Setup(asset->Restriction(), content);
            // Keeps a single handler on an icon that is set up again; two would report the choice
            // twice.
            icon.OnClick.Clear();
            const auto& placed = asset->CurrentAllies();
            // The comparison is by id, so a second held copy of a placed ally is disabled too, as
            // is the ally now standing in the place being filled.
            if (std::ranges::find(placed, content->itemID) != placed.end()) {
                icon.Disable();
                return;
            }
            // The handler owns a copy of the id and asks for the asset at press time, so it does
            // nothing once the asset is gone.
            icon.OnClick.Add(this, [this, id = content->itemID] {
                const auto picker = TypedAsset();
                if (!picker) return;
                picker->OnSelectAlly.Raise(id);
                picker->Close();
            });
        });
}

}  // namespace corvel
