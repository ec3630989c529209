#pragma once
// The one operation the board needs from the level's seed provider: a new generator seeded with the
// level's current seed (or, with useCurrentSeed false, a fresh seed from the list).
#include <memory>

#include "foundation/utils/SubtractiveRandom.hpp"

namespace kq::lib::rack {

class ISeededRandomizerSource {
public:
    virtual ~ISeededRandomizerSource() = default;
    virtual std::unique_ptr<SubtractiveRandom> CreateRandomizer(bool useCurrentSeed) = 0;
};

}  // namespace kq::lib::rack
