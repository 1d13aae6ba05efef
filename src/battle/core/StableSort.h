#pragma once

#include <utility>
#include <vector>

namespace corvel {

/// Sorts keeping equal elements in their order. The lists are a wave's enemies or a team: an insertion
/// sort is enough, and unlike the library's stable sort it needs no temporary buffer.
template <class T, class Less>
void StableSort(std::vector<T>& list, Less less) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        T value = std::move(list[i]);
        std::size_t j = i;
        while (j > 0 && less(value, list[j - 1])) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(value);
    }
}

}  // namespace corvel
