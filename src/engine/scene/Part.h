#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

class Component;
class Node;

/// A widget of a component, named once: `Part<Text> title{this, "Title"};` binds, when the scene file
/// loads, to the node of that name (or path, "List/Content") below the component's node, or to that node's
/// component of the widget's type; "." is the component's own node. The nodes that the file writes come
/// first, in the order written, then those of the templates it uses. The scene says nothing but the node's
/// name; a node that is missing or holds nothing of the widget's type fails the load, naming the file and the
/// line. An optional widget may be missing: `Part<Text> noMail{this, "NoMail", OPTIONAL};`.
///
/// A reference to anything that is not below the component (a node elsewhere, a resource) is a described
/// field that the scene sets by an attribute.
///
/// A widget learns its type's place in the class tree where its component is made, so the file that makes the
/// component (its folder's types function, a test that adds it) includes the headers of its widgets' types.
class PartBase {
public:
    PartBase(const PartBase&) = delete;
    PartBase& operator=(const PartBase&) = delete;

    std::string_view Path() const { return path; }
    bool IsOptional() const { return optional; }
    /// What is wrong with the widget once bound, for the load to name; empty when nothing is.
    std::string Problem() const { return check ? check(*this) : std::string(); }

protected:
    using Visit = void (*)(PartBase& part, Fields& fields);
    using Check = std::string (*)(const PartBase& part);
    PartBase(Component* owner, std::string_view path, bool optional, Visit visit, Check check = nullptr);
    ~PartBase() = default;

private:
    friend class Component;
    std::string_view path;
    bool optional;
    Visit visit;
    Check check;
    PartBase* next = nullptr;
};

/// Marks a widget that a scene may leave out.
inline constexpr struct OptionalPart {
} OPTIONAL;

template <class T>
class Part : public PartBase, public Ref<T> {
public:
    Part(Component* owner, std::string_view path, bool optional = false, Check check = nullptr)
        : PartBase(owner, path, optional, &VisitAsReference, check) {}
    Part(Component* owner, std::string_view path, OptionalPart) : Part(owner, path, true) {}

    using Ref<T>::operator=;

private:
    static void VisitAsReference(PartBase& part, Fields& fields) {
        auto& self = static_cast<Part&>(part);
        fields.Visit(FieldInfo{self.Path(), self.IsOptional(), &self}, static_cast<Ref<T>&>(self));
    }
};

}  // namespace corvel::engine
