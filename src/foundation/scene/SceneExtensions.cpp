/*
 * Helpers for scene nodes, rectangles, addresses and texts, most of them short calls into the
 * engine. The larger part aligns rectangles: one function tests whether two cover the same place
 * in the world, and another moves, turns, scales and sizes one to cover the other. The functions
 * keep no state of their own; those that need the running application ask for it at each call.
 */
#include "foundation/scene/SceneExtensions.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

namespace corvel {

void SceneObjectExtensions::Dispose(engine::Node& node) {
    engine::Application::Current().Destroy(node);
}

void BehaviourExtensions::DisposeChildren(const engine::Component& behaviour) {
    const auto children = behaviour.Owner().Children();
    // Children go from last to first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) SceneObjectExtensions::Dispose(**it);
}

std::vector<engine::Scene*> BehaviourExtensions::AllScenes() {
    return engine::Application::Current().LoadedScenes();
}

std::vector<engine::Node*> TransformExtensions::GetChildren(const engine::Node& node) {
    std::vector<engine::Node*> children;
    // Only direct children are listed, in their order, and those that the engine no longer counts
    // as existing are left out. The pointers do not own the nodes.
    for (const auto& child : node.Children())
        if (engine::Exists(child.get())) children.push_back(child.get());
    return children;
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    // The tolerance grows with the larger magnitude: near 1000 it is about 0.001. The tiny second
    // term matters at zero, where the comparison is strict and two zeros would otherwise count as
    // different.
    return std::abs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

engine::WorldCorners UIRectExtensions::GetWorldCorners(const engine::RectTransform& rect) {
    return rect.GetWorldCorners();
}

bool UIRectExtensions::MatchesInWorldSpace(const engine::RectTransform& self,
                                           const engine::RectTransform& other) {
    const glm::quat a = self.Owner().WorldRotation();
    const glm::quat b = other.Owner().WorldRotation();
    // A quaternion and its negative describe the same rotation, hence the absolute value. Rounding
    // can push the dot product just above 1, where acos gives NaN, hence the cap.
    const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    const float degrees = glm::degrees(2.0f * std::acos(dot));
    if (degrees > 0.5f) return false;
    const auto mine = self.GetWorldCorners();
    const auto theirs = other.GetWorldCorners();
    for (int corner = 0; corner < 4; ++corner)
        for (int axis = 0; axis < 3; ++axis)
            if (!Approximately(mine[corner][axis], theirs[corner][axis])) return false;
    return true;
}

void UIRectExtensions::SizeAndPositionToMatch(engine::RectTransform* self,
                                              const engine::RectTransform* other) {
    if (!engine::Exists(self) || !engine::Exists(other)) return;
    engine::Node& node = self->Owner();
    const engine::Node& target = other->Owner();
    // With a local scale of 1, the world scale read next is what the parents contribute. Under
    // parents scaled by 2, a target of world scale 3 then needs a local scale of 1.5. An axis that
    // the parents flatten to 0 gets 0 instead of a division by zero.
    node.SetLocalScale(glm::vec3(1));
    const glm::vec3 mine = node.WorldScale();
    const glm::vec3 theirs = target.WorldScale();
    glm::vec3 ratio{1};
    for (int axis = 0; axis < 3; ++axis) ratio[axis] = mine[axis] == 0 ? 0 : theirs[axis] / mine[axis];
    node.SetLocalScale(ratio);
    node.SetWorldRotation(target.WorldRotation());
    self->SetPivot(other->Pivot());
    const auto corners = other->GetWorldCorners();
    // The corners are measured in the node's own space, so its scale and rotation must be final by
    // now; the distances are then sizes in local units.
    const glm::vec3 bottomLeft = node.InverseTransformPoint(corners.bottomLeft);
    const glm::vec3 bottomRight = node.InverseTransformPoint(corners.bottomRight);
    const glm::vec3 topLeft = node.InverseTransformPoint(corners.topLeft);
    self->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, glm::distance(bottomLeft, bottomRight));
    self->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, glm::distance(bottomLeft, topLeft));
    // The pivot sits on the node's origin, so placing the origin places the pivot.
    const glm::vec3 goal = target.WorldPosition();
    // Read only after pivot and size are set, since both can shift the origin.
    const glm::vec3 now = node.WorldPosition();
    const engine::Node* parent = node.Parent();
    // The anchored position counts in the parent's units, so both points are converted before they
    // are subtracted. Without a parent, world units serve directly.
    const glm::vec3 delta =
        parent ? parent->InverseTransformPoint(goal) - parent->InverseTransformPoint(now) : goal - now;
    self->SetAnchoredPosition(self->AnchoredPosition() + glm::vec2(delta));
    self->MarkLayoutDirty();
}

void Utility::Startup() {
    engine::Application::Current().LoadScene("Startup", engine::Application::LoadMode::Single);
}

std::string Utility::CacheBreak(std::string_view url) {
    // The random number makes a repeated address very likely to differ, so that a cache keyed by
    // the full address misses: "a.png" becomes, say, "a.png?v=52".
    const int number = engine::Application::Current().Rng().Range(0, 9999999);
    return std::string(url) + "?v=" + std::to_string(number);
}

std::string Utility::FirstCharToUpper(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("Null input.");
    std::int32_t offset = 0;
    UChar32 first = 0;
    // Reads one whole code point and moves offset past its bytes. Malformed UTF-8 gives a negative
    // value, and the text is then returned unchanged.
    U8_NEXT(text.data(), offset, static_cast<std::int32_t>(text.size()), first);
    if (first < 0) return std::string(text);
    // This maps one character to one character, so "ß" stays as it is.
    const UChar32 upper = u_toupper(first);
    char encoded[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool failed = false;
    U8_APPEND(encoded, length, U8_MAX_LENGTH, upper, failed);
    if (failed) return std::string(text);
    // The rest is taken from offset, not from the new length, because the two can differ: "ı" has
    // two bytes, its capital "I" one.
    return std::string(encoded, static_cast<std::size_t>(length)) +
           std::string(text.substr(static_cast<std::size_t>(offset)));
}

}  // namespace corvel
