/*
 * Builds a graphic's triangles, projects them onto the screen and hands them to the draw list,
 * redoing as little as it can. Two caches stand in a row: the local mesh, rebuilt when marked
 * dirty, and the screen triangles in drawn, rebuilt when the mesh or another of their inputs
 * changes. Cross-fades work on a separate multiplier that is applied in Draw, so a fade step
 * leaves the mesh alone. StartFade registers the graphic with the UI system, and StepFade then
 * moves the multiplier.
 */
#include "engine/ui/graphics/Graphic.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel::engine {
namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);  // NaN stays NaN and is dropped by the draw list.
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// The flat box around a mesh's corners; none when a corner leaves the plane, where a box would not do.
std::optional<engine::Rect> BoundsOf(const UIMesh& mesh) {
    // An empty mesh has a known box, unlike one that leaves the plane, which gets none.
    if (mesh.vertices.empty()) return engine::Rect{};
    engine::Rect box{glm::vec2(mesh.vertices.front().position), glm::vec2(mesh.vertices.front().position)};
    for (const auto& vertex : mesh.vertices) {
        if (vertex.position.z != 0) return std::nullopt;
        box.min = glm::min(box.min, glm::vec2(vertex.position));
        box.max = glm::max(box.max, glm::vec2(vertex.position));
    }
    return box;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void Graphic::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("color", color);
    fields.Optional("raycastTarget", raycastTarget);
    fields.Optional("material", material);
}

void Graphic::SetColor(const Color& value) {
    // The colour is baked into the vertices, so a real change costs a mesh rebuild and an equal
    // one is skipped.
    if (value == color) return;
    color = value;
    SetVerticesDirty();
}

void Graphic::SetAlpha(float alpha) {
    Color value = color;
    value.a = alpha;
    // Goes through the virtual SetColor, so that overrides see alpha changes too.
    SetColor(value);
}

Material* Graphic::GetMaterial() const {
    return material.Get();
}

void Graphic::SetMaterial(std::shared_ptr<Material> value) {
    materialHold = std::move(value);
    material = Ref<Material>(materialHold);
    // Draw compares the material's version and texture but not its identity. Marking the mesh
    // stale ensures that a swap between two materials with equal versions is still noticed.
    SetVerticesDirty();
}

RectTransform& Graphic::Rect() const {
    auto* rect = Owner().Rect();
    if (!rect) throw NullReferenceError("a graphic's node has no rectangle");
    return *rect;
}

Canvas* Graphic::GetCanvas() const {
    auto* node = OwnerOrNull();
    return node ? Canvas::Of(*node) : nullptr;
}

void Graphic::SetLayoutDirty() {
    if (auto* node = OwnerOrNull(); node && node->Rect())
        LayoutRebuilder::MarkLayoutForRebuild(*node->Rect());
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Starts from the current multiplier, so a fade that interrupts another carries on from the
    // colour on screen without a jump.
    StartFade({fade, target, duration, 0, ignoreTimeScale, useAlpha, true});
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    StartFade({fade, {fade.r, fade.g, fade.b, alpha}, duration, 0, ignoreTimeScale, true, false});
}

void Graphic::StartFade(Fade value) {
    Color goal = value.to;
    // Channels that do not take part aim at their present value. As one fade replaces another, an
    // alpha fade begun during a colour fade freezes the colour where it is.
    if (!value.useColor) goal = {fade.r, fade.g, fade.b, goal.a};
    if (!value.useAlpha) goal.a = fade.a;
    value.to = goal;
    // Zero, negative and NaN durations all apply at once, as does a fade with no application to
    // step it. The running fade is dropped first, or its next step would overwrite the goal.
    if (!(value.duration > 0) || !Application::HasCurrent()) {
        running.reset();
        if (fade != goal) {
            fade = goal;
            drawnValid = false;
            SceneChanges::Picture();
        }
        return;
    }
    running = value;
    UISystem::Of(Application::Current()).AddFading(*this);
}

