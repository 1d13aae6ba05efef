#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"

namespace corvel {

class Battle;

/// Boss fighter id to a number: the bosses' health, or the damage dealt to them.
using BossValues = std::map<std::string, std::int64_t>;

/// "grpin_strt_boss": starts the boss battle of a group instance, whose bosses' health lives on the
/// server and is shared by every member of the group.
class StartGroupInstanceBossBattleRequest final : public ClientRequestWithResponseHandler {
public:
    StartGroupInstanceBossBattleRequest(InstanceRef instanceRef, std::string instanceNodeID);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const InstanceRef& instanceRef,
                                                                  const std::string& instanceNodeID);

    /// The group battle and the bosses' current health; none when the answer carries none.
    engine::Event<const std::shared_ptr<Battle>&, const std::optional<BossValues>&> OnStartBossBattle;

    const std::string& InstanceNodeID() const { return instanceNodeID; }

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string instanceNodeID;
};

/// "btlgrp_dmg": reports the damage this player dealt to each boss; the answer holds every boss's
/// health after the whole group's damage.
class DoDamageAtGroupBattleRequest final : public ClientRequestWithResponseHandler {
public:
    /// The damages are written when the request is built; later changes to the map are not sent.
    explicit DoDamageAtGroupBattleRequest(const BossValues& damages);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const BossValues& damages);

    engine::Event<const std::optional<BossValues>&> OnDoDamage;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel
