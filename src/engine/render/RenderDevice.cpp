#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

Uint8 ChannelByte(float value) {
    if (!(value > 0)) return 0;  // NaN too.
    return Uint8(std::lround(std::min(value, 1.0f) * 255.0f));
}

float UnitRange(float value) {
    return value > 0 ? std::min(value, 1.0f) : 0.0f;  // NaN becomes 0.
}

// The software rasteriser keeps a texel coordinate times twice the triangle's area (in half pixels, so eight
// times its area in pixels) in a 32-bit integer. Past that it reads outside the texture and crashes: a
// full-screen backdrop overflows it from about 1200 pixels wide. Triangles are split until the product
// stays below half the limit.
constexpr double SOFTWARE_AREA_LIMIT = double(1u << 30);

double PixelArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const double cross = double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
                         double(b.position.y - a.position.y) * double(c.position.x - a.position.x);
    return std::abs(cross) / 2;
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    const auto half = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {half(a.color.r, b.color.r), half(a.color.g, b.color.g), half(a.color.b, b.color.b),
             half(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

/// Whether the triangle lies wholly to one side of the output, where it draws nothing.
bool Outside(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Rect& output) {
    const auto [left, right] = std::minmax({a.position.x, b.position.x, c.position.x});
    const auto [top, bottom] = std::minmax({a.position.y, b.position.y, c.position.y});
    return right < float(output.x) || left > float(output.x + output.w) || bottom < float(output.y) ||
           top > float(output.y + output.h);
}

/// Appends the triangle, cut into four at its edges' midpoints as often as it takes to keep each piece's
/// area under the limit. Positions, colours and texture coordinates all interpolate linearly, so the pieces
/// draw exactly what the whole would. Pieces off the output are dropped, so that a huge triangle costs
/// pieces in proportion to what shows of it.
void AppendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double maxArea,
                 const SDL_Rect& output, int depth, std::vector<SDL_Vertex>& out) {
    constexpr int MAX_DEPTH = 24;
    const double area = PixelArea(a, b, c);
    // NaN or infinite positions draw nothing useful and must not recurse for ever.
    if (!(area > maxArea) || !std::isfinite(area) || depth == MAX_DEPTH) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (Outside(a, b, c, output)) return;
    const auto ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    AppendSplit(a, ab, ca, maxArea, output, depth + 1, out);
    AppendSplit(ab, b, bc, maxArea, output, depth + 1, out);
    AppendSplit(ca, bc, c, maxArea, output, depth + 1, out);
    AppendSplit(ab, bc, ca, maxArea, output, depth + 1, out);
}

/// The rectangle that two triangles make, when they make one of one colour: each is half of their bounds,
/// with its corners at three of the bounds' corners, the two leave out opposite corners, and every corner
/// has the same colour.
std::optional<SDL_FRect> PlainRectangle(const SDL_Vertex* quad) {
    float left = quad[0].position.x, right = left, top = quad[0].position.y, bottom = top;
    const SDL_Color colour = quad[0].color;
    for (int i = 0; i < 6; ++i) {
        const auto& c = quad[i].color;
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) return std::nullopt;
        left = std::min(left, quad[i].position.x);
        right = std::max(right, quad[i].position.x);
        top = std::min(top, quad[i].position.y);
        bottom = std::max(bottom, quad[i].position.y);
    }
    const double half = double(right - left) * double(bottom - top) / 2;
    if (!(half > 0)) return std::nullopt;
    // The corner that a triangle of three of the four corners leaves out: the side that only one of its
    // corners is on, across and down.
    const auto leftOut = [&](const SDL_Vertex* corners) -> std::optional<std::pair<bool, bool>> {
        int onLeft = 0, onTop = 0;
        for (int i = 0; i < 3; ++i) {
            const auto& at = corners[i].position;
            if ((at.x != left && at.x != right) || (at.y != top && at.y != bottom)) return std::nullopt;
            onLeft += at.x == left;
            onTop += at.y == top;
        }
        if (PixelArea(corners[0], corners[1], corners[2]) != half) return std::nullopt;
        return std::pair{onLeft == 1, onTop == 1};
    };
    const auto first = leftOut(quad), second = leftOut(quad + 3);
    if (!first || !second || first->first == second->first || first->second == second->second)
        return std::nullopt;
    return SDL_FRect{left, top, right - left, bottom - top};
}

/// A textured rectangle that shows a rectangle of whole texels on whole pixels, the right way round and
/// in one colour: the software renderer copies it straight into the picture, where it rasterises a
/// triangle through a scratch picture the size of its bounds.
struct Copy {
    SDL_Rect source;
    SDL_Rect target;
    SDL_Color colour;
};

/// Rounds a coordinate that lies within a small fraction of a whole number to it; layout leaves such
/// crumbs, far below what could move a sampled pixel.
bool Whole(float value, int& out) {
    constexpr float CRUMB = 1.0f / 64;
    const float rounded = std::round(value);
    if (!(std::abs(value - rounded) <= CRUMB) || std::abs(rounded) > 1e6f) return false;
    out = int(rounded);
    return true;
}

/// The two triangles as such a copy, when they make one; the texture coordinates count in the picture's
/// own width and height, whatever padding the platform texture has.
std::optional<Copy> AsCopy(const SDL_Vertex* quad, int width, int height) {
    const auto rect = PlainRectangle(quad);
    if (!rect) return std::nullopt;
    const float right = rect->x + rect->w, bottom = rect->y + rect->h;
    // The texel corners of the rectangle's left, right, top and bottom edges, read from its corners.
    float u[2] = {0, 0}, v[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const auto& at = quad[i];
        u[at.position.x == right] = at.tex_coord.x * float(width);
        v[at.position.y == bottom] = at.tex_coord.y * float(height);
    }
    for (int i = 0; i < 6; ++i) {
        const auto& at = quad[i];
        if (at.tex_coord.x * float(width) != u[at.position.x == right] ||
            at.tex_coord.y * float(height) != v[at.position.y == bottom])
            return std::nullopt;  // Not a plain mapping of the rectangle onto the texture.
    }
    int left = 0, top = 0, across = 0, down = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (!Whole(rect->x, left) || !Whole(rect->y, top) || !Whole(right, across) || !Whole(bottom, down) ||
        !Whole(u[0], u0) || !Whole(u[1], u1) || !Whole(v[0], v0) || !Whole(v[1], v1))
        return std::nullopt;
    if (across <= left || down <= top || u1 <= u0 || v1 <= v0 || u0 < 0 || v0 < 0 || u1 > width ||
        v1 > height)
        return std::nullopt;
    return Copy{{u0, v0, u1 - u0, v1 - v0}, {left, top, across - left, down - top}, quad[0].color};
}

/// The batch's triangles as copies of a texture of that size, when they all are such.
bool AsCopies(const SDL_Vertex* vertices, std::size_t count, glm::ivec2 size, std::vector<Copy>& out) {
    out.clear();
    if (count == 0 || count % 6 != 0) return false;
    for (std::size_t v = 0; v < count; v += 6) {
        const auto copy = AsCopy(vertices + v, size.x, size.y);
        if (!copy) return false;
        out.push_back(*copy);
    }
    return true;
}

/// What a frame draws of a texture that may be kept smaller than it is: the rectangle of texture
/// coordinates (0..1, rows from the top) that its triangles read, and the most pixels that one of its
/// texels spans on the output, across and down.
struct Reach {
    glm::dvec2 min{1};
    glm::dvec2 max{0};
    double across = 0;
    double down = 0;
    /// Some triangle reads its texels at a point or along a line, which no smaller copy would keep.
    bool everything = false;
};

/// Widens the reach by a triangle of a texture of that size: from the way its corners map texture
/// coordinates to the output, how far one texel stretches each way.
void Extend(Reach& reach, const SDL_Vertex* corner, glm::ivec2 size) {
    const auto at = [&](int i) { return glm::dvec2(corner[i].position.x, corner[i].position.y); };
    const auto uv = [&](int i) { return glm::dvec2(corner[i].tex_coord.x, corner[i].tex_coord.y); };
    const glm::dvec2 e1 = at(1) - at(0), e2 = at(2) - at(0), f1 = uv(1) - uv(0), f2 = uv(2) - uv(0);
    const double determinant = f1.x * f2.y - f1.y * f2.x;
    // Pixels moved for a whole unit of each texture coordinate.
    const glm::dvec2 alongU = (e1 * f2.y - e2 * f1.y) / determinant;
    const glm::dvec2 alongV = (e2 * f1.x - e1 * f2.x) / determinant;
    const double across = glm::length(alongU) / size.x, down = glm::length(alongV) / size.y;
    if (!(std::abs(determinant) > 1e-12) || !std::isfinite(across) || !std::isfinite(down)) {
        reach.everything = true;
        return;
    }
    reach.across = std::max(reach.across, across);
    reach.down = std::max(reach.down, down);
    for (int i = 0; i < 3; ++i) {
        reach.min = glm::min(reach.min, uv(i));
        reach.max = glm::max(reach.max, uv(i));
    }
}

/// What a copy of a texture holds: the texels of an area of it, at a size of their own.
struct Kept {
    TexelArea area;
    glm::ivec2 size{0};

    glm::dvec2 Density() const { return glm::dvec2(size) / glm::dvec2(area.width, area.height); }
    std::int64_t Texels() const { return std::int64_t(size.x) * size.y; }
    bool operator==(const Kept&) const = default;
};

Kept Whole(const Texture& texture) {
    return {{0, 0, texture.Width(), texture.Height()}, {texture.Width(), texture.Height()}};
}

/// The area at that density (texels of the copy for each of the texture's, at most 1 each way).
Kept AtDensity(TexelArea area, glm::dvec2 density) {
    const auto side = [](int texels, double times) {
        return std::clamp(int(std::ceil(texels * std::min(times, 1.0) - 1e-3)), 1, texels);
    };
    return {area, {side(area.width, density.x), side(area.height, density.y)}};
}

bool Inside(const TexelArea& inner, const TexelArea& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// A copy is kept smaller only where that saves a good part of it: a picture drawn a little small keeps
// its own texels, and one that shows almost whole is kept whole.
constexpr double WORTH_SHRINKING = 0.8;
constexpr double WORTH_CUTTING = 0.9;

/// The least that a copy must hold to draw the reach as the texture itself would: the texels that it
/// reads, with one more around them, at one texel of the copy to each pixel they span, or at their own
/// size where they are drawn larger.
Kept Fitting(const Texture& texture, const Reach& reach) {
    const Kept whole = Whole(texture);
    if (reach.everything || !(reach.max.x > reach.min.x) || !(reach.max.y > reach.min.y)) return whole;
    const int width = texture.Width(), height = texture.Height();
    const int left = std::clamp(int(std::floor(reach.min.x * width)) - 1, 0, width - 1);
    const int top = std::clamp(int(std::floor(reach.min.y * height)) - 1, 0, height - 1);
    const int right = std::clamp(int(std::ceil(reach.max.x * width)) + 1, left + 1, width);
    const int bottom = std::clamp(int(std::ceil(reach.max.y * height)) + 1, top + 1, height);
    TexelArea area{left, top, right - left, bottom - top};
    if (double(area.width) * area.height >= WORTH_CUTTING * whole.Texels()) area = whole.area;
    const Kept fitting = AtDensity(area, {reach.across, reach.down});
    if (double(fitting.Texels()) >= WORTH_SHRINKING * area.width * area.height)
        return {area, {area.width, area.height}};
    return fitting;
}

/// Whether the two triangles make an opaque rectangle of one colour over the whole output.
bool CoversOutput(const SDL_Vertex* quad, const SDL_Rect& output) {
    if (quad[0].color.a != 255) return false;
    const auto rect = PlainRectangle(quad);
    return rect && rect->x <= float(output.x) && rect->y <= float(output.y) &&
           rect->x + rect->w >= float(output.x + output.w) && rect->y + rect->h >= float(output.y + output.h);
}

/// The batch's triangles as whole-pixel rectangles of one colour each, when they are all such: the
/// software renderer fills a rectangle straight into the picture, where it rasterises a triangle through a
/// scratch picture the size of its bounds. Whole pixels, so that both cover exactly the same pixels.
bool AsWholePixelRectangles(const SDL_Vertex* vertices, std::size_t count, std::vector<SDL_Rect>& out) {
    out.clear();
    if (count == 0 || count % 6 != 0) return false;
    for (std::size_t v = 0; v < count; v += 6) {
        const auto rect = PlainRectangle(vertices + v);
        if (!rect) return false;
        const float right = rect->x + rect->w, bottom = rect->y + rect->h;
        if (rect->x != std::floor(rect->x) || rect->y != std::floor(rect->y) || right != std::floor(right) ||
            bottom != std::floor(bottom) || std::abs(rect->x) > 1e6f || std::abs(rect->y) > 1e6f ||
            std::abs(right) > 1e6f || std::abs(bottom) > 1e6f)
            return false;
        out.push_back({int(rect->x), int(rect->y), int(rect->w), int(rect->h)});
    }
    return true;
}

/// A triangle as the software renderer keeps it: corners in half pixels, each truncated to a whole pixel
/// first, and texel corners truncated from the texture coordinates times the texture's padded size.
struct SoftwareTriangle {
    SDL_Point position[3];
    SDL_Point texel[3];
    SDL_Color colour;
};

/// Whether two vertices are one corner to the software renderer, which compares them bit for bit.
bool SameCorner(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
}

/// Whether the software renderer would draw some pair of the batch's textured triangles as a copied
/// rectangle rather than as triangles. It pairs each triangle with the one before when the two share two
/// corners and its guess of their top left and bottom right corners spans a rectangle of one colour.
bool SoftwarePairsAnyAsRectangle(const SDL_Vertex* vertices, std::size_t count) {
    std::optional<std::array<std::size_t, 3>> previous;
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        std::array<std::size_t, 3> k{i, i + 1, i + 2};
        if (previous) {
            for (auto& index : k) {
                for (const auto earlier : *previous) {
                    if (SameCorner(vertices[earlier], vertices[index])) {
                        index = earlier;
                        break;
                    }
                }
            }
        }
        if (!previous) {
            previous = k;
            continue;
        }
        const auto& p = *previous;
        const int shared =
            int(std::ranges::count_if(p, [&](std::size_t e) { return std::ranges::find(k, e) != k.end(); }));
        if (shared == 2) {
            const auto x = [&](std::size_t at) { return vertices[at].position.x; };
            const auto y = [&](std::size_t at) { return vertices[at].position.y; };
            const std::size_t topLeft = (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1]))
                                            ? (x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2])
                                            : (x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2]);
            const std::size_t bottomRight = (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1]))
                                                ? (x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2])
                                                : (x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2]);
            const auto third = [&](const std::array<std::size_t, 3>& corners) {
                for (const auto at : {corners[0], corners[1]})
                    if (at != topLeft && at != bottomRight) return at;
                return corners[2];
            };
            const auto spansRectangle = [&](std::size_t other) {
                return (x(topLeft) == x(other) && y(bottomRight) == y(other)) ||
                       (y(topLeft) == y(other) && x(bottomRight) == x(other));
            };
            const std::size_t c = third(k), c2 = third(p);
            const auto sameColour = [&](std::size_t a, std::size_t b) {
                return std::memcmp(&vertices[a].color, &vertices[b].color, sizeof(SDL_Color)) == 0;
            };
            if (spansRectangle(c) && spansRectangle(c2) && sameColour(topLeft, bottomRight) &&
                sameColour(topLeft, c) && sameColour(topLeft, c2))
                return true;
        }
        previous = k;
    }
    return false;
}

