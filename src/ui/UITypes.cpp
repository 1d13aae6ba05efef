#include "ui/UITypes.h"

#include "engine/core/Application.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/hud/LowerRightCornerPanelManager.h"
#include "ui/loading/LoadingBarDisplay.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/templates/Overlay.h"
#include "ui/templates/Placeholders.h"
#include "ui/templates/Spawners.h"
#include "ui/templates/TemplateIDs.h"
#include "ui/templates/TemplateLayers.h"
#include "ui/templates/TemplateRectDriver.h"
#include "ui/templates/Transient.h"
#include "ui/templates/TransientLabel.h"
#include "ui/theme/Theme.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/AspectRatioLayout.h"
#include "ui/widgets/BoundedCanvasViewer.h"
#include "ui/widgets/CustomSlicedImage.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/LayoutGroups.h"
#include "ui/widgets/ScrollWidgets.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/Tabs.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void RegisterUITypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<UIManager>("UIManager");
    types.Register<ClickBlocker>("ClickBlocker");
    types.Register<Overlay>("Overlay");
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
    types.Register<TransientLabel>("TransientLabel");

    types.Register<StandardCorvelButton>("StandardCorvelButton");
    types.Register<StandardCorvelButtonTemplate>("StandardCorvelButtonTemplate");
    types.Register<StandardCorvelButtonSpawnerBehaviour>("StandardCorvelButtonSpawnerBehaviour");

    types.Register<WindowFrameTemplate>("WindowFrameTemplate");
    types.Register<WindowFrameSpawner>("WindowFrameSpawner");
    types.Register<WindowFrameInset>("WindowFrameInset");
    types.Register<MessageBox>("MessageBox");
    types.Register<Corvel2CanvasScaler>("Corvel2CanvasScaler");
    types.Register<ToastController>("ToastController");
    types.Register<CloseButton>("CloseButton");
    types.Register<CloseButtonTemplate>("CloseButtonTemplate");
    types.Register<LabelBannerTemplate>("LabelBannerTemplate");
    types.Register<LabelBannerSpawner>("LabelBannerSpawner");
    types.Register<HorizontalIncrementalNumberInput>("HorizontalIncrementalNumberInput");
    types.Register<SortingIndicator>("SortingIndicator");
    types.Register<ColumnHeader>("ColumnHeader");
    types.Register<ClickListener>("ClickListener");
    types.Register<LowerRightCornerPanelManager>("LowerRightCornerPanelManager");
    types.Register<LayoutElementAspectRatioSizer>("LayoutElementAspectRatioSizer");
    types.Register<AspectRatioLayoutElement>("AspectRatioLayoutElement");
    types.Register<ImageAspectRatioFitter>("ImageAspectRatioFitter");
    types.Register<AutoLayoutElement>("AutoLayoutElement");
    types.Register<VarnHorizontalLayoutGroup>("VarnHorizontalLayoutGroup");
    types.Register<VarnVerticalLayoutGroup>("VarnVerticalLayoutGroup");
    types.Register<DrivenHorizontalOrVerticalLayout>("DrivenHorizontalOrVerticalLayout");
    types.Register<FlexibleGridLayoutGroup>("FlexibleGridLayoutGroup");
    types.Register<BottomLockingScrollRect>("BottomLockingScrollRect");
    types.Register<TextUnsafeRegion>("TextUnsafeRegion");
    types.Register<KeepOnCanvas>("KeepOnCanvas");
    types.Register<MultiImageButton>("MultiImageButton");
    types.Register<MeshGraphic>("MeshGraphic");
    types.Register<BoundedCanvasViewer>("BoundedCanvasViewer");
    types.Register<CustomSlicedImage>("CustomSlicedImage");
    types.Register<SpriteToBoxCollider2DBoundsMapper>("SpriteToBoxCollider2DBoundsMapper");
    types.Register<TabButton>("TabButton");
    types.Register<Tabs>("Tabs");
    types.Register<StandardCorvelTabbedContent>("StandardCorvelTabbedContent");
    types.Register<TabbedBarTemplate>("TabbedBarTemplate");
    types.Register<TabbedBarSpawner>("TabbedBarSpawner");
    types.Register<ToastSlideOut>("ToastSlideOut");

    app.Resources().AddLoader(".png", &Theme::LoadSprite);
}

}  // namespace corvel
