/*
 * Connects the ally screens to the application at start-up. Each component class is registered
 * under a string equal to its class name, and two windows also get an opener under a ScreenWindows
 * key, so they can be opened by key instead of through their asset classes.
 */
#include "screens/allies/AllyScreenTypes.h"

#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/ScreenWindows.h"
#include "screens/allies/AllyExperienceWindow.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyItemInfoWindow.h"
#include "screens/allies/AllyProfilePanels.h"
#include "screens/allies/AllyProfileWindow.h"
#include "screens/allies/AllySelectWindow.h"

namespace corvel {

void RegisterAllyScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AllyIcon>("AllyIcon");
    types.Register<AllyTile>("AllyTile");
    types.Register<UnknownAllyTile>("UnknownAllyTile");
    types.Register<AllyPortrait>("AllyPortrait");
    types.Register<AllySelectWindow>("AllySelectWindow");
    types.Register<AllyItemInfoGrid>("AllyItemInfoGrid");
    types.Register<AllyItemInfoContent>("AllyItemInfoContent");
    types.Register<AllyItemInfoWindow>("AllyItemInfoWindow");
    types.Register<AllyStatsWindow>("AllyStatsWindow");
    types.Register<AllyStory>("AllyStory");
    types.Register<AllyExperienceTile>("AllyExperienceTile");
    types.Register<AllyExperienceWindow>("AllyExperienceWindow");
    types.Register<ProfileInfoContent>("ProfileInfoContent");
    types.Register<RankAbilityUpgradeContent>("RankAbilityUpgradeContent");
    types.Register<ProfileShardRankContent>("ProfileShardRankContent");
    types.Register<ProfileTrainingRankContent>("ProfileTrainingRankContent");
    types.Register<AllyProfileWindow>("AllyProfileWindow");
    // The roster opener takes no argument, since its list is built from the inventory and the
    // codex.
    Windows::Register(app, ScreenWindows::ALLY_ROSTER, [] { AllySelectWindowAsset::CreateAndShowInScene(); });
    // This opener's parameter is part of its contract: whoever opens the window by this key
    // supplies the ally's content, which is moved on into the window's asset.
    Windows::Register(app, ScreenWindows::ALLY_ITEM_INFO, [](std::shared_ptr<const AllyContentData> ally) {
        AllyItemInfoWindowAsset::CreateAndShowInScene(std::move(ally));
    });
}

}  // namespace corvel
