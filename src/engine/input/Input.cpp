/*
 * Folds device events into state per pointer and, beside it, an ordered list of changes, so that a
 * reader can ask where a pointer is now or what it did on the way. Events fill it first, queries
 * follow, and EndFrame then wipes the frame's events but keeps the mouse and the touches still
 * down.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace corvel::engine {

Input::Pointer& Input::PointerAt(int id) {
    for (auto& pointer : pointers)
        if (pointer.id == id) return pointer;
    // The reference returned holds only until the next new pointer, since growing the vector may
    // move its elements.
    pointers.push_back(Pointer{id});
    return pointers.back();
}

void Input::MovePointer(int id, glm::vec2 position) {
    PointerAt(id).position = position;
    changes.push_back({PointerChange::Kind::Move, id, position});
}

void Input::PressPointer(int id, glm::vec2 position) {
    auto& pointer = PointerAt(id);
    pointer.position = position;
    pointer.down = true;
    // Separate from down, so that a tap pressed and released within one frame still shows: down
    // ends false, both frame flags true.
    pointer.pressedThisFrame = true;
    changes.push_back({PointerChange::Kind::Press, id, position});
}

void Input::ReleasePointer(int id, glm::vec2 position) {
    auto& pointer = PointerAt(id);
    pointer.position = position;
    pointer.down = false;
    pointer.releasedThisFrame = true;
    changes.push_back({PointerChange::Kind::Release, id, position});
}

void Input::PressKey(Key key, bool withControl) {
    keys.emplace_back(key, withControl);
}

const Input::Pointer* Input::FindPointer(int id) const {
    for (const auto& pointer : pointers)
        if (pointer.id == id) return &pointer;
    return nullptr;
}

bool Input::PrimaryPressedThisFrame() const {
    const auto* primary = FindPointer(0);
    if (primary && primary->pressedThisFrame) return true;
    const auto* touch = FindPointer(1);
    return touch && touch->pressedThisFrame;
}

bool Input::KeyDown(Key key) const {
    // Looks through recorded presses, not held keys: after EndFrame a key reads as up until
    // PressKey records it again.
    return std::any_of(keys.begin(), keys.end(), [key](const auto& pressed) { return pressed.first == key; });
}

bool Input::ControlHeld(Key key) const {
    return std::any_of(keys.begin(), keys.end(),
                       [key](const auto& pressed) { return pressed.first == key && pressed.second; });
}

bool Input::TakeKey(Key key) {
    // Removes every entry of the key, so two presses in one frame are answered together and a
    // second call returns false.
    return std::erase_if(keys, [key](const auto& pressed) { return pressed.first == key; }) > 0;
}

void Input::EndFrame() {
    keys.clear();
    changes.clear();
    text.clear();
    scroll = glm::vec2(0);
    for (auto& pointer : pointers) pointer.pressedThisFrame = pointer.releasedThisFrame = false;
    // Lifted touches are gone; the mouse stays.
    std::erase_if(pointers, [](const Pointer& pointer) { return pointer.id != 0 && !pointer.down; });
}

}  // namespace corvel::engine
