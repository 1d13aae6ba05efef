/*
 * Turns a link record into an opened window by picking a handler from the record's runtime type.
 * The handlers sit in one table held by the application, so successive links of a type share the
 * same handler object and its OnArrive listeners. ExecuteDeepLinkHandler therefore adds the
 * caller's callback just before the run and takes it off right after. A null record or a type
 * without a handler ends quietly, and the callback is not called.
 */
#include "screens/world/links/DeepLinkFactory.h"

#include <map>
#include <memory>
#include <typeindex>

#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Application.h"
#include "screens/ScreenWindows.h"
#include "screens/shop/ShopWindow.h"
#include "world/WorldWindows.h"

namespace corvel {

namespace {

/// One handler per link type for the whole run.
struct DeepLinkState {
    // Owns the handlers; GetDeepLinkHandler gives out plain pointers into it, which callers must
    // not delete.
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
        deepLinkHandlers.emplace(typeid(NPCDeepLinkInstructionData), std::make_unique<NPCDeepLinkHandler>());
        deepLinkHandlers.emplace(typeid(ShopDeepLinkInstructionData),
                                 std::make_unique<ShopDeepLinkHandler>());
    }
};

DeepLinkState& State() {
    return engine::Application::Current().Service<DeepLinkState>();
}

}  // namespace

void GoToPageDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    // The reference cast throws std::bad_cast for a record of another type. Lookup by exact type
    // rules that out for links run through the factory, but not for direct calls.
    const auto& pageID = dynamic_cast<const GoToPageDeepLinkInstructionData&>(record).pageID;
    // The same windows as the nav bar's buttons, without their click and without asking after a guild.
    if (pageID == INSTANCES_PAGE)
        Windows::Open(WorldWindows::INSTANCES, InstanceType::None);
    else if (pageID == GUILD_LIST)
        Windows::Open(ScreenWindows::GUILD_LIST);
    else if (pageID == PLAYER_PROFILE)
        Windows::Open(ScreenWindows::PLAYER_PROFILE);
    else if (pageID == RAID_LIST_PAGE)
        Windows::Open(ScreenWindows::RAID_LIST, RaidType::Public);
    else if (pageID == ALLY_SELECT_PAGE)
        Windows::Open(ScreenWindows::ALLY_ROSTER);
    else if (pageID == FORMATION_PAGE)
        Windows::Open(ScreenWindows::FORMATIONS);
    else if (pageID == QUEST_TRACKER_PAGE)
        Windows::Open(ScreenWindows::QUEST_LOG);
}

void NPCDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    const auto& npcID = dynamic_cast<const NPCDeepLinkInstructionData&>(record).npcID;
    if (const auto npc = Codex::NPCBook().Lookup(npcID)) Windows::Open(ScreenWindows::NPC_WINDOW, npc);
}

void ShopDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    const auto& link = dynamic_cast<const ShopDeepLinkInstructionData&>(record);
    const auto tab = link.tab.value_or(TownShopDisplaySection::Offers);
    // The shop opens after its state arrives, when this run of the link is over: the arrival is told to
    // whoever listens then.
    ShopWindowAsset::LoadAndShowInScene(static_cast<std::int32_t>(tab), link.packageID,
                                        [this] { OnArrive.Raise(); });
}

AbstractDeepLinkHandler* DeepLinkFactory::GetDeepLinkHandler(const DeepLinkInstructionData* record) {
    if (!record) return nullptr;
    auto& handlers = State().deepLinkHandlers;
    // The dereference makes typeid give the record's dynamic type. The match is exact, so a type
    // derived from a registered one finds nothing until it has its own entry.
    const auto found = handlers.find(typeid(*record));
    return found == handlers.end() ? nullptr : found->second.get();
}

void DeepLinkFactory::ExecuteDeepLinkHandler(const DeepLinkInstructionData* record,
                                             std::function<void()> onArrive) {
    auto* handler = GetDeepLinkHandler(record);
    if (!handler) return;
    // An empty std::function would throw when called, so it is never added as a listener.
    if (!onArrive) {
        handler->Execute(*record);
        return;
    }
    const int id = handler->OnArrive.Add(std::move(onArrive));
    try {
        handler->Execute(*record);
    } catch (...) {
        // A failed run must drop its listener too. Left on the shared handler, the callback of one
        // town link would also fire when a later town link arrives.
        handler->OnArrive.Remove(id);
        throw;
    }
    handler->OnArrive.Remove(id);
}

}  // namespace corvel
