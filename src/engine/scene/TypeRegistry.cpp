#include "engine/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/scene/Component.h"

namespace corvel::engine {

void TypeRegistry::Register(std::string name, std::type_index type, Factory factory) {
    auto existing = byName.find(name);
    if (existing != byName.end() && existing->second.type != type)
        throw std::logic_error("two component types are registered as " + name);
    names.insert_or_assign(type, name);
    byName.insert_or_assign(std::move(name), Entry{type, std::move(factory)});
}

bool TypeRegistry::Contains(std::string_view name) const {
    return byName.find(name) != byName.end();
}

std::shared_ptr<Component> TypeRegistry::Make(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.factory();
}

std::shared_ptr<Component> TypeRegistry::MakeLike(const Component& component) const {
    const auto* name = NameOf(typeid(component));
    return name ? Make(*name) : nullptr;
}

const std::string* TypeRegistry::NameOf(std::type_index type) const {
    auto it = names.find(type);
    return it == names.end() ? nullptr : &it->second;
}

std::string TypeRegistry::Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string TypeRegistry::ClassName(const std::type_info& type) {
    const std::string full = Demangle(type.name());
    if (full.find('<') != std::string::npos)
        throw std::logic_error("a template class is registered under a name of its own, not " + full);
    const auto colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

}  // namespace corvel::engine
