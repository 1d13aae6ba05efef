#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class LineRenderer;
class Node;
}  // namespace corvel::engine

namespace corvel {

/// How a place stands on a map, in the map's units around its middle: the round icon, and the name's
/// banner beneath it.
struct MapPlaceShape {
    float iconRadius = 0.7f;
    /// The banner's middle below the place, and its width and height.
    float bannerBelow = 0.95f;
    glm::vec2 bannerSize{3.0f, 0.64f};
};

/// The places that the roads join: each place to the nearest of those already joined, from the first
/// one on, so that the roads make one network of the least length (pairs of indices, the earlier
/// place first).
std::vector<std::pair<std::size_t, std::size_t>> LinkPlaces(std::span<const glm::vec2> places);

/// The line of the road between two places, as points along it. It leaves the lower place from the top
/// of its icon, away from its name, and comes into the higher one from the side that faces the lower
/// one, above its name, or, from beneath that name, up to its banner; two places nearly level are
/// joined side to side.
std::vector<glm::vec2> RoadBetween(glm::vec2 from, glm::vec2 to, const MapPlaceShape& shape);

/// Lays dashed roads between the places of a map, beneath their icons and names. The road's look is a
/// line renderer in the scene, which each dash copies.
class MapRoads final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Lays the roads between the places under the map's node (the nodes with a map node's view), as
    /// children of that node.
    void Lay(engine::Node& map);

private:
    engine::Ref<engine::LineRenderer> dashTemplate;
    MapPlaceShape shape;
    float dash = 0.3f;
    float gap = 0.2f;
};

/// Keeps a place's name readable on a map zoomed far out: the name's node grows as the map shrinks, so
/// that a map unit of the name never takes fewer canvas units than the least given, and it grows
/// downwards, its top staying under the icon.
class ReadableMapLabel final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// How much larger than its own size the name is drawn when a map unit takes this many canvas units.
    float GrowthAt(float canvasPerUnit) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float leastCanvasPerUnit = 72;
    /// The name's height in map units at its own size.
    float height = 0.64f;
    glm::vec3 ownPosition{0};
    glm::vec3 ownScale{1};
};

}  // namespace corvel
