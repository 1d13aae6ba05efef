/*
 * Fills the all-stats window's rows once, at setup, with the Info tab's own function; it adds no
 * listener for later changes.
 */
#include "screens/character/profile/PlayerProfileSubWindows.h"

#include "engine/scene/Fields.h"
#include "screens/character/profile/PlayerProfileInfo.h"
#include "screens/character/stats/ProfileStat.h"

namespace corvel {

void PlayerProfileAllStats::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("stats", stats);
}

void PlayerProfileAllStats::OnSetup() {
    ShowHeroStats(stats);
}

}  // namespace corvel
