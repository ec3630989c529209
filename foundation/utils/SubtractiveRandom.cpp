/*
 * Produces a repeatable integer sequence from a 55-entry table and two cursors. The constructor
 * fills and mixes the table; each InternalSample then subtracts one entry from another, stores the
 * difference back and returns it. The other draws scale that one stream, so any extra or missing
 * draw shifts all later results.
 */
#include "foundation/utils/SubtractiveRandom.hpp"

#include <climits>
#include <cstdlib>

namespace kq::lib {
namespace {

constexpr int kMBig = INT_MAX;  // 2147483647
constexpr int kMSeed = 161803398;

// The table arithmetic is 32-bit and wraps on overflow, as the generator has always done for
// large seeds; keep that bit for bit (signed overflow itself is undefined in C++).
int Wrap(long long value) { return static_cast<int>(static_cast<unsigned>(static_cast<unsigned long long>(value))); }

}  // namespace

SubtractiveRandom::SubtractiveRandom(int seed) {
    // The absolute value of INT_MIN does not fit an int, so it is replaced by INT_MAX. A seed and
    // its negative give the same sequence.
    const int subtraction = seed == INT_MIN ? INT_MAX : std::abs(seed);
    int mj = kMSeed - subtraction;
    seedArray_[55] = mj;
    int mk = 1;
    // Fill the table in the order 21, 42, 8, ... (21 * i mod 55).
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1..54 reaches each slot from 1 to 54 once; slot 55 is
        // already set and slot 0 stays unused.
        const int ii = (21 * i) % 55;
        seedArray_[static_cast<size_t>(ii)] = mk;
        mk = Wrap(static_cast<long long>(mj) - mk);
        if (mk < 0) mk = Wrap(static_cast<long long>(mk) + kMBig);
        mj = seedArray_[static_cast<size_t>(ii)];
    }
    // Warm the table up four times.
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            int& value = seedArray_[static_cast<size_t>(i)];
            // The partner is 31 places ahead, wrapping within 1..55: i = 1 uses slot 32 and i = 25
            // uses slot 1. Entries are updated in place, so later steps read values already mixed
            // in this pass.
            value = Wrap(static_cast<long long>(value) - seedArray_[static_cast<size_t>(1 + (i + 30) % 55)]);
            if (value < 0) value = Wrap(static_cast<long long>(value) + kMBig);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int SubtractiveRandom::InternalSample() {
    // Both cursors wrap to 1, skipping the unused slot 0, and so keep their distance.
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int value = Wrap(static_cast<long long>(seedArray_[static_cast<size_t>(inext_)]) - seedArray_[static_cast<size_t>(inextp_)]);
    // Lowering kMBig by one keeps Sample strictly below 1, on which the exclusive upper bounds
    // rely.
    if (value == kMBig) --value;
    if (value < 0) value += kMBig;
    seedArray_[static_cast<size_t>(inext_)] = value;
    return value;
}

int SubtractiveRandom::Next() { return InternalSample(); }

int SubtractiveRandom::Next(int maxValue) {
    if (maxValue <= 0) return 0;
    return static_cast<int>(Sample() * maxValue);
}

double SubtractiveRandom::SampleForLargeRange() {
    int result = InternalSample();
    // A second sample supplies the sign, which doubles the span. Adding INT_MAX - 1 then moves the
    // result to 0..4294967292, and dividing by 4294967293 keeps it below 1.
    if (InternalSample() % 2 == 0) result = -result;
    double d = result;
    d += INT_MAX - 1;
    d /= 2.0 * static_cast<unsigned>(INT_MAX) - 1;
    return d;
}

int SubtractiveRandom::Next(int minValue, int maxValue) {
    if (minValue >= maxValue) return minValue;
    // Widened first because the difference can exceed an int: -2000000000 to 2000000000 spans
    // 4000000000. Such wide ranges use two samples, the others one.
    const long long range = static_cast<long long>(maxValue) - minValue;
    if (range <= INT_MAX) return static_cast<int>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<int>(static_cast<long long>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double SubtractiveRandom::NextDouble() { return Sample(); }

}  // namespace kq::lib
