#include "screens/world/links/DeepLinkFactory.h"

#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/Application.h"
#include "screens/ScreenLinks.h"
#include "world/WorldViews.h"

namespace corvel {

namespace {

/// One handler per link type for the whole run.
struct DeepLinkState {
    std::map<std::type_index, std::unique_ptr<AbstractDeepLinkHandler>> deepLinkHandlers;

    DeepLinkState() {
        deepLinkHandlers.emplace(typeid(TownDeepLinkInstructionData),
                                 std::make_unique<TownDeepLinkHandler>());
        deepLinkHandlers.emplace(typeid(TerritoryDeepLinkInstructionData),
                                 std::make_unique<TerritoryDeepLinkHandler>());
        deepLinkHandlers.emplace(typeid(InstanceDeepLinkInstructionData),
                                 std::make_unique<InstanceDeepLinkHandler>());
        deepLinkHandlers.emplace(typeid(GoToPageDeepLinkInstructionData),
                                 std::make_unique<GoToPageDeepLinkHandler>());
    }
};

DeepLinkState& State() {
    return engine::Application::Current().Service<DeepLinkState>();
}

}  // namespace

void GoToPageDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    const auto& pageID = dynamic_cast<const GoToPageDeepLinkInstructionData&>(record).pageID;
    // The same windows as the nav bar's buttons, without their click and without asking after a guild.
    auto& links = ScreenLinks::Current();
    if (pageID == INSTANCES_PAGE)
        WorldViews::Current().ShowInstancesWindow(InstanceType::None);
    else if (pageID == GUILD_LIST)
        ScreenLinks::Open(links.openGuildList, "guild list");
    else if (pageID == PLAYER_PROFILE)
        ScreenLinks::Open(links.openPlayerProfile, "player profile");
    else if (pageID == RAID_LIST_PAGE)
        ScreenLinks::Open(links.openRaidList, "raid list", RaidType::Public);
    else if (pageID == ALLY_SELECT_PAGE)
        ScreenLinks::Open(links.openAllySelect, "ally roster");
    else if (pageID == FORMATION_PAGE)
        ScreenLinks::Open(links.openFormations, "formation editor");
    else if (pageID == QUEST_TRACKER_PAGE)
        ScreenLinks::Open(links.openQuestLog, "quest log");
}

AbstractDeepLinkHandler* DeepLinkFactory::GetDeepLinkHandler(const DeepLinkInstructionData* record) {
    if (!record) return nullptr;
    auto& handlers = State().deepLinkHandlers;
    const auto found = handlers.find(typeid(*record));
    return found == handlers.end() ? nullptr : found->second.get();
}

void DeepLinkFactory::ExecuteDeepLinkHandler(const DeepLinkInstructionData* record,
                                             std::function<void()> onArrive) {
    auto* handler = GetDeepLinkHandler(record);
    if (!handler) return;
    if (!onArrive) {
        handler->Execute(*record);
        return;
    }
    const int id = handler->OnArrive.Add(std::move(onArrive));
    try {
        handler->Execute(*record);
    } catch (...) {
        handler->OnArrive.Remove(id);
        throw;
    }
    handler->OnArrive.Remove(id);
}

}  // namespace corvel
