// List extensions of the generic utilities: uniform in-place shuffles drawing from the engine's
// seeded generator. Lists and arrays of 0 or 1 element draw no number.
#pragma once
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Tandrel::Utility::GenericUtilities::Extensions {

// Back to front: k in [0, n), n - 1, swap k and n.
template <class T>
void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = pw::engine::core::Random::Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
}

// For n = length down to 2: k in [0, n), swap k and n - 1.
template <class T, size_t N>
void Shuffle(std::array<T, N>& array) {
    for (int n = static_cast<int>(N); n >= 2; --n) {
        const int k = pw::engine::core::Random::Range(0, n);
        std::swap(array[static_cast<size_t>(k)], array[static_cast<size_t>(n - 1)]);
    }
}

}  // namespace Tandrel::Utility::GenericUtilities::Extensions
