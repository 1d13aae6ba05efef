/*
 * Gathers screen-space triangles into items, each with its own draw state, and turns them into
 * sorted batches. Quads, rectangles, lines and meshes are projected first and then stored through
 * AddTriangle, while AddTriangles takes corners already on the screen. New vertices go to the last
 * item begun, so an item's vertices lie in one unbroken run. Finish must follow the last addition:
 * it sorts the items, copies their vertices in drawing order and merges neighbours. The unsorted
 * items stay, so more can be added and Finish called again.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

// Blends along the bottom and top edges by s, then between them by t, so a cut through a quad of
// any shape lies on the same surface as its neighbour's edge.
glm::vec3 Bilinear(const std::array<glm::vec3, 4>& corners, float s, float t) {
    // Corners: bottom left, top left, top right, bottom right.
    const auto bottom = corners[0] + (corners[3] - corners[0]) * s;
    const auto top = corners[1] + (corners[2] - corners[1]) * s;
    return bottom + (top - bottom) * t;
}

}  // namespace

std::vector<RepeatPiece> RepeatPieces(float uv0, float uv1, bool wrap) {
    const float low = std::min(uv0, uv1);
    const float high = std::max(uv0, uv1);
    // Equal ends are handled here too, as the cuts below divide by uv1 - uv0.
    if (!wrap || (low >= 0 && high <= 1) || uv0 == uv1) {
        return {{0, 1, std::clamp(uv0, 0.0f, 1.0f), std::clamp(uv1, 0.0f, 1.0f)}};
    }
    std::vector<float> cuts{0, 1};
    const float firstWhole = std::floor(low) + 1;
    // The upper end is no cut itself: 0 to 2 is cut only at 1. The second bound allows MAX_REPEATS
    // - 1 cuts, hence MAX_REPEATS pieces at most, however large the range.
    const float lastWhole = std::min(std::ceil(high) - 1, std::floor(low) + float(DrawList::MAX_REPEATS) - 1);
    for (float whole = firstWhole; whole <= lastWhole; ++whole) cuts.push_back((whole - uv0) / (uv1 - uv0));
    std::sort(cuts.begin(), cuts.end());
    std::vector<RepeatPiece> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float from = cuts[i], to = cuts[i + 1];
        if (to <= from) continue;
        const float a = uv0 + from * (uv1 - uv0);
        const float b = uv0 + to * (uv1 - uv0);
        // The middle tells which repeat the piece lies in; an end would be ambiguous on a whole
        // number. For a mirrored 2 to 1 the middle 1.5 gives base 1, so the piece samples 1 to 0.
        const float base = std::floor((a + b) * 0.5f);
        pieces.push_back({from, to, std::clamp(a - base, 0.0f, 1.0f), std::clamp(b - base, 0.0f, 1.0f)});
    }
    return pieces;
}

// The depth is compared and returned undivided. Where w is not positive, 1 stands in so that the
// division is defined; such a point is marked not visible, and its screen position must not be
// drawn.
ScreenProjection::Point ScreenProjection::Apply(const glm::vec3& local) const {
    const glm::vec4 clip = matrix * glm::vec4(local, 1);
    const bool visible = clip.z >= nearDepth && clip.w > 0;
    const float w = clip.w > 0 ? clip.w : 1;
    return {{clip.x / w, clip.y / w}, clip.z, visible};
}

void DrawList::Begin(DrawState state) {
    if (finished) {
        // More items after a finish: keep what was drawn and sort everything again at the next Finish.
        finished = false;
    }
    // The start is fixed now and the count grows as triangles arrive. An item that gets none keeps
    // count 0 and is skipped by Finish.
    items.push_back({std::move(state), std::uint32_t(vertices.size()), 0});
}

void DrawList::EnsureItem() {
    if (items.empty()) Begin({});
}

// A NaN or infinity in one coordinate carries through the sum, so a single test covers all six.
// The triangle is dropped before EnsureItem, so it does not create an item.
void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    // A position that is no number (a 0/0 upstream) would reach the rasteriser as garbage.
    if (!std::isfinite(a.position.x + a.position.y + b.position.x + b.position.y + c.position.x +
                       c.position.y)) {
        return;
    }
    EnsureItem();
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    items.back().count += 3;
    finished = false;
}

void DrawList::AddTriangles(std::span<const DrawVertex> corners) {
    // Corners left over after the last full triangle are ignored: 7 corners store 6.
    const std::size_t whole = corners.size() - corners.size() % 3;
    bool finite = true;
    for (std::size_t i = 0; i < whole && finite; ++i)
        finite = std::isfinite(corners[i].position.x + corners[i].position.y);
    if (finite) {
        if (whole == 0) return;
        // The common case, in one copy.
        EnsureItem();
        vertices.insert(vertices.end(), corners.begin(), corners.begin() + std::ptrdiff_t(whole));
        items.back().count += std::uint32_t(whole);
        finished = false;
        return;
    }
    // Some position is not finite, so each triangle is tested by itself and only the bad ones are
    // lost.
    for (std::size_t i = 0; i < whole; i += 3) AddTriangle(corners[i], corners[i + 1], corners[i + 2]);
}

// Only the texture survives from the other list's items; clip, group and sorting keys come from
// the given state. With equal keys the copies keep the order in which the other list's items were
// begun, since Finish breaks ties by index.
void DrawList::AddItems(const DrawList& other, const DrawState& state) {
    for (const auto& item : other.items) {
        DrawState itemState = state;
        itemState.texture = item.state.texture;
        Begin(std::move(itemState));
        AddTriangles(std::span(other.vertices).subspan(item.first, item.count));
    }
}

void DrawList::AddMesh(const ScreenProjection& projection, std::span<const MeshVertex> mesh,
                       std::span<const std::uint32_t> indices) {
    std::vector<ScreenProjection::Point> points;
    points.reserve(mesh.size());
    // Each vertex is projected once, however many triangles share it.
    for (const auto& vertex : mesh) points.push_back(projection.Apply(vertex.position));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Must come before the visibility test, which indexes points with the same numbers.
        if (a >= mesh.size() || b >= mesh.size() || c >= mesh.size()) continue;
        // Nothing is clipped against the near plane: a triangle with one corner before it is
        // dropped whole.
        if (!points[a].visible || !points[b].visible || !points[c].visible) continue;
        auto corner = [&](std::uint32_t index) {
            return DrawVertex{points[index].screen, mesh[index].uv, mesh[index].color};
        };
        AddTriangle(corner(a), corner(b), corner(c));
    }
}

// Here s and t hold the start and end of the piece as fractions of the quad's width and height,
// while uv belongs to the piece alone.
void DrawList::AddQuadPiece(const ScreenProjection& projection, const std::array<glm::vec3, 4>& corners,
                            glm::vec2 s, glm::vec2 t, const Rect& uv, const Color& color) {
    // An uncut quad uses its corners as given, free of the rounding that blending could add.
    const bool whole = s == glm::vec2(0, 1) && t == glm::vec2(0, 1);
    const auto bl = projection.Apply(whole ? corners[0] : Bilinear(corners, s.x, t.x));
    const auto tl = projection.Apply(whole ? corners[1] : Bilinear(corners, s.x, t.y));
    const auto tr = projection.Apply(whole ? corners[2] : Bilinear(corners, s.y, t.y));
    const auto br = projection.Apply(whole ? corners[3] : Bilinear(corners, s.y, t.x));
    // One hidden corner drops both triangles of this piece, but other pieces of the same quad may
    // still be drawn.
    if (!bl.visible || !tl.visible || !tr.visible || !br.visible) return;
    const DrawVertex a{bl.screen, uv.min, color};
    const DrawVertex b{tl.screen, {uv.min.x, uv.max.y}, color};
    const DrawVertex c{tr.screen, uv.max, color};
    const DrawVertex d{br.screen, {uv.max.x, uv.min.y}, color};
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void DrawList::AddQuad(const ScreenProjection& projection, const std::array<glm::vec3, 4>& corners,
                       const Rect& uv, const Color& color, bool wrap) {
    // Each edge is tested on its own, so a mirrored rectangle, with min above max, also counts as
    // inside.
    const bool inside = uv.min.x >= 0 && uv.min.x <= 1 && uv.max.x >= 0 && uv.max.x <= 1 && uv.min.y >= 0 &&
                        uv.min.y <= 1 && uv.max.y >= 0 && uv.max.y <= 1;
    if (inside) {  // Nearly every quad: one piece, no cutting.
        AddQuadPiece(projection, corners, {0, 1}, {0, 1}, uv, color);
        return;
    }
    // The axes are cut separately and then crossed: 2 pieces across and 3 up make 6 quads. Without
    // wrap each axis gives one piece with its ends clamped.
    const auto across = RepeatPieces(uv.min.x, uv.max.x, wrap);
    const auto up = RepeatPieces(uv.min.y, uv.max.y, wrap);
    for (const auto& column : across) {
        for (const auto& row : up) {
            AddQuadPiece(projection, corners, {column.from, column.to}, {row.from, row.to},
                         {{column.uvFrom, row.uvFrom}, {column.uvTo, row.uvTo}}, color);
        }
    }
}

void DrawList::AddRect(const ScreenProjection& projection, const Rect& local, const Rect& uv,
                       const Color& color, bool wrap) {
    // Corners run bottom left, top left, top right, bottom right, the order that AddQuadPiece and
    // Bilinear index by.
    AddQuad(projection,
            {glm::vec3(local.min, 0), glm::vec3(local.min.x, local.max.y, 0), glm::vec3(local.max, 0),
             glm::vec3(local.max.x, local.min.y, 0)},
            uv, color, wrap);
}

void DrawList::AddLine(const ScreenProjection& projection, glm::vec2 from, glm::vec2 to, float width,
                       const Color& color) {
    const auto along = to - from;
    const float length = glm::length(along);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values; a zero length would divide by zero below.
    if (!(length > 0) || !(width > 0)) return;
    // Half the width at right angles to the line: from (0, 0) to (10, 0) with width 2, side is (0,
    // 1) and the quad spans y from -1 to 1.
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    AddQuad(projection,
            {glm::vec3(from - side, 0), glm::vec3(from + side, 0), glm::vec3(to + side, 0),
             glm::vec3(to - side, 0)},
            {{0, 0}, {1, 1}}, color);
}

// Clearing the vectors keeps their capacity for the next filling. placeOf can stay, because Finish
// resizes it and rewrites each entry.
void DrawList::Clear() {
    items.clear();
    vertices.clear();
    order.clear();
    sorted.clear();
    batches.clear();
    finished = false;
}

void DrawList::Finish() {
    order.resize(items.size());
    placeOf.resize(items.size());
    std::unordered_map<std::uint64_t, std::uint32_t> firstOfGroup;
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        const auto& group = items[i].state.group;
        // Items of a group share the index of its first item, others use their own. If items 0 and
        // 2 are in one group and 1 is in none, the places are 0, 1, 0, and with equal outer keys
        // they are drawn as 0, 2, 1.
        placeOf[i] = group ? firstOfGroup.try_emplace(group->id, i).first->second : i;
    }
    // Stable by the index as the last key (std::stable_sort warns under this standard library).
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto& left = items[a].state;
        const auto& right = items[b].state;
        // A group stands in for its items in the outer comparison. Items with the same group id
        // must therefore carry the same group order and distance, or the group would be split.
        const int leftOrder = left.group ? left.group->sortingOrder : left.sortingOrder;
        const int rightOrder = right.group ? right.group->sortingOrder : right.sortingOrder;
        if (leftOrder != rightOrder) return leftOrder < rightOrder;
        const float leftDistance = left.group ? left.group->distance : left.distance;
        const float rightDistance = right.group ? right.group->distance : right.distance;
        // The farther one comes first, so that nearer ones are painted over it.
        if (leftDistance != rightDistance) return leftDistance > rightDistance;
        if (placeOf[a] != placeOf[b]) return placeOf[a] < placeOf[b];
        // The same group: its items by their own keys.
        if (left.sortingOrder != right.sortingOrder) return left.sortingOrder < right.sortingOrder;
        if (left.distance != right.distance) return left.distance > right.distance;
        return a < b;
    });

    sorted.clear();
    sorted.reserve(vertices.size());
    batches.clear();
    for (const auto index : order) {
        const auto& item = items[index];
        // Skipped before the join test, so an empty item cannot split a batch.
        if (item.count == 0) continue;
        const auto revision = item.state.texture ? item.state.texture->Revision() : 0;
        // Only the batch just before is considered, since joining an earlier one would change what
        // is painted over what: textures A, B, A make three batches.
        const bool joins = !batches.empty() && batches.back().texture == item.state.texture &&
                           batches.back().clip == item.state.clip;
        if (!joins) {
            batches.push_back(
                {item.state.texture, revision, item.state.clip, std::uint32_t(sorted.size()), 0});
        }
        sorted.insert(sorted.end(), vertices.begin() + item.first,
                      vertices.begin() + item.first + item.count);
        batches.back().count += item.count;
    }
    finished = true;
}

// A list that is not finished equals nothing, not even itself, as its sorted data may be out of
// date. Sizes are compared before the bytes, which keeps memcmp within both buffers, and empty
// lists never reach it.
bool DrawList::operator==(const DrawList& other) const {
    // Vertices are plain floats without padding: comparing their bytes is exact and several times faster.
    static_assert(sizeof(DrawVertex) == 8 * sizeof(float));
    return finished && other.finished && batches == other.batches && sorted.size() == other.sorted.size() &&
           (sorted.empty() ||
            std::memcmp(sorted.data(), other.sorted.data(), sorted.size() * sizeof(DrawVertex)) == 0);
}

}  // namespace corvel::engine
