/*
 * Runs a battle as a game scene, from the request that starts it to the way back to the map. A
 * server answer or the tutorial yields a Battle, which is wrapped in a BattleScene and handed to
 * the UIManager; the transition chain then starts the battle and loads its art before the scene
 * itself. Between OnPushed and OnPopped the scene listens for the outcome and the connection, and
 * ReopenInstance leads back. The window openers and the pending read are services of the
 * application, so they are not tied to one board.
 */
#include "battle_view/scene/BattleScene.h"

#include <stdexcept>
#include <typeinfo>

#include <fmt/format.h>

#include "assets/content/TutorialAssets.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/requests/BattleRequests.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/scene/BattleUpdateStrategies.h"
#include "battle_view/scene/TutorialBattle.h"
#include "battle_view/windows/BattleWindows.h"
#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "client/server/ServerErrorCode.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/async/AsyncUtil.h"
#include "ui/UIManager.h"
#include "ui/assets/SceneTransitionHandler.h"
#include "ui/audio/AudioPlayers.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/flows/InstanceUtil.h"
#include "world/maps/MapUtil.h"
#include "world/model/BaseInstance.h"

namespace corvel {

namespace {

// Services are found by type, so each function is wrapped in a struct of its own. Until one is set
// the function is empty, and callers must test it.
struct VictoryWindowOpener {
    BattleScene::VictoryWindow open;
};

struct AllyWindowOpener {
    BattleScene::AllyWindow open;
};

/// The read of the run that leads from a board back to its map, while it is queued or on its way.
struct RunReading {
    // The pointer is weak, so a request that is dropped without an answer expires by itself and
    // does not block later reads.
    std::weak_ptr<ClientRequestWithResponseHandler> request;
};

RunReading& RunReadingOnItsWay() {
    return engine::Application::Current().Service<RunReading>();
}

// The nesting sets the order: the battle's handler finishes loading the art before it passes on to
// the scene's, and the loading screen's wraps both.
std::shared_ptr<IUIAssetStateTransitionHandler> MakeBattleHandlerChain() {
    return std::make_shared<LoadingScreenTransitionHandlerWrapper>(
        std::make_shared<BattleTransitionHandlerWrapper>(
            std::make_shared<SceneTransitionHandler>(std::string(BattleScene::SCENE_NAME))));
}

// Called from the initializer list, so a null battle is refused before the scene exists; the
// methods below use it unchecked.
std::shared_ptr<corvel::Battle> RequireBattle(std::shared_ptr<corvel::Battle> battle) {
    if (!battle)
        throw std::invalid_argument(
            fmt::format("{} cannot be constructed with a null battle reference", "BattleScene"));
    return battle;
}

void ChangeTo(std::shared_ptr<GameScene> scene) {
    if (auto* manager = UIManager::Instance()) manager->LoadGameScene(std::move(scene));
}

}  // namespace

// The boss values are absent for an ordinary battle and present, perhaps empty, for a boss battle.
BattleScene::BattleScene(std::shared_ptr<corvel::Battle> battle,
                         std::shared_ptr<IBattleControllerUpdateStrategy> strategy,
                         std::optional<BossValues> bossHealths)
    : GameScene(std::string(SCENE_NAME), MakeBattleHandlerChain()),
      battle(RequireBattle(std::move(battle))),
      updateStrategy(std::move(strategy)),
      bossHealths(std::move(bossHealths)) {}

BattleScene::~BattleScene() = default;

void BattleScene::LoadFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                       const std::string& nodeID) {
    if (!instance) return;
    auto request = std::make_shared<StartBattleRequest>(instance->InstanceRef(), nodeID);
    // The handlers are static, so no scene needs to be alive when the answer comes.
    request->OnStartBattle.Add(&BattleScene::StartBattle);
    request->OnError.Add(&BattleScene::OnStartBattleError);
    SendRequest(request);
}

void BattleScene::LoadFromGroupBattleInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                                  const std::string& nodeID) {
    if (!instance) return;
    auto request = std::make_shared<StartGroupInstanceBossBattleRequest>(instance->InstanceRef(), nodeID);
    request->OnStartBossBattle.Add(&BattleScene::StartBossBattle);
    request->OnError.Add(&BattleScene::OnStartBossBattleError);
    SendRequest(request);
}

