#pragma once
// Shuffling with a given generator or the shared clock-seeded one.
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/utils/SubtractiveRandom.hpp"

namespace kq::lib {

class RandomExtensions {
public:
    // The shared generator for callers that give none; seeded from the clock once per run.
    static IRandom& Shared();
    // Restarts the shared generator from seed, so tests and headless runs draw reproducibly.
    static void SeedShared(int seed);

    // In-place Fisher-Yates: for n from the count down to 2, swap element n - 1 with a uniform
    // k in [0, n). A seeded generator gives one order per seed.
    template <class T>
    static void Shuffle(std::vector<T>& list, IRandom* randomization = nullptr) {
        IRandom& random = randomization != nullptr ? *randomization : Shared();
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            const int k = random.Next(0, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
        }
    }
};

}  // namespace kq::lib
