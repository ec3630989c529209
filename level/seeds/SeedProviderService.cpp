/*
 * Picks one seed per level and hands out generators built from it, from a fresh pick, or from the
 * tick count.
 */
#include "level/seeds/SeedProviderService.hpp"

#include <chrono>

namespace kq::qb::level {

namespace {
std::int32_t SystemTicks() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));  // wraps like a 32-bit tick count
}
}  // namespace

SeedProviderService::SeedProviderService(TickSource ticks)
    : ticks_(ticks ? std::move(ticks) : TickSource(&SystemTicks)) {}

void SeedProviderService::Initialize(std::vector<std::int32_t> seeds) {
    seeds_ = std::move(seeds);
    // Must follow the assignment above, since the pick reads seeds_.
    seed_ = GetRandomSeed();
}

std::int32_t SeedProviderService::GetRandomSeed() const {
    if (seeds_.empty()) return -1;
    // The generator is new on each call, so two calls within one tick pick the same seed.
    lib::SubtractiveRandom generator(ticks_());
    return seeds_[static_cast<std::size_t>(generator.Next(0, static_cast<int>(seeds_.size())))];
}

std::unique_ptr<lib::SubtractiveRandom> SeedProviderService::CreateRandomizer(bool useCurrentSeed) {
    // An override counts even when the seed list is empty.
    if (HasSeeds() || seedOverride_) {
        return std::make_unique<lib::SubtractiveRandom>(useCurrentSeed ? CurrentSeed() : GetRandomSeed());
    }
    return std::make_unique<lib::SubtractiveRandom>(ticks_());
}

}  // namespace kq::qb::level
