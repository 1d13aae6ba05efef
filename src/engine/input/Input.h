#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace corvel::engine {

/// Keys that the game reacts to by name; letters and digits come as text input.
enum class Key {
    Unknown,
    Escape,
    Tab,
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A,
    C,
    V,
    X,
    Z,
    /// The key left of 1 on most keyboards, which opens the testers' console.
    BackQuote
};

/// What happened at the device this frame, before anything interprets it. The window fills it from
/// the system's events; the test driver fills it directly. Positions are in screen pixels, origin at
/// the bottom left, y up.
class Input {
public:
    struct Pointer {
        int id = 0;  // 0 is the mouse; touches count from 1.
        glm::vec2 position{0};
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    /// One change of a pointer, in the order it happened within the frame.
    struct PointerChange {
        enum class Kind { Move, Press, Release } kind;
        int id;
        glm::vec2 position;
    };

    // ---- Filled by the window or the driver ----
    void MovePointer(int id, glm::vec2 position);
    void PressPointer(int id, glm::vec2 position);
    void ReleasePointer(int id, glm::vec2 position);
    void Scroll(glm::vec2 delta) { scroll += delta; }
    void PressKey(Key key, bool withControl = false);
    void TypeText(const std::string& utf8) { text += utf8; }
    void SetScreenSize(glm::ivec2 size) { screenSize = size; }

    // ---- Read during the frame ----
    const std::vector<Pointer>& Pointers() const { return pointers; }
    const std::vector<PointerChange>& Changes() const { return changes; }
    const Pointer* FindPointer(int id) const;
    /// The primary pointer pressed down this frame, anywhere, whatever is under it.
    bool PrimaryPressedThisFrame() const;
    glm::vec2 ScrollDelta() const { return scroll; }
    bool KeyDown(Key key) const;
    bool ControlHeld(Key key) const;
    /// Whether the key went down this frame; if so, it is answered and reads as up for the rest of the
    /// frame, so that an open list that closes on Escape is all that Escape does.
    bool TakeKey(Key key);
    const std::string& TextTyped() const { return text; }
    glm::ivec2 ScreenSize() const { return screenSize; }

    /// Forgets what was only for this frame; called at the end of every frame.
    void EndFrame();

private:
    Pointer& PointerAt(int id);

    std::vector<Pointer> pointers;
    std::vector<PointerChange> changes;
    std::vector<std::pair<Key, bool>> keys;
    std::string text;
    glm::vec2 scroll{0};
    glm::ivec2 screenSize{1280, 720};
};

}  // namespace corvel::engine
