/*
 * Holds distinct items in a hash set filled by the constructors and answers membership and set
 * relations against other ranges. The relations combine two means: lookups in the set itself, and
 * a temporary set from Distinct where the other range's repeats would spoil a count or where that
 * range has to be searched. Several relations walk the other range twice, so it must be one that
 * can be read again.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <unordered_set>

namespace corvel {

/// A set that is filled once, when made, and only asked afterwards.
template <class T, class Hash = std::hash<T>>
class ImmutableHashSet {
public:
    ImmutableHashSet() = default;
    ImmutableHashSet(std::initializer_list<T> items) : items(items) {}
    template <std::ranges::input_range Range>
    explicit ImmutableHashSet(const Range& range)
        : items(std::ranges::begin(range), std::ranges::end(range)) {}

    bool Contains(const T& item) const { return items.contains(item); }
    std::size_t Count() const { return items.size(); }

    // The relations count the other sequence's duplicates once.
    template <std::ranges::input_range Range>
    bool IsSubsetOf(const Range& other) const {
        // Lookups go from this set into the other range, hence the temporary set. An empty set is
        // a subset of any range.
        const auto distinct = Distinct(other);
        return std::ranges::all_of(items, [&](const T& item) { return distinct.contains(item); });
    }
    template <std::ranges::input_range Range>
    bool IsProperSubsetOf(const Range& other) const {
        return IsSubsetOf(other) && Distinct(other).size() > items.size();
    }
    template <std::ranges::input_range Range>
    bool IsSupersetOf(const Range& other) const {
        // Repeats need no removal here, since they only repeat a lookup. An empty range gives
        // true.
        return std::ranges::all_of(other, [&](const T& item) { return items.contains(item); });
    }
    template <std::ranges::input_range Range>
    bool IsProperSupersetOf(const Range& other) const {
        return IsSupersetOf(other) && items.size() > Distinct(other).size();
    }
    template <std::ranges::input_range Range>
    bool Overlaps(const Range& other) const {
        return std::ranges::any_of(other, [&](const T& item) { return items.contains(item); });
    }
    template <std::ranges::input_range Range>
    bool SetEquals(const Range& other) const {
        // Containing all of the other's items with the same distinct count leaves no room for an
        // extra one: {1, 2} equals the sequence 1, 2, 2.
        return IsSupersetOf(other) && Distinct(other).size() == items.size();
    }

    /// The items in the set's own order.
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    template <class Range>
    static std::unordered_set<T, Hash> Distinct(const Range& range) {
        return {std::ranges::begin(range), std::ranges::end(range)};
    }

    std::unordered_set<T, Hash> items;
};

}  // namespace corvel
