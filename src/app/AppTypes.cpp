#include "app/AppTypes.h"

#include "app/startup/AutoStart.h"
#include "app/startup/ControlScheme.h"
#include "app/startup/SingletonInitalizer.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

void RegisterAppTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AutoStart>("AutoStart");
    types.Register<SingletonInitalizer>("SingletonInitalizer");
    types.Register<BaseControlScheme>("BaseControlScheme");
    types.Register<IosControlScheme>("IosControlScheme");
    types.Register<AndroidControlScheme>("AndroidControlScheme");
}

}  // namespace corvel
