#pragma once

#include "engine/core/SceneChanges.h"

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace corvel::engine {

/// A band of even width through a list of points, in world space or in its node's space: the paths between
/// map nodes and their shadows. The band lies in the x-y plane; at a bend its edges meet in a mitre, which
/// is cut short at sharp turns. The texture (its material's) runs once along the whole length.
class LineRenderer final : public Renderer {
public:
    /// A mitre reaches at most this many half widths from its point.
    static constexpr float MITRE_LIMIT = 2;

    void Describe(Fields& fields) override;

    std::size_t PositionCount() const { return positions.size(); }
    /// Grows with points at the origin, or drops the last ones.
    void SetPositionCount(std::size_t count) {
        positions.resize(count);
        SceneChanges::Picture();
    }
    /// Throws std::out_of_range for an index past the count.
    void SetPosition(std::size_t index, const glm::vec3& position);
    const glm::vec3& GetPosition(std::size_t index) const { return positions.at(index); }
    void SetPositions(std::vector<glm::vec3> value) {
        if (value == positions) return;
        positions = std::move(value);
        SceneChanges::Picture();
    }
    const std::vector<glm::vec3>& Positions() const { return positions; }

    float Width() const { return width; }
    void SetWidth(float value) { SceneChanges::Set(width, value); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { SceneChanges::Set(color, value); }
    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool value) { SceneChanges::Set(useWorldSpace, value); }

    std::optional<WorldBounds> Bounds() const override;
    void Draw(const WorldDrawContext& context) override;

private:
    void Build(DrawList& list, const ScreenProjection& projection) const;

    std::vector<glm::vec3> positions;
    float width = 0.1f;
    Color color;
    bool useWorldSpace = true;
    // What the kept triangles were built from.
    std::vector<glm::vec3> drawnPositions;
    float drawnWidth = 0;
    Color drawnColor;
    bool drawnInWorldSpace = true;
};

}  // namespace corvel::engine
