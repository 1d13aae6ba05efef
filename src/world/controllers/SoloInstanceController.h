#pragma once

#include "engine/core/Lifetime.h"
#include "world/controllers/InstanceController.h"
#include "world/model/SoloInstance.h"

namespace corvel {

class InstanceRun;

/// Drives a solo run: travel costs stamina, the boss node's completion completes the instance, and a
/// closed instance returns to its territory.
class SoloInstanceController final : public InstanceController<SoloInstance> {
public:
    void Setup(std::shared_ptr<SoloInstance> model) override;
    void Dispose() override;

    const std::shared_ptr<SoloInstance>& GetInstance() const { return instance; }
    float InstanceCompletionPercentage() const { return instance->InstanceCompletionPercentage(); }
    /// Throws std::logic_error for the state of another instance.
    void SetStateData(const SoloInstanceStateData& newData);

    bool IsInstanceReadyToComplete() const override;
    void CloseInstance() override;
    void QuitInstance() override;
    void StartNodeBattle() override;
    bool IsInstanceComplete() const { return instanceComplete; }

    void OnQuitInstance(const std::string& contentID);
    void OnQuitInstanceError(std::int16_t errorCode,
                             const ClientRequestWithResponseHandler::Reason& errorReason);

    engine::Event<> OnAlliesUpdated;
    /// Heard by the quest listener when a completed instance is closed.
    engine::Event<const std::string&, const std::shared_ptr<InstanceRun>&> onInstanceCompleteQuest;

protected:
    void CompleteInstance() override;
    void MakeTravelToNodeRequest(const std::string& selectedNodeID, ErrorCallback onError,
                                 std::function<void()> onAnyResponse) override;

private:
    void ShowCompleted(const InstanceCompletionResults& results);
    void ReadTheRunAgain();

    bool instanceComplete = false;
    /// What the controller hears from its Setup to its Dispose.
    engine::Lifetime running;
};

}  // namespace corvel
