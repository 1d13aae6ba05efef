/*
 * Looks up the shared player state among the current application's services.
 */
#include "data/PlayerState.h"

#include "engine/core/Application.h"

namespace corvel {

PlayerState& PlayerState::Current() {
    return engine::Application::Current().Service<PlayerState>();
}

}  // namespace corvel
