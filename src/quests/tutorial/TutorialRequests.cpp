/*
 * Turns tutorial progress into the payloads of the server commands, and the answers back into a
 * TutorialStateData record. The update, complete and reset requests differ only in the command
 * name and in which step or kind they pass to StepPayload. Answers go through ReadState, which
 * parses the record and drops duplicates before the listeners of OnTutorialState see it. Only
 * GetTutorialRequest also stores the record in TutorialController; for the others that is left to
 * whoever sent the request.
 */
#include "quests/tutorial/TutorialRequests.h"

#include <algorithm>

#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "quests/tutorial/TutorialController.h"

namespace corvel {

namespace {

// An empty optional leaves its key out altogether, so the payload may hold no key, one or both.
// Values travel as enumerator names: GuidedTutorialType::Town is sent as "Town", so renaming an
// enumerator changes the message.
std::shared_ptr<VarnObject> StepPayload(std::optional<GuidedTutorialType> step,
                                        std::optional<TriggeredTutorialType> kind) {
    auto payload = std::make_shared<VarnObject>();
    if (step) payload->PutUtfString(ParameterConstants::TUTORIAL_GUIDED_STEP, engine::EnumName(*step));
    if (kind) payload->PutUtfString(ParameterConstants::TUTORIAL_TRIGGERED_STEP, engine::EnumName(*kind));
    return payload;
}

}  // namespace

void TutorialStateData::Describe(engine::Fields& fields) {
    fields("highestGuidedTutorial", highestGuidedTutorial);
    fields("triggeredTutorial", triggeredTutorial);
}

bool TutorialStateData::HasTriggered(TriggeredTutorialType kind) const {
    return std::ranges::find(triggeredTutorial, kind) != triggeredTutorial.end();
}

// For example, [Shop, World, Shop] becomes [Shop, World].
void TutorialStateData::Normalize() {
    std::vector<TriggeredTutorialType> unique;
    for (const auto kind : triggeredTutorial)
        if (std::ranges::find(unique, kind) == unique.end()) unique.push_back(kind);
    triggeredTutorial = std::move(unique);
}

std::string TutorialStateData::ToString() const {
    std::string text =
        "highestGuidedTutorial: " + engine::EnumName(highestGuidedTutorial) + "\ntriggeredTutorial: [";
    for (std::size_t i = 0; i < triggeredTutorial.size(); ++i) {
        if (i > 0) text += ", ";
        text += engine::EnumName(triggeredTutorial[i]);
    }
    return text + "]";
}

std::optional<TutorialStateData> TutorialRequest::ReadState(const VarnObject& payload) {
    const auto text = VarnObjectExtensions::GetJsonText(payload, ParameterConstants::TUTORIAL_STATE);
    // A missing record is not an error: the callers then neither store nor raise anything.
    if (!text) return std::nullopt;
    auto state = JsonUtilFacade::ReadFromJson<TutorialStateData>(*text);
    state.Normalize();
    return state;
}

void TutorialRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    if (const auto state = ReadState(payload)) OnTutorialState.Raise(*state);
}

GetTutorialRequest::GetTutorialRequest()
    : TutorialRequest(std::string(RequestConstants::GET_TUTORIAL), std::make_shared<VarnObject>()) {}

void GetTutorialRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state = ReadState(payload);
    if (!state) return;
    // Stored before the event is raised, so a listener that asks the controller already gets the
    // new record. Without a controller the event is still raised.
    if (auto* controller = TutorialController::Instance()) controller->SetData(*state);
    OnTutorialState.Raise(*state);
}

UpdateTutorialRequest::UpdateTutorialRequest(GuidedTutorialType step)
    : TutorialRequest(std::string(TutorialCommands::UPDATE_TUTORIAL), StepPayload(step, std::nullopt)) {}

UpdateTutorialRequest::UpdateTutorialRequest(TriggeredTutorialType kind)
    : TutorialRequest(std::string(TutorialCommands::UPDATE_TUTORIAL), StepPayload(std::nullopt, kind)) {}

CompleteTutorialRequest::CompleteTutorialRequest(std::optional<GuidedTutorialType> step,
                                                 std::optional<TriggeredTutorialType> kind)
    : TutorialRequest(std::string(TutorialCommands::COMPLETE_TUTORIAL), StepPayload(step, kind)) {}

ResetTutorialRequest::ResetTutorialRequest(std::optional<GuidedTutorialType> step,
                                           std::optional<TriggeredTutorialType> kind)
    : TutorialRequest(std::string(TutorialCommands::RESET_TUTORIAL), StepPayload(step, kind)) {}

}  // namespace corvel
