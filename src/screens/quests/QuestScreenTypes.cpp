#include "screens/quests/QuestScreenTypes.h"

#include "client/ClientViews.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "quests/Quest.h"
#include "quests/QuestViews.h"
#include "screens/ScreenWindows.h"
#include "screens/quests/LevelUpWindow.h"
#include "screens/quests/QuestLootWindow.h"
#include "screens/quests/QuestTracker.h"

namespace corvel {

void RegisterQuestScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<QuestTracker>("QuestTracker");
    types.Register<QuestTrackerTile>("QuestTrackerTile");
    types.Register<QuestLootWindow>("QuestLootWindow");
    types.Register<LevelUpWindowRoot>("LevelUpWindowRoot");
    Windows::Register(app, ScreenWindows::QUEST_LOG, [] { QuestTrackerAsset::CreateAndShowInScene(); });
    Windows::Register(app, QuestWindows::QUEST_LOOT, [](std::shared_ptr<Quest> quest) {
        QuestLootWindowAsset::CreateAndShowInScene(std::move(quest));
    });
    Windows::Register(app, ClientWindows::LEVEL_UP,
                      [](std::int32_t levelsGained) { LevelUpWindow::CreateAndShowInScene(levelsGained); });
}

}  // namespace corvel
