#include "engine/EngineTypes.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel::engine {

void RegisterEngineTypes(Application& app) {
    auto& types = app.Types();
    types.Register<RectTransform>("RectTransform");
    types.Register<AudioSource>("AudioSource");
    types.Register<AudioListener>("AudioListener");
    types.Register<SkeletonAnimation>("SkeletonAnimation");
    types.Register<AnimationPlayer>("AnimationPlayer");

    auto& resources = app.Resources();
    resources.AddLoader(".wav", [](const auto& file) { return AudioClip::LoadWav(file); });
    resources.AddLoader(".skel", [](const auto& file) { return SkeletonData::Load(file); });
    resources.AddLoader(".anim", [](const auto& file) { return AnimationStates::Load(file); });
}

}  // namespace corvel::engine
