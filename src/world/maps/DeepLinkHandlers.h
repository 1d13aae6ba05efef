#pragma once

#include "data/world/DeepLinkInstructionData.h"
#include "engine/core/Event.h"

namespace corvel {

/// Runs one kind of deep link. The factory attaches a caller's arrival listener for one Execute only.
class AbstractDeepLinkHandler {
public:
    virtual ~AbstractDeepLinkHandler() = default;
    /// Throws std::bad_cast for a record of another kind than the handler's.
    virtual void Execute(const DeepLinkInstructionData& record) = 0;

    /// Raised once the navigation has started, not when the new scene shows.
    engine::Event<> OnArrive;
};

class TownDeepLinkHandler final : public AbstractDeepLinkHandler {
public:
    void Execute(const DeepLinkInstructionData& record) override;
};

class TerritoryDeepLinkHandler final : public AbstractDeepLinkHandler {
public:
    void Execute(const DeepLinkInstructionData& record) override;
};

/// Opens a solo instance by its content id, with the quests' redirects.
class InstanceDeepLinkHandler final : public AbstractDeepLinkHandler {
public:
    void Execute(const DeepLinkInstructionData& record) override;
};

}  // namespace corvel
