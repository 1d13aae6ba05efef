/*
 * Binds one battle to the views of its scene and serves them until the scene goes. OnSetup takes
 * the battle, its art and the boss healths from the scene asset; Setup then connects the views in
 * order, subscribes to the battle's events and starts the strategy's routine last. In a boss
 * battle the losses seen on enemies add up in damagesDealt and go to the server, and a boss's sum
 * is dropped once an answer names that boss. LateUpdate refits the backdrop whenever the camera or
 * the screen has changed. Destruction raises OnFinalCleanup, which ends the boss reports and lets
 * go of the art.
 */
#include "battle_view/scene/BattleSceneController.h"

#include <algorithm>
#include <limits>

#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/EndPhases.h"
#include "battle/phases/TurnPhases.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/effects/BattleEffectsRenderer.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/scene/BattleDelaySources.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/scene/BattleUpdateStrategies.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "client/server/Server.h"
#include "data/time/SecondTimer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel {

namespace {

// The clock, in seconds, that lastUpdated is taken from and UPDATE_TIME is measured against.
double RealTime() {
    return engine::Application::Current().Time().realTime;
}

/// A boss's health from the server fits the fighter's 32 bits by saturating: a huge health must stay
/// alive, not wrap round to a dead one.
std::int32_t NarrowHealth(std::int64_t health) {
    // The clamp works in 64 bits and comes before the cast: 3,000,000,000 becomes 2,147,483,647,
    // where a bare cast would wrap to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        health, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// The references read with Optional may be absent from a scene, so the code below tests each
// before use. The battle controller, the board, the canvas, the effects renderer and the allies
// panel are dereferenced without a test, so a scene must supply them.
void BattleSceneController::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("battleController", battleController);
    fields("allyAssetCollectionController", allyAssetCollectionController);
    fields("monsterAssetCollectionController", monsterAssetCollectionController);
    fields("board", board);
    fields("background", background);
    fields.Optional("allyAbilityButtonGroup", allyAbilityButtonGroup);
    fields.Optional("playerAbilityButtonGroup", playerAbilityButtonGroup);
    fields("battleUI", battleUI);
    fields("battleEffectsRenderer", battleEffectsRenderer);
    fields("alliesPanel", alliesPanel);
    fields.Optional("allyHurtFullScreenEffect", allyHurtFullScreenEffect);
}

void BattleSceneController::OnSetup() {
    const auto scene = TypedAsset();
    // The placeholder's node, where there is one, becomes the root under which delay sources are
    // searched; otherwise Setup falls back to this controller's own node.
    if (auto* placeholder = scene->PlaceholderIfMade())
        sceneRoot = engine::Ref<engine::Node>(&placeholder->Owner());
    Setup(scene->Battle(), scene->AssetCollection(), scene->BossHealths());
}

void BattleSceneController::Setup(std::shared_ptr<corvel::Battle> newBattle,
                                  std::shared_ptr<BattleAssetCollection> newAssetCollection,
                                  std::optional<BossValues> newBossHealths) {
    // Thrown before any member changes. Missing art is no error: a fresh collection stands in, so
    // later code can use assetCollection without a test.
    if (!newBattle) throw std::invalid_argument("BattleSceneController::Setup needs a battle");
    if (!newAssetCollection) newAssetCollection = std::make_shared<BattleAssetCollection>();
    // Losses counted for an earlier battle must not be reported for this one.
    damagesDealt.clear();
    battle = std::move(newBattle);
    assetCollection = std::move(newAssetCollection);
    bossHealths = std::move(newBossHealths);
    if (!sceneRoot) sceneRoot = engine::Ref<engine::Node>(&Owner());

    // The fighter views find their art and their tiles as they are made, so the lookups and the board
    // come before the battle controller; the battle moves only once everything below is bound.
    BindArtLookups();
    // This pointer shares ownership of the battle while pointing at its board, so whoever holds
    // the board keeps the whole battle alive.
    board->Setup(std::shared_ptr<corvel::Board>(battle, &battle->Board()));
    battleController->Setup(battle);
    battleUI->Setup(this);
    // The sorter is given whatever background refers to, so the art's backdrop has to take its
    // place before the sorting.
    PlaceBackground();
    visualSorter.SortBattleVisuals(*battleController, background.Get());
    SetupAbilityButtonGroups();
    battleEffectsRenderer->Setup();
    battle->OnEnterPhase().Add(this, &BattleSceneController::OnEnterPhase);
    // Raised from OnDestroy, when handlers tied to this controller no longer run: the clean-up is untied.
    OnFinalCleanup.Add([this] { Cleanup(); });
    SetupAlliesPanel();
    battle->OnRequestDelays.Add(this, &BattleSceneController::ProvideBattleDelays);
    for (const auto& ally : *battle->Player().Allies())
        if (ally) ally->OnFighterHealthChanged.Add(this, &BattleSceneController::OnAllyHealthChanged);
    // The optional itself marks a boss battle: an empty map of healths still starts the sync.
    if (bossHealths) StartBossDamageSync();
    if (auto routine = BattleUpdate())
        engine::Scheduler::Of(engine::Application::Current()).Start(*this, std::move(*routine));
}

// One collection serves both lookups, seen once through its ally side and once through its monster
// side.
void BattleSceneController::BindArtLookups() {
    allyAssetCollectionController->Setup(std::static_pointer_cast<IAllyAssetCollection>(assetCollection));
    monsterAssetCollectionController->Setup(
        std::static_pointer_cast<IMonsterAssetCollection>(assetCollection));
}

// Puts a copy of the art's backdrop under this node and switches the scene's own off. Without
// backdrop art the scene's own stays in use.
void BattleSceneController::PlaceBackground() {
    const auto& backdrop = assetCollection->Background();
    if (!backdrop) return;
    auto copy = engine::Instantiate(*backdrop, &Owner(), true);
    copy->SetActive(true);
    if (auto* own = background.Get(); own && own != copy.get()) {
        // Centred across where the camera looks, as the scene's own backdrop is, so that the widest
        // window shows no edge of it; its height is the picture's own.
        const glm::vec3 place = copy->LocalPosition();
        copy->SetLocalPosition({own->LocalPosition().x, place.y, place.z});
        own->SetActive(false);
    }
    background = engine::Ref<engine::Node>(copy.get());
    // Kept as the base of every later fit; growing from an already grown scale would compound.
    backgroundScale = copy->LocalScale();
    // A size of zero matches no visible screen, so the next LateUpdate cannot take the new
    // backdrop for one already fitted.
    fittedScreen = glm::vec2(0);
}

void BattleSceneController::LateUpdate() {
    CoverTheScreenWithBackground();
}

// Sends a ray through each corner of the screen to the picture's plane and takes the largest ratio
// of a hit beyond an edge to that edge. With the edge at x = 5 and a hit at x = 6, grow is 1.2.
// Hits inside the picture leave it at 1, so the backdrop never falls below its own scale.
void BattleSceneController::CoverTheScreenWithBackground() {
    auto* backdrop = background.Get();
    const auto* main = engine::CameraComponent::Main();
    const auto* picture = backdrop ? backdrop->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!main || !picture || !backdrop->ActiveInHierarchy()) return;
    const engine::Camera camera =
        main->View(engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize());
    // Exact comparison is enough, because both values are stored copies from the last fit: while
    // neither changes, no frame pays for a refit.
    if (camera.position == fittedCameraAt && camera.viewport == fittedScreen) return;
    const engine::Rect bounds = picture->LocalBounds();
    // Returning before the two values are stored means the fit is tried again on the next frame,
    // until the picture has a size.
    if (bounds.Empty()) return;
    fittedCameraAt = camera.position;
    fittedScreen = camera.viewport;
    // The base scale goes back first, since the hits are measured in the picture's units: under
    // the last fit's growth they would seem to lie further in than they do.
    backdrop->SetLocalScale(backgroundScale);
    // Where the screen's corners meet the picture's plane, in the picture's own units.
    const glm::vec3 normal = backdrop->WorldRotation() * glm::vec3(0, 0, 1);
    float grow = 1;
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(camera.viewport.x, 0),
                                   glm::vec2(0, camera.viewport.y), camera.viewport}) {
        const auto hit = camera.ScreenPointToRay(corner).HitPlane(backdrop->WorldPosition(), normal);
        // A corner whose ray misses the plane makes no demand on the size.
        if (!hit) continue;
        const glm::vec3 local = backdrop->InverseTransformPoint(*hit);
        // An edge moves outward under growth only when it lies on its own side of the pivot, hence
        // the sign tests. For the lower edges both numbers are negative, so -6 / -5 also gives
        // 1.2.
        if (local.x > bounds.max.x && bounds.max.x > 0) grow = std::max(grow, local.x / bounds.max.x);
        if (local.x < bounds.min.x && bounds.min.x < 0) grow = std::max(grow, local.x / bounds.min.x);
        if (local.y > bounds.max.y && bounds.max.y > 0) grow = std::max(grow, local.y / bounds.max.y);
        if (local.y < bounds.min.y && bounds.min.y < 0) grow = std::max(grow, local.y / bounds.min.y);
    }
    // A hair more than the corners need, so that rounding leaves no seam of the clear colour at an edge.
    if (grow > 1) grow += 0.005f;
    // One factor for both axes keeps the picture's proportions; depth keeps its own scale.
    backdrop->SetLocalScale(backgroundScale * glm::vec3(grow, grow, 1));
}

