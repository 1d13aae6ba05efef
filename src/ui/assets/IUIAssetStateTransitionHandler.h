#pragma once

#include <memory>
#include <string>

#include "engine/async/Routine.h"

namespace corvel {

class AbstractUIAsset;
class IUIStack;

/// Carries out the four steps of an asset's life for one kind of content. Each step is a routine that
/// the asset's transitioner runs to its end. The stack is valid only until the routine first waits.
class IUIAssetStateTransitionHandler {
public:
    virtual ~IUIAssetStateTransitionHandler() = default;
    virtual engine::Routine TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) = 0;
    virtual engine::Routine TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) = 0;
    virtual engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) = 0;
    virtual engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) = 0;
    /// Names the asset's placeholder object.
    virtual std::string Name() const = 0;
};

}  // namespace corvel
