#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace corvel::engine {

class Component;

/// The component types that scene files may name, with a way to make each. Every folder registers its
/// types in one explicit function; nothing registers itself from a static initialiser.
class TypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    /// Registers T under its class's own name, without namespaces: the name that scene files write.
    template <class T>
    void Register() {
        Register<T>(ClassName(typeid(T)));
    }
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), std::type_index(typeid(T)), [] {
            auto made = std::make_shared<T>();
            made->template NoteFrameHooksOf<T>();
            return made;
        });
    }
    void Register(std::string name, std::type_index type, Factory factory);

    bool Contains(std::string_view name) const;
    /// A new component of the named type, or null when no such type is registered.
    std::shared_ptr<Component> Make(std::string_view name) const;
    /// A new component of the same registered type as this one, or null.
    std::shared_ptr<Component> MakeLike(const Component& component) const;
    const std::string* NameOf(std::type_index type) const;

    static std::string Demangle(const char* name);
    /// The class's name without its namespaces or enclosing classes: "RowList" for corvel::engine::RowList.
    static std::string ClassName(const std::type_info& type);

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};

}  // namespace corvel::engine