void BattleSceneController::SetupAbilityButtonGroups() {
    auto& player = battle->Player();
    if (auto* allies = allyAbilityButtonGroup.Get()) allies->Setup(player.AllyAbilities().shared_from_this());
    if (auto* hero = playerAbilityButtonGroup.Get()) hero->Setup(player.PlayerAbilities().shared_from_this());
}

void BattleSceneController::DecorateAbilityButtons(const BattlePhasePtr& phase) {
    if (!dynamic_cast<const WaitToChooseAttackPhase*>(phase.get())) return;
    const auto* turn = battle->CurrentTurn();
    if (!turn || turn->TurnType() != TeamType::Player) return;
    if (auto* allies = allyAbilityButtonGroup.Get()) allies->DecorateButtons();
    if (auto* hero = playerAbilityButtonGroup.Get()) hero->DecorateButtons();
}

void BattleSceneController::SetupAlliesPanel() {
    alliesPanel->Setup(*battle->Player().Allies(), assetCollection.get());
    for (auto* panel : alliesPanel->GetAllyPanels()) {
        auto* button = panel->GetComponent<engine::Button>();
        if (!button) continue;
        // The ally is looked up at the tap, not now: a panel that has since been given another
        // ally opens that one's details, and a panel that is gone or empty does nothing.
        const engine::Ref<AllyPanel> shown(panel);
        button->OnClick.Add(panel->shared_from_this(), [shown] {
            auto* live = shown.Get();
            auto* ally = live ? live->Ally() : nullptr;
            if (ally)
                BattleScene::ShowAllyWindow(std::static_pointer_cast<AllyFighter>(ally->shared_from_this()));
        });
    }
}

