#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "client/platform/LoginConfig.h"
#include "client/root/AppInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"

namespace corvel {

class Battle;
class Character;
class Inventory;
class ServerConnectionFlow;
class ConversationStateData;
class ShopCalendarEntry;

/// The conversation state that the quests folder keeps; the command table writes into it.
class ConversationStateModel {
public:
    virtual ~ConversationStateModel() = default;
    virtual void SetData(const ConversationStateData& data) = 0;
    virtual void TrackTalkedToNPC(const std::string& npcID) = 0;
};

/// The shop calendar that the shop folder keeps; the command table writes into it.
class ShopCalendarModel {
public:
    virtual ~ShopCalendarModel() = default;
    virtual void Set(const std::vector<std::shared_ptr<ShopCalendarEntry>>& entries) = 0;
};

/// The guild's level and experience as the guild cache keeps them; experience answers write into it.
class GuildProgressModel {
public:
    virtual ~GuildProgressModel() = default;
    /// Stores the guild's new level and total experience and raises the guild-changed event.
    virtual void UpdateLevelAndExperience(std::int32_t level, std::int64_t totalXp) = 0;
};

/// The quest controller's wish to follow the items the player collects, once the full list is known.
class CollectItemListener {
public:
    virtual ~CollectItemListener() = default;
    /// Called after every full item list; attaching twice must not count an item twice.
    virtual void Setup(Inventory& inventory) = 0;
};

/// What the quests hear from the folders that cannot see them: each of these calls the root's sink where
/// the event happens, and the quest controller turns it into a quest action.
class QuestEventSink {
public:
    virtual ~QuestEventSink() = default;
    /// The connection flow was made or is being destroyed; its end queues the start-up action.
    virtual void ConnectionFlowCreated(ServerConnectionFlow& flow) = 0;
    virtual void ConnectionFlowDestroyed(ServerConnectionFlow& flow) = 0;
    /// A battle of the player's was built; its win moves battle and kill quests.
    virtual void BattleCreated(const std::shared_ptr<Battle>& battle) = 0;
    /// A shop package was bought.
    virtual void PurchaseSucceeded(const std::string& packageID) = 0;
    /// A tracked page was opened.
    virtual void PageVisited(const std::string& pageID) = 0;
};

/// The root of the player's state for the whole run: the hero and the items, the account used at log-in,
/// the unlocked parts of the map, the app configuration, and the parts that feature folders keep here
/// (guild and mail caches, conversation state, quests). Created on first use.
class Corvel2 {
public:
    /// Builds one part of a new root; it runs inside the root's constructor and so must not ask for
    /// Instance.
    using PartMaker = std::function<void(Corvel2&)>;

    /// Runs the makers that the feature folders registered, in registration order.
    Corvel2();
    ~Corvel2();
    Corvel2(const Corvel2&) = delete;
    Corvel2& operator=(const Corvel2&) = delete;

    /// Lets a feature folder build its part of every root made in this application.
    static void AddPartMaker(PartMaker maker);

    static Corvel2& Instance();
    static bool InstanceExists();
    /// Forgets the instance, disposing what its parts hold, so that the next Instance builds a fresh one.
    static void ClearInstance();

    /// Read from "Config/app-info" on first use; a missing resource throws std::runtime_error.
    const AppInfo& appInfo();

    corvel::Character& character() const;
    corvel::Inventory& inventory() const;

    const std::string& highestUnlockedTerritory() const { return _highestUnlockedTerritory; }
    /// An empty value is ignored.
    void SetHighestUnlockedTerritory(const std::string& value);
    const std::string& highestUnlockedProvince() const { return _highestUnlockedProvince; }
    /// An empty value is ignored; any other raises OnMapDataUnlock, also when it did not change.
    void SetHighestUnlockedProvince(const std::string& value);

    /// A part that a feature folder keeps in the root (its guild cache, its mail cache...).
    template <class T>
    std::shared_ptr<T> Part() const {
        const std::size_t slot = engine::Application::TypeSlot<T>();
        return slot < parts.size() ? std::static_pointer_cast<T>(parts[slot]) : nullptr;
    }
    template <class T>
    void SetPart(std::shared_ptr<T> part) {
        const std::size_t slot = engine::Application::TypeSlot<T>();
        if (slot >= parts.size()) parts.resize(slot + 1);
        parts[slot] = std::move(part);
    }

    engine::Event<> OnMapDataUnlock;
    /// Raised by ClearInstance, so that parts can let go of what they subscribed to.
    engine::Event<> OnDispose;

    std::optional<LoginConfig> loginConfig;
    std::shared_ptr<ConversationStateModel> conversationState;
    std::shared_ptr<ShopCalendarModel> shopCalendar;
    std::shared_ptr<GuildProgressModel> guildProgress;
    std::shared_ptr<CollectItemListener> collectItemListener;
    std::shared_ptr<QuestEventSink> questEvents;
    std::vector<std::string> UnlockedTerritories;
    std::vector<std::string> UnlockedProvinces;

private:
    std::optional<AppInfo> _appInfo;
    std::string _highestUnlockedTerritory;
    std::string _highestUnlockedProvince;
    std::vector<std::shared_ptr<void>> parts;  // By the type's slot, so that a part is found by an index.
};

}  // namespace corvel