/// The largest corner, in pixels, that the span path takes: its products of half-pixel differences then
/// stay far inside 32 bits, as the software renderer's own do.
constexpr float SPAN_POSITION_LIMIT = 4096;

/// The triangle as the software renderer would take it, when it is one that the span path draws: one
/// colour, corners inside the limit and a texture of the given padded size.
std::optional<SoftwareTriangle> AsSoftwareTriangle(const SDL_Vertex* corners, int textureWidth,
                                                   int textureHeight) {
    SoftwareTriangle triangle{};
    triangle.colour = corners[0].color;
    for (int i = 0; i < 3; ++i) {
        const auto& corner = corners[i];
        if (std::memcmp(&corner.color, &triangle.colour, sizeof(SDL_Color)) != 0) return std::nullopt;
        if (!(std::abs(corner.position.x) < SPAN_POSITION_LIMIT) ||
            !(std::abs(corner.position.y) < SPAN_POSITION_LIMIT))
            return std::nullopt;
        triangle.position[i] = {int(corner.position.x) * 2, int(corner.position.y) * 2};
        triangle.texel[i] = {int(corner.tex_coord.x * float(textureWidth)),
                             int(corner.tex_coord.y * float(textureHeight))};
    }
    return triangle;
}

/// A 32-bit picture whose channels are whole bytes, as the span path reads and writes it.
struct Plane {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int shift[4] = {0, 0, 0, 0};  // Red, green, blue and alpha.
    bool alpha = false;
};

std::optional<Plane> AsPlane(void* pixels, int pitch, int width, int height, const SDL_PixelFormat& format) {
    if (format.BytesPerPixel != 4 || format.Rloss || format.Gloss || format.Bloss ||
        (format.Amask && format.Aloss) || format.Rmask != 0xffu << format.Rshift ||
        format.Gmask != 0xffu << format.Gshift || format.Bmask != 0xffu << format.Bshift ||
        (format.Amask && format.Amask != 0xffu << format.Ashift))
        return std::nullopt;
    Plane plane{static_cast<std::uint8_t*>(pixels), pitch, width, height};
    plane.shift[0] = format.Rshift;
    plane.shift[1] = format.Gshift;
    plane.shift[2] = format.Bshift;
    plane.shift[3] = format.Ashift;
    plane.alpha = format.Amask != 0;
    return plane;
}

/// Byte times byte over 255, rounded down, as the software renderer tints and blends: [a][b] = a b / 255.
const std::array<std::array<std::uint8_t, 256>, 256>& ScaledBytes() {
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 256>, 256> made{};
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b) made[a][b] = std::uint8_t(a * b / 255);
        return made;
    }();
    return table;
}

