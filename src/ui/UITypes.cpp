/*
 * Registers the UI's types with the type registry of one application and adds that application's
 * loader for .png resources. Everything goes through the application passed in and nothing is kept
 * here, so another application needs a call of its own. A type goes in by its own line, even when
 * it shares a header with another or is nested in one.
 */
#include "ui/UITypes.h"

#include "engine/core/Application.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/text/Text.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/console/Console.h"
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
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"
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

// The list is not sorted and names each type once, so look through all of it before adding one. A
// new type also needs its header among the includes above, because it is used here as a template
// argument.
void RegisterUITypes(engine::Application& app) {
    // Bound by reference, so the lines below fill the application's own registry and not a copy.
    auto& types = app.Types();
    // The manager's two described fields refer to a ClickBlocker and a ToastController; both types
    // have their own lines further down.
    types.Register<UIManager>();
    types.Register<ClickBlocker>();
    types.Register<ConsoleUI>();
    types.Register<ConsoleController>();
    types.Register<Overlay>();
    types.Register<GenericUIAssetRoot>();
    types.Register<LoadingScreen>();
    types.Register<LoadingBarDisplay>();

    types.Register<TemplateLayerID>();
    types.Register<TemplatePlaceholderID>();
    types.Register<TemplateTagID>();
    types.Register<TemplateLayer>();
    types.Register<TemplateLayerGroup>();
    types.Register<TemplateTag>();
    types.Register<TemplatePlaceholder>();
    types.Register<PlaceholderGroup>();
    types.Register<TemplatePlaceholderLayout>();
    types.Register<ParentingWorkAround>();
    types.Register<SimpleSpawnerBehaviour>();
    types.Register<SpawnedLayerParent>();
    types.Register<SpawnedInstanceRootLayerParent>();
    types.Register<TransientSceneObject>();
    // The one line that gives a name explicitly. It joins the outer and the nested type with a dot
    // where C++ writes two colons, and being a plain string it does not follow a renaming of the
    // class.
    types.Register<TransientSceneObject::DontClone>("TransientSceneObject.DontClone");
    types.Register<TransientLabel>();
    types.Register<TutorialPointer>();
    types.Register<TutorialText>();
    types.Register<TutorialCinematic>();

    types.Register<StandardCorvelButton>();
    types.Register<StandardCorvelButtonTemplate>();
    types.Register<StandardCorvelButtonSpawnerBehaviour>();

    types.Register<WindowFrameTemplate>();
    types.Register<WindowFrameSpawner>();
    types.Register<WindowFrameInset>();
    // Takes the application rather than the registry, so a window registered this way is not
    // written as a plain Register line like its neighbours.
    RegisterWindow<MessageBox>(app);
    // Declared in the same header as ClickBlocker, yet registered separately: that line names
    // ClickBlocker alone.
    types.Register<Corvel2CanvasScaler>();
    types.Register<ToastController>();
    types.Register<CloseButton>();
    types.Register<CloseButtonTemplate>();
    types.Register<LabelBannerTemplate>();
    types.Register<LabelBannerSpawner>();
    types.Register<HorizontalIncrementalNumberInput>();
    types.Register<SortingIndicator>();
    types.Register<ColumnHeader>();
    types.Register<ClickListener>();
    types.Register<LowerRightCornerPanelManager>();
    types.Register<LayoutElementAspectRatioSizer>();
    types.Register<AspectRatioLayoutElement>();
    types.Register<ImageAspectRatioFitter>();
    types.Register<AutoLayoutElement>();
    types.Register<VarnHorizontalLayoutGroup>();
    types.Register<VarnVerticalLayoutGroup>();
    types.Register<DrivenHorizontalOrVerticalLayout>();
    types.Register<FlexibleGridLayoutGroup>();
    types.Register<BottomLockingScrollRect>();
    types.Register<TextUnsafeRegion>();
    types.Register<KeepOnCanvas>();
    types.Register<MultiImageButton>();
    types.Register<MeshGraphic>();
    types.Register<BoundedCanvasViewer>();
    types.Register<CustomSlicedImage>();
    types.Register<SpriteToBoxCollider2DBoundsMapper>();
    types.Register<TabButton>();
    types.Register<Tabs>();
    types.Register<StandardCorvelTabbedContent>();
    types.Register<TabbedBarTemplate>();
    types.Register<TabbedBarSpawner>();
    types.Register<ToastSlideOut>();

    // Hands over the function itself and calls nothing yet. The key is written with its leading
    // dot.
    app.Resources().AddLoader(".png", &Theme::LoadSprite);
}

}  // namespace corvel
