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

void RegisterUITypes(TypeRegistry& types) {
    types.Register<Canvas>("Canvas");
    types.Register<CanvasGroup>("CanvasGroup");
    types.Register<RectMask2D>("RectMask2D");
    types.Register<Image>("Image");
    types.Register<RawImage>("RawImage");
    types.Register<Text>("Text");
    types.Register<Button>("Button");
    types.Register<Toggle>("Toggle");
    types.Register<ToggleGroup>("ToggleGroup");
    types.Register<Slider>("Slider");
    types.Register<Scrollbar>("Scrollbar");
    types.Register<ScrollRect>("ScrollRect");
    types.Register<Dropdown>("Dropdown");
    types.Register<DropdownItem>("DropdownItem");
    types.Register<InputField>("InputField");
    types.Register<InputCaret>("InputCaret");
    types.Register<LayoutElement>("LayoutElement");
    types.Register<ContentSizeFitter>("ContentSizeFitter");
    types.Register<AspectRatioFitter>("AspectRatioFitter");
    types.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    types.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    types.Register<RowList>("RowList");
    types.Register<GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace

void RegisterEngineTypes(Application& app) {
    auto& types = app.Types();
    types.Register<RectTransform>("RectTransform");
    types.Register<AudioSource>("AudioSource");
    types.Register<AudioListener>("AudioListener");
    types.Register<SkeletonAnimation>("SkeletonAnimation");
    types.Register<AnimationPlayer>("AnimationPlayer");
    types.Register<CameraComponent>("Camera");
    types.Register<BoxCollider2D>("BoxCollider2D");
    types.Register<SpriteRenderer>("SpriteRenderer");
    types.Register<SortingGroup>("SortingGroup");
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<LineRenderer>("LineRenderer");
    types.Register<ParticleEmitter>("ParticleEmitter");
    RegisterUITypes(types);

    auto& resources = app.Resources();
    resources.AddLoader(".wav", [](const auto& file) { return AudioClip::LoadWav(file); });
    resources.AddLoader(".skel", [](const auto& file) { return SkeletonData::Load(file); });
    resources.AddLoader(".anim", [](const auto& file) { return AnimationStates::Load(file); });
    resources.AddLoader(".material", [](const auto& file) { return LoadMaterialFile(file); });
}

}  // namespace corvel::engine
