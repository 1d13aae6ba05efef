/*
 * Passes page visits on to the quest events, and drops them while there are none.
 */
#include "ui/assets/TrackedPageUIAssetRoot.h"

#include "client/root/Corvel2.h"

namespace corvel {

void ReportPageVisited(const std::string& gamePageName) {
    if (!Corvel2::InstanceExists()) return;
    if (const auto& quests = Corvel2::Instance().questEvents) quests->PageVisited(gamePageName);
}

}  // namespace corvel
