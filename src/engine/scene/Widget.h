#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

class Component;
class Node;

/// A widget of a component, named once: `Widget<Text> title{this, "Title"};` binds, when the scene file
/// loads, to the node of that name (or path, "List/Content") below the component's node, or to that node's
/// component of the widget's type; "." is the component's own node. The nodes that the file writes come
/// first, in the order written, then those of the templates it uses. The scene says nothing but the node's
/// name; a node that is missing or holds nothing of the widget's type fails the load, naming the file and the
/// line. An optional widget may be missing: `Widget<Text> noMail{this, "NoMail", OPTIONAL};`.
///
/// A reference to anything that is not below the component (a node elsewhere, a resource) is a described
/// field that the scene sets by an attribute.
///
/// A widget learns its type's place in the class tree where its component is made, so the file that makes the
/// component (its folder's types function, a test that adds it) includes the headers of its widgets' types.
class WidgetBase {
public:
    WidgetBase(const WidgetBase&) = delete;
    WidgetBase& operator=(const WidgetBase&) = delete;

    std::string_view Path() const { return path; }
    bool IsOptional() const { return optional; }
    /// What is wrong with the widget once bound, for the load to name; empty when nothing is.
    std::string Problem() const { return check ? check(*this) : std::string(); }

protected:
    using Visit = void (*)(WidgetBase& widget, Fields& fields);
    using Check = std::string (*)(const WidgetBase& widget);
    WidgetBase(Component* owner, std::string_view path, bool optional, Visit visit, Check check = nullptr);
    ~WidgetBase() = default;

private:
    friend class Component;
    std::string_view path;
    bool optional;
    Visit visit;
    Check check;
    WidgetBase* next = nullptr;
};

/// Marks a widget that a scene may leave out.
inline constexpr struct OptionalWidget {
} OPTIONAL;

template <class T>
class Widget : public WidgetBase, public Ref<T> {
public:
    Widget(Component* owner, std::string_view path, bool optional = false, Check check = nullptr)
        : WidgetBase(owner, path, optional, &VisitAsReference, check) {}
    Widget(Component* owner, std::string_view path, OptionalWidget) : Widget(owner, path, true) {}

    using Ref<T>::operator=;

private:
    static void VisitAsReference(WidgetBase& widget, Fields& fields) {
        auto& self = static_cast<Widget&>(widget);
        fields.Visit(FieldInfo{self.Path(), self.IsOptional(), &self}, static_cast<Ref<T>&>(self));
    }
};

}  // namespace corvel::engine
