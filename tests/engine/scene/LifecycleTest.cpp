/*
 * Records the hooks that components receive, in order, and compares the whole record with the
 * expected list, so an extra, missing or misplaced call fails a test. Recorder writes to the
 * vector that the global journal points at, and the Lifecycle fixture owns that vector and empties
 * it through Take(). A test usually sets up nodes, calls Take() to drop the entries of the setup,
 * steps a frame and checks what is left. The tests at the end use plain applications to check that
 * nothing outlives one and how services are made, replaced and ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel::engine {
namespace {

// Null unless a Lifecycle test is running. Recorder checks for that; OwnUpdate and OnlyLate do
// not, so they may run a frame only under that fixture.
std::vector<std::string>* journal = nullptr;

/// Writes each hook it receives, with its node's name, into the journal.
class Recorder : public Component {
public:
    // Optional actions for a test to run inside a hook. onAwake has to be set before the component
    // is attached to a live node, since Awake runs during the attaching; the others can be set
    // afterwards, before the step that calls them.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", {}); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", {}); }
    void OnDisable() override { Note("OnDisable", {}); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // Writes the entry first and runs the action second, so the entry is there even if the action
    // throws or destroys the component.
    void Note(const char* hook, const std::function<void(Recorder&)>& then) {
        if (!journal) return;  // The application is being torn down after the test.
        journal->push_back(Owner().Name() + "." + hook);
        // An empty function is skipped, because calling one throws std::bad_function_call.
        if (then) then(*this);
    }
};

// Owns the journal's vector and the application. The application is declared last and so is
// destroyed first, while the vector still exists.
class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() : app(Application::Options{{}, 7, true}) { journal = &entries; }
    // This body runs before the members are destroyed, so the hooks that fire while the
    // application ends find a null journal and write nothing.
    ~Lifecycle() override { journal = nullptr; }

    // Hands out what has been written so far and leaves the vector empty. The vector itself stays
    // where it is, so the journal pointer remains valid.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }

    std::vector<std::string> entries;
    Application app;
};

TEST_F(Lifecycle, WakesInsideAddComponentAndStartsAtTheNextFrame) {
    Node& node = app.CreateNode("A");
    bool foundDuringAwake = false;
    auto& recorder = node.AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    (void)recorder;

    // A second recorder on the same node shows that hooks are called for each component: A appears
    // twice in every pass below.
    auto& second = node.AddComponent<Recorder>();
    (void)second;
    Take();
    Node& other = app.CreateNode("B");
    auto made = std::make_shared<Recorder>();
    // The action is set on a component made by hand, because AddComponent would have run Awake
    // before the test could reach the object.
    made->onAwake = [&](Recorder& self) {
        foundDuringAwake = self.Owner().GetComponent<Recorder>() == &self;
    };
    other.Attach(made);
    EXPECT_TRUE(foundDuringAwake) << "a component is found by searches from inside its own wake";

    Take();
    app.Step();
    // The passes do not mix: the Starts of both nodes come before the first Update, and the
    // Updates before the first LateUpdate. Within a pass the order is the one in which the
    // components were added.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "A.Start", "B.Start", "A.Update", "A.Update",
                                                "B.Update", "A.LateUpdate", "A.LateUpdate", "B.LateUpdate"}));
}

/// Frame hooks declared every way a component can have them: the frame calls only what a type leaves
/// empty, so each of these must still be called.
class OwnUpdate : public Component {
private:
    // Private on purpose of the case: access is checked on the type a call is made through, so a
    // virtual call through the base still arrives here.
    void Update() override { journal->push_back(Owner().Name() + ".Update"); }
};
class OnlyLate : public Component {
public:
    void LateUpdate() override { journal->push_back(Owner().Name() + ".LateUpdate"); }
};
// Declares no hook itself; both frame hooks come from Recorder. Looking only at what the class
// itself declares would miss them.
class InheritsBoth : public Recorder {};
// Has no frame hook at all and stands between the others, whose calls must not be disturbed by it.
class Quiet : public Component {};

TEST_F(Lifecycle, EveryComponentWithAFrameHookOfItsOwnOrInheritedHasItCalled) {
    // Making a component from its name needs the type to be registered first.
    app.Types().Register<InheritsBoth>();
    app.CreateNode("Own").AddComponent<OwnUpdate>();
    app.CreateNode("Late").AddComponent<OnlyLate>();
    app.CreateNode("Quiet").AddComponent<Quiet>();
    app.CreateNode("Added").AddComponent<InheritsBoth>();
    // The three InheritsBoth components come about in different ways: added directly, made from
    // the type's name, and made after the pattern of another component. Each way has to find out
    // for itself which hooks the type has.
    app.CreateNode("Made").Attach(app.Types().Make("InheritsBoth"));
    app.CreateNode("Cloned").Attach(app.Types().MakeLike(*app.Types().Make("InheritsBoth")));
    Take();
    app.Step();
    app.Step();
    const std::vector<std::string> frame{"Own.Update",      "Added.Update",     "Made.Update",
                                         "Cloned.Update",   "Late.LateUpdate",  "Added.LateUpdate",
                                         "Made.LateUpdate", "Cloned.LateUpdate"};
    auto entries = Take();
    // Start runs in the first frame only. With those entries removed, the two frames must read
    // exactly alike.
    std::erase_if(entries, [](const std::string& entry) { return entry.ends_with("Start"); });
    auto twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(entries, twice);
}

// The recorder sits on the child, while it is the parent that is switched. Being added under an
// inactive parent gives it no hook at all; Awake waits for the first activation, and switching off
// again brings OnDisable without OnDestroy.
TEST_F(Lifecycle, AnInactiveNodeWakesWhenFirstActivated) {
    Node& parent = app.CreateNode("P");
    parent.SetActive(false);
    auto child = Node::Create("C");
    child->SetParent(&parent, false);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
}

TEST_F(Lifecycle, AnExceptionInAwakeIsLoggedAndTheComponentStillStarts) {
    std::vector<std::string> errors;
    // Declared after the vector it fills, so it is destroyed before that vector.
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    Node& node = app.CreateNode("Faulty");
    auto made = std::make_shared<Recorder>();
    made->onAwake = [](Recorder&) { throw std::runtime_error("no config"); };
    node.Attach(made);
    app.Step();
    // The error is logged once, and its text must carry both the node's name and the exception's
    // message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Faulty"), std::string::npos);
    EXPECT_NE(errors[0].find("no config"), std::string::npos);
    // Awake is listed although it threw, since the recorder writes before it runs the action. The
    // later hooks show that the failed wake did not shut the component out of the frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Faulty.Awake", "Faulty.OnEnable", "Faulty.Start",
                                                "Faulty.Update", "Faulty.LateUpdate"}));
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedWithItsHookAndEndsOnlyThatCall) {
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    app.CreateNode("Faulty").AddComponent<Recorder>().onUpdate = [](Recorder&) {
        throw std::runtime_error("lost the map");
    };
    app.CreateNode("Next").AddComponent<Recorder>();
    app.Step();
    Take();
    app.Step();
    // Update throws in each of the two frames, so there are two errors, and the second belongs to
    // the frame being checked.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("in Update of"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("Faulty"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("lost the map"), std::string::npos) << errors[1];
    // The same component still gets its LateUpdate, and the node after it still gets its Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Faulty.Update", "Next.Update", "Faulty.LateUpdate",
                                                "Next.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Node& node = app.CreateNode("D");
    auto& recorder = node.AddComponent<Recorder>();
    // Watches the recorder without keeping it alive. The plain reference above must not be used
    // after the step, when the object is gone.
    Ref<Recorder> ref(&recorder);
    recorder.onUpdate = [&](Recorder& self) { app.Destroy(self.Owner()); };
    Take();
    app.Step();
    EXPECT_FALSE(ref) << "gone once the frame has ended";
    // The Update asks for the destruction, yet LateUpdate still runs in that frame; OnDisable and
    // OnDestroy follow after it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.Start", "D.Update", "D.LateUpdate", "D.OnDisable",
                                                "D.OnDestroy"}));
    // Using a reference to a destroyed object throws instead of touching freed memory.
    EXPECT_THROW(ref->Enabled(), NullReferenceError);
    EXPECT_EQ(app.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, AComponentDestroyedInsideItsOwnHookFinishesTheHookSafely) {
    Node& node = app.CreateNode("Self");
    auto& recorder = node.AddComponent<Recorder>();
    bool ranAfter = false;
    recorder.onStart = [&](Recorder& self) {
        // Unlike Destroy, this takes effect before it returns: OnDisable and OnDestroy are written
        // while Start is still running, and no Update follows.
        app.DestroyImmediate(self.Owner());
        ranAfter = self.IsDestroyed();  // Still a valid object: the frame holds it.
    };
    app.Step();
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Self.Awake", "Self.OnEnable", "Self.Start", "Self.OnDisable",
                                                "Self.OnDestroy"}));
}

TEST_F(Lifecycle, AnUpdateThatDestroysTheNextAtOnceAndItselfLeavesTheRestOfThePassSound) {
    Node& first = app.CreateNode("First");
    Node& second = app.CreateNode("Second");
    Node& third = app.CreateNode("Third");
    auto& killer = first.AddComponent<Recorder>();
    second.AddComponent<Recorder>();
    third.AddComponent<Recorder>();
    // Gets the three Starts out of the way, so the next frame has nothing but the two update
    // passes.
    app.Step();
    Take();
    // Runs while the update pass is under way and removes both the component whose turn comes next
    // and the one being called. Second must get no Update, and the pass must still arrive at
    // Third.
    killer.onUpdate = [&](Recorder& self) {
        app.DestroyImmediate(second);
        app.DestroyImmediate(self.Owner());
    };
    app.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"First.Update", "Second.OnDisable", "Second.OnDestroy",
                                                "First.OnDisable", "First.OnDestroy", "Third.Update",
                                                "Third.LateUpdate"}));
    // One more frame shows that no trace of the two destroyed components is left in the passes.
    app.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Third.Update", "Third.LateUpdate"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledSeconds) {
    Node& node = app.CreateNode("Later");
    Ref<Node> ref(&node);
    app.Destroy(node, 0.5f);
    // Twenty steps of 0.02 make 0.4 seconds, short of the 0.5 asked for; ten more make 0.6. Both
    // checks keep away from 0.5 itself, where rounding in the summed time could decide the result.
    for (int i = 0; i < 20; ++i) app.Step(0.02);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 10; ++i) app.Step(0.02);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdatesButNotItsNode) {
    Node& node = app.CreateNode("E");
    auto& recorder = node.AddComponent<Recorder>();
    app.Step();
    Take();
    recorder.SetEnabled(false);
    app.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"E.OnDisable"}));
    recorder.SetEnabled(true);
    app.Step();
    // Enabling again brings OnEnable but no second Awake or Start.
    EXPECT_EQ(Take(), (std::vector<std::string>{"E.OnEnable", "E.Update", "E.LateUpdate"}));
}

TEST_F(Lifecycle, WhetherANodeIsLiveAndActiveFollowsEveryChangeOfItsTree) {
    // A scene's tree A > B > C > D and a free tree E > F. After each change, every node's answers must be
    // those found by walking up its tree, and the component on D must be enabled exactly when D is live and
    // active; each answer is asked before the next change, so that a remembered one that goes stale shows.
    Node& a = app.CreateNode("A");
    auto b = Node::Create("B"), c = Node::Create("C"), d = Node::Create("D");
    auto e = Node::Create("E"), f = Node::Create("F");
    b->SetParent(&a);
    c->SetParent(b.get());
    d->SetParent(c.get());
    f->SetParent(e.get());
    auto& watched = d->AddComponent<Recorder>();
    // The test's own record of which nodes are templates, kept in step by the cases that call
    // SetTemplate, so that the expected answer does not come from IsTemplate() itself.
    std::vector<const Node*> templates;
    // Holding the nodes here lets the checks still question C and D after they have been
    // destroyed.
    const std::vector<std::shared_ptr<Node>> all = {
        std::static_pointer_cast<Node>(a.shared_from_this()), b, c, d, e, f};
    // The order matters, as each case changes the tree the one before left. E, for example, is
    // still switched off when it is taken out of the scene, so D under F is then neither live nor
    // active.
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"B switched off", [&] { b->SetActive(false); }},
        {"B switched on", [&] { b->SetActive(true); }},
        {"C moved under the free E", [&] { c->SetParent(e.get()); }},
        {"E added to the scene", [&] { app.ActiveScene().AddRoot(e); }},
        {"E switched off", [&] { e->SetActive(false); }},
        {"C moved back under B, out of the switched-off E", [&] { c->SetParent(b.get()); }},
        {"D switched off and on again under a switched-off C",
         [&] {
             // D ends as it began, switched on under an inactive C. An answer wrongly remembered
             // here would show up at the latest when C is switched on in the next case.
             c->SetActive(false);
             d->SetActive(false);
             d->SetActive(true);
         }},
        {"C switched on", [&] { c->SetActive(true); }},
        {"A made a template",
         [&] {
             a.SetTemplate(true);
             templates = {&a};
         }},
        {"A a template no more",
         [&] {
             a.SetTemplate(false);
             templates.clear();
         }},
        {"E taken out of the scene", [&] { app.ActiveScene().RemoveRoot(e.get()); }},
        {"C made a root of the scene", [&] { app.ActiveScene().AddRoot(c); }},
        {"D moved under the free F", [&] { d->SetParent(f.get()); }},
        {"D moved back under C, a root", [&] { d->SetParent(c.get()); }},
        {"C destroyed, with D",
         [&] {
             // Destruction waits for the end of the frame, so the step is needed before the check.
             app.Destroy(*c);
             app.Step();
         }},
    };
    const auto check = [&](const char* after) {
        for (const auto& node : all) {
            bool active = true, inTemplate = false;
            // The walk starts at the node itself, so its own switch and template mark count as
            // well as those above it.
            for (const Node* at = node.get(); at; at = at->Parent()) {
                active = active && at->ActiveSelf();
                inTemplate = inTemplate || std::ranges::find(templates, at) != templates.end();
            }
            const bool live = node->OwnerScene() && !node->IsDestroyed() && !inTemplate;
            EXPECT_EQ(node->ActiveInHierarchy(), active) << node->Name() << " after " << after;
            EXPECT_EQ(node->IsLive(), live) << node->Name() << " after " << after;
            EXPECT_EQ(node->IsTemplate(), inTemplate) << node->Name() << " after " << after;
            // The component is left alone once D has been destroyed.
            if (node == d && !d->IsDestroyed())
                EXPECT_EQ(watched.IsActiveAndEnabled(), live && active) << "D's component after " << after;
        }
    };
    // Checks the starting tree, and also makes the nodes answer once before the first change, so
    // that an answer remembered too long can be caught.
    check("it was built");
    for (const auto& [change, apply] : cases) {
        apply();
        check(change);
    }
}

TEST(ApplicationLife, ASecondApplicationStartsClean) {
    {
        Application first(Application::Options{{}, 1, true});
        first.CreateNode("Kept");
        // The service is made from 41 and raised to 42 through the returned reference. The second
        // application must find no int service at all.
        first.Service<int>(41) += 1;
        first.Step();
    }
    Application second(Application::Options{{}, 1, true});
    EXPECT_EQ(second.FindService<int>(), nullptr);
    EXPECT_EQ(second.SceneCount(), 0);
    EXPECT_EQ(second.Time().frame, 0u);
}

// Services whose construction asks for many more, each of a kind not asked for before.
template <int N>
struct Part {
    // A different N is a different type and so a different service; the number tells which one was
    // handed back.
    int number = N;
};
// Asks for 40 other services while it is itself being made, so the store of services grows in the
// middle of making one.
struct Assembly {
    template <int... N>
    static int Sum(std::integer_sequence<int, N...>) {
        // The operands of + may be evaluated in any order, so the parts are made in no fixed
        // order; the sum does not depend on it.
        return (Application::Current().Service<Part<N>>().number + ...);
    }
    int sum = Sum(std::make_integer_sequence<int, 40>());
};
struct Ledger {
    int entries = 0;
};
// Writes into the ledger, a service asked for before it, when the application ends.
struct Closer {
    // Runs while the application is ending and needs Application::Current() to answer even then.
    // Finding the ledger shows that the earlier service still exists at this point.
    ~Closer() {
        if (closedWithLedger) *closedWithLedger = Application::Current().FindService<Ledger>() != nullptr;
    }
    bool* closedWithLedger = nullptr;
};

TEST(ApplicationServices, HoldOneObjectOfEachTypeMadeAtTheFirstAsk) {
    struct Clock {
        explicit Clock(int ticks = 0) : ticks(ticks) {}
        int ticks;
    };
    Application app(Application::Options{{}, 1, true});
    // FindService only looks: it returns null for a type not asked for yet and makes nothing.
    EXPECT_EQ(app.FindService<Clock>(), nullptr);
    Clock& clock = app.Service<Clock>(3);
    EXPECT_EQ(&app.Service<Clock>(9), &clock) << "the arguments only make the first";
    EXPECT_EQ(app.FindService<Clock>(), &clock);
    EXPECT_EQ(clock.ticks, 3);
    EXPECT_EQ(app.FindService<Ledger>(), nullptr) << "another type has a service of its own";

    Assembly& assembly = app.Service<Assembly>();
    EXPECT_EQ(&app.Service<Assembly>(), &assembly);
    // The parts are numbered 0 to 39, and their sum is 780.
    EXPECT_EQ(assembly.sum, 39 * 40 / 2);
    EXPECT_EQ(app.Service<Part<7>>().number, 7);
    // Some forty services have been added since, and the object must still be at the same address,
    // because callers keep references to it.
    EXPECT_EQ(app.FindService<Clock>(), &clock) << "services made meanwhile leave the others in place";

    // The reference taken above belongs to the object being replaced, so from here on the service
    // is asked for again.
    app.SetService(std::make_shared<Clock>(5));
    EXPECT_EQ(app.Service<Clock>().ticks, 5) << "a set service takes the type's place";
}

TEST(ApplicationServices, EndLatestFirstSoThatAServiceMayUseAnEarlierOneAsItEnds) {
    // Declared outside the block, because it is written during the application's destruction and
    // read after it.
    bool closedWithLedger = false;
    {
        Application app(Application::Options{{}, 1, true});
        app.Service<Ledger>();
        app.Service<Closer>().closedWithLedger = &closedWithLedger;
    }
    EXPECT_TRUE(closedWithLedger);
}

}  // namespace
}  // namespace corvel::engine