// Returns the function that lets the tutorial begin, or an empty one if the battle can't be built.
// Test it before the call, since calling an empty std::function throws.
std::function<void()> BattleScene::LoadTutorialBattle() {
    std::shared_ptr<corvel::Battle> battle;
    std::shared_ptr<TutorialBattleControllerUpdateStrategy> strategy;
    auto& allyBook = Codex::AllyBook();
    AllyBook::Content saved;
    {
        // Keys and records are paired by position, so both lists must be in the same order.
        const auto keys = allyBook.Keys();
        const auto records = allyBook.Contents();
        for (std::size_t i = 0; i < keys.size(); ++i) saved.insert_or_assign(keys[i], records[i]);
    }
    try {
        const auto asset =
            TutorialAssets::FTUETutorialAssetAsync().WaitForValue("Should have been preloaded at AutoStart");
        if (!asset) throw std::runtime_error("the first-time tutorial asset is missing");
        AllyBook::Content lent = saved;
        for (auto& ally : asset->GetAllies()) {
            if (!ally) continue;
            // The id is copied because the ally is moved away on the next line. An id already
            // present, be it from the book or from an earlier tutorial ally, is an error and not
            // an overwrite.
            const std::string id = ally->itemID;
            if (!lent.try_emplace(id, std::move(ally)).second)
                throw std::runtime_error(
                    fmt::format("the tutorial's ally \"{}\" is in the ally book already", id));
        }
        // Only while the battle is built: its allies take their looks from the book as they are made.
        allyBook.SetContent(std::move(lent));
        battle = std::make_shared<corvel::Battle>(
            std::make_shared<BattleContentData>(asset->GetBattleContent()),
            std::make_shared<BattleStateData>(asset->GetBattleState()),
            std::make_shared<TutorialBattleCompleteStrategy>(), false, BattleServices::ForProgram());
        // Restored by copy: if the next line throws, the handler below still needs the saved
        // content.
        allyBook.SetContent(saved);
        strategy = std::make_shared<TutorialBattleControllerUpdateStrategy>();
    } catch (const std::exception& error) {
        // Puts the book back whichever step failed. If it had not been changed yet, this writes
        // the same content again.
        allyBook.SetContent(std::move(saved));
        engine::Log::Error("The tutorial battle cannot be built: {}", error.what());
        return {};
    }
    ChangeTo(std::make_shared<BattleScene>(battle, strategy, std::nullopt));
    // The weak pointer lets the function outlive the strategy; after that, a call does nothing.
    return [weak = std::weak_ptr<TutorialBattleControllerUpdateStrategy>(strategy)] {
        if (const auto live = weak.lock()) live->Start = true;
    };
}

