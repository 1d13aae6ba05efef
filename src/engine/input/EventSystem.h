#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"

namespace corvel::engine {

struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

/// Turns the frame's input into pointer events on what is under the pointer: press, release, click,
/// enter and exit, scroll, and drags, which bubble to the first handler up the hierarchy. A press that
/// moves further than the drag threshold becomes a drag and no longer clicks. Only enabled components
/// on active nodes receive events. One selected node takes the keyboard.
class EventSystem final : public FrameSystem {
public:
    /// The application's event system and its input, added on first use.
    static EventSystem& Of(Application& app);

    Input& GetInput() { return input; }

    /// Raycasters register while they are enabled; the owner's end removes them too.
    void AddRaycaster(const Object& owner, Raycaster& raycaster);
    void RemoveRaycaster(const Raycaster& raycaster);

    /// The frontmost node under a screen point, or none.
    Node* Pick(glm::vec2 screenPoint, glm::vec3* worldPosition = nullptr);

    Node* Selected() const { return selected.Get(); }
    void SetSelected(Node* node);

    /// How far, in pixels, a press must move to become a drag.
    float dragThreshold = 10;

    /// How soon after a click, in seconds, and how near it, in pixels, a press repeats it: the second
    /// press of a double click.
    static constexpr double doubleClickSeconds = 0.4;
    static constexpr float doubleClickDistance = 32;
    /// Says that what the last click was on has gone (its window closed): a press that repeats that click
    /// is then not delivered, as it would land on what lay beneath. Nothing when the last click is older.
    void DropRepeatOfLastClick();

    void DeliverInput() override;
    void EndOfFrame() override;

    /// Runs a handler of type T on the node or the first ancestor that has one; returns that node, which
    /// reads as none if the handler destroyed it.
    template <class T, class Call>
    static Ref<Node> ExecuteUp(Node* node, const char* hook, Call call);

private:
    struct PointerState {
        PointerEventData data;
        Ref<Node> downHandler;
        Ref<Node> clickHandler;
        Ref<Node> hovered;
        bool pressed = false;
        bool clickCancelled = false;
    };

    void Press(PointerState& state, glm::vec2 position);
    void Move(PointerState& state, glm::vec2 position);
    void Release(PointerState& state, glm::vec2 position);
    void UpdateHover(PointerState& state, const Ref<Node>& under);

    struct LastClick {
        glm::vec2 position{0};
        double time = -1e9;
        bool dropRepeat = false;
    };
    /// Whether the press repeats a click that ended what it was on; it then renews that click, so that
    /// every press of a quick run of them is dropped.
    bool DropsRepeat(glm::vec2 position);

    Input input;
    LastClick lastClick;
    std::vector<std::pair<std::weak_ptr<const Object>, Raycaster*>> raycasters;
    std::map<int, PointerState> pointers;
    Ref<Node> selected;
};

}  // namespace corvel::engine

#include "engine/scene/Component.h"

namespace corvel::engine {

template <class T, class Call>
Ref<Node> EventSystem::ExecuteUp(Node* node, const char* hook, Call call) {
    for (; node; node = node->Parent()) {
        if (!Exists(node) || !node->ActiveInHierarchy()) continue;
        for (const auto& component : node->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<T*>(component.get())) {
                auto keep = component;  // The handler may destroy itself.
                Ref<Node> found(node);
                Application::Current().Guard(*component, hook, [&] { call(*handler); });
                return found;
            }
        }
    }
    return {};
}

}  // namespace corvel::engine
