#pragma once

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"

namespace corvel {

/// The second start-up object of the first scene: it brings up the services needed from the first frame
/// and starts the periodic timers in the first frame in which the server clock is known, since they
/// compare against it. Services and timers that exist already are left as they are.
class SingletonInitalizer final : public engine::Component {
protected:
    void Awake() override;

private:
    engine::Routine InitializeServerTimeReady();
};

}  // namespace corvel
