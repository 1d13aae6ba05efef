#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace corvel {

/// The steps of a UI asset's life, ordered: an asset walks one step at a time towards its goal.
CORVEL_ENUM(UIAssetState, std::int32_t, Disposed = -1, Unloaded = 0, Off = 1, Ready = 2)

}  // namespace corvel
