#pragma once

#include "engine/scene/Component.h"

namespace corvel {

/// Marks a node that is meant to lie over its neighbours, such as a badge on a portrait or a hint laid
/// over a picture. The layout checks let what is at or under it overlap what is outside it; within it,
/// controls and texts still keep apart.
class Overlay final : public engine::Component {};

}  // namespace corvel
