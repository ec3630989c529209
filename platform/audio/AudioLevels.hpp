#pragma once
// Level arithmetic shared by the mixer, the buses and the outputs: levels are in dB,
// and everything at or below SilenceDb is silence (gain 0).
namespace audio {

inline constexpr float SilenceDb = -120.0f;

// Linear gain of a level in dB; 0 at or below SilenceDb.
float DbToGain(float db);
// Level in dB of a linear gain; SilenceDb for 0 or less.
float GainToDb(float gain);
// Clamps a level to SilenceDb from below.
float ClampDb(float db);

}  // namespace audio
