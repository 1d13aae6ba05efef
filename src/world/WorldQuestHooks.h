#pragma once

#include <string>
#include <vector>

#include "data/quests/QuestRecords.h"

namespace corvel {

class SoloInstanceController;

/// What the instance flows ask of the quests and the guided tutorial. The quests folder keeps one in
/// the root object (Corvel2::SetPart); without one no tutorial runs and no quest redirects.
class WorldQuestHooks {
public:
    virtual ~WorldQuestHooks() = default;

    /// The player's quests in any of the phases, in no particular order.
    virtual std::vector<QuestStateData> QuestsByPhases(const std::vector<QuestProgressionPhase>& phases) = 0;
    /// True while the guided tutorial runs this solo instance as its own.
    virtual bool IsTutorialInstanceActive(const std::string& contentID) = 0;
    /// Lets the instance-completion quest listener hear of the controller's completed runs.
    virtual void SetupInstanceCompleteListener(SoloInstanceController& controller) = 0;
    virtual void CleanupInstanceCompleteListener(SoloInstanceController& controller) = 0;
    /// Tell the guided tutorial's analytics, while it runs, that a solo run has started or a solo instance
    /// has been completed; once it is over they tell nothing.
    virtual void ReportGuidedTutorialInstanceStart() = 0;
    virtual void ReportGuidedTutorialInstanceEnd() = 0;

    /// The hooks in the root object; none when the quests folder gave none.
    static WorldQuestHooks* Current();
};

}  // namespace corvel
