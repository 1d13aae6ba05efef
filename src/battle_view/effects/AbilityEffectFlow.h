#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

/// One running visual effect of an ability: the effect template of an ability archive played at a list of
/// world points, with its sound. It lives at most WATCHDOG_SECONDS, so a battle that waits for it is
/// never held longer, whatever its art does; every running one can be ended at once.
class AbilityEffectFlow {
public:
    enum class State { Unstarted = 0, Loading = 1, Spawned = 2, Destroyed = 3, Waited = 4, Failed = 5 };
    class AbilityEffectFlowBehaviour;
    using CreatedHandler = std::function<void(engine::Node&)>;

    static constexpr float WATCHDOG_SECONDS = 10.f;
    /// How long a spawned copy of the effect stays.
    static constexpr float SPAWN_LIFETIME_SECONDS = 2.f;

    /// Never none, also for an empty id (that flow fails when its behaviour starts).
    static std::shared_ptr<AbilityEffectFlow> StartNewFlow(std::string assetID,
                                                           std::vector<glm::vec3> positions, int sortingOrder,
                                                           CreatedHandler onCreated = {});
    /// Ends every running flow; polling any of them afterwards answers complete.
    static void ForceKillAll();
    /// The number of flows whose behaviour is still alive.
    static std::size_t LiveCount();

    explicit AbilityEffectFlow(std::string assetID) : assetID(std::move(assetID)) {}

    /// True once the behaviour is gone, or the effect has played out or failed.
    bool IsComplete() const;
    const std::string& AssetID() const { return assetID; }
    State CurrentState() const { return currentState; }
    AbilityEffectFlowBehaviour* Behaviour() const { return behaviour.Get(); }

private:
    friend class AbilityEffectFlowBehaviour;

    std::string assetID;
    State currentState = State::Unstarted;
    engine::Ref<AbilityEffectFlowBehaviour> behaviour;
};

/// Runs one flow from a scene object of its own, which owns the spawned copies.
class AbilityEffectFlow::AbilityEffectFlowBehaviour final : public engine::Component {
public:
    /// Makes the object "AbilityEffectFlowBehaviour(<id>)" and its flow; the work starts with the next frame.
    static std::shared_ptr<AbilityEffectFlow> Create(std::string assetID, std::vector<glm::vec3> positions,
                                                     int sortingOrder, CreatedHandler onCreated);

    const std::optional<std::vector<engine::Ref<engine::Node>>>& SpawnedObjects() const {
        return spawnedObjects;
    }
    const std::vector<glm::vec3>& Positions() const { return positions; }
    const std::shared_ptr<AbilityEffectFlow>& Flow() const { return flow; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WatchDog();
    engine::Routine LifeCycle();
    bool AnySpawnedObjectLives() const;

    std::vector<glm::vec3> positions;
    int sortingOrder = 0;
    std::shared_ptr<AbilityEffectFlow> flow;
    std::optional<std::vector<engine::Ref<engine::Node>>> spawnedObjects;
    CreatedHandler onCreated;
};

}  // namespace corvel
