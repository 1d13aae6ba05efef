/*
 * Builds a small node tree by hand and checks which components a search by type returns, and in
 * what order. The searched type may be a plain interface with no tie to Component, so the test
 * classes hold it at different places in their layout. The answers are compared as strings made
 * from the owning node's name, which shows the order as well as the set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel::engine {
namespace {

/// What the searches look for: an interface that says which component answered.
struct Named {
    virtual ~Named() = default;
    virtual std::string Who() const = 0;
};

/// Something else polymorphic, so that a type can hold its interface away from its Component part.
struct Padding {
    virtual ~Padding() = default;
    virtual int Filler() const { return 0; }
    // Gives Padding a size of its own, which pushes a base declared after it further into the
    // object.
    double room[3] = {};
};

class NamedFirst final : public Component, public Named {
public:
    std::string Who() const override { return Owner().Name() + " first"; }
};

// Named comes after Padding here, so its offset from the Component part differs from that in
// NamedFirst. A pointer adjusted with the other class's offset would call through the wrong table.
class NamedAfterPadding final : public Component, public Padding, public Named {
public:
    std::string Who() const override { return Owner().Name() + " after padding"; }
};

// Polymorphic like the others but without Named, so a search for Named has to pass it over.
class Unnamed final : public Component, public Padding {};

std::vector<std::string> Answers(const std::vector<Named*>& found) {
    std::vector<std::string> answers;
    for (const auto* named : found) answers.push_back(named->Who());
    return answers;
}

TEST(ComponentSearch, FindsAnInterfaceWhereverEachTypeHoldsItAndInHierarchyOrder) {
    Application app(Application::Options{{}, 1, true});
    Node& root = app.CreateNode("Root");
    root.AddComponent<Unnamed>();
    root.AddComponent<NamedAfterPadding>();
    auto a = Node::Create("A");
    a->SetParent(&root, false);
    a->AddComponent<NamedFirst>();
    a->AddComponent<Unnamed>();
    a->AddComponent<NamedAfterPadding>();
    auto hidden = Node::Create("Hidden");
    hidden->SetParent(a.get(), false);
    hidden->AddComponent<NamedFirst>();
    // Turns off the node, not its component: the default search leaves this one out, and
    // IncludeInactive brings it back between A and B.
    hidden->SetActive(false);
    auto b = Node::Create("B");
    b->SetParent(&root, false);
    b->AddComponent<NamedFirst>();

    const std::vector<std::string> active = {"Root after padding", "A first", "A after padding", "B first"};
    // Asked twice: the second search finds each type's interface from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Answers(root.GetComponentsInChildren<Named>()), active) << "round " << round;
        EXPECT_EQ(Answers(root.GetComponentsInChildren<Named>(Search::IncludeInactive)),
                  (std::vector<std::string>{"Root after padding", "A first", "A after padding",
                                            "Hidden first", "B first"}))
            << "round " << round;
    }
    EXPECT_EQ(root.GetComponentsInChildren<Unnamed>().size(), 2u);
    // A and B hold one each; the third, on Hidden, is not counted by default.
    EXPECT_EQ(root.GetComponentsInChildren<NamedFirst>().size(), 2u);
    a->GetComponent<NamedFirst>()->SetEnabled(false);
    EXPECT_EQ(Answers(a->GetComponentsInChildren<Named>()),
              (std::vector<std::string>{"A first", "A after padding"}))
        << "a disabled component is found too";
}

}  // namespace
}  // namespace corvel::engine
