#include "screens/world/maps/MapRoads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/CameraComponent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "screens/world/maps/ScrollMapNode.h"

namespace corvel {
namespace {

/// Two places closer in height than this are joined side to side.
constexpr float LEVEL = 1.3f;
constexpr int CURVE_POINTS = 48;
/// What is left bare between a road and the banner it leads up to.
constexpr float BANNER_GAP = 0.08f;
/// Roads longer than this on a map are drawn with no more dashes than it allows.
constexpr int MOST_DASHES = 400;

glm::vec2 Quadratic(glm::vec2 a, glm::vec2 control, glm::vec2 b, float t) {
    const float u = 1 - t;
    return u * u * a + 2 * u * t * control + t * t * b;
}

std::vector<glm::vec2> Curve(glm::vec2 a, glm::vec2 control, glm::vec2 b) {
    std::vector<glm::vec2> points;
    points.reserve(CURVE_POINTS + 1);
    for (int i = 0; i <= CURVE_POINTS; ++i)
        points.push_back(Quadratic(a, control, b, static_cast<float>(i) / CURVE_POINTS));
    return points;
}

/// The pieces of a line that the dashes cover, each as its points: a dash, a gap, a dash, and so on.
std::vector<std::vector<glm::vec2>> Dashes(const std::vector<glm::vec2>& line, float dash, float gap) {
    std::vector<std::vector<glm::vec2>> dashes;
    if (line.size() < 2 || !(dash > 0) || !(gap >= 0)) return dashes;
    float along = 0;  // Where in the present dash or gap the walk is.
    bool drawing = true;
    dashes.push_back({line.front()});
    for (std::size_t i = 1; i < line.size() && dashes.size() <= MOST_DASHES; ++i) {
        glm::vec2 from = line[i - 1];
        float left = glm::distance(from, line[i]);
        while (left > 0) {
            const float room = (drawing ? dash : gap) - along;
            if (left < room) {
                along += left;
                if (drawing) dashes.back().push_back(line[i]);
                break;
            }
            from += (line[i] - from) * (room / left);
            left -= room;
            along = 0;
            if (drawing) dashes.back().push_back(from);
            drawing = !drawing;
            if (drawing) dashes.push_back({from});
        }
    }
    std::erase_if(dashes, [](const auto& piece) { return piece.size() < 2; });
    return dashes;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> LinkPlaces(std::span<const glm::vec2> places) {
    std::vector<std::pair<std::size_t, std::size_t>> links;
    if (places.empty()) return links;
    std::vector<bool> joined(places.size(), false);
    joined[0] = true;
    for (std::size_t round = 1; round < places.size(); ++round) {
        float nearest = std::numeric_limits<float>::infinity();
        std::pair<std::size_t, std::size_t> best{0, 0};
        for (std::size_t a = 0; a < places.size(); ++a) {
            if (!joined[a]) continue;
            for (std::size_t b = 0; b < places.size(); ++b) {
                if (joined[b]) continue;
                const float distance = glm::distance(places[a], places[b]);
                if (distance < nearest) nearest = distance, best = {a, b};
            }
        }
        joined[best.second] = true;
        links.push_back(best);
    }
    return links;
}

std::vector<glm::vec2> RoadBetween(glm::vec2 from, glm::vec2 to, const MapPlaceShape& shape) {
    const glm::vec2 lower = from.y <= to.y ? from : to, higher = from.y <= to.y ? to : from;
    const float side = higher.x >= lower.x ? 1.0f : -1.0f;
    const float reach = shape.iconRadius;
    if (higher.y - lower.y < LEVEL) {
        // Side to side, bowed a little upwards, away from both names.
        const glm::vec2 a = lower + glm::vec2(side * reach, 0), b = higher - glm::vec2(side * reach, 0);
        const glm::vec2 middle = (a + b) * 0.5f + glm::vec2(0, 0.08f * glm::distance(a, b));
        return Curve(a, middle, b);
    }
    const glm::vec2 start = lower + glm::vec2(0, reach);
    if (std::abs(higher.x - lower.x) < shape.bannerSize.x * 0.5f + reach) {
        // Under the higher one's name: up to the underside of its banner, as to a signpost.
        const glm::vec2 end =
            higher - glm::vec2(0, shape.bannerBelow + shape.bannerSize.y * 0.5f + BANNER_GAP);
        // Bowed a little, as a road drawn by hand is.
        const glm::vec2 along = end - start;
        return Curve(start, (start + end) * 0.5f + 0.12f * glm::vec2(-along.y, along.x) * side, end);
    }
    // Up from the lower one, then across into the higher one's side.
    const glm::vec2 end = higher - glm::vec2(side * reach, 0);
    return Curve(start, glm::vec2(start.x, end.y), end);
}

void MapRoads::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("dashTemplate", dashTemplate);
    fields.Optional("iconRadius", shape.iconRadius);
    fields.Optional("bannerBelow", shape.bannerBelow);
    fields.Optional("bannerSize", shape.bannerSize);
    fields.Optional("dash", dash);
    fields.Optional("gap", gap);
}

void MapRoads::Lay(engine::Node& map) {
    auto* dashLook = dashTemplate.Get();
    if (!dashLook) return;
    std::vector<glm::vec2> places;
    for (const auto& child : map.Children())
        if (child->GetComponent<ScrollMapNodeView>()) places.emplace_back(child->LocalPosition());
    for (const auto& [a, b] : LinkPlaces(places)) {
        for (const auto& piece : Dashes(RoadBetween(places[a], places[b], shape), dash, gap)) {
            auto& line = engine::Instantiate(*dashLook, &map);
            line.Owner().SetActive(true);
            line.Owner().SetLocalPosition({0, 0, 0});
            std::vector<glm::vec3> points;
            points.reserve(piece.size());
            for (const auto point : piece) points.emplace_back(point, 0);
            line.SetUseWorldSpace(false);
            line.SetPositions(std::move(points));
        }
    }
}

void ReadableMapLabel::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("leastCanvasPerUnit", leastCanvasPerUnit);
    fields.Optional("height", height);
}

float ReadableMapLabel::GrowthAt(float canvasPerUnit) const {
    if (!(canvasPerUnit > 0) || !std::isfinite(canvasPerUnit)) return 1;
    return std::max(1.0f, leastCanvasPerUnit / canvasPerUnit);
}

void ReadableMapLabel::Awake() {
    ownPosition = Owner().LocalPosition();
    ownScale = Owner().LocalScale();
}

void ReadableMapLabel::LateUpdate() {
    const auto* camera = engine::CameraComponent::Main();
    if (!camera || !(camera->OrthographicSize() > 0)) return;
    const float mapScale = Owner().Parent() ? Owner().Parent()->WorldScale().y : 1.0f;
    const float growth = GrowthAt(engine::CANVAS_HEIGHT * mapScale / (2 * camera->OrthographicSize()));
    Owner().SetLocalScale({ownScale.x * growth, ownScale.y * growth, ownScale.z});
    Owner().SetLocalPosition(ownPosition - glm::vec3(0, (growth - 1) * height * 0.5f, 0));
}

}  // namespace corvel
