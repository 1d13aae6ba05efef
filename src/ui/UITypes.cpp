#include "ui/UITypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingBarDisplay.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/templates/Placeholders.h"
#include "ui/templates/Spawners.h"
#include "ui/templates/TemplateIDs.h"
#include "ui/templates/TemplateLayers.h"
#include "ui/templates/TemplateRectDriver.h"
#include "ui/templates/Transient.h"

namespace corvel {

void RegisterUITypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<UIManager>("UIManager");
    types.Register<ClickBlocker>("ClickBlocker");
    types.Register<GenericUIAssetRoot>("GenericUIAssetRoot");
    types.Register<LoadingScreen>("LoadingScreen");
    types.Register<LoadingBarDisplay>("LoadingBarDisplay");

    types.Register<TemplateLayerID>("TemplateLayerID");
    types.Register<TemplatePlaceholderID>("TemplatePlaceholderID");
    types.Register<TemplateTagID>("TemplateTagID");
    types.Register<TemplateLayer>("TemplateLayer");
    types.Register<TemplateLayerGroup>("TemplateLayerGroup");
    types.Register<TemplateTag>("TemplateTag");
    types.Register<TemplatePlaceholder>("TemplatePlaceholder");
    types.Register<PlaceholderGroup>("PlaceholderGroup");
    types.Register<TemplatePlaceholderLayout>("TemplatePlaceholderLayout");
    types.Register<ParentingWorkAround>("ParentingWorkAround");
    types.Register<SimpleSpawnerBehaviour>("SimpleSpawnerBehaviour");
    types.Register<SpawnedLayerParent>("SpawnedLayerParent");
    types.Register<SpawnedInstanceRootLayerParent>("SpawnedInstanceRootLayerParent");
    types.Register<TransientSceneObject>("TransientSceneObject");
    types.Register<TransientSceneObject::DontClone>("TransientSceneObject.DontClone");
}

}  // namespace corvel
