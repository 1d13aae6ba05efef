#pragma once

#include <map>
#include <string>

#include "engine/core/Lifetime.h"
#include "world/controllers/InstanceController.h"
#include "world/model/GroupInstance.h"

namespace corvel {

struct ServerErrorCode;

/// Drives the local player's run in a group instance and polls the server every minute for the
/// group's progress and the teammates' places.
class GroupInstanceController final : public InstanceController<GroupInstance> {
public:
    void Setup(std::shared_ptr<GroupInstance> model) override;
    void Dispose() override;

    const IInstanceNode* GetCurrentNodeByCharID(const std::string& charID) const;
    float InstanceCompletionPercentage() const { return instance->InstanceCompletionPercentage(); }
    /// Throws std::logic_error for the state of another instance.
    void SetStateData(const BaseGroupInstanceStateData& newData);
    bool IsWaitingOnServer() const { return serverRequestsPending > 0; }

    void PollForUpdates();
    void UpdatePollState(const GroupInstancePollStateData& stateData);

    bool IsInstanceReadyToComplete() const override;
    void CloseInstance() override;
    void QuitInstance() override;
    void StartNodeBattle() override;

    void OnInstanceComplete(const InstanceCompletionResults& results);
    void OnInstanceRewardsReceived() { CloseInstance(); }
    void OnInstanceCompleteError(std::int16_t errorCode,
                                 const ClientRequestWithResponseHandler::Reason& errorReason);
    void OnQuitInstanceError(std::int16_t, const ClientRequestWithResponseHandler::Reason&) {
        CloseInstance();
    }

    engine::Event<> OnAlliesUpdated;
    /// Every active player's node after each poll.
    engine::Event<const std::map<std::string, std::string>&> OnTeammateTravel;

protected:
    void CompleteInstance() override;
    void MakeTravelToNodeRequest(const std::string& selectedNodeID, ErrorCallback onError,
                                 std::function<void()> onAnyResponse) override;

private:
    void PollAnswered();
    void OnConnectionLost(const ServerErrorCode& code);

    bool instanceComplete = false;
    /// What the controller hears from its Setup to its Dispose; the poll ends sooner, with the run.
    engine::Lifetime running;
    engine::Lifetime polling;
    /// Polls sent and not yet answered. A poll that fails or is lost in transport counts as answered,
    /// so that the next tick polls again.
    int serverRequestsPending = 0;
};

}  // namespace corvel
