/*
 * Plays an ability's effect template at a list of points and lets others poll how far it has come.
 * Create makes a scene node with a behaviour and returns a flow, the handle that callers keep.
 * From Start on, two routines run side by side: LifeCycle loads the template, spawns the copies
 * and moves the flow's state along, while WatchDog destroys the node when its time is up.
 * OnDestroy is the common end of both paths and of ForceKillAll; it detaches the flow, so that the
 * handle reads as complete.
 */
#include "battle_view/effects/AbilityEffectFlow.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "ui/audio/AudioPlayers.h"

namespace corvel {

namespace {

/// Every live behaviour of the application, in the order they were made.
struct LiveFlowBehaviours {
    std::vector<engine::Ref<AbilityEffectFlow::AbilityEffectFlowBehaviour>> all;
};

LiveFlowBehaviours& Live() {
    return engine::Application::Current().Service<LiveFlowBehaviours>();
}

}  // namespace

std::shared_ptr<AbilityEffectFlow> AbilityEffectFlow::StartNewFlow(std::string assetID,
                                                                   std::vector<glm::vec3> positions,
                                                                   int sortingOrder,
                                                                   CreatedHandler onCreated) {
    return AbilityEffectFlowBehaviour::Create(std::move(assetID), std::move(positions), sortingOrder,
                                              std::move(onCreated));
}

void AbilityEffectFlow::ForceKillAll() {
    // Destroying a behaviour takes it out of the list, so work on a copy.
    const auto snapshot = Live().all;
    for (const auto& behaviour : snapshot) {
        // Looked up again for each entry, as ending one behaviour may already have ended another
        // in the copy.
        if (auto* live = behaviour.Get()) engine::Application::Current().DestroyImmediate(live->Owner());
    }
}

std::size_t AbilityEffectFlow::LiveCount() {
    auto& all = Live().all;
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](const auto& b) { return b.Get(); }));
}

bool AbilityEffectFlow::IsComplete() const {
    // OnDestroy clears this reference, so a flow that was cut short counts as complete even if its
    // state still says Loading or Spawned.
    if (!behaviour.Get()) return true;
    return currentState == State::Destroyed || currentState == State::Waited || currentState == State::Failed;
}

std::shared_ptr<AbilityEffectFlow> AbilityEffectFlow::AbilityEffectFlowBehaviour::Create(
    std::string assetID, std::vector<glm::vec3> positions, int sortingOrder, CreatedHandler onCreated) {
    auto& app = engine::Application::Current();
    engine::Node& node = app.CreateNode(fmt::format("AbilityEffectFlowBehaviour({})", assetID));
    auto& behaviour = node.AddComponent<AbilityEffectFlowBehaviour>();
    Live().all.emplace_back(&behaviour);
    auto flow = std::make_shared<AbilityEffectFlow>(std::move(assetID));
    // The flow only refers to the behaviour, while the behaviour shares ownership of the flow. The
    // handle thus outlives the node, and the two do not keep each other alive.
    flow->behaviour = engine::Ref<AbilityEffectFlowBehaviour>(&behaviour);
    // Start and OnDestroy use the flow without a check, so it has to be set before either of them
    // runs.
    behaviour.flow = flow;
    behaviour.positions = std::move(positions);
    behaviour.sortingOrder = sortingOrder;
    behaviour.onCreated = std::move(onCreated);
    return flow;
}

void AbilityEffectFlow::AbilityEffectFlowBehaviour::Start() {
    auto& app = engine::Application::Current();
    if (flow->assetID.empty()) {
        flow->currentState = State::Failed;
        app.Destroy(Owner());
        return;
    }
    auto& scheduler = engine::Scheduler::Of(app);
    scheduler.Start(*this, WatchDog());
    scheduler.Start(*this, LifeCycle());
}

engine::Routine AbilityEffectFlow::AbilityEffectFlowBehaviour::WatchDog() {
    // The time runs from Start and includes loading: if the load takes 9 of the 10 seconds, the
    // copies have about one second before OnDestroy takes them away.
    co_yield engine::WaitForSeconds{WATCHDOG_SECONDS};
    engine::Application::Current().Destroy(Owner());
}

engine::Routine AbilityEffectFlow::AbilityEffectFlowBehaviour::LifeCycle() {
    auto& app = engine::Application::Current();
    const auto request = AssetManager::Instance()->Load<engine::Node>(
        AssetBundleDefinitions::abilities.GetBundleNameFromId(flow->assetID), flow->assetID, false);
    flow->currentState = State::Loading;
    co_yield engine::WaitUntil([request] { return request->IsDone(); });

    const auto effect = request->GetAsset();
    // From here on the list exists, even if it stays empty; no list at all means that loading has
    // not finished.
    spawnedObjects.emplace();
    if (!effect) {
        flow->currentState = State::Failed;
        co_return;  // The watchdog removes the behaviour later.
    }
    // Played once from the loaded template, with the number of points, rather than once for each
    // copy.
    if (auto* sound = effect->GetComponent<AbilitySoundEffect>()) sound->Play(positions.size());

    // Without any points nothing is spawned, and the flow goes straight from Loading to Destroyed.
    for (const glm::vec3& position : positions) {
        const auto copy = engine::Instantiate(*effect, nullptr, false);
        copy->SetWorldPosition(position);
        // The identity rotation, with w first: the template's own rotation is dropped.
        copy->SetLocalRotation(glm::quat(1, 0, 0, 0));
        app.Destroy(*copy, SPAWN_LIFETIME_SECONDS);
        copy->AddComponent<engine::SortingGroup>().SetSortingOrder(sortingOrder + 2);
        for (auto* particles : copy->GetComponentsInChildren<engine::ParticleEmitter>())
            particles->SetSortingOrder(sortingOrder + 1);
        flow->currentState = State::Spawned;
        // Called once for each copy, after it has been placed and sorted, so a handler can still
        // change either.
        if (onCreated) onCreated(*copy);
        spawnedObjects->emplace_back(copy.get());
    }

    const double spawnTime = app.Time().scaledTime;
    while (AnySpawnedObjectLives()) {
        // Waited already counts as complete, so a copy that outstays its lifetime no longer holds
        // up whoever polls the flow.
        if (app.Time().scaledTime > spawnTime + SPAWN_LIFETIME_SECONDS) flow->currentState = State::Waited;
        co_yield engine::NextFrame{};
    }
    // Only the state changes here; the node stays, and LiveCount still counts it, until the
    // watchdog or ForceKillAll removes it.
    flow->currentState = State::Destroyed;
}

bool AbilityEffectFlow::AbilityEffectFlowBehaviour::AnySpawnedObjectLives() const {
    if (!spawnedObjects) return false;
    return std::any_of(spawnedObjects->begin(), spawnedObjects->end(),
                       [](const auto& object) { return object.Get() != nullptr; });
}

void AbilityEffectFlow::AbilityEffectFlowBehaviour::OnDestroy() {
    flow->behaviour = {};
    if (spawnedObjects) {
        // Copies still alive go with the behaviour, which is how the watchdog and ForceKillAll
        // also end what is on screen.
        for (const auto& object : *spawnedObjects)
            if (auto* live = object.Get()) engine::Application::Current().Destroy(*live);
    }
    spawnedObjects.reset();
    onCreated = nullptr;
    auto& all = Live().all;
    // Entries whose behaviour is already gone are swept out along with this one.
    std::erase_if(all, [this](const auto& behaviour) { return !behaviour.Get() || behaviour.Get() == this; });
}

}  // namespace corvel
