#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace corvel::testing