void BattleSceneController::OnEnterPhase(const BattlePhasePtr& phase) {
    DecorateAbilityButtons(phase);
    if (dynamic_cast<const CompleteBattlePhase*>(phase.get()))
        engine::Scheduler::Of(engine::Application::Current()).Start(*this, battleUI->FadeOut());
}

void BattleSceneController::OnAllyHealthChanged(AbstractFighter*,
                                                const std::shared_ptr<DamageValues>& damageValues) {
    // Losses are negative amounts, so healing, a change of zero and a change without values raise
    // no hurt effect.
    if (!damageValues || damageValues->amountChanged >= 0) return;
    if (auto* hurt = allyHurtFullScreenEffect.Get()) hurt->OnHurt();
}

std::optional<engine::Routine> BattleSceneController::BattleUpdate() {
    const auto scene = TypedAsset();
    const auto strategy = scene ? scene->UpdateStrategy() : nullptr;
    if (!strategy) return std::nullopt;
    // The card group is optional in the scene, so a strategy must accept null for it.
    return strategy->BattleUpdate(battleController.Get(), battleUI.Get(), allyAbilityButtonGroup.Get());
}

void BattleSceneController::ProvideBattleDelays(corvel::Battle& requester,
                                                const std::function<void(BattleRoutine)>& addDelay) {
    auto* root = sceneRoot.Get();
    if (!root) return;
    // The sources are looked up afresh at each request, so views that appear during the battle are
    // asked too.
    for (auto* source : BattleDelaySources::Of(engine::Application::Current()).Under(*root))
        source->ProvideBattleDelays(requester, addDelay);
}

