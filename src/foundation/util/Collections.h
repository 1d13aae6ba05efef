#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/util/OrderedMap.h"

// Small operations on lists and maps that decks, targeting, templates and the start bundle share.
namespace corvel {

/// Shuffles in place: for each index i up to the second last, swaps it with a uniform j in [i, size).
/// Fewer than two elements draw nothing, so a caller's share of the random stream stays the same.
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list, engine::Random& random) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const auto j = std::size_t(random.Range(int(i), int(list.size())));
        std::swap(list[i], list[j]);
    }
    return list;
}

/// Each object under its name; of two with one name, the later wins (in the earlier one's place).
template <class T>
    requires requires(const T& object) {
        { object->Name() } -> std::convertible_to<std::string>;
    }
OrderedMap<std::string, T> ToDictionary(const std::vector<T>& objects) {
    OrderedMap<std::string, T> byName;
    for (const auto& object : objects) byName.insert_or_assign(std::string(object->Name()), object);
    return byName;
}

/// For each element of `matches`, in order, removes the first equal element of the list, if any.
template <class T>
void RemoveMatches(std::vector<T>& list, const std::vector<T>& matches) {
    for (const auto& match : matches) {
        if (auto it = std::find(list.begin(), list.end(), match); it != list.end()) list.erase(it);
    }
}

/// Joins two sequences by key. First every a with each b of an equal key, in b's order (or with no b);
/// then every b whose key no a has. The projection sees a missing side as nullptr.
template <class A, class B, class KeyOfA, class KeyOfB, class Project,
          class KeyEqual = std::equal_to<std::invoke_result_t<KeyOfA, const A&>>>
auto FullOuterJoin(const std::vector<A>& a, const std::vector<B>& b, KeyOfA keyOfA, KeyOfB keyOfB,
                   Project project, KeyEqual equal = {}) {
    using Key = std::invoke_result_t<KeyOfA, const A&>;
    using Result = std::invoke_result_t<Project, const A*, const B*, const Key&>;
    std::vector<Result> results;
    for (const auto& left : a) {
        const Key key = keyOfA(left);
        bool matched = false;
        for (const auto& right : b) {
            if (!equal(key, keyOfB(right))) continue;
            results.push_back(project(&left, &right, key));
            matched = true;
        }
        if (!matched) results.push_back(project(&left, static_cast<const B*>(nullptr), key));
    }
    for (const auto& right : b) {
        const Key key = keyOfB(right);
        const bool inA =
            std::any_of(a.begin(), a.end(), [&](const A& left) { return equal(keyOfA(left), key); });
        if (!inA) results.push_back(project(static_cast<const A*>(nullptr), &right, key));
    }
    return results;
}

/// The list, or an empty one when there is none.
template <class T>
std::vector<T> EmptyIfNull(const std::optional<std::vector<T>>& list) {
    return list ? *list : std::vector<T>{};
}

/// None when the list is missing or empty, else the list.
template <class T>
std::optional<std::vector<T>> NullIfEmpty(const std::optional<std::vector<T>>& list) {
    if (!list || list->empty()) return std::nullopt;
    return list;
}

/// The key's value, or the fallback when the key is absent.
template <class Map>
typename Map::mapped_type GetOrDefault(const Map& map, const typename Map::key_type& key,
                                       const typename Map::mapped_type& fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

/// Sets the key to the value, or removes it when the value equals the default. True when the key was set,
/// or, on removal, when it was present.
template <class Map>
bool SetButRemoveIfDefault(Map& map, const typename Map::key_type& key,
                           const typename Map::mapped_type& value,
                           const typename Map::mapped_type& fallback = {}) {
    if (value == fallback) return map.erase(key) > 0;
    map.insert_or_assign(key, value);
    return true;
}

/// The distinct elements, each at its first place.
template <class T>
std::vector<T> Distinct(const std::vector<T>& list) {
    std::vector<T> distinct;
    std::unordered_set<T> seen;
    for (const auto& element : list)
        if (seen.insert(element).second) distinct.push_back(element);
    return distinct;
}

}  // namespace corvel
