#pragma once
// The game's seeded generator: Knuth's subtractive generator in its well-known 55-entry form
// (seed constant 161803398, modulus 2147483647, second cursor 21 places ahead). Level seeds
// reproduce the same boards only with exactly this sequence.
#include <array>
#include <cstdint>

namespace kq::lib {

// A source of uniform draws; Shuffle and the board's colouring take any generator of this shape.
class IRandom {
public:
    virtual ~IRandom() = default;
    // A value in [0, 2147483647).
    virtual int Next() = 0;
    // A value in [minValue, maxValue); minValue when the range is empty.
    virtual int Next(int minValue, int maxValue) = 0;
    // A value in [0, 1).
    virtual double NextDouble() = 0;
};

class SubtractiveRandom final : public IRandom {
public:
    explicit SubtractiveRandom(int seed);

    int Next() override;
    int Next(int minValue, int maxValue) override;
    // A value in [0, maxValue).
    int Next(int maxValue);
    double NextDouble() override;

private:
    int InternalSample();
    double Sample() { return InternalSample() * (1.0 / 2147483647.0); }
    double SampleForLargeRange();

    std::array<int, 56> seedArray_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace kq::lib
