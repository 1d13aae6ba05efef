#include "screens/world/WorldScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/preinstance/PreInstanceRewards.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"

namespace corvel {

void RegisterWorldScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<ScrollMapNodeTouchHandler>("ScrollMapNodeTouchHandler");
    types.Register<ScrollMapNodeView>("ScrollMapNodeView");
    types.Register<World>("World");
    types.Register<WorldNode>("WorldNode");
    types.Register<Province>("Province");
    types.Register<ProvinceNode>("ProvinceNode");
    types.Register<Territory>("Territory");
    types.Register<TerritoryNode>("TerritoryNode");
    types.Register<Town>("Town");
    types.Register<TownButton>("TownButton");
    types.Register<TownIcon>("TownIcon");
    types.Register<PreInstanceSelectDisplay>("PreInstanceSelectDisplay");
    types.Register<PreInstanceFormationItem>("PreInstanceFormationItem");
    types.Register<PreInstanceRewardsDisplay>("PreInstanceRewardsDisplay");
}

}  // namespace corvel
