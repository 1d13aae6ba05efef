#include "ui/UITypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingBarDisplay.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

void RegisterUITypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<UIManager>("UIManager");
    types.Register<ClickBlocker>("ClickBlocker");
    types.Register<GenericUIAssetRoot>("GenericUIAssetRoot");
    types.Register<LoadingScreen>("LoadingScreen");
    types.Register<LoadingBarDisplay>("LoadingBarDisplay");
}

}  // namespace corvel
