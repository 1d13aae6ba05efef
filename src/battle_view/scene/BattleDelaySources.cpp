/*
 * Keeps a list of delay sources and answers for a subtree by walking up from each source, not down
 * from the root.
 */
#include "battle_view/scene/BattleDelaySources.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel {
namespace {

// A node counts as part of its own subtree. The root's own active flag is tested too, but nothing
// above the root matters.
bool InActiveSubtree(const engine::Node& node, const engine::Node& root) {
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        if (at->IsDestroyed() || !at->ActiveSelf()) return false;
        if (at == &root) return true;
    }
    return false;
}

}  // namespace

BattleDelaySources& BattleDelaySources::Of(engine::Application& app) {
    return app.Service<BattleDelaySources>();
}

void BattleDelaySources::Add(engine::Component& component, IBattleDelaySource& source) {
    entries.push_back({engine::Ref<engine::Component>(&component), &source});
}

std::vector<IBattleDelaySource*> BattleDelaySources::Under(const engine::Node& root) {
    // The raw source pointer can't tell whether its object still lives; the component's Ref can,
    // so dead entries go before any is used.
    std::erase_if(entries, [](const Entry& entry) { return !entry.component; });
    std::vector<IBattleDelaySource*> found;
    for (const auto& entry : entries) {
        const auto* node = entry.component->OwnerOrNull();
        if (node && InActiveSubtree(*node, root)) found.push_back(entry.source);
    }
    return found;
}

}  // namespace corvel
