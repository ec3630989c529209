#pragma once
// The seeds of the level being played. Every seeded choice of a level (board colouring, launcher bag,
// character-power placement) makes its own generator from CurrentSeed, so each replays the same
// sequence for the same seed. Without seeds or an override generators are seeded from the
// millisecond tick count, so plays differ.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/randomizers/ISeededRandomizerSource.hpp"

namespace kq::qb::level {

class SeedProviderService final : public lib::rack::ISeededRandomizerSource {
public:
    using TickSource = std::function<std::int32_t()>;

    // ticks defaults to the system's millisecond tick count.
    explicit SeedProviderService(TickSource ticks = {});

    // Stores the seeds of the chosen difficulty and picks this level's seed among them.
    void Initialize(std::vector<std::int32_t> seeds);
    bool HasSeeds() const { return !seeds_.empty(); }
    // The override when set, else the seed picked at Initialize (-1 without seeds).
    std::int32_t CurrentSeed() const { return seedOverride_.value_or(seed_); }
    // A seed of the list chosen by a tick-seeded generator; -1 for an empty list.
    std::int32_t GetRandomSeed() const;
    std::unique_ptr<lib::SubtractiveRandom> CreateRandomizer(bool useCurrentSeed) override;
    void OverrideSeed(std::int32_t seed) { seedOverride_ = seed; }

private:
    TickSource ticks_;
    std::vector<std::int32_t> seeds_;
    std::int32_t seed_ = -1;
    std::optional<std::int32_t> seedOverride_;
};

}  // namespace kq::qb::level
