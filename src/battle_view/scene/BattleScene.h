#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/requests/GroupBattleRequests.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/battle/BattleRecords.h"
#include "engine/core/Lifetime.h"
#include "ui/assets/GameScene.h"
#include "ui/assets/IUIAssetStateTransitionHandler.h"

namespace corvel {

class AllyAsset;
class AllyFighter;
class BaseInstance;
class Battle;
class BattleAssetCollection;
class IBattleControllerUpdateStrategy;
class ItemQtyRef;
struct ServerErrorCode;

/// The screen of one battle. It asks the server to start the battle behind the loading screen, carries
/// the battle into the "Battle" scene with its art loaded, and sends the player on when the battle ends:
/// to the victory window when it brought something, else back to the instance.
class BattleScene final : public GameScene {
public:
    static constexpr std::string_view SCENE_NAME = "Battle";

    /// Throws std::invalid_argument for a missing battle. Boss healths mark a co-operative boss battle.
    BattleScene(std::shared_ptr<corvel::Battle> battle,
                std::shared_ptr<IBattleControllerUpdateStrategy> strategy,
                std::optional<BossValues> bossHealths);
    ~BattleScene() override;

    /// Starts the battle of an ordinary instance node.
    static void LoadFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                     const std::string& nodeID);
    /// Starts the co-operative boss battle of a group instance's node.
    static void LoadFromGroupBattleInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                                const std::string& nodeID);
    /// Builds the guided tutorial's first battle from the first-time asset, lending its allies to the ally
    /// book only while the battle is built, and opens its scene. The returned action lets the scripted
    /// battle begin. When the asset is not in yet, or its records do not read, nothing is built: the
    /// failure is logged and there is no action.
    static std::function<void()> LoadTutorialBattle();
    /// Queues the request with the loading screen held until any answer.
    static void SendRequest(const std::shared_ptr<ClientRequestWithResponseHandler>& request);
    static void StartBattle(const std::shared_ptr<corvel::Battle>& battle);
    /// A start answer without healths still makes a boss battle, with none known yet: the damage reports
    /// then learn them, and the kill can be confirmed.
    static void StartBossBattle(const std::shared_ptr<corvel::Battle>& battle,
                                const std::optional<BossValues>& bossHealths);
    static void OnStartBattleError(std::int16_t errorCode,
                                   const ClientRequestWithResponseHandler::Reason& reason);
    static void OnStartBossBattleError(std::int16_t errorCode,
                                       const ClientRequestWithResponseHandler::Reason& reason);

    const std::shared_ptr<corvel::Battle>& Battle() const { return battle; }
    const std::shared_ptr<IBattleControllerUpdateStrategy>& UpdateStrategy() const { return updateStrategy; }
    const std::optional<BossValues>& BossHealths() const { return bossHealths; }
    /// The battle's art; none until the loading step has made it.
    const std::shared_ptr<BattleAssetCollection>& AssetCollection() const { return assetCollection; }

    /// Makes the battle's art collection and loads every piece of it; ends when all loads have ended.
    engine::Routine LoadAssets();
    /// Runs the action with the ally's portrait art, when the battle has it.
    void WithAllyAssetDo(const AllyFighter& ally, const std::function<void(const AllyAsset&)>& action) const;

    using VictoryWindow = std::function<void(const std::shared_ptr<corvel::Battle>&,
                                             const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&)>;
    /// The window that a won battle with loot or rewards opens, set by the screens: it leads back to the
    /// instance itself. Without one, a win goes straight back.
    static void SetVictoryWindow(VictoryWindow open);
    using AllyWindow = std::function<void(std::shared_ptr<AllyFighter>)>;
    /// The window of an ally's details that a tap on its panel opens, set by the screens.
    static void SetAllyWindow(AllyWindow open);
    /// Opens the ally's details; without a window set, the tap is only logged.
    static void ShowAllyWindow(std::shared_ptr<AllyFighter> ally);
    /// Back from the ended battle to its instance's map. Where the instance cannot be read the player goes
    /// home, from where its node opens the run again, rather than staying on a finished board. While one
    /// read of the run is on its way, another is not sent.
    static void ReopenInstance(const corvel::Battle& battle);

    /// Opens the battle's options window; the HUD's settings button leads here.
    void OnOptions();
    /// Back to the instance; the battle is not reported.
    void Back() override;
    void PlayMusic() override;

protected:
    void OnPushed() override;
    void OnPopped() override;

private:
    void OnBattleWon(const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& rewards);
    void OnBattleLost(BattleResultType resultType);
    void OnBattleAbort();
    void OnConnectionLost(const ServerErrorCode& code);
    void OnReconnected();

    std::shared_ptr<corvel::Battle> battle;
    /// From the push to the pop: what the scene hears of the battle and the server.
    engine::Lifetime pushed;
    std::shared_ptr<IBattleControllerUpdateStrategy> updateStrategy;
    std::optional<BossValues> bossHealths;
    std::shared_ptr<BattleAssetCollection> assetCollection;
};

/// Puts the battle's own loading in front of the scene's: the battle starts and its art is loaded before
/// the "Battle" scene itself.
class BattleTransitionHandlerWrapper final
    : public IUIAssetStateTransitionHandler,
      public std::enable_shared_from_this<BattleTransitionHandlerWrapper> {
public:
    explicit BattleTransitionHandlerWrapper(std::shared_ptr<IUIAssetStateTransitionHandler> innerTransitioner)
        : innerTransitioner(std::move(innerTransitioner)) {}

    std::string Name() const override {
        return innerTransitioner->Name() + " loaded with extra battle loading logic";
    }
    /// Throws std::bad_cast for an asset that is not a battle scene.
    engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

private:
    std::shared_ptr<IUIAssetStateTransitionHandler> innerTransitioner;
};

}  // namespace corvel
