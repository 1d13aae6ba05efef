#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/battle/BattleRecords.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Enum.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

struct ItemContentRef;
class AllyItem;
class BaseInstanceContentData;
class ItemQtyRef;
class QuestStateData;
class ShopPackageContentData;
struct ItemRewardTracking;

CORVEL_ENUM(TrackingInstanceComplete, std::int32_t, Win = 0, Quit = 1, Lose = 2)

/// The record of a finished battle, built by the battle when it reports its result.
struct BattleCompleteTracking {
    InstanceType instanceType = InstanceType::None;
    std::shared_ptr<const BaseInstanceContentData> instanceContentData;
    std::shared_ptr<const BattleContentData> battleContent;
    std::string nodeID;
    float duration = 0;
    std::int32_t kills = 0;
    std::int32_t attacksUsed = 0;
    std::int64_t damageDealt = 0;
    std::int64_t damageReceived = 0;
    BattleResultType result = BattleResultType::None;
};

/// Where and why a purchase was made.
class ITracking {
public:
    virtual ~ITracking() = default;
    virtual std::string TrackingCause() const = 0;
    virtual std::string TrackingLocation() const = 0;
};

/// A product as the mobile store describes it.
struct StoreProduct {
    double localizedPrice = 0;
    std::string isoCurrencyCode;
};

/// The mobile store's products; the shop provides it as an application service once its store is set up.
class StoreProductCatalog {
public:
    virtual ~StoreProductCatalog() = default;
    virtual std::optional<StoreProduct> FindProduct(const std::string& productID) const = 0;
};

/// What the store tells of one product for a payment event.
struct IAPPaymentInfo {
    std::string baseCost;
    double amount = 0;
    std::string currency;
    std::string offerName;
};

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
    /// Puts the platform's clients in place of the in-memory stand-in.
    static void Install(std::shared_ptr<AnalyticsClients> clients);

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

    /// "payment" of a real-money package; nothing without a cost, a store entry or, on mobile, a product.
    void TrackIAPPayment(const ShopPackageContentData& shopPackageContentData);
    /// The store information of a product; none when the store knows too little of it.
    static std::optional<IAPPaymentInfo> GetIAPInfo(const std::string& productID);
    /// "gems_payment" or "virtual_payment" of a package bought for game currency.
    void TrackVirtualPayment(const ShopPackageContentData& shopPackageContentData,
                             const ITracking& trackingData, std::int32_t quantity);
    void TrackGuildCreatePayment();
    /// The gold paid to level the ally; after the level-up has been applied, alreadyLeveled is true.
    void TrackAllyExperiencePayment(const AllyItem& ally, bool alreadyLeveled);

    /// Nothing without the instance's content record.
    void TrackInstanceStart(InstanceType instanceType, const BaseInstanceContentData* contentData);
    void TrackInstanceCompleted(InstanceType instanceType, TrackingInstanceComplete instanceComplete,
                                const BaseInstanceContentData* contentData);
    void TrackBattleStart(InstanceType instanceType, const BaseInstanceContentData* instanceContentData,
                          const BattleContentData* battleContent, const std::string& nodeID);
    /// The loot may be none.
    void TrackBattleEnd(const BattleCompleteTracking& completeTracking, const std::vector<ItemQtyRef>* loot);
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
    /// Runs one report; a failing one is logged, so that analytics never aborts the answer that reports.
    template <class Report>
    static void Safely(std::string_view eventName, Report&& report);
    void SendRewards(const ItemRewardTracking& cause, const std::vector<ItemQtyRef>& items);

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
