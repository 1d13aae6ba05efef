#include "app/views/AppTutorialViews.h"

#include <fmt/format.h>

#include "engine/core/Enum.h"
#include "screens/ScreenLinks.h"

namespace corvel {

void AppTutorialViews::StartGuidedStep(GuidedTutorialType step) {
    ScreenLinks::LogUnavailable(fmt::format("guided tutorial's {} step", engine::EnumName(step)));
}

engine::Task<> AppTutorialViews::ShowTriggeredTutorial(TriggeredTutorialType kind) {
    ScreenLinks::LogUnavailable(fmt::format("{} tutorial pop-up", engine::EnumName(kind)));
    return {};  // Nothing is shown, so nothing is waited for.
}

}  // namespace corvel