bool Graphic::StepFade(float scaledDelta, float unscaledDelta) {
    if (!running) return false;
    auto& step = *running;
    step.elapsed += step.ignoreTimeScale ? unscaledDelta : scaledDelta;
    // Clamped so that a long frame stops at the target: 0.12 s into a 0.1 s fade gives 1.2, taken
    // as 1.
    const float t = Clamp01(step.elapsed / step.duration);
    fade = Lerp(step.from, step.to, t);
    drawnValid = false;
    SceneChanges::Picture();
    // Comes last because step refers into running and dangles after the reset. The result tells
    // the caller whether another step is needed.
    if (t >= 1) running.reset();
    return running.has_value();
}

const UIMesh& Graphic::Mesh() {
    if (meshDirty) {
        // Cleared before the build, so that a SetVerticesDirty made while populating is kept for
        // the next call.
        meshDirty = false;
        drawnValid = false;
        mesh.Clear();
        if (OwnerOrNull() && Owner().Rect()) OnPopulateMesh(mesh);
        meshBounds = BoundsOf(mesh);
    }
    return mesh;
}

std::optional<engine::Rect> Graphic::LocalDrawBounds() {
    // Called for its effect: it refreshes meshBounds when the mesh is stale.
    Mesh();
    return meshBounds;
}

void Graphic::OnPopulateMesh(UIMesh& out) {
    const glm::vec4 rect = Rect().LocalRect();
    out.AddQuad({{rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}}, {{0, 0}, {1, 1}}, VertexColor());
}

Color Graphic::VertexColor() const {
    return {Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), Clamp01(color.a)};
}

void Graphic::Draw(const UIDrawContext& context) {
    const UIMesh& built = Mesh();
    if (built.indices.empty()) return;
    const Material* drawMaterial = GetMaterial();
    auto texture = drawMaterial ? drawMaterial->DrawTexture(MainTexture()) : MainTexture();
    const std::uint64_t materialVersion = drawMaterial ? drawMaterial->Version() : 0;
    // These are the inputs of drawn besides the mesh, which clears drawnValid when rebuilt.
    // Anything new that feeds the loop below must be compared here and stored after it, or old
    // triangles stay on screen.
    const bool same = drawnValid && drawnMatrix == context.projection.matrix &&
                      drawnAlpha == context.groupAlpha && drawnFade == fade &&
                      drawnMaterialVersion == materialVersion && drawnTexture == texture;
    if (!same) {
        Color tint = Multiply(fade, drawMaterial ? drawMaterial->Tint() : Color{});
        tint.a *= context.groupAlpha;
        drawn.clear();
        drawn.reserve(built.indices.size());
        std::vector<ScreenProjection::Point> points;
        points.reserve(built.vertices.size());
        // Each vertex is projected once, however many triangles share it.
        for (const auto& vertex : built.vertices) points.push_back(context.projection.Apply(vertex.position));
        // The bound i + 2 drops an incomplete last triangle: 7 indices give two triangles. A
        // triangle also goes whole when one corner is not visible or its index is out of range.
        for (std::size_t i = 0; i + 2 < built.indices.size(); i += 3) {
            const std::uint32_t corners[3] = {built.indices[i], built.indices[i + 1], built.indices[i + 2]};
            bool visible = true;
            for (auto index : corners) visible = visible && index < points.size() && points[index].visible;
            if (!visible) continue;
            for (auto index : corners) {
                const Color c = Multiply(built.vertices[index].color, tint);
                drawn.push_back({points[index].screen,
                                 built.vertices[index].uv,
                                 {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)}});
            }
        }
        drawnMatrix = context.projection.matrix;
        drawnAlpha = context.groupAlpha;
        drawnFade = fade;
        drawnMaterialVersion = materialVersion;
        drawnTexture = texture;
        drawnValid = true;
    }
    if (drawn.empty()) return;
    // Clip, sorting order, distance and group travel in the state and not in the triangles, so
    // they may change without a rebuild of drawn.
    context.list.Begin(context.State(texture));
    context.list.AddTriangles(drawn);
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    // The layout has to be measured again without this graphic; the mesh is kept, and OnEnable
    // marks it stale.
    SetLayoutDirty();
}

}  // namespace corvel::engine
