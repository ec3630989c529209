/*
 * Holds one process-wide generator, created on first use and reseeded by assignment, so references
 * already handed out by Shared follow the new seed.
 */
#include "foundation/utils/RandomExtensions.hpp"

#include <chrono>

namespace kq::lib {

namespace {

SubtractiveRandom& SharedGenerator() {
    // The mask keeps the low 31 bits, so the clock seed is non-negative.
    static SubtractiveRandom shared(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() &
        0x7fffffff));
    return shared;
}

}  // namespace

IRandom& RandomExtensions::Shared() { return SharedGenerator(); }

void RandomExtensions::SeedShared(int seed) { SharedGenerator() = SubtractiveRandom(seed); }

}  // namespace kq::lib
