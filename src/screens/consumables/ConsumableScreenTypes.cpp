/*
 * Makes the two consumable tiles known to the scene's type registry and ties each consumable
 * window's key to a function that opens it.
 */
#include "screens/consumables/ConsumableScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/consumables/InstanceAllyConsumableWindow.h"
#include "screens/consumables/PlayerConsumableWindow.h"
#include "screens/shop/CostButton.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/WorldWindows.h"

namespace corvel {

void RegisterConsumableScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<PlayerConsumableTile>();
    types.Register<InstanceAllyConsumableTile>();
    RegisterWindow<PlayerConsumableWindow>(app, WorldWindows::PLAYER_CONSUMABLES, [](std::string resource) {
        // The resource string becomes the window's resource type, which decides the consumables it
        // lists.
        PlayerConsumableWindowUIAsset::CreateAndShow(std::move(resource));
    });
    RegisterWindow<InstanceAllyConsumableWindow>(
        app, ScreenWindows::INSTANCE_ALLY_CONSUMABLES, [](std::shared_ptr<IInstanceController> controller) {
            // This one-argument overload selects the run's first ally, and throws when the run has
            // none.
            InstanceAllyConsumableWindowAsset::CreateAndShowInInstance(std::move(controller));
        });
}

}  // namespace corvel
