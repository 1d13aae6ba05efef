/*
 * Finds an action by name and runs it. FindAction climbs from a node towards the root and has each
 * component describe itself to an ActionFinder, which ignores ordinary fields and copies the first
 * action of the wanted name. RunAction runs that copy with the starting node set as the origin,
 * which the action can read through ActionOrigin.
 */
#include "engine/scene/Actions.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel::engine {

namespace {

/// Hears only the actions a component offers, and keeps the one asked for.
class ActionFinder final : public Fields {
public:
    explicit ActionFinder(std::string_view wanted) : wanted(wanted) {}

    void Action(std::string_view name, const std::function<void()>& run) override {
        if (!found && name == wanted) found = run;
    }
    void Boolean(const FieldInfo&, bool&) override {}
    void Integer(const FieldInfo&, const IntegerField&) override {}
    void Real(const FieldInfo&, const RealField&) override {}
    void Text(const FieldInfo&, std::string&) override {}
    void Vector(const FieldInfo&, std::span<float>) override {}
    void Enumeration(const FieldInfo&, const EnumField&) override {}
    void Reference(const FieldInfo&, const ReferenceField&) override {}
    void Record(const FieldInfo&, const RecordField&) override {}
    void List(const FieldInfo&, const ListField&) override {}
    void Map(const FieldInfo&, const MapField&) override {}
    void Nullable(const FieldInfo&, const NullableField&) override {}
    void Custom(const FieldInfo&, const CustomField&) override {}

    std::function<void()> found;

private:
    std::string_view wanted;
};

/// Set only while an action runs, and put back after, so it holds nothing between frames.
const Node* runningFrom = nullptr;

}  // namespace

const Node* ActionOrigin() {
    return runningFrom;
}

std::function<void()> FindAction(const Node& from, std::string_view name) {
    for (const Node* node = &from; node; node = node->Parent()) {
        for (const auto& component : node->Components()) {
            ActionFinder finder(name);
            component->Describe(finder);
            // An action offered with an empty function counts as not found, and the climb goes on.
            if (finder.found) return finder.found;
        }
    }
    return {};
}

bool RunAction(const Node& from, const ActionName& action) {
    if (action.Empty()) return false;
    auto run = FindAction(from, action.name);
    if (!run) {
        Log::Error("{}: nothing above offers the action \"{}\"", from.Path(), action.name);
        return false;
    }
    // The previous origin is kept, since an action may run another: the inner one sees its own
    // node, and the outer one its own again afterwards, even when the inner one throws and the
    // outer catches it.
    const Node* outer = std::exchange(runningFrom, &from);
    try {
        run();
    } catch (...) {
        runningFrom = outer;
        throw;
    }
    runningFrom = outer;
    return true;
}

}  // namespace corvel::engine
