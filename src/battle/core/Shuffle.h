#pragma once

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace corvel {

/// Shuffles in place with the shared generator: for each index but the last, swaps it with one drawn
/// from itself to the end. The order of draws is part of what the server replays.
template <class T>
void Shuffle(engine::Random& random, std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i + 1 < count; ++i) {
        const int j = random.Range(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace corvel