void BattleScene::SendRequest(const std::shared_ptr<ClientRequestWithResponseHandler>& request) {
    // The hold is placed before sending, so the request is never on its way without it.
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void BattleScene::StartBattle(const std::shared_ptr<corvel::Battle>& battle) {
    ChangeTo(std::make_shared<BattleScene>(battle, std::make_shared<NormalBattleControllerUpdateStrategy>(),
                                           std::nullopt));
}

void BattleScene::StartBossBattle(const std::shared_ptr<corvel::Battle>& battle,
                                  const std::optional<BossValues>& bossHealths) {
    // Missing values become an empty BossValues, so a boss battle still differs from an ordinary
    // one, where StartBattle passes nothing.
    ChangeTo(std::make_shared<BattleScene>(battle, std::make_shared<NormalBattleControllerUpdateStrategy>(),
                                           bossHealths.value_or(BossValues{})));
}

void BattleScene::OnStartBattleError(std::int16_t errorCode,
                                     const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(errorCode, reason.value_or(""));
}

void BattleScene::OnStartBossBattleError(std::int16_t errorCode,
                                         const ClientRequestWithResponseHandler::Reason& reason) {
    InstanceUtil::OnInstanceError(errorCode, reason);
}

engine::Routine BattleScene::LoadAssets() {
    auto enemies = battle->GetEnemyVisuals();
    auto effects = battle->GetEnemyParticleEffects();
    const auto allyEffects = battle->Player().GetAllyParticleEffects();
    // Each list is distinct in itself; an effect of both sides loads twice and is kept once.
    effects.insert(effects.end(), allyEffects.begin(), allyEffects.end());
    auto allies = battle->Player().GetAllyAssetIDs();
    assetCollection = std::make_shared<BattleAssetCollection>();
    co_yield AsyncUtil::AsWaitCondition(assetCollection->LoadAssets(
        std::move(allies), std::move(enemies), std::move(effects), battle->BackgroundAssetID().value_or("")));
}

// Skips the action silently if no collection has been made yet or the ally has no art, so callers
// can't count on it having run.
void BattleScene::WithAllyAssetDo(const AllyFighter& ally,
                                  const std::function<void(const AllyAsset&)>& action) const {
    if (!assetCollection || !action) return;
    if (const auto art = assetCollection->GetAlly(ally.AssetID)) action(*art);
}

void BattleScene::OnPushed() {
    GameScene::OnPushed();
    // The token ties the subscriptions below to the scene's time on the stack. Renewing it first
    // drops those of an earlier push, so no handler runs twice, and OnPopped ends them the same
    // way.
    pushed.Renew();
    battle->OnBattleWon.Add(this, &BattleScene::OnBattleWon, pushed);
    battle->OnBattleLost.Add(this, &BattleScene::OnBattleLost, pushed);
    battle->OnBattleAbort.Add(this, &BattleScene::OnBattleAbort, pushed);
    if (auto* server = Server::Instance()) {
        server->OnConnectionLostEvent.Add(this, &BattleScene::OnConnectionLost, pushed);
        server->OnReconnected.Add(this, &BattleScene::OnReconnected, pushed);
    }
}

void BattleScene::OnPopped() {
    GameScene::OnPopped();
    pushed.Renew();
}

void BattleScene::OnConnectionLost(const ServerErrorCode&) {
    // The lost queue took any read of the run with it, unanswered.
    RunReadingOnItsWay().request.reset();
}

void BattleScene::OnReconnected() {
    // The server has counted a battle left unreported as lost, and a won one is reported: either way the
    // board stands for nothing now. The map is read again unless a read is on its way already, or has
    // been answered and the map is loading, as after a dropped report.
    if (const auto* manager = UIManager::Instance();
        manager && manager->GoalScene() && manager->GoalScene().get() != this)
        return;
    ReopenInstance(*battle);
}

void BattleScene::PlayMusic() {
    MusicAudioPlayer::BattleMusic().LoadAndPlay();
}

void BattleScene::OnOptions() {
    BattleOptionsWindowAsset::CreateAndShowInScene(battle);
}

void BattleScene::Back() {
    ReopenInstance(*battle);
}

// The window opens only if there is something to show and an opener is set; otherwise a win goes
// back to the map as a loss does.
void BattleScene::OnBattleWon(const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& rewards) {
    if (loot.empty() && rewards.empty()) {
        ReopenInstance(*battle);
        return;
    }
    const auto* opener = engine::Application::Current().FindService<VictoryWindowOpener>();
    if (!opener || !opener->open) {
        ReopenInstance(*battle);
        return;
    }
    opener->open(battle, loot, rewards);
}

// FindService in OnBattleWon gives null while no holder exists. Setting an empty function turns
// the window off again.
void BattleScene::SetVictoryWindow(VictoryWindow open) {
    engine::Application::Current().Service<VictoryWindowOpener>().open = std::move(open);
}

void BattleScene::SetAllyWindow(AllyWindow open) {
    engine::Application::Current().Service<AllyWindowOpener>().open = std::move(open);
}

void BattleScene::ShowAllyWindow(std::shared_ptr<AllyFighter> ally) {
    const auto* opener = engine::Application::Current().FindService<AllyWindowOpener>();
    if (opener && opener->open)
        opener->open(std::move(ally));
    else
        engine::Log::Info("The ally window is not available yet");
}

void BattleScene::OnBattleLost(BattleResultType) {
    ReopenInstance(*battle);
}

void BattleScene::OnBattleAbort() {
    ReopenInstance(*battle);
}

// Keeps to one read at a time: going back twice before the answer sends one request. A battle
// without an instance has no map to return to, so nothing happens.
void BattleScene::ReopenInstance(const corvel::Battle& battle) {
    if (!battle.InstanceRef()) return;
    auto& reading = RunReadingOnItsWay();
    if (!reading.request.expired()) return;
    // If the run can't be opened, the player goes home instead of staying on a finished board.
    const auto request = InstanceUtil::OpenInstance(
        *battle.InstanceRef(),
        [](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { HomeUtil::GoHome(); });
    if (!request) return;
    // The answer comes in a later frame at the earliest.
    request->OnAnyResponse.Add([] { RunReadingOnItsWay().request.reset(); });
    // The record is cleared by any answer, good or bad, so a later call can ask again.
    reading.request = request;
}

// The cast throws std::bad_cast for an asset that is not a BattleScene. The asset parameter keeps
// the scene alive across the wait, and is moved away only after the last use of the scene.
engine::Routine BattleTransitionHandlerWrapper::Load(std::shared_ptr<AbstractUIAsset> asset,
                                                     IUIStack* stack) {
    auto& scene = dynamic_cast<BattleScene&>(*asset);
    // Starting comes before LoadAssets, which asks the battle for its enemies, allies and
    // background.
    scene.Battle()->StartBattle();
    co_yield scene.LoadAssets();
    co_yield innerTransitioner->Load(std::move(asset), stack);
}

// This and the two steps below add nothing and hand on the inner handler's routine as it is.
engine::Routine BattleTransitionHandlerWrapper::TurnOn(std::shared_ptr<AbstractUIAsset> asset,
                                                       IUIStack* stack) {
    return innerTransitioner->TurnOn(std::move(asset), stack);
}

engine::Routine BattleTransitionHandlerWrapper::TurnOff(std::shared_ptr<AbstractUIAsset> asset,
                                                        IUIStack* stack) {
    return innerTransitioner->TurnOff(std::move(asset), stack);
}

engine::Routine BattleTransitionHandlerWrapper::Unload(std::shared_ptr<AbstractUIAsset> asset,
                                                       IUIStack* stack) {
    return innerTransitioner->Unload(std::move(asset), stack);
}

}  // namespace corvel