/// Whether the edge from a to b counts as a top or left one, whose pixel centres the triangle keeps.
bool TopLeftEdge(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int Cross(const SDL_Point& a, const SDL_Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

/// Blends a textured triangle of one colour whose texture columns follow the output's columns and whose
/// texture rows follow its rows, span by span, with exactly the software renderer's arithmetic: the same
/// pixel centres, edge rule, texel rounding, tinting and blending, with no division per pixel. Returns false,
/// having drawn nothing, for any other triangle.
class SpanTriangle {
public:
    SpanTriangle(SoftwareTriangle triangle, const SDL_Rect& clip) : t(triangle), clip(clip) {}

    bool Prepare() {
        auto& d = t.position;
        auto& s = t.texel;
        const std::int64_t signedArea = std::int64_t(d[1].x - d[0].x) * (d[2].y - d[0].y) -
                                        std::int64_t(d[1].y - d[0].y) * (d[2].x - d[0].x);
        if (signedArea == 0) return empty = true;
        // The renderer interpolates up to the texel corners included, so the far ones step back by one.
        const int maxX = std::max({s[0].x, s[1].x, s[2].x}), minX = std::min({s[0].x, s[1].x, s[2].x});
        const int maxY = std::max({s[0].y, s[1].y, s[2].y}), minY = std::min({s[0].y, s[1].y, s[2].y});
        for (auto& texel : s) {
            if (maxX > minX && texel.x == maxX) --texel.x;
            if (maxY > minY && texel.y == maxY) --texel.y;
        }
        const int left = std::min({d[0].x, d[1].x, d[2].x}), right = std::max({d[0].x, d[1].x, d[2].x});
        const int top = std::min({d[0].y, d[1].y, d[2].y}), bottom = std::max({d[0].y, d[1].y, d[2].y});
        SDL_Rect bounds{left >> 1, top >> 1, (right - left) >> 1, (bottom - top) >> 1};
        if (!SDL_IntersectRect(&bounds, &clip, &area)) return empty = true;

        const bool clockwise = signedArea > 0;
        const int sign = clockwise ? 1 : -1;
        size = int(std::abs(signedArea));
        // Edge i is the one opposite corner i; its value steps by dx along a row and dy down a column.
        const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
        const int px = area.x * 2 + 1, py = area.y * 2 + 1;
        for (int i = 0; i < 3; ++i) {
            const auto& a = d[from[i]];
            const auto& b = d[to[i]];
            edge[i].dx = sign * (a.y - b.y) * 2;
            edge[i].dy = sign * (b.x - a.x) * 2;
            edge[i].row = sign * Cross(a, b, px, py);
            edge[i].bias = TopLeftEdge(a, b, clockwise) ? 0 : -1;
        }
        // Texel numerators as the renderer forms them: w0 (s0 - s2) + w1 (s1 - s2) + s2 * area.
        const std::int64_t s2x = std::int64_t(s[2].x) * size, s2y = std::int64_t(s[2].y) * size;
        if (s2x != std::int32_t(s2x) || s2y != std::int32_t(s2y)) return false;
        const int uA = s[0].x - s[2].x, uB = s[1].x - s[2].x, vA = s[0].y - s[2].y, vB = s[1].y - s[2].y;
        const std::int64_t uAlongRow = std::int64_t(edge[0].dx) * uA + std::int64_t(edge[1].dx) * uB;
        const std::int64_t uDownColumn = std::int64_t(edge[0].dy) * uA + std::int64_t(edge[1].dy) * uB;
        const std::int64_t vAlongRow = std::int64_t(edge[0].dx) * vA + std::int64_t(edge[1].dx) * vB;
        const std::int64_t vDownColumn = std::int64_t(edge[0].dy) * vA + std::int64_t(edge[1].dy) * vB;
        if (uDownColumn != 0 || vAlongRow != 0) return false;  // Not an axis-aligned mapping.
        const std::int64_t u0 = std::int64_t(edge[0].row) * uA + std::int64_t(edge[1].row) * uB + s2x;
        const std::int64_t v0 = std::int64_t(edge[0].row) * vA + std::int64_t(edge[1].row) * vB + s2y;
        columns.resize(std::size_t(std::max(area.w, 0)));
        for (int x = 0; x < area.w; ++x) columns[std::size_t(x)] = int((u0 + x * uAlongRow) / size);
        rows.resize(std::size_t(std::max(area.h, 0)));
        for (int y = 0; y < area.h; ++y) rows[std::size_t(y)] = int((v0 + y * vDownColumn) / size);
        return true;
    }

    /// The texels that it reads, which must lie inside the texture.
    bool ReadsInside(int width, int height) const {
        if (empty) return true;
        for (int y = 0; y < area.h; ++y) {
            const auto [first, last] = Span(y);
            if (first > last) continue;
            if (rows[std::size_t(y)] < 0 || rows[std::size_t(y)] >= height) return false;
            for (int x = first; x <= last; ++x)
                if (columns[std::size_t(x)] < 0 || columns[std::size_t(x)] >= width) return false;
        }
        return true;
    }

    /// Whether Blend takes pictures of these layouts: textures as they are uploaded, onto a picture of the
    /// same layout or a window's of either usual one.
    static bool Blends(const Plane& source, const Plane& target) {
        return Layout(source) == Layouts::Rgba && Layout(target) != Layouts::Other;
    }

    void Blend(const Plane& source, const Plane& target) const {
        switch (Layout(target)) {
            case Layouts::Rgba:
                return BlendOnto<0, 8, 16, 24>(source, target);
            case Layouts::Argb:
                return BlendOnto<16, 8, 0, 24>(source, target);
            case Layouts::Xrgb:
                return BlendOnto<16, 8, 0, -1>(source, target);
            case Layouts::Other:
                return;
        }
    }

private:
    enum class Layouts { Rgba, Argb, Xrgb, Other };

    static Layouts Layout(const Plane& plane) {
        const auto& at = plane.shift;
        if (at[0] == 0 && at[1] == 8 && at[2] == 16 && plane.alpha && at[3] == 24) return Layouts::Rgba;
        if (at[0] == 16 && at[1] == 8 && at[2] == 0)
            return !plane.alpha ? Layouts::Xrgb : at[3] == 24 ? Layouts::Argb : Layouts::Other;
        return Layouts::Other;
    }

    /// The texture's RGBA texels over a picture whose channels are at these shifts (alpha at -1: none),
    /// tinted, faded, weighted by their alpha and laid over what is there in whole bytes, as the renderer
    /// rounds each step.
    template <int RED, int GREEN, int BLUE, int ALPHA>
    void BlendOnto(const Plane& source, const Plane& target) const {
        if (empty) return;
        const auto& scaled = ScaledBytes();
        const auto& tintRed = scaled[t.colour.r];
        const auto& tintGreen = scaled[t.colour.g];
        const auto& tintBlue = scaled[t.colour.b];
        const auto& fade = scaled[t.colour.a];
        for (int y = 0; y < area.h; ++y) {
            const auto [first, last] = Span(y);
            if (first > last) continue;
            const auto* sourceRow = source.pixels + std::size_t(rows[std::size_t(y)]) * source.pitch;
            auto* targetRow =
                target.pixels + std::size_t(area.y + y) * target.pitch + std::size_t(area.x) * 4;
            const int* column = columns.data();
            for (int x = first; x <= last; ++x) {
                std::uint32_t texel = 0, under = 0;
                std::memcpy(&texel, sourceRow + std::size_t(column[x]) * 4, 4);
                std::memcpy(&under, targetRow + std::size_t(x) * 4, 4);
                const unsigned alpha = fade[texel >> 24];
                const auto& weight = scaled[alpha];
                const auto& rest = scaled[255 - alpha];
                const unsigned red = weight[tintRed[texel & 0xff]] + rest[(under >> RED) & 0xff];
                const unsigned green = weight[tintGreen[(texel >> 8) & 0xff]] + rest[(under >> GREEN) & 0xff];
                const unsigned blue = weight[tintBlue[(texel >> 16) & 0xff]] + rest[(under >> BLUE) & 0xff];
                std::uint32_t out = (red << RED) | (green << GREEN) | (blue << BLUE);
                if constexpr (ALPHA >= 0) out |= (alpha + rest[(under >> ALPHA) & 0xff]) << ALPHA;
                std::memcpy(targetRow + std::size_t(x) * 4, &out, 4);
            }
        }
    }

    struct Edge {
        int dx = 0, dy = 0, row = 0, bias = 0;
    };

    /// The first and last column of the row inside all three edges, relative to the area.
    std::pair<int, int> Span(int y) const {
        std::int64_t first = 0, last = area.w - 1;
        for (const auto& e : edge) {
            // Inside where row + y dy + x dx + bias >= 0.
            const std::int64_t at = std::int64_t(e.row) + std::int64_t(y) * e.dy + e.bias;
            if (e.dx == 0) {
                if (at < 0) return {1, 0};
            } else if (e.dx > 0) {
                first = std::max(first, FloorDivide(-at + e.dx - 1, e.dx));
            } else {
                last = std::min(last, FloorDivide(at, -e.dx));
            }
        }
        return {int(std::clamp<std::int64_t>(first, 0, area.w)),
                int(std::clamp<std::int64_t>(last, -1, area.w - 1))};
    }

    SoftwareTriangle t;
    SDL_Rect clip;
    SDL_Rect area{};
    bool empty = false;
    int size = 0;
    Edge edge[3];
    std::vector<int> columns, rows;
};
}  // namespace

// Every so many frames, the copies of textures that no frame drew for a while are let go, when their pixels
// can be made again: a picture held by a screen that is hidden, such as the loading screen's, then costs
// nothing until it shows again.
constexpr std::uint64_t IDLE_SWEEP_FRAMES = 60;
constexpr std::uint64_t IDLE_FRAMES = 120;
// A copy kept smaller than its picture grows by at least this much when a frame draws it larger, and is
// made again smaller after the screen changed size only when it holds this many times what is needed.
constexpr double GROWTH = 1.25;
constexpr double SHRINK_AFTER_RESIZE = 1.5;

struct RenderDevice::Backend {
    struct Uploaded {
        std::weak_ptr<Object> owner;
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        std::optional<bool> smooth;
        std::uint64_t lastUsed = 0;
        std::optional<std::uint64_t> lastOnScreen;  // The last frame that drew it on the screen, if any.
        Kept kept;
        /// The screen's size when the copy was last fitted to what it draws.
        glm::ivec2 fittedScreen{0};
    };

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // Offscreen devices own their picture and renderer.
    bool ownsRenderer = false;
    // The software rasteriser samples texel floor(u * (width - 1)) where floor(u * width) is meant: a two-row
    // texture would show only its top row. Its textures get one more column and row, copies of the last,
    // which makes the two agree.
    bool padTextures = false;
    std::unordered_map<const Texture*, Uploaded> textures;
    std::uint64_t frame = 0;
    bool drawingToScreen = true;  // False while a render target is drawn.
    std::vector<SDL_Vertex> scratch;
    std::vector<SDL_Vertex> split;
    std::vector<SDL_Rect> rectangles;
    std::vector<Copy> copies;
    std::vector<SpanTriangle> spans;
    bool spanPath = true;
    std::vector<const Texture*> lettingGo;  // Copies to let go once the screen shows a frame without them.
    /// What the frame being drawn reaches of each texture that may be kept smaller.
    std::unordered_map<const Texture*, Reach> reaches;
    glm::ivec2 screen{0};  // The size of the output when the screen was last drawn.

    ~Backend() {
        for (auto& [key, uploaded] : textures) SDL_DestroyTexture(uploaded.texture);
        if (ownsRenderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void ForgetDeadTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Lets go of the copies that the last few seconds of frames did not draw, where the texture can make
    /// its pixels again; what the frame on the screen shows counts as drawn now.
    void ForgetIdleCopies(const DrawList* onScreen) {
        if (onScreen)
            for (const auto& batch : onScreen->Batches())
                if (const auto found = textures.find(batch.texture.get()); found != textures.end())
                    found->second.lastUsed = frame;
        for (auto it = textures.begin(); it != textures.end();) {
            const auto owner = it->second.owner.lock();
            if (owner && frame - it->second.lastUsed >= IDLE_FRAMES && it->first->CanRemake()) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Lets go of the copies asked to go whose textures the frame on the screen does not draw.
    void LetGoOfHidden(const DrawList* onScreen) {
        std::erase_if(lettingGo, [&](const Texture* texture) {
            if (onScreen && std::ranges::any_of(onScreen->Batches(), [&](const DrawList::Batch& batch) {
                    return batch.texture.get() == texture;
                }))
                return false;
            const auto found = textures.find(texture);
            if (found == textures.end()) return true;
            const auto owner = found->second.owner.lock();  // Unless it is gone, the key is this texture.
            if (owner && texture->CanRemake()) {
                SDL_DestroyTexture(found->second.texture);
                textures.erase(found);
            }
            return true;
        });
    }

    /// Lets go of the copies that a render target was just drawn from and that the screen has not drawn for
    /// a while, where the texture can make its pixels again. Such a target is drawn once, as a portrait is
    /// from a figure's sheets, so its sources would otherwise sit out the idle time, at the moment the next
    /// screen makes its own copies.
    void ForgetCopiesDrawnOnlyOffscreen(const DrawList& list) {
        for (const auto& batch : list.Batches()) {
            const auto found = textures.find(batch.texture.get());
            if (!batch.texture || found == textures.end() || !batch.texture->CanRemake()) continue;
            const auto& onScreen = found->second.lastOnScreen;
            if (onScreen && frame - *onScreen < IDLE_FRAMES) continue;
            SDL_DestroyTexture(found->second.texture);
            textures.erase(found);
        }
    }

    /// The platform texture for a texture, made or uploaded again when its pixels changed. The software
    /// renderer keeps a picture that can be written again at any size no larger than the reach of the
    /// frame needs (Fitting), and makes it again, larger, when a later frame draws it larger or reads
    /// texels outside it; once the screen changed size, also smaller.
    SDL_Texture* Prepare(Texture& texture, Stats& stats, bool smoothing, const Reach* reach = nullptr) {
        auto& uploaded = textures[&texture];
        if (uploaded.texture && uploaded.owner.expired()) {
            // The address was reused by a new texture.
            SDL_DestroyTexture(uploaded.texture);
            uploaded = {};
        }
        uploaded.lastUsed = frame;
        if (drawingToScreen) uploaded.lastOnScreen = frame;
        const bool pad = padTextures && !texture.IsRenderTarget();
        const bool changed = !uploaded.texture || uploaded.revision != texture.Revision();
        const Kept kept = pad && reach && texture.CanShrink() ? Refitted(texture, uploaded, *reach, changed)
                                                              : Whole(texture);
        if (uploaded.texture && uploaded.kept != kept) {
            SDL_DestroyTexture(uploaded.texture);
            uploaded.texture = nullptr;
        }
        if (!uploaded.texture) {
            uploaded.owner = texture.weak_from_this();
            uploaded.kept = kept;
            uploaded.smooth.reset();
            uploaded.revision = 0;
            uploaded.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                 texture.IsRenderTarget() ? SDL_TEXTUREACCESS_TARGET
                                                 : pad                    ? SDL_TEXTUREACCESS_STREAMING
                                                                          : SDL_TEXTUREACCESS_STATIC,
                                                 kept.size.x + (pad ? 1 : 0), kept.size.y + (pad ? 1 : 0));
            if (!uploaded.texture) {
                throw std::runtime_error(
                    fmt::format("cannot make a {}x{} texture: {}", kept.size.x, kept.size.y, SDL_GetError()));
            }
            SDL_SetTextureBlendMode(uploaded.texture, SDL_BLENDMODE_BLEND);
        }
        const bool smooth = smoothing && texture.Filtering() == Texture::Filter::Linear;
        if (uploaded.smooth != smooth) {
            SDL_SetTextureScaleMode(uploaded.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            uploaded.smooth = smooth;
        }
        if (uploaded.revision != texture.Revision()) {
            if (!texture.IsRenderTarget()) {
                Upload(texture, uploaded.texture, pad, kept);
                ++stats.texturesUploaded;
                // The platform has its own copy now; a decoded picture need not keep another.
                texture.ReleasePixels();
            }
            uploaded.revision = texture.Revision();
        }
        return uploaded.texture;
    }

    /// What the copy of a texture that may be kept smaller should hold for this frame's reach: what fits
    /// the reach for a new copy or new pixels; else the copy as it is while it holds enough, grown to take
    /// in what it lacks, and fitted again when the screen changed size and it holds much more than needed.
    Kept Refitted(const Texture& texture, Uploaded& uploaded, const Reach& reach, bool changed) {
        const Kept fitting = Fitting(texture, reach);
        if (changed) {
            uploaded.fittedScreen = screen;
            return fitting;
        }
        const Kept& kept = uploaded.kept;
        const auto needed = fitting.Density(), held = kept.Density();
        const bool inside = Inside(fitting.area, kept.area);
        if (!inside || needed.x > held.x * (1 + 1e-6) || needed.y > held.y * (1 + 1e-6)) {
            // Grown by at least a quarter at a time, so that a zoom makes it again a few times, not every
            // frame; and to the whole picture once it reads outside, so that a pan does not either.
            const TexelArea area = inside ? kept.area : Whole(texture).area;
            const auto grown = glm::max(needed, glm::min(held * GROWTH, glm::dvec2(1)));
            uploaded.fittedScreen = screen;
            return Grown(AtDensity(area, grown));
        }
        if (uploaded.fittedScreen != screen) {
            uploaded.fittedScreen = screen;
            if (double(kept.Texels()) > SHRINK_AFTER_RESIZE * double(fitting.Texels())) return fitting;
        }
        return kept;
    }

    /// A grown copy that comes close to the whole area keeps its texels as they are.
    static Kept Grown(const Kept& kept) {
        if (double(kept.Texels()) >= WORTH_SHRINKING * kept.area.width * kept.area.height)
            return {kept.area, {kept.area.width, kept.area.height}};
        return kept;
    }

    /// Copies the pixels into the platform texture. The software renderer's textures are pictures in
    /// memory: the pixels are written straight into them, a decoded picture decoded there (shrunk or cut
    /// to what is kept of it), and the extra column and row repeat the last ones in place.
    void Upload(const Texture& texture, SDL_Texture* target, bool pad, const Kept& kept) {
        const int width = kept.size.x, height = kept.size.y;
        if (pad) {
            void* locked = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(target, nullptr, &locked, &pitch) != 0)
                throw std::runtime_error(fmt::format("cannot write a texture: {}", SDL_GetError()));
            auto* rows = static_cast<std::uint8_t*>(locked);
            try {
                if (kept == Whole(texture))
                    texture.WritePixels(rows, std::size_t(pitch));
                else
                    texture.WriteShrunk(kept.area, width, height, rows, std::size_t(pitch));
            } catch (...) {
                SDL_UnlockTexture(target);
                throw;
            }
            const std::size_t row = std::size_t(width) * 4;
            for (std::size_t y = 0; y < std::size_t(height); ++y)
                std::memcpy(rows + y * pitch + row, rows + y * pitch + row - 4, 4);
            std::memcpy(rows + std::size_t(height) * pitch, rows + (std::size_t(height) - 1) * pitch,
                        row + 4);
            SDL_UnlockTexture(target);
            return;
        }
        const auto pixels = texture.Pixels();
        const SDL_Rect body{0, 0, width, height};
        SDL_UpdateTexture(target, &body, pixels.data(), width * 4);
    }

    /// What the copy of the texture holds; the whole texture when there is none.
    Kept KeptOf(const Texture& texture) const {
        const auto found = textures.find(&texture);
        return found != textures.end() && found->second.texture ? found->second.kept : Whole(texture);
    }

    /// The batch's triangles cut small enough for the software rasteriser, or null when all already are.
    const std::vector<SDL_Vertex>* SplitForSoftware(const SDL_Vertex* vertices, std::size_t count,
                                                    glm::ivec2 size) {
        const double side = double(std::max(size.x, size.y) + 1);
        const double maxArea = SOFTWARE_AREA_LIMIT / (8 * side);
        bool needed = false;
        for (std::size_t i = 0; i + 2 < count && !needed; i += 3) {
            const double area = PixelArea(vertices[i], vertices[i + 1], vertices[i + 2]);
            needed = area > maxArea && std::isfinite(area);
        }
        if (!needed) return nullptr;
        SDL_Rect output{};
        SDL_RenderGetViewport(renderer, &output);  // The window's or the render target's whole picture.
        split.clear();
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            AppendSplit(vertices[i], vertices[i + 1], vertices[i + 2], maxArea, output, 0, split);
        }
        return &split;
    }

    /// Draws the batch's triangles, already cut for the software rasteriser, through the span path when
    /// the renderer would draw every one of them as a triangle and each is one that the path takes; the
    /// pixels are exactly the rasteriser's. Returns false, having drawn nothing, otherwise.
    bool DrawSpans(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t count) {
        if (!spanPath || !drawingToScreen || count == 0 || count % 3 != 0) return false;
        float scaleX = 0, scaleY = 0;
        SDL_RenderGetScale(renderer, &scaleX, &scaleY);
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer, &viewport);
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(texture, &blend);
        if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0 || blend != SDL_BLENDMODE_BLEND)
            return false;
        SDL_Surface* target = surface ? surface : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer));
        if (!target || SDL_MUSTLOCK(target) || glm::ivec2(target->w, target->h) != CurrentOutputSize())
            return false;
        Uint32 format = 0;
        int width = 0, height = 0;
        if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0) return false;
        if (SoftwarePairsAnyAsRectangle(vertices, count)) return false;

        SDL_Rect clip{0, 0, target->w, target->h};
        if (SDL_RenderIsClipEnabled(renderer)) {
            SDL_Rect set{};
            SDL_RenderGetClipRect(renderer, &set);
            if (!SDL_IntersectRect(&clip, &set, &clip)) clip = {0, 0, 0, 0};
        }
        spans.clear();
        for (std::size_t i = 0; i < count; i += 3) {
            const auto triangle = AsSoftwareTriangle(vertices + i, width, height);
            if (!triangle) return false;
            spans.emplace_back(*triangle, clip);
            if (!spans.back().Prepare()) return false;
        }
        if (!std::ranges::all_of(spans,
                                 [&](const SpanTriangle& span) { return span.ReadsInside(width, height); }))
            return false;

        SDL_PixelFormat* sourceFormat = SDL_AllocFormat(format);
        if (!sourceFormat) return false;
        SDL_RenderFlush(renderer);  // What was asked of the renderer before lies beneath.
        void* pixels = nullptr;
        int pitch = 0;
        const bool locked = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
        const auto source = locked ? AsPlane(pixels, pitch, width, height, *sourceFormat) : std::nullopt;
        const auto output = AsPlane(target->pixels, target->pitch, target->w, target->h, *target->format);
        SDL_FreeFormat(sourceFormat);
        if (source && output && SpanTriangle::Blends(*source, *output))
            for (const auto& span : spans) span.Blend(*source, *output);
        if (locked) SDL_UnlockTexture(texture);
        return source && output && SpanTriangle::Blends(*source, *output);
    }

    void Inspect() {
        SDL_RendererInfo info{};
        padTextures = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }

    glm::ivec2 CurrentOutputSize() const {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        return {width, height};
    }
};

