#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"

namespace corvel {

/// The sprite that a reference from a scene file points at, shared so that a renderer can keep it.
inline std::shared_ptr<engine::Sprite> SharedSprite(const engine::Ref<engine::Sprite>& sprite) {
    return std::dynamic_pointer_cast<engine::Sprite>(sprite.Owner().lock());
}

/// A live copy of a node template under the map's node.
template <class TNode>
TNode& CloneNodeTemplate(const engine::Ref<TNode>& nodeTemplate, engine::Node& parent) {
    TNode& node = engine::Instantiate(*nodeTemplate, &parent);
    node.Owner().SetActive(true);
    return node;
}

}  // namespace corvel
