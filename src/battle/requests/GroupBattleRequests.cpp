/*
 * Starts a boss battle shared by a group and reports the damage done to its bosses. Both requests
 * get boss healths back, read by one helper and passed to listeners unchanged. The battle itself
 * is built by MakeBattleFromAnswer, as for a single player's start, but marked as a group battle.
 */
#include "battle/requests/GroupBattleRequests.h"

#include "battle/core/Battle.h"
#include "battle/requests/BattleRequests.h"
#include "client/requests/ParameterConstants.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {

namespace {

constexpr std::string_view START_BOSS_BATTLE = "grpin_strt_boss";
constexpr std::string_view DAMAGE_BOSSES = "btlgrp_dmg";

// The result may hold no value, and neither caller checks it, so listeners must handle its
// absence.
std::optional<BossValues> ReadBossHealths(const VarnObject& payload) {
    return VarnObjectExtensions::GetDeserializedObject<std::optional<BossValues>>(
        payload, ParameterConstants::BATTLE_STATE_BOSS_HEALTHS);
}

}  // namespace

StartGroupInstanceBossBattleRequest::StartGroupInstanceBossBattleRequest(InstanceRef instanceRef,
                                                                         std::string instanceNodeID)
    : ClientRequestWithResponseHandler(std::string(START_BOSS_BATTLE),
                                       AssembleRequestPayloadVarn(instanceRef, instanceNodeID)),
      instanceNodeID(std::move(instanceNodeID)) {}

// Uses the same two keys as StartBattleRequest; only the command differs.
std::shared_ptr<VarnObject> StartGroupInstanceBossBattleRequest::AssembleRequestPayloadVarn(
    const InstanceRef& instanceRef, const std::string& instanceNodeID) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::INSTANCE_REF, instanceRef);
    payload->PutUtfString(ParameterConstants::INSTANCE_NODE_ID, instanceNodeID);
    return payload;
}

void StartGroupInstanceBossBattleRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto healths = ReadBossHealths(payload);
    // Throws when the battle's state or content is missing, in which case the event is not raised,
    // even if healths were read.
    const auto battle = MakeBattleFromAnswer(payload, true);
    OnStartBossBattle.Raise(battle, healths);
}

// The damages are written into the payload here, so later changes to the caller's values do not
// reach the request.
DoDamageAtGroupBattleRequest::DoDamageAtGroupBattleRequest(const BossValues& damages)
    : ClientRequestWithResponseHandler(std::string(DAMAGE_BOSSES), AssembleRequestPayloadVarn(damages)) {}

std::shared_ptr<VarnObject> DoDamageAtGroupBattleRequest::AssembleRequestPayloadVarn(
    const BossValues& damages) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::BATTLE_STATE_BOSS_DAMAGES,
                                              damages);
    return payload;
}

void DoDamageAtGroupBattleRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnDoDamage.Raise(ReadBossHealths(payload));
}

}  // namespace corvel
