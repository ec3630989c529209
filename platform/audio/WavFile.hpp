#pragma once
// The RIFF/WAVE PCM format of our sound clips: reading the header facts of a clip and
// writing 16-bit mono clips (the sound tool's output).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace audio {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int64_t frames = 0;  // samples per channel

    double DurationSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

// Reads the format and the length of an uncompressed PCM WAV (8, 16, 24 or 32 bit).
// Returns none and fills `error` for anything else or for damaged data.
std::optional<WavInfo> ParseWav(std::span<const uint8_t> bytes, std::string& error);

// The complete file of a 16-bit PCM mono clip.
std::vector<uint8_t> EncodeWavMono16(int sampleRate, std::span<const int16_t> samples);

// The 16-bit samples of the data chunk of a 16-bit PCM file (interleaved when several
// channels); empty when the file is not 16-bit PCM.
std::vector<int16_t> DecodeWavSamples16(std::span<const uint8_t> bytes);

}  // namespace audio
