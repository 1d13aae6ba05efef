#pragma once

#include "engine/scene/Component.h"

namespace corvel {

// Identity assets: each ID is a small template file under Prefab/UI/IDs whose root carries one of these.
// A reference names the file, and the resource store hands out one object per file, so two references
// denote the same ID exactly when they point at the same component.

/// Names a part of a template that is drawn at a layer parent of the screen rather than inside the clone.
class TemplateLayerID final : public engine::Component {};
/// Names a rectangle inside a template that screen content can fill.
class TemplatePlaceholderID final : public engine::Component {};
/// Names a mark on an object of a template.
class TemplateTagID final : public engine::Component {};

}  // namespace corvel
