/*
 * Converts amplitude levels at 20 dB per factor of ten, so -20 dB and gain 0.1 turn into each
 * other.
 */
#include "platform/audio/AudioLevels.hpp"

#include <algorithm>
#include <cmath>

namespace audio {

float DbToGain(float db) {
    if (db <= SilenceDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float GainToDb(float gain) {
    if (gain <= 0.0f) return SilenceDb;
    return std::max(SilenceDb, 20.0f * std::log10(gain));
}

float ClampDb(float db) { return std::max(SilenceDb, db); }

}  // namespace audio
