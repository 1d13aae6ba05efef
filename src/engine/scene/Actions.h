#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Fields.h"

namespace corvel::engine {

class Node;

/// The action of that name that a component offers in its Describe, on the node or its nearest ancestor
/// that offers one by that name; empty when none does.
std::function<void()> FindAction(const Node& from, std::string_view name);

/// Runs the named action from the node; false when nothing above offers it, which is logged.
bool RunAction(const Node& from, const ActionName& action);

/// The node that the action now running was run from (the pressed button), so that an action of a list
/// knows its row; null outside an action.
const Node* ActionOrigin();

}  // namespace corvel::engine
