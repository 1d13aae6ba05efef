#pragma once

#include "engine/scene/Component.h"

namespace corvel::engine {

/// Marks a node of a template as a slot: a file that uses the template fills it by writing a node of the
/// same name inside the using node, whose attributes, components and children then go to the slot.
///
///   <Node name="Rows" anchor="stretch"><Slot/><RowList virtualize="true"/></Node>      (the template)
///   <Node use="Prefab/UI/ListWindow"><Node name="Rows"><RowList rowTemplate="#Notice"/>...</Node></Node>
class Slot final : public Component {};

}  // namespace corvel::engine
