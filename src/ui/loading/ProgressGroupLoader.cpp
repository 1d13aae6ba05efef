/*
 * Combines the children by asking them afresh on each call and stores no result, so a child added
 * later counts at once.
 */
#include "ui/loading/ProgressGroupLoader.h"

namespace corvel {

bool ProgressGroupLoader::IsDone() const {
    if (childProgressLoaders.empty()) return false;
    for (const auto& child : childProgressLoaders)
        if (!child->IsDone()) return false;
    return true;
}

float ProgressGroupLoader::Progress() const {
    if (childProgressLoaders.empty()) return 0;
    float sum = 0;
    // A finished child counts as 1 whatever progress it reports: one done and one at 0.5 give
    // 0.75.
    for (const auto& child : childProgressLoaders) sum += child->IsDone() ? 1.0f : child->Progress();
    return sum / static_cast<float>(childProgressLoaders.size());
}

std::string ProgressGroupLoader::Description() const {
    if (childProgressLoaders.empty()) return "Initializing";
    for (const auto& child : childProgressLoaders)
        if (!child->IsDone()) return child->Description();
    return "...";
}

}  // namespace corvel
