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
    types.Register<AvatarAppearance>("AvatarAppearance");
    types.Register<AvatarEquipment>("AvatarEquipment");
    types.Register<AvatarDisplay>("AvatarDisplay");
    types.Register<AvatarDressUp>("AvatarDressUp");
    types.Register<SpriteCanvasRender>("SpriteCanvasRender");
    types.Register<PlayerProfileDisplay>("PlayerProfileDisplay");
    types.Register<SkeletalAnimationGraphic>("SkeletalAnimationGraphic");
}

}  // namespace corvel
