#pragma once

#include <functional>
#include <vector>

namespace corvel::engine {
class Selectable;
}

namespace corvel {

/// The controls of a form in the order that Tab walks, wrapping from the last to the first.
class FocusOrder {
public:
    using Control = std::function<engine::Selectable*()>;

    void Set(std::vector<Control> order);
    /// Focuses the next control; from none, the first.
    void NextControl();
    void Focus(int index);
    /// Moves on when Tab went down in this frame.
    void HandleTab();

    int Current() const { return current; }

private:
    std::vector<Control> controls;
    int current = -1;
};

}  // namespace corvel