// All waves are subscribed at once, and each reports its own start later. Without a second timer
// the reports still go out with each hit; only the idle tick is missing.
void BattleSceneController::StartBossDamageSync() {
    for (const auto& wave : battle->Waves()) wave->OnWaveStart.Add(this, &BattleSceneController::OnWaveStart);
    if (auto* timer = SecondTimer::Instance())
        timer->OnEachSecond.Add(this, &BattleSceneController::OnEachSecond);
}

void BattleSceneController::OnWaveStart(const std::shared_ptr<EnemyList>& enemies) {
    currentWaveEnemies = enemies ? *enemies : EnemyList{};
    for (const auto& enemy : *currentWaveEnemies) {
        if (!enemy) continue;
        // A boss that the server has not named keeps the health it already has.
        if (const auto health = bossHealths->find(enemy->FighterID); health != bossHealths->end())
            enemy->SetBossCurrentHealth(NarrowHealth(health->second));
        // Subscribed after the server's health is set, so that this adjustment cannot be counted
        // as the player's damage.
        enemy->OnFighterHealthChanged.Add(this, &BattleSceneController::OnEnemyHealthChanged);
        followedEnemies.push_back(enemy);
    }
}

void BattleSceneController::OnEnemyHealthChanged(AbstractFighter* fighter,
                                                 const std::shared_ptr<DamageValues>& damageValues) {
    if (!fighter || !damageValues || damageValues->amountChanged >= 0) return;
    // Widened before the sign is turned, because the lowest 32-bit number has no positive
    // counterpart in 32 bits. Sums are kept per FighterID: hits of -30 and -20 make 50.
    damagesDealt[fighter->FighterID] += -static_cast<std::int64_t>(damageValues->amountChanged);
    SendGroupBossBattleDamage();
}

// Sends what damagesDealt holds, even when it is empty, so the idle tick also brings in fresh
// healths. The sums are not cleared here: a report that gets no answer is carried again by the
// next one.
void BattleSceneController::SendGroupBossBattleDamage() {
    auto request = std::make_shared<DoDamageAtGroupBattleRequest>(damagesDealt);
    request->OnDoDamage.Add(this, &BattleSceneController::OnDoDamage);
    if (auto* server = Server::Instance()) server->SendRequest(request);
    // Stamped even when there is no server, so the tick spaces its attempts either way.
    lastUpdated = RealTime();
}

void BattleSceneController::OnEachSecond() {
    if (battle->ServerConfirmedBossDead) return;
    // After a report at 10 s, ticks up to 15 s send nothing and the first one past it does.
    if (RealTime() - lastUpdated > UPDATE_TIME) SendGroupBossBattleDamage();
}

void BattleSceneController::OnDoDamage(const std::optional<BossValues>& healths) {
    // An answer without healths names nobody; it must not count as the bosses' death.
    if (!currentWaveEnemies || !healths) return;
    bool allDead = true;
    for (const auto& enemy : *currentWaveEnemies) {
        if (!enemy) continue;
        const auto health = healths->find(enemy->FighterID);
        if (health == healths->end()) continue;
        // The server's figure replaces the local count, so this boss's sum starts again from
        // nothing.
        damagesDealt.erase(enemy->FighterID);
        enemy->SetBossCurrentHealth(NarrowHealth(health->second));
        // Once one boss is found alive the others are still updated, but no longer tested.
        if (allDead) allDead = enemy->Health() < 1;
    }
    if (!allDead) return;
    // Set before the check, so that the check already finds the confirmation in place; it also
    // silences the idle tick and the closing report.
    battle->ServerConfirmedBossDead = true;
    battle->CheckForTeamDeaths();
}

void BattleSceneController::StopBossDamageSync() {
    // What the sync heard ended with the controller.
    followedEnemies.clear();
    // Hands in what damagesDealt still holds, unless the server has already confirmed the death.
    if (!battle->ServerConfirmedBossDead) SendGroupBossBattleDamage();
    currentWaveEnemies.reset();
}

void BattleSceneController::Cleanup() {
    // The controller's subscriptions ended with it; what is left is to report and to let go of the art.
    if (bossHealths) StopBossDamageSync();
    // Setup always leaves a collection here, and OnDestroy raises the clean-up only when a battle
    // was set.
    assetCollection->Cleanup();
}

void BattleSceneController::OnDestroy() {
    if (cleanedUp || !battle) return;
    // Set before the event is raised, so that a repeated call cannot clean up or report twice.
    cleanedUp = true;
    OnFinalCleanup.Raise();
}

}  // namespace corvel
