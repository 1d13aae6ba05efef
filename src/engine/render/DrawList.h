#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rect.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

class Texture;

/// How points of a local space reach the screen: a matrix to (x·w, y·w, depth, w), with x and y in screen
/// pixels (origin bottom left, y up). An overlay canvas uses a plain affine matrix (w = 1); a camera adds
/// its view and projection. Points nearer than nearDepth are behind the camera.
struct ScreenProjection {
    glm::mat4 matrix{1};
    float nearDepth = -std::numeric_limits<float>::infinity();

    struct Point {
        glm::vec2 screen;
        float depth;
        bool visible;
    };
    Point Apply(const glm::vec3& local) const;
    /// The projection of a child space placed by localToParent in this one.
    ScreenProjection Child(const glm::mat4& localToParent) const {
        return {matrix * localToParent, nearDepth};
    }
};

/// A corner of a triangle as drawn: screen pixels, texture coordinates (0..1, origin bottom left) and an
/// unclamped colour.
struct DrawVertex {
    glm::vec2 position;
    glm::vec2 uv;
    Color color;
    bool operator==(const DrawVertex&) const = default;
};

/// A corner of a mesh before projection.
struct MeshVertex {
    glm::vec3 position;
    glm::vec2 uv{0};
    Color color;
};

/// Items of one group sort as a single item at the group's place, and among themselves by their own keys:
/// an effect's particles stay above the board around it, whatever their own orders say.
struct DrawGroup {
    /// Tells groups apart; any number unique in the frame but 0.
    std::uint64_t id = 0;
    int sortingOrder = 0;
    float distance = 0;
    bool operator==(const DrawGroup&) const = default;
};

/// What the triangles of one item share: their texture (none for plain colour), their place in the
/// painter's order, an optional clip rectangle in screen pixels, and the sorting group they belong to.
struct DrawState {
    DrawState(std::shared_ptr<Texture> texture = nullptr, int sortingOrder = 0, float distance = 0,
              std::optional<Rect> clip = std::nullopt, std::optional<DrawGroup> group = std::nullopt)
        : texture(std::move(texture)),
          sortingOrder(sortingOrder),
          distance(distance),
          clip(clip),
          group(group) {}

    std::shared_ptr<Texture> texture;
    int sortingOrder = 0;
    /// Distance from the camera along its view; farther items draw first within a sorting order.
    float distance = 0;
    std::optional<Rect> clip;
    std::optional<DrawGroup> group;
};

/// The frame's picture as one list of textured, coloured triangles. Renderers add items in any order;
/// Finish sorts them by sorting order, then by distance (far first), keeping the order of addition among
/// equals (a group's place being that of its first item), and merges neighbours that share a texture and clip
/// into batches. Two finished lists compare equal when they would put the same pixels on the screen, which
/// lets a device skip an unchanged frame.
/// One stretch of a quad along one axis when its texture repeats: the share of the quad that it covers
/// (0..1) and its texture coordinates inside 0..1.
struct RepeatPiece {
    float from, to;
    float uvFrom, uvTo;
};
/// Cuts the texture range uv0..uv1 at whole repeats, into at most DrawList::MAX_REPEATS pieces. A range
/// inside 0..1, or one that does not wrap, is a single piece clamped to 0..1.
std::vector<RepeatPiece> RepeatPieces(float uv0, float uv1, bool wrap = true);

class DrawList {
public:
    struct Batch {
        std::shared_ptr<Texture> texture;
        std::uint64_t revision = 0;
        std::optional<Rect> clip;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool operator==(const Batch& other) const {
            return texture == other.texture && revision == other.revision && clip == other.clip &&
                   first == other.first && count == other.count;
        }
    };

    /// A wrapped quad is cut at whole texture repeats; past this many pieces a side, the rest is clamped.
    static constexpr int MAX_REPEATS = 256;

    /// Starts an item; the triangles added until the next Begin belong to it.
    void Begin(DrawState state);
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    /// Appends triangles already in screen pixels, three vertices each, as AddTriangle would one by one:
    /// what a renderer kept from an earlier frame in which nothing about it changed.
    void AddTriangles(std::span<const DrawVertex> corners);
    /// Adds the items of an unfinished list, each in the given state but keeping its own texture: what a
    /// renderer kept from an earlier frame, drawn again in this frame's place.
    void AddItems(const DrawList& other, const DrawState& state);
    /// Projects an indexed mesh; a triangle with a corner behind the camera is dropped.
    void AddMesh(const ScreenProjection& projection, std::span<const MeshVertex> vertices,
                 std::span<const std::uint32_t> indices);
    /// A quad by its corners (bottom left, top left, top right, bottom right). Texture coordinates beyond
    /// 0..1 repeat the texture when wrap is set (the quad is cut at each repeat) and are clamped otherwise.
    void AddQuad(const ScreenProjection& projection, const std::array<glm::vec3, 4>& corners, const Rect& uv,
                 const Color& color, bool wrap = false);
    /// A rectangle in the local plane z = 0.
    void AddRect(const ScreenProjection& projection, const Rect& local, const Rect& uv, const Color& color,
                 bool wrap = false);
    /// A segment of the given width, in the local plane z = 0.
    void AddLine(const ScreenProjection& projection, glm::vec2 from, glm::vec2 to, float width,
                 const Color& color);

    void Clear();
    /// Sorts and batches what was added. Adding after Finish starts a new unsorted part.
    void Finish();

    bool Finished() const { return finished; }
    std::size_t ItemCount() const { return items.size(); }
    std::size_t TriangleCount() const { return vertices.size() / 3; }
    /// The finished picture: batches over the sorted vertices.
    const std::vector<Batch>& Batches() const { return batches; }
    const std::vector<DrawVertex>& SortedVertices() const { return sorted; }

    bool operator==(const DrawList& other) const;

private:
    struct Item {
        DrawState state;
        std::uint32_t first;
        std::uint32_t count;
    };

    void EnsureItem();
    void AddQuadPiece(const ScreenProjection& projection, const std::array<glm::vec3, 4>& corners,
                      glm::vec2 s, glm::vec2 t, const Rect& uv, const Color& color);

    std::vector<Item> items;
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> placeOf;  // For each item: its own index, or its group's first item.
    std::vector<DrawVertex> sorted;
    std::vector<Batch> batches;
    bool finished = false;
};

}  // namespace corvel::engine
