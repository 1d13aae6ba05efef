#pragma once

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

namespace corvel::standin {

/// Removes the elements that match, keeping the order of the others.
template <class Predicate>
void EraseIf(boost::json::array& array, Predicate matches) {
    boost::json::array kept;
    kept.reserve(array.size());
    for (auto& element : array)
        if (!matches(std::as_const(element))) kept.push_back(std::move(element));
    array = std::move(kept);
}

inline void EraseValue(boost::json::array& array, const boost::json::value& value) {
    EraseIf(array, [&](const boost::json::value& element) { return element == value; });
}

}  // namespace corvel::standin
