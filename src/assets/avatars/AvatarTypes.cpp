#include "assets/avatars/AvatarTypes.h"

#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/AvatarEquipment.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

void RegisterAvatarTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AvatarAppearance>("AvatarAppearance");
    types.Register<AvatarEquipment>("AvatarEquipment");
}

}  // namespace corvel
