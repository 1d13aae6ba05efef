/*
 * Replays the frame's pointer changes in order and turns them into handler calls on nodes. Each
 * pointer id keeps its own state from press to release, while the selection and the last click are
 * shared by all pointers. Pick finds the node under the pointer, and ExecuteUp carries the event
 * from there to the nearest handler above. Any handler may destroy nodes, so nodes are kept as
 * Refs and read again after each call.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace corvel::engine {

EventSystem& EventSystem::Of(Application& app) {
    if (auto* system = app.System<EventSystem>()) return *system;
    auto made = std::make_shared<EventSystem>();
    app.AddSystem(made);
    return *made;
}

void EventSystem::AddRaycaster(const Object& owner, Raycaster& raycaster) {
    // Keeps a raycaster from being listed twice; one that is added again moves to the end.
    RemoveRaycaster(raycaster);
    raycasters.emplace_back(owner.weak_from_this(), &raycaster);
}

void EventSystem::RemoveRaycaster(const Raycaster& raycaster) {
    std::erase_if(raycasters, [&](const auto& entry) { return entry.second == &raycaster; });
}

Node* EventSystem::Pick(glm::vec2 screenPoint, glm::vec3* worldPosition) {
    // The raycaster is a raw pointer, valid only while its owner lives, so entries of dead owners
    // must go before the loop calls them.
    std::erase_if(raycasters, [](const auto& entry) {
        auto owner = entry.first.lock();
        return !owner || owner->IsDestroyed();
    });
    std::vector<Raycaster::Hit> hits;
    // The loop runs over a copy, so that a raycaster may add or remove entries meanwhile.
    const auto snapshot = raycasters;
    for (const auto& [owner, raycaster] : snapshot) raycaster->Raycast(screenPoint, hits);
    if (hits.empty()) return nullptr;
    // Among equal orders the first hit wins, which is the one from the raycaster registered
    // earlier.
    const auto front = std::max_element(hits.begin(), hits.end(),
                                        [](const auto& a, const auto& b) { return a.order < b.order; });
    if (worldPosition) *worldPosition = front->worldPosition;
    return front->node;
}

void EventSystem::SetSelected(Node* node) {
    // A destroyed selection reads as none, so clearing it again calls nothing.
    if (selected.Get() == node) return;
    if (Node* old = selected.Get())
        ExecuteUp<ISelectHandler>(old, "OnDeselect", [](auto& h) { h.OnDeselect(); });
    // Set between the two calls: OnDeselect still finds the old node selected, OnSelect already
    // the new one.
    selected = Ref<Node>(node);
    if (node) ExecuteUp<ISelectHandler>(node, "OnSelect", [](auto& h) { h.OnSelect(); });
}

void EventSystem::DeliverInput() {
    for (const auto& change : input.Changes()) {
        // The first change of an id creates its state; a map keeps this reference valid even if a
        // handler causes others to be added.
        auto& state = pointers[change.id];
        state.data.pointerId = change.id;
        switch (change.kind) {
            case Input::PointerChange::Kind::Press:
                Press(state, change.position);
                break;
            case Input::PointerChange::Kind::Move:
                Move(state, change.position);
                break;
            case Input::PointerChange::Kind::Release:
                Release(state, change.position);
                break;
        }
    }
    if (input.ScrollDelta() != glm::vec2(0)) {
        // Scrolling belongs to pointer 0, the mouse, which may not have had a change of its own
        // yet.
        auto& mouse = pointers[0];
        mouse.data.scrollDelta = input.ScrollDelta();
        if (const auto* pointer = input.FindPointer(0)) mouse.data.position = pointer->position;
        Node* under = Pick(mouse.data.position, &mouse.data.worldPosition);
        ExecuteUp<IScrollHandler>(under, "OnScroll", [&](auto& h) { h.OnScroll(mouse.data); });
        // Cleared so that later events of the mouse do not carry an old scroll.
        mouse.data.scrollDelta = glm::vec2(0);
    }
}

void EventSystem::EndOfFrame() {
    input.EndFrame();
}

void EventSystem::UpdateHover(PointerState& state, const Ref<Node>& under) {
    if (state.hovered.Get() == under.Get()) return;
    if (Node* old = state.hovered.Get())
        ExecuteUp<IPointerExitHandler>(old, "OnPointerExit", [&](auto& h) { h.OnPointerExit(state.data); });
    // Stored before the enter call, and read again below: if the exit handler destroyed the new
    // node, no enter is sent.
    state.hovered = under;
    if (Node* now = under.Get())
        ExecuteUp<IPointerEnterHandler>(now, "OnPointerEnter",
                                        [&](auto& h) { h.OnPointerEnter(state.data); });
}

namespace {
double Now() {
    return Application::Current().Time().unscaledTime;
}
}  // namespace

void EventSystem::DropRepeatOfLastClick() {
    // For a click at 10.0 seconds, a call at 10.3 marks it and one at 10.5 does nothing.
    if (Now() - lastClick.time <= doubleClickSeconds) lastClick.dropRepeat = true;
}

bool EventSystem::DropsRepeat(glm::vec2 position) {
    if (!lastClick.dropRepeat) return false;
    const double now = Now();
    if (now - lastClick.time > doubleClickSeconds ||
        glm::distance(position, lastClick.position) > doubleClickDistance) {
        lastClick.dropRepeat = false;
        return false;
    }
    // Only the time is renewed, not the position. After a click at 10.0, presses at 10.3 and 10.6
    // are both dropped; without the one at 10.3, the one at 10.6 would be delivered.
    lastClick.time = now;
    return true;
}

void EventSystem::Press(PointerState& state, glm::vec2 position) {
    if (DropsRepeat(position)) {
        // Neither this press nor its release reaches anything.
        state.pressed = false;
        return;
    }
    auto& data = state.data;
    data.delta = position - data.position;
    data.position = data.pressPosition = position;
    data.dragging = false;
    data.used = false;
    const Ref<Node> under(Pick(position, &data.worldPosition));
    UpdateHover(state, under);
    data.pressedNode = under;
    data.nodeUnderPointer = under;
    state.pressed = true;
    state.clickCancelled = false;
    // A press on the selected node or anything below it keeps the selection; a press elsewhere, or
    // on nothing, clears it before OnPointerDown runs.
    if (Node* current = selected.Get();
        current && under.Get() != current && !(under && under->IsChildOf(current)))
        SetSelected(nullptr);
    state.downHandler =
        ExecuteUp<IPointerDownHandler>(under.Get(), "OnPointerDown", [&](auto& h) { h.OnPointerDown(data); });
    // The click goes to the handler found at the press, if the release comes over it again.
    Node* clickable = nullptr;
    // Searched by hand because ExecuteUp would call the handler at once. It runs after
    // OnPointerDown, so a node destroyed there gets no click.
    for (Node* node = under.Get(); node && !clickable; node = node->Parent())
        for (const auto& component : node->Components())
            if (component->IsActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(component.get()))
                clickable = node;
    state.clickHandler = Ref<Node>(clickable);
}

void EventSystem::Move(PointerState& state, glm::vec2 position) {
    auto& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    const Ref<Node> under(Pick(position, &data.worldPosition));
    data.nodeUnderPointer = under;
    UpdateHover(state, under);
    if (!state.pressed) return;
    Node* pressed = data.pressedNode.Get();
    // With a threshold of 10, a press at (100, 100) that moves to (106, 108) has gone exactly 10
    // pixels and becomes a drag. The distance is taken from the press, so slow movement adds up.
    if (!data.dragging && glm::distance(position, data.pressPosition) >= dragThreshold) {
        data.dragging = true;
        state.clickCancelled = true;  // A drag never clicks.
        const Ref<Node> began =
            ExecuteUp<IBeginDragHandler>(pressed, "OnBeginDrag", [&](auto& h) { h.OnBeginDrag(data); });
        // The node that takes the drags hears that it began, even when a node below it took the beginning.
        pressed = data.pressedNode.Get();
        Node* dragger = nullptr;
        for (Node* node = pressed; node && !dragger; node = node->Parent())
            for (const auto& component : node->Components())
                if (component->IsActiveAndEnabled() && dynamic_cast<IDragHandler*>(component.get()))
                    dragger = node;
        // A node that already took the beginning is not told twice.
        if (dragger && dragger != began.Get())
            ExecuteUp<IBeginDragHandler>(dragger, "OnBeginDrag", [&](auto& h) { h.OnBeginDrag(data); });
    }
    // The move that begins a drag also sends the first OnDrag. Drags go up from the pressed node,
    // wherever the pointer is now.
    if (data.dragging)
        ExecuteUp<IDragHandler>(data.pressedNode.Get(), "OnDrag", [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerState& state, glm::vec2 position) {
    auto& data = state.data;
    // A release at a new place first counts as a move, which may still start a drag and so cancel
    // the click.
    if (position != data.position) Move(state, position);
    // Also ends the release of a dropped press, which left pressed false.
    if (!state.pressed) return;
    state.pressed = false;
    // Kept before the handlers run, as the click may close its window there and then.
    if (!data.dragging) lastClick = {position, Now(), false};
    const Ref<Node> under(Pick(position, &data.worldPosition));
    data.nodeUnderPointer = under;
    // The node that took the press hears the release even when the pointer has left it.
    if (Node* down = state.downHandler.Get())
        ExecuteUp<IPointerUpHandler>(down, "OnPointerUp", [&](auto& h) { h.OnPointerUp(data); });
    if (!state.clickCancelled && state.clickHandler && under) {
        Node* target = state.clickHandler.Get();
        // A press on one child of the target and a release on another still clicks. Both nodes are
        // read after OnPointerUp, so one destroyed there prevents the click.
        if (target && (under.Get() == target || under->IsChildOf(target)))
            ExecuteUp<IPointerClickHandler>(target, "OnPointerClick",
                                            [&](auto& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        // Runs while dragging is still true, so the handlers for release and end of drag can both
        // tell that this was a drag.
        ExecuteUp<IEndDragHandler>(data.pressedNode.Get(), "OnEndDrag", [&](auto& h) { h.OnEndDrag(data); });
        data.dragging = false;
    }
    if (data.pointerId != 0) UpdateHover(state, {});  // A lifted finger hovers over nothing.
}

}  // namespace corvel::engine