RenderDevice::RenderDevice(std::unique_ptr<Backend> backend) : backend(std::move(backend)) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture::MAX_SIDE || height > Texture::MAX_SIDE) {
        throw std::invalid_argument(
            fmt::format("an offscreen output of {}x{} pixels cannot be made", width, height));
    }
    auto backend = std::make_unique<Backend>();
    backend->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!backend->surface) throw std::runtime_error(fmt::format("cannot make a picture: {}", SDL_GetError()));
    backend->renderer = SDL_CreateSoftwareRenderer(backend->surface);
    if (!backend->renderer)
        throw std::runtime_error(fmt::format("cannot make a renderer: {}", SDL_GetError()));
    backend->ownsRenderer = true;
    backend->Inspect();
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(backend)));
}

std::unique_ptr<RenderDevice> RenderDevice::ForWindowRenderer(void* platformRenderer) {
    auto backend = std::make_unique<Backend>();
    backend->renderer = static_cast<SDL_Renderer*>(platformRenderer);
    backend->Inspect();
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(backend)));
}

glm::ivec2 RenderDevice::OutputSize() const {
    return backend->CurrentOutputSize();
}

std::string RenderDevice::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(backend->renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

void RenderDevice::SetSmoothing(bool on) {
    if (smoothing == on) return;
    smoothing = on;
    hasLastFrame = false;
}

void RenderDevice::SetSpanPath(bool on) {
    backend->spanPath = on;
    hasLastFrame = false;
}

void RenderDevice::Invalidate() {
    hasLastFrame = false;
}

void RenderDevice::Rasterise(const DrawList& list, const Color& background, int outputHeight) {
    if (!list.Finished()) throw std::logic_error("a draw list is drawn only after Finish");
    auto* renderer = backend->renderer;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ChannelByte(background.r), ChannelByte(background.g),
                           ChannelByte(background.b), ChannelByte(background.a));
    SDL_RenderClear(renderer);
    // Plain-coloured triangles draw with the renderer's own blend mode: blend them as textures blend.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // The list is y up with texture rows bottom first; the platform counts both from the top.
    const auto& vertices = list.SortedVertices();
    auto& converted = backend->scratch;
    converted.resize(vertices.size());
    const float height = float(outputHeight);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& vertex = vertices[i];
        converted[i].position = {vertex.position.x, height - vertex.position.y};
        // The platform refuses coordinates outside 0..1, which rounding can leave behind.
        converted[i].tex_coord = {UnitRange(vertex.uv.x), UnitRange(1.0f - vertex.uv.y)};
        converted[i].color = {ChannelByte(vertex.color.r), ChannelByte(vertex.color.g),
                              ChannelByte(vertex.color.b), ChannelByte(vertex.color.a)};
    }

    // What lies under a plain opaque cover of the whole output cannot show: the frame starts at the last
    // such cover. The software rasteriser pays for every pixel of every triangle, so a loading screen over
    // a busy scene would otherwise cost as much as the scene and the screen together.
    const auto& batches = list.Batches();
    SDL_Rect output{};
    SDL_RenderGetViewport(renderer, &output);
    std::size_t start = 0;
    std::uint32_t skipped = 0;  // Vertices of the first batch drawn that lie under the cover.
    for (std::size_t i = batches.size(); i-- > 0 && start == 0 && skipped == 0;) {
        const auto& batch = batches[i];
        if (batch.texture || batch.clip || batch.count < 6) continue;
        // Each pair of neighbouring triangles, from the last.
        for (std::uint32_t at = batch.count - 6;; at -= 3) {
            if (CoversOutput(converted.data() + batch.first + at, output)) {
                start = i;
                skipped = at;
                break;
            }
            if (at < 3) break;
        }
    }
    // What the frame reaches of each picture that the software renderer may keep smaller, before any is
    // prepared, so that a picture drawn by several batches is kept for the largest.
    auto& reaches = backend->reaches;
    reaches.clear();
    if (backend->padTextures) {
        for (std::size_t index = start; index < batches.size(); ++index) {
            const auto& batch = batches[index];
            if (!batch.texture || !batch.texture->CanShrink()) continue;
            auto& reach = reaches[batch.texture.get()];
            const glm::ivec2 size{batch.texture->Width(), batch.texture->Height()};
            const std::uint32_t from = batch.first + (index == start ? skipped : 0);
            for (std::uint32_t at = from; at + 2 < batch.first + batch.count; at += 3)
                Extend(reach, converted.data() + at, size);
        }
    }
    for (std::size_t index = start; index < batches.size(); ++index) {
        const auto& batch = batches[index];
        if (batch.clip) {
            const auto& clip = *batch.clip;
            const int left = int(std::floor(clip.min.x));
            const int right = int(std::ceil(clip.max.x));
            const int top = int(std::floor(height - clip.max.y));
            const int bottom = int(std::ceil(height - clip.min.y));
            if (clip.Empty() || right <= left || bottom <= top) continue;
            const SDL_Rect rect{left, top, right - left, bottom - top};
            SDL_RenderSetClipRect(renderer, &rect);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        SDL_Texture* texture = nullptr;
        glm::ivec2 textureSize{0};
        const std::uint32_t hidden = index == start ? skipped : 0;
        SDL_Vertex* own = converted.data() + batch.first + hidden;
        const SDL_Vertex* first = own;
        int count = int(batch.count - hidden);
        if (batch.texture) {
            const auto reach = reaches.find(batch.texture.get());
            try {
                texture = backend->Prepare(*batch.texture, stats, smoothing,
                                           reach != reaches.end() ? &reach->second : nullptr);
            } catch (const std::runtime_error& error) {
                // One texture the platform will not take costs its own triangles, not the frame.
                Log::Error("texture '{}' is not drawn: {}", batch.texture->Name(), error.what());
                continue;
            }
            const Kept kept = backend->KeptOf(*batch.texture);
            textureSize = kept.size;
            if (kept.area != Whole(*batch.texture).area) {
                // The copy holds only part of the picture: its coordinates are counted in that part.
                const glm::vec2 scale{float(batch.texture->Width()), float(batch.texture->Height())};
                const glm::vec2 origin{float(kept.area.left), float(kept.area.top)};
                const glm::vec2 span{float(kept.area.width), float(kept.area.height)};
                for (int i = 0; i < count; ++i) {
                    auto& coordinate = own[i].tex_coord;
                    const glm::vec2 inPart = (glm::vec2(coordinate.x, coordinate.y) * scale - origin) / span;
                    coordinate = {UnitRange(inPart.x), UnitRange(inPart.y)};
                }
            }
        }
        if (texture && backend->padTextures &&
            AsCopies(first, std::size_t(count), textureSize, backend->copies)) {
            // Sampled as the rasteriser samples triangles, texel by nearest texel.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            for (const auto& copy : backend->copies) {
                SDL_SetTextureColorMod(texture, copy.colour.r, copy.colour.g, copy.colour.b);
                SDL_SetTextureAlphaMod(texture, copy.colour.a);
                SDL_RenderCopy(renderer, texture, &copy.source, &copy.target);
            }
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            if (const auto found = backend->textures.find(batch.texture.get());
                found != backend->textures.end())
                found->second.smooth.reset();  // The next Prepare sets its filtering again.
            ++stats.batchesDrawn;
            continue;
        }
        if (texture && backend->padTextures) {
            if (const auto* split = backend->SplitForSoftware(first, std::size_t(count), textureSize)) {
                first = split->data();
                count = int(split->size());
            }
        }
        if (count == 0) continue;  // All of it lay off the output.
        if (texture && backend->padTextures && backend->DrawSpans(texture, first, std::size_t(count))) {
            ++stats.batchesDrawn;
            ++stats.batchesAsSpans;
            continue;
        }
        if (!texture && AsWholePixelRectangles(first, std::size_t(count), backend->rectangles)) {
            for (std::size_t r = 0; r < backend->rectangles.size(); ++r) {
                const auto& colour = first[r * 6].color;
                SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
                SDL_RenderFillRect(renderer, &backend->rectangles[r]);
            }
            ++stats.batchesDrawn;
            continue;
        }
        if (SDL_RenderGeometry(renderer, texture, first, count, nullptr, 0) != 0) {
            Log::Error("drawing {} triangles failed: {}", batch.count / 3, SDL_GetError());
        }
        ++stats.batchesDrawn;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool RenderDevice::ShowsLastFrame() const {
    return hasLastFrame && OutputSize() == lastSize;
}

void RenderDevice::KeepFrame() {
    if (++backend->frame % IDLE_SWEEP_FRAMES == 0)
        backend->ForgetIdleCopies(hasLastFrame ? &lastFrame : nullptr);
    if (!backend->lettingGo.empty()) backend->LetGoOfHidden(hasLastFrame ? &lastFrame : nullptr);
    ++stats.framesSkipped;
}

std::optional<glm::ivec2> RenderDevice::KeptSize(const Texture& texture) const {
    const auto found = backend->textures.find(&texture);
    if (found == backend->textures.end() || !found->second.texture || found->second.owner.expired())
        return std::nullopt;
    return found->second.kept.size;
}

void RenderDevice::LetGoOnceHidden(const Texture& texture) {
    if (std::ranges::find(backend->lettingGo, &texture) == backend->lettingGo.end())
        backend->lettingGo.push_back(&texture);
}

bool RenderDevice::DrawFrame(const DrawList& list, const Color& background) {
    if (++backend->frame % IDLE_SWEEP_FRAMES == 0)
        backend->ForgetIdleCopies(hasLastFrame ? &lastFrame : nullptr);
    const auto size = OutputSize();
    if (hasLastFrame && size == lastSize && background == lastBackground && list == lastFrame) {
        if (!backend->lettingGo.empty()) backend->LetGoOfHidden(&lastFrame);
        ++stats.framesSkipped;
        return false;
    }
    backend->ForgetDeadTextures();
    SDL_SetRenderTarget(backend->renderer, nullptr);
    backend->screen = size;
    Rasterise(list, background, size.y);
    SDL_RenderPresent(backend->renderer);
    lastFrame = list;
    lastBackground = background;
    lastSize = size;
    hasLastFrame = true;
    if (!backend->lettingGo.empty()) backend->LetGoOfHidden(&lastFrame);
    ++stats.framesDrawn;
    return true;
}

void RenderDevice::DrawToTarget(const DrawList& list, Texture& target, const Color& background) {
    if (!target.IsRenderTarget()) throw std::invalid_argument("only a render target can be drawn into");
    auto* platformTarget = backend->Prepare(target, stats, smoothing);
    if (SDL_SetRenderTarget(backend->renderer, platformTarget) != 0) {
        throw std::runtime_error(fmt::format("cannot draw into '{}': {}", target.Name(), SDL_GetError()));
    }
    backend->drawingToScreen = false;
    {
        struct BackOnScreen {
            bool& toScreen;
            ~BackOnScreen() { toScreen = true; }
        } backOnScreen{backend->drawingToScreen};
        Rasterise(list, background, target.Height());
    }
    SDL_SetRenderTarget(backend->renderer, nullptr);
    target.MarkDrawn();
    backend->textures[&target].revision = target.Revision();
    backend->ForgetCopiesDrawnOnlyOffscreen(list);
}

void RenderDevice::ReadBack(Texture& target) {
    if (!target.IsRenderTarget()) throw std::invalid_argument("only a render target can be read back");
    auto* platformTarget = backend->Prepare(target, stats, smoothing);
    std::vector<std::uint8_t> pixels(std::size_t(target.Width()) * target.Height() * 4);
    SDL_SetRenderTarget(backend->renderer, platformTarget);
    const int result = SDL_RenderReadPixels(backend->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                            target.Width() * 4);
    SDL_SetRenderTarget(backend->renderer, nullptr);
    if (result != 0)
        throw std::runtime_error(fmt::format("cannot read '{}': {}", target.Name(), SDL_GetError()));
    target.StoreReadBack(std::move(pixels));
}

std::vector<std::uint8_t> RenderDevice::ReadOutput() {
    const auto size = OutputSize();
    std::vector<std::uint8_t> pixels(std::size_t(size.x) * std::size_t(size.y) * 4);
    SDL_SetRenderTarget(backend->renderer, nullptr);
    if (SDL_RenderReadPixels(backend->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), size.x * 4) !=
        0)
        throw std::runtime_error(fmt::format("cannot read the output: {}", SDL_GetError()));
    return pixels;
}

std::shared_ptr<Texture> RenderDevice::CaptureFrame() {
    const auto size = OutputSize();
    auto target = Texture::CreateRenderTarget(size.x, size.y, "frame");
    if (hasLastFrame) {
        DrawToTarget(lastFrame, *target, lastBackground);
    } else {
        DrawList empty;
        empty.Finish();
        DrawToTarget(empty, *target, {0, 0, 0, 1});
    }
    ReadBack(*target);
    return target->Copy("frame");
}

}  // namespace corvel::engine
