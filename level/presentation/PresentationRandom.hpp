#pragma once
// The level's one generator for what the screen draws at random (the background's choice, every
// particle emitter without a source of its own). It is seeded and kept apart from the board rules'
// shared source, so that what is drawn never changes how a level plays, and a seeded run draws the
// same pictures. While it lives it is the particle emitters' scene source.
#include "foundation/utils/SubtractiveRandom.hpp"

namespace kq::qb::bubbleshooter {

class PresentationRandom final : public lib::IRandom {
public:
    explicit PresentationRandom(int seed);
    ~PresentationRandom() override;
    PresentationRandom(const PresentationRandom&) = delete;
    PresentationRandom& operator=(const PresentationRandom&) = delete;

    int Next() override { return random_.Next(); }
    int Next(int minValue, int maxValue) override { return random_.Next(minValue, maxValue); }
    double NextDouble() override { return random_.NextDouble(); }

    int Seed() const { return seed_; }

private:
    lib::SubtractiveRandom random_;
    int seed_;
};

}  // namespace kq::qb::bubbleshooter
