#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/core/Enum.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

struct ItemContentRef;
class ItemQtyRef;
class QuestStateData;
struct ItemRewardTracking;

/// The account's lifetime counters, kept by the game server.
struct TrackingInfoStateData {
    bool firstRun = false;
    std::int32_t sessionCount = 0;
    std::int32_t battlesCompleted = 0;
    std::int32_t instancesCompleted = 0;
    std::optional<std::string> charID;

    void Describe(engine::Fields& fields);
};

CORVEL_ENUM(TrackingInfoType, std::int32_t, None = 0, FirstRun = 1, SessionCount = 2, BattlesCompleted = 3,
            InstancesCompleted = 4)

/// One counter update: an increment, or true for the first run.
struct TrackingDataHolder {
    TrackingInfoType infoType = TrackingInfoType::None;
    std::variant<std::int32_t, bool> data = 0;

    /// {"infoType":2,"data":1}: the type travels as its number.
    std::string ToJson() const;
};

/// A property value of an analytics event.
using TrackingValue = std::variant<std::string, std::int64_t, double, bool>;
using TrackingProperties = std::vector<std::pair<std::string, TrackingValue>>;

/// The hosted analytics, attribution and social-network clients. This build's stand-in keeps what it is
/// told in memory: nothing leaves the machine.
class AnalyticsClients {
public:
    virtual ~AnalyticsClients() = default;
    virtual void StartAnalytics(const std::string& projectToken, const std::string& appVersion);
    virtual void StartSession() {}
    virtual void Identify(const std::string& playerID) { identity = playerID; }
    virtual void Track(const std::string& eventName, const TrackingProperties& properties) {
        events.emplace_back(eventName, properties);
    }
    virtual void SessionStatus(bool paused, const TrackingProperties& properties) {}
    virtual void StartAttribution(const std::string& developerKey, const std::string& appID) {}
    virtual void SetCustomerUserID(const std::string& playerID) {}
    virtual void AttributionEvent(const std::string& eventName,
                                  const std::vector<std::pair<std::string, std::string>>& values) {}
    virtual void ActivateSocialApp() { ++socialActivations; }

    static AnalyticsClients& Current();

    std::string identity;
    std::vector<std::pair<std::string, TrackingProperties>> events;
    int socialActivations = 0;
};

/// The one front through which the game reports what players do, and the keeper of the account's
/// tracking counters.
class TrackingController final : public Singleton<TrackingController> {
public:
    void SetData(TrackingInfoStateData data) { stateData = std::move(data); }
    const TrackingInfoStateData& GetData() const { return stateData; }

    void Init();
    void SetInfo(const std::string& playerID);
    void StartTracking();
    void TrackEvent(const std::string& eventName, const TrackingProperties& properties);
    TrackingProperties CreateDefaultProperties() const;

    void UpdateBattlesCompleted(std::int32_t count);
    void UpdateInstancesCompleted(std::int32_t count);
    void UpdateEventState(TrackingInfoType infoType, std::variant<std::int32_t, bool> value);

    void TrackFirstRun();
    void TrackSessionStartStats();
    void TrackLevelUp(std::int32_t level);
    void TrackShopOpened(const std::string& newTab, const std::optional<std::string>& oldTab);
    void TrackVirtualPayment(const std::string& cause, const std::string& currency, std::int64_t price,
                             std::int32_t quantity, const std::string& purchasedItem,
                             const std::string& location);
    void TrackReward(const ItemRewardTracking& cause, const std::vector<ItemQtyRef>& items);
    /// "quest_interaction": the quest's new phase, its name and the gold and experience it gives.
    void TrackQuestInteraction(const QuestStateData& questState);
    /// "tutorial_step" of the type ("guided", "substep" or "triggered") with the step's number and name.
    void TrackTutorialStep(const std::string& tutorialType, std::int32_t stepNumber,
                           const std::string& stepName);

    /// The summed quantity of the entries that name the item; 0 for no list.
    static std::int64_t GetQuantityReceived(const std::vector<ItemQtyRef>* loot, const ItemContentRef& item);

    bool AnalyticsStarted() const { return analyticsStarted; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    TrackingInfoStateData stateData;
    bool analyticsStarted = false;
    float sessionStartTime = 0;
};

/// "trk_get": the account's counters, read from the start bundle.
class GetTrackingInfoRequest final : public ClientRequestWithResponseHandler {
public:
    GetTrackingInfoRequest();
    engine::Event<const TrackingInfoStateData&> OnTrackingState;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "trk_up": one counter update.
class UpdateTrackingInfoRequest final : public ClientRequestWithResponseHandler {
public:
    explicit UpdateTrackingInfoRequest(const TrackingDataHolder& dataHolder);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const TrackingDataHolder& dataHolder);
    engine::Event<bool> OnUpdateTrackingState;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel
