/*
 * Copies nodes with their components, or the fields of one component, without knowing any
 * component's type. A Recorder passed to the original's Describe writes its values to a tape, and
 * a Player passed to the copy's Describe reads them back in the same order. Clone first builds the
 * whole tree of unfilled copies and notes which original became which copy, then copies the
 * fields, so that references within the tree can be turned to the copies. Instantiate adds the
 * placement under a parent or in the active scene.
 */
#include "engine/scene/Cloner.h"

#include <stdexcept>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel::engine {

namespace {

/// The values of one described object in the order its Describe visits them. Replaying the tape into
/// another object of the same type copies it: sizes, tags and keys come before the values under them.
struct Count {
    // A type of its own, because size_t may be the same type as std::uint64_t, and get_if takes
    // only a type that occurs once in the variant.
    std::size_t value;
};
using TapeValue = std::variant<bool, std::int64_t, std::uint64_t, double, std::string, std::vector<float>,
                               std::shared_ptr<Object>, Count, std::vector<std::string>>;
using Tape = std::vector<TapeValue>;
using Remap = std::unordered_map<const Object*, std::shared_ptr<Object>>;

class Recorder final : public Fields {
public:
    explicit Recorder(Tape& tape) : tape(tape) {}

    void Boolean(const FieldInfo&, bool& value) override { tape.emplace_back(value); }
    void Integer(const FieldInfo&, const IntegerField& value) override {
        // Signed and unsigned values stay apart on the tape, so that one above the signed range
        // keeps its value.
        if (value.IsSigned())
            tape.emplace_back(value.Get());
        else
            tape.emplace_back(value.GetUnsigned());
    }
    void Real(const FieldInfo&, const RealField& value) override { tape.emplace_back(value.Get()); }
    void Text(const FieldInfo&, std::string& value) override { tape.emplace_back(value); }
    void Vector(const FieldInfo&, std::span<float> components) override {
        tape.emplace_back(std::vector<float>(components.begin(), components.end()));
    }
    void Enumeration(const FieldInfo&, const EnumField& value) override { tape.emplace_back(value.Get()); }
    void Reference(const FieldInfo&, const ReferenceField& value) override {
        tape.emplace_back(value.Target());
    }
    void Record(const FieldInfo&, const RecordField& value) override { value.Describe(*this); }
    void List(const FieldInfo&, const ListField& value) override {
        // A list of the texts a and b is recorded as Count 2, a, b; a list within a list nests the
        // same way.
        tape.emplace_back(Count{value.Size()});
        for (std::size_t i = 0; i < value.Size(); ++i) value.Element(i, *this);
    }
    void Map(const FieldInfo&, const MapField& value) override {
        auto keys = value.Keys();
        tape.emplace_back(keys);
        for (const auto& key : keys) value.Value(key, *this);
    }
    void Nullable(const FieldInfo&, const NullableField& value) override {
        // An empty value takes one entry, false; a filled one takes true, its tag and then
        // whatever its inner value describes.
        tape.emplace_back(value.HasValue());
        if (!value.HasValue()) return;
        tape.emplace_back(value.Tag());
        value.Inner(*this);
    }
    void Custom(const FieldInfo&, const CustomField& value) override { tape.emplace_back(value.Write()); }

private:
    Tape& tape;
};

class Player final : public Fields {
public:
    Player(const Tape& tape, const Remap* remap, Component& holder)
        : tape(tape), remap(remap), holder(holder) {}

    void Boolean(const FieldInfo&, bool& value) override { value = Next<bool>(); }
    void Integer(const FieldInfo&, const IntegerField& value) override {
        if (value.IsSigned())
            value.Set(Next<std::int64_t>());
        else
            value.SetUnsigned(Next<std::uint64_t>());
    }
    void Real(const FieldInfo&, const RealField& value) override { value.Set(Next<double>()); }
    void Text(const FieldInfo&, std::string& value) override { value = Next<std::string>(); }
    void Vector(const FieldInfo&, std::span<float> components) override {
        const auto& values = Next<std::vector<float>>();
        // Copies no more than the shorter of the two holds; components past the recorded ones keep
        // their value.
        std::copy(values.begin(), values.begin() + std::min(values.size(), components.size()),
                  components.begin());
    }
    void Enumeration(const FieldInfo&, const EnumField& value) override { value.Set(Next<std::int64_t>()); }
    void Reference(const FieldInfo&, const ReferenceField& value) override {
        auto target = Next<std::shared_ptr<Object>>();
        // A reference into the copied tree moves to the copy there; one to a live object outside
        // it, or with no map given, keeps its target.
        if (remap && target) {
            if (auto it = remap->find(target.get()); it != remap->end()) target = it->second;
        }
        if (!target || target->IsDestroyed()) {
            value.Clear();
        } else if (!value.Point(target)) {
            value.Clear();
        } else {
            holder.KeepResource(std::move(target));  // Unless it is a node or a component.
        }
    }
    void Record(const FieldInfo&, const RecordField& value) override { value.Describe(*this); }
    void List(const FieldInfo&, const ListField& value) override {
        const auto size = Next<Count>().value;
        value.Resize(size);
        for (std::size_t i = 0; i < size; ++i) value.Element(i, *this);
    }
    void Map(const FieldInfo&, const MapField& value) override {
        const auto keys = Next<std::vector<std::string>>();
        // Keys that the target had and the original lacks must not stay behind.
        value.Clear();
        for (const auto& key : keys) value.Value(key, *this);
    }
    void Nullable(const FieldInfo&, const NullableField& value) override {
        if (!Next<bool>()) {
            value.Reset();
            return;
        }
        const auto tag = Next<std::string>();
        if (!value.Emplace(tag)) throw std::logic_error("cannot copy a value of type " + tag);
        value.Inner(*this);
    }
    void Custom(const FieldInfo&, const CustomField& value) override { value.Read(Next<std::string>()); }

private:
    template <class T>
    const T& Next() {
        // Each call takes one entry, so both objects must describe the same fields in the same
        // order; running past the end or meeting another type throws. A Describe may still branch
        // on a field it has already visited, since the copy has that value by then.
        if (position >= tape.size())
            throw std::logic_error("a copied object described fewer fields than its original");
        const auto* value = std::get_if<T>(&tape[position++]);
        if (!value) throw std::logic_error("a copied object described its fields in another order");
        return *value;
    }

    const Tape& tape;
    const Remap* remap;
    Component& holder;
    std::size_t position = 0;
};

struct Pair {
    const Component* original;
    Component* copy;
};

std::shared_ptr<Node> CopyTree(const Node& original, Remap& remap, std::vector<Pair>& pairs,
                               const TypeRegistry& types) {
    auto copy = Node::Create(original.Name());
    copy->SetActive(original.ActiveSelf());
    copy->SetTag(std::string(original.Tag()));
    copy->SetLayer(original.Layer());
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetLocalScale(original.LocalScale());
    remap.emplace(&original, copy);
    for (const auto& component : original.Components()) {
        // What is destroyed is left out of the copy and of the map, and the Player clears
        // references to it.
        if (component->IsDestroyed()) continue;
        const Component& originalComponent = *component;
        auto made = types.MakeLike(originalComponent);
        if (!made)
            throw std::logic_error("cannot copy " + TypeRegistry::Demangle(typeid(originalComponent).name()) +
                                   ": its type is not registered");
        remap.emplace(component.get(), made);
        auto& attached = copy->Attach(made);
        pairs.push_back({component.get(), &attached});
    }
    for (const auto& child : original.Children()) {
        if (child->IsDestroyed()) continue;
        auto childCopy = CopyTree(*child, remap, pairs, types);
        // False keeps the local placement set above; keeping the world one would recompute it.
        childCopy->SetParent(copy.get(), false);
    }
    return copy;
}

void Copy(Component& from, Component& to, const Remap* remap) {
    Tape tape;
    Recorder recorder(tape);
    from.Describe(recorder);
    Player player(tape, remap, to);
    to.Describe(player);
}

}  // namespace

std::shared_ptr<Node> Cloner::Clone(const Node& original) {
    Remap remap;
    std::vector<Pair> pairs;
    auto copy = CopyTree(original, remap, pairs, Application::Current().Types());
    // Starts only when the map is complete: a component on the first child may refer to one on the
    // second. Describe is not const, hence the cast, but the Recorder writes nothing through the
    // fields it is given.
    for (const auto& [from, to] : pairs) Copy(const_cast<Component&>(*from), *to, &remap);
    return copy;
}

std::shared_ptr<Node> Instantiate(const Node& original, Node* parent, bool keepWorld) {
    auto copy = Cloner::Clone(original);
    if (keepWorld) {
        // The free copy's world placement is its local one: start it where the original is in the world.
        copy->SetLocalPosition(original.WorldPosition());
        copy->SetLocalRotation(original.WorldRotation());
        copy->SetLocalScale(original.WorldScale());
    }
    // With keepWorld the local placement is worked out anew under the parent: without rotation or
    // scale, a copy at x 12 under a parent at x 5 gets a local x of 7.
    if (parent)
        copy->SetParent(parent, keepWorld);
    else
        Application::Current().ActiveScene().AddRoot(copy);
    return copy;
}

// No map is given, so references keep pointing at the original's targets.
void Cloner::CopyFields(Component& from, Component& to) {
    Copy(from, to, nullptr);
}

}  // namespace corvel::engine
