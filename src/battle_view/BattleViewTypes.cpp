#include "battle_view/BattleViewTypes.h"

#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/RaidBossRenderer.h"
#include "battle_view/fighters/SkeletalAnimatedFighterRenderer.h"
#include "battle_view/fighters/StateAnimatedFighterRenderer.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

void RegisterBattleViewTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<DefaultFighterRenderer>("DefaultFighterRenderer");
    types.Register<SkeletalAnimatedFighterRenderer>("SkeletalAnimatedFighterRenderer");
    types.Register<StateAnimatedFighterRenderer>("StateAnimatedFighterRenderer");
    types.Register<RaidBossRenderer>("RaidBossRenderer");
}

}  // namespace corvel
