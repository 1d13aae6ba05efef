#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace corvel {
class TutorialPointer;
}

namespace corvel::engine {
class Node;
}

namespace corvel::testing {

class GameDriver;

/// What the node shows: its own text, or else the first text below it; empty when it has none.
[[nodiscard]] std::string TextOf(const engine::Node* node);
/// The text at the path once the node is there, as GameDriver::WaitFor waits for it; "<no text at PATH>"
/// when it never comes or shows no text.
[[nodiscard]] std::string TextOf(GameDriver& driver, std::string_view path);

/// The town's place whose name the player reads, among the places shown; null when none is.
engine::Node* TownPlace(GameDriver& driver, std::string_view displayName);

/// The rows that the list at the path shows now, in its models' order: the rows of a RowList on that node
/// or below it; empty when there is none.
std::vector<engine::Node*> RowsOf(GameDriver& driver, std::string_view path);

/// A rectangle on the screen, in pixels from the bottom left.
struct ScreenBox {
    glm::vec2 min{0};
    glm::vec2 max{0};
    /// Whether the point lies inside, or within `margin` pixels of the edge.
    bool Contains(glm::vec2 point, float margin = 0) const;
    /// Whether the two share more than a pixel.
    bool Overlaps(const ScreenBox& other) const;
};

/// Where the node is drawn now: its UI rectangle, or else the bounds of what its renderers draw, seen
/// through the main camera unless it lies on a screen overlay; none when it has neither.
std::optional<ScreenBox> BoxOnScreen(GameDriver& driver, const engine::Node& node);
/// The screen point of the node's own place (its pivot), seen as BoxOnScreen sees the node.
glm::vec2 PointOnScreen(GameDriver& driver, const engine::Node& node);

/// One pass of a tutorial's hand as the screen shows it: where the fingertip stood and what the hand
/// covered at the end of a pass, then at the start of the next.
struct HandPass {
    glm::vec2 start{0}, end{0};
    ScreenBox startBox, endBox;
};
/// Waits for the hand to end its present pass and to start the next; none when the hand goes first.
std::optional<HandPass> NextPass(GameDriver& driver, TutorialPointer& hand);

}  // namespace corvel::testing
