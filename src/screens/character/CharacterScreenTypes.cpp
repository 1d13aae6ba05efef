#include "screens/character/CharacterScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/character/stats/APEStatsTile.h"
#include "screens/character/stats/ProfileStat.h"
#include "screens/character/stats/ProfileStatLayout.h"

namespace corvel {

void RegisterCharacterScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<ProfileStat>("ProfileStat");
    types.Register<APEStatsTile>("APEStatsTile");
    types.Register<ProfileStatLayout>("ProfileStatLayout");
    types.Register<StatDescriptionWindow>("StatDescriptionWindow");
    app.Resources().AddLoader(".stats", &ProfileStat::LoadStatInfo);
}

}  // namespace corvel
