#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace corvel::engine {
class Application;
class Component;
class Node;
}  // namespace corvel::engine

namespace corvel {

class IBattleDelaySource;

/// The battle's delay sources of the application, listed as each wakes, so that the scene answers the
/// battle's many requests for delays without searching its whole tree (a battle log grows by a hundred
/// lines or more in a turn).
class BattleDelaySources {
public:
    static BattleDelaySources& Of(engine::Application& app);

    /// Lists a source as it wakes; it leaves the list once destroyed.
    void Add(engine::Component& component, IBattleDelaySource& source);
    /// The sources that a search of the root's active subtree would find, of those that have woken: on the
    /// root or below it, with every node from theirs to the root active, and not destroyed. They are in the
    /// order they woke; each holds the phase on its own, so the order changes nothing.
    std::vector<IBattleDelaySource*> Under(const engine::Node& root);

private:
    struct Entry {
        engine::Ref<engine::Component> component;
        IBattleDelaySource* source;
    };
    std::vector<Entry> entries;
};

}  // namespace corvel
