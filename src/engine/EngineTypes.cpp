/*
 * Makes the engine's component types and asset formats known to an application.
 * RegisterEngineTypes fills two tables of the application it is given: the type registry, with the
 * UI types added by a helper, and the resource store, with one loader per file extension. No asset
 * is read here; a loader does its work only when it is called. A new engine component or file
 * format needs its own line here.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Slot.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {

namespace {

// Works on the registry that RegisterEngineTypes passes in, so UI types and scene types land in
// the same table.
void RegisterUITypes(TypeRegistry& types) {
    types.Register<Canvas>();
    types.Register<CanvasGroup>();
    types.Register<RectMask2D>();
    types.Register<Image>();
    types.Register<RawImage>();
    types.Register<Text>();
    types.Register<Button>();
    types.Register<Toggle>();
    types.Register<ToggleGroup>();
    types.Register<Slider>();
    types.Register<Scrollbar>();
    types.Register<ScrollRect>();
    types.Register<Dropdown>();
    types.Register<DropdownItem>();
    types.Register<InputField>();
    types.Register<InputCaret>();
    types.Register<LayoutElement>();
    types.Register<ContentSizeFitter>();
    types.Register<AspectRatioFitter>();
    types.Register<HorizontalLayoutGroup>();
    types.Register<VerticalLayoutGroup>();
    types.Register<RowList>();
    types.Register<Slot>();
    types.Register<GridLayoutGroup>();
}

}  // namespace

void RegisterEngineTypes(Application& app) {
    // Bound by reference: a copy would take the registrations and be dropped on return.
    auto& types = app.Types();
    types.Register<RectTransform>();
    types.Register<AudioSource>();
    types.Register<AudioListener>();
    types.Register<SkeletonAnimation>();
    types.Register<AnimationPlayer>();
    // The one call that passes a name, and that name differs from the class name.
    types.Register<CameraComponent>("Camera");
    types.Register<BoxCollider2D>();
    types.Register<SpriteRenderer>();
    types.Register<SortingGroup>();
    types.Register<MeshRenderer>();
    types.Register<LineRenderer>();
    types.Register<ParticleEmitter>();
    RegisterUITypes(types);

    auto& resources = app.Resources();
    // The lambdas capture nothing, so they can outlive this call, and their generic parameter
    // accepts whatever file type the store passes.
    resources.AddLoader(".wav", [](const auto& file) { return AudioClip::LoadWav(file); });
    resources.AddLoader(".skel", [](const auto& file) { return SkeletonData::Load(file); });
    // AnimationStates::Load throws std::runtime_error when the file cannot be read or parsed, and
    // the lambda lets that through.
    resources.AddLoader(".anim", [](const auto& file) { return AnimationStates::Load(file); });
    resources.AddLoader(".material", [](const auto& file) { return LoadMaterialFile(file); });
}

}  // namespace corvel::engine
