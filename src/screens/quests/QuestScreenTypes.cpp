/*
 * Registers three window roots with the application, each under a key, so that code can open a
 * window by its key without including its class.
 */
#include "screens/quests/QuestScreenTypes.h"

#include "client/ClientViews.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "quests/Quest.h"
#include "quests/QuestViews.h"
#include "screens/ScreenWindows.h"
#include "screens/items/ItemTile.h"
#include "screens/items/RewardTile.h"
#include "screens/items/VerticalItemsList.h"
#include "screens/quests/LevelUpWindow.h"
#include "screens/quests/QuestLootWindow.h"
#include "screens/quests/QuestTracker.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void RegisterQuestScreenTypes(engine::Application& app) {
    // The type argument is the root that lives in the window's scene, not the asset that is shown;
    // a new window here needs such a root and a key of its own.
    RegisterWindow<QuestTracker>(app, ScreenWindows::QUEST_LOG);
    RegisterWindow<QuestLootWindow>(app, QuestWindows::QUEST_LOOT);
    RegisterWindow<LevelUpWindowRoot>(app, ClientWindows::LEVEL_UP);
}

}  // namespace corvel
