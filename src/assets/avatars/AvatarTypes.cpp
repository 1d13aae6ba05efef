/*
 * Enters the avatar figures' components in the type registry of the application passed in, so each
 * application needs its own call. A further component that scene files or templates are to name
 * has to be added to this list as well.
 */
#include "assets/avatars/AvatarTypes.h"

#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/AvatarEquipment.h"
#include "assets/avatars/PlayerProfileDisplay.h"
#include "assets/avatars/SkeletalAnimationGraphic.h"
#include "assets/avatars/SpriteCanvasRender.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

void RegisterAvatarTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AvatarAppearance>();
    types.Register<AvatarEquipment>();
    types.Register<AvatarDisplay>();
    types.Register<AvatarDressUp>();
    types.Register<SpriteCanvasRender>();
    types.Register<PlayerProfileDisplay>();
    types.Register<SkeletalAnimationGraphic>();
}

}  // namespace corvel
