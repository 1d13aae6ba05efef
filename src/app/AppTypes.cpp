/*
 * Makes the start-up component and the control schemes known to the application's type registry,
 * on which RegisterGameTypes calls this last, after the types of the other folders.
 */
#include "app/AppTypes.h"

#include "app/startup/AutoStart.h"
#include "app/startup/ControlScheme.h"
#include "app/startup/SingletonInitalizer.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

void RegisterAppTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AutoStart>();
    types.Register<SingletonInitalizer>();
    types.Register<BaseControlScheme>();
    types.Register<IosControlScheme>();
    types.Register<AndroidControlScheme>();
}

}  // namespace corvel
