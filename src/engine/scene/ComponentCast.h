#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <unordered_map>

namespace corvel::engine {

/// dynamic_cast<T*> of a component, learnt once for each of the program's types. Where a component's T
/// part lies depends on its most derived type alone, so the distance found by casting one component holds
/// for every component of that type; a search of a large tree for an interface then costs a table look-up
/// for each component instead of a walk of the class hierarchy (and its name comparisons).
template <class T, class From>
T* ComponentCast(From* component) {
    if (!component) return nullptr;
    constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();
    struct Learnt {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = NONE;
    };
    // Facts about the program's types, the same for every application, kept for each thread (each runs
    // frames of its own): the type met last, and every type met.
    thread_local Learnt last;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
    const std::type_info* type = &typeid(*component);
    if (last.type != type) {
        auto found = known.find(type);
        if (found == known.end()) {
            auto* cast = dynamic_cast<T*>(component);
            const std::ptrdiff_t offset = cast ? reinterpret_cast<const std::byte*>(cast) -
                                                     reinterpret_cast<const std::byte*>(component)
                                               : NONE;
            found = known.emplace(type, offset).first;
        }
        last = {type, found->second};
    }
    if (last.offset == NONE) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(component) + last.offset);
}

}  // namespace corvel::engine
