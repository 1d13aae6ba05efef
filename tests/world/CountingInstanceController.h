#pragma once

#include <memory>
#include <vector>

#include "world/controllers/InstanceController.h"

namespace corvel::testing {

/// An instance run as its windows see it: it counts the closes and quits they ask for and has nothing
/// else to give.
class CountingInstanceController final : public IInstanceController {
public:
    engine::Event<>& OnStateChange() override { return stateChange; }
    engine::Event<const std::vector<NodeResult>&>& OnPlayerTravel() override { return travel; }
    const corvel::InstanceRef& InstanceRef() const override { return reference; }
    bool IsTeamDead() const override { return teamDead; }
    void StartNodeBattle() override {}
    std::vector<ItemQtyRef> Loot() const override { return {}; }
    std::shared_ptr<BaseInstance> Instance() const override { return nullptr; }
    void CloseInstance() override { ++closed; }
    void QuitInstance() override { ++quit; }
    bool IsInstanceReadyToComplete() const override { return false; }
    const IInstanceNode* GetCurrentNode() const override { return nullptr; }

    bool teamDead = false;
    int closed = 0;
    int quit = 0;

private:
    engine::Event<> stateChange;
    engine::Event<const std::vector<NodeResult>&> travel;
    corvel::InstanceRef reference;
};

}  // namespace corvel::testing
