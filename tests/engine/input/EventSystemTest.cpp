/*
 * Drives pointer input through a small scene, a canvas holding a map that pans and a node on top
 * of it, and checks which handlers hear what and in which order. A test gives presses, moves and
 * releases to the event system's input for pointer 0, and app.Step() then carries them by way of
 * the raycaster to the handlers. The handlers write "name event" lines to one shared log, so the
 * log is read only after a step. The last two tests also pass seconds to Step, since what they
 * check depends on the time since the last click.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace corvel::engine {
namespace {

// Handlers write through this pointer without a null test, so the fixture must have set it before
// any of them can run.
std::vector<std::string>* heard = nullptr;

/// Finds rectangles under a point, screen and world being the same space here; later siblings in front.
class RectRaycaster final : public Component, public Raycaster {
public:
    void Raycast(glm::vec2 point, std::vector<Hit>& hits) override {
        // The count goes up for each node visited, also for those not hit, so that a hit's order
        // is its place in the walk and not among the hits.
        long long order = 0;
        Owner().VisitSubtree(Search::ActiveOnly, [&](const Node& node) {
            ++order;
            // The owner itself is left out: the canvas covers the whole area and would otherwise
            // be a hit everywhere.
            if (auto* rect = node.Rect(); rect && &node != &Owner() && rect->ContainsWorldPoint({point, 0}))
                hits.push_back({const_cast<Node*>(&node), order, {point, 0}});
            return true;
        });
    }

protected:
    // Paired with OnDisable, so that the event system holds this raycaster only while it is
    // enabled.
    void OnEnable() override { EventSystem::Of(Application::Current()).AddRaycaster(*this, *this); }
    void OnDisable() override { EventSystem::Of(Application::Current()).RemoveRaycaster(*this); }
};

class Clickable final : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { heard->push_back(Owner().Name() + " down"); }
    void OnPointerUp(PointerEventData&) override { heard->push_back(Owner().Name() + " up"); }
    void OnPointerClick(PointerEventData&) override { heard->push_back(Owner().Name() + " click"); }
};

// Hears the start of a drag but has no OnDrag, so that a test can tell whether the movement goes
// on to an ancestor that does.
class BeginsDrags final : public Component, public IBeginDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { heard->push_back(Owner().Name() + " begin"); }
};

class Pans final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { heard->push_back(Owner().Name() + " begin"); }
    // Adds up the movement and logs nothing, so a test need not know how many drag events carried
    // it.
    void OnDrag(PointerEventData& event) override { moved += event.delta; }
    void OnEndDrag(PointerEventData&) override { heard->push_back(Owner().Name() + " end"); }
    glm::vec2 moved{0};
};

class Pointing : public ::testing::Test {
protected:
    Pointing() {
        // The log is a member and so already built here; it has to be in place before the nodes
        // below get their handlers.
        heard = &log;
        root = &app.CreateNode("Canvas");
        root->AddComponent<RectTransform>().SetSizeDelta({1000, 1000});
        root->AddComponent<RectRaycaster>();
        map = Child(*root, "Map", {800, 800});
        mapPans = &map->AddComponent<Pans>();
        node = Child(*map, "Node", {100, 100});
        node->AddComponent<Clickable>();
        node->AddComponent<BeginsDrags>();
        app.Step();
    }
    // Members go in reverse order, the log before the application and its nodes, so the pointer is
    // cleared before the log it points to is gone.
    ~Pointing() override { heard = nullptr; }

    // The pointer returned is used long after the local handle is gone, which relies on the parent
    // keeping the node alive.
    Node* Child(Node& parent, const char* name, glm::vec2 size) {
        auto made = Node::Create(name);
        made->SetParent(&parent, false);
        made->AddComponent<RectTransform>().SetSizeDelta(size);
        return made.get();
    }
    Input& In() { return EventSystem::Of(app).GetInput(); }

    Application app{Application::Options{{}, 1, true}};
    std::vector<std::string> log;
    Node* root;
    Node* map;
    Node* node;
    Pans* mapPans;
};

TEST_F(Pointing, APressAndReleaseOverTheSameNodeClicks) {
    In().PressPointer(0, {10, 10});
    // Two pixels of drift still count as a click and start no drag, or the log would hold a
    // "begin" as well.
    In().ReleasePointer(0, {12, 10});
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Node down", "Node up", "Node click"}));
}

TEST_F(Pointing, ADragNeverClicksAndReachesTheAncestorThatPans) {
    In().PressPointer(0, {10, 10});
    app.Step();
    In().MovePointer(0, {40, 10});
    app.Step();
    In().MovePointer(0, {70, 30});
    In().ReleasePointer(0, {70, 30});
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Node down", "Node begin", "Map begin", "Node up", "Map end"}));
    // The move that starts the drag counts too: (30, 0) from 10 to 40 and then (30, 20) make (60,
    // 20).
    EXPECT_EQ(mapPans->moved, glm::vec2(60, 20));
}

TEST_F(Pointing, AReleaseElsewhereDoesNotClickAndDisabledHandlersHearNothing) {
    In().PressPointer(0, {10, 10});
    In().ReleasePointer(
        0, {300, 300});  // Still on the map, no longer on the node: moved past the threshold too.
    app.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Node click"), 0);
    log.clear();
    node->GetComponent<Clickable>()->SetEnabled(false);
    In().PressPointer(0, {10, 10});
    // The release is at the very point of the press, so the map does not take it for a drag and
    // the log stays empty.
    In().ReleasePointer(0, {10, 10});
    app.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(Pointing, AHandlerThatDestroysItsNodeMidEventIsSafe) {
    class Destroyer final : public Component, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { Application::Current().DestroyImmediate(Owner()); }
    };
    node->AddComponent<Destroyer>();
    node->GetComponent<Clickable>()->SetEnabled(false);
    In().PressPointer(0, {10, 10});
    // The press has destroyed the node by the time this release is handled in the same step. The
    // fixture's node pointer must not be used from here on.
    In().ReleasePointer(0, {10, 10});
    app.Step();
    EXPECT_EQ(EventSystem::Of(app).Pick({10, 10}), map);
}

/// A window over the node whose click closes it, as a window's button does.
class ClosesItsWindow final : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        heard->push_back(Owner().Name() + " click");
        // The window is gone after the next line, so without this call the second click of a
        // double click would land on whatever it covered.
        EventSystem::Of(Application::Current()).DropRepeatOfLastClick();
        Owner().SetActive(false);
    }
};

TEST_F(Pointing, AQuickSecondPressAtTheClickThatClosedAWindowReachesNothingBeneath) {
    // The rows lie on both sides of the limits: a repeat is still dropped after 0.35 s and no
    // longer after 0.5 s, and still at 20 px away but not at 60.
    const struct {
        double after;
        float moved;
        bool reachesTheNode;
    } rows[] = {
        {0.15, 0, false},                                       // the second click of a double click
        {0.15, 20, false}, {0.35, 0, false}, {0.15, 60, true},  // a press elsewhere
        {0.5, 0, true},                                         // a later press
    };
    for (const auto& [after, moved, reachesTheNode] : rows) {
        auto* window = Child(*root, "Window", {100, 100});
        window->AddComponent<ClosesItsWindow>();
        app.Step();
        log.clear();
        In().PressPointer(0, {-40, 0});
        app.Step(0.05);
        In().ReleasePointer(0, {-40, 0});
        app.Step(0.01);
        ASSERT_EQ(log, (std::vector<std::string>{"Window click"}));
        // The step of 0.01 s above is part of the wait, so for 0.15 this adds 0.14 and the second
        // press comes 0.15 s after the release.
        app.Step(after - 0.01);
        // Even 60 px away the press is at -40 + 60 = 20, still over the node, so only the distance
        // decides whether it is heard.
        In().PressPointer(0, {-40 + moved, 0});
        app.Step(0.05);
        In().ReleasePointer(0, {-40 + moved, 0});
        app.Step(0.01);
        const auto expected =
            reachesTheNode ? std::vector<std::string>{"Window click", "Node down", "Node up", "Node click"}
                           : std::vector<std::string>{"Window click"};
        EXPECT_EQ(log, expected) << after << " s later, " << moved << " px away";
        app.DestroyImmediate(*window);
        // A second of quiet, longer than the longest wait in the rows, keeps one row's click from
        // affecting the next.
        app.Step(1);
    }
}

TEST_F(Pointing, EveryPressOfAQuickRunIsDroppedButAClickThatClosedNothingIsRepeated) {
    auto* window = Child(*root, "Window", {100, 100});
    window->AddComponent<ClosesItsWindow>();
    app.Step();
    // Presses start at 0, 0.15, 0.3 and 0.45 s and the closing click is released at 0.05, so the
    // last press comes 0.4 s after it and must still be dropped.
    for (int press = 0; press < 4; ++press) {
        In().PressPointer(0, {0, 0});
        app.Step(0.05);
        In().ReleasePointer(0, {0, 0});
        app.Step(0.1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Window click"}));

    app.Step(1);
    log.clear();
    // The same quick pace, but the node's own handler never asks for repeats to be dropped, so
    // both clicks arrive whole.
    for (int press = 0; press < 2; ++press) {
        In().PressPointer(0, {0, 0});
        app.Step(0.05);
        In().ReleasePointer(0, {0, 0});
        app.Step(0.1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Node down", "Node up", "Node click", "Node down", "Node up",
                                             "Node click"}));
}

}  // namespace
}  // namespace corvel::engine
