#include "app/views/AppTutorialViews.h"

#include "engine/core/Enum.h"
#include "engine/core/Log.h"

namespace corvel {

void AppTutorialViews::StartGuidedStep(GuidedTutorialType step) {
    engine::Log::Info("The guided tutorial's {} step is not available yet.", engine::EnumName(step));
}

engine::Task<> AppTutorialViews::ShowTriggeredTutorial(TriggeredTutorialType kind) {
    engine::Log::Info("The {} tutorial pop-up is not available yet.", engine::EnumName(kind));
    return {};  // Nothing is shown, so nothing is waited for.
}

}  // namespace corvel
