#include "screens/world/links/DeepLinkFactory.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>

#include "engine/core/Application.h"

namespace corvel {

namespace {

constexpr std::array PAGES{
    GoToPageDeepLinkHandler::INSTANCES_PAGE,    GoToPageDeepLinkHandler::GUILD_LIST,
    GoToPageDeepLinkHandler::PLAYER_PROFILE,    GoToPageDeepLinkHandler::RAID_LIST_PAGE,
    GoToPageDeepLinkHandler::ALLY_SELECT_PAGE,  GoToPageDeepLinkHandler::FORMATION_PAGE,
    GoToPageDeepLinkHandler::QUEST_TRACKER_PAGE};

/// One handler per link type for the whole run, and the page openers.
struct DeepLinkState {
    std::map<std::type_index, std::unique_ptr<AbstractDeepLinkHandler>> deepLinkHandlers;
    std::map<std::string, std::function<void()>, std::less<>> pageOpeners;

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
    const auto& page = dynamic_cast<const GoToPageDeepLinkInstructionData&>(record);
    auto& openers = State().pageOpeners;
    if (const auto found = openers.find(page.pageID); found != openers.end() && found->second)
        found->second();
}

void GoToPageDeepLinkHandler::SetOpener(std::string_view pageID, std::function<void()> open) {
    if (std::ranges::find(PAGES, pageID) == PAGES.end())
        throw std::invalid_argument("there is no page \"" + std::string(pageID) + "\"");
    State().pageOpeners[std::string(pageID)] = std::move(open);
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
