#pragma once
// Sound recipes: small JSON descriptions of clips built from tones, chirps, note runs and
// noise bursts, each shaped by an ADSR envelope. Synthesis is deterministic: the same
// recipe always gives the same samples.
//
// A recipe: {"sampleRate": 22050 | 44100, "clips": [clip...]}
// A clip:   {"name", "duration" (s), "gain" (default 1), "layers": [layer...],
//            "count" (default 1: that many variations named name_00, name_01, ...),
//            "semitoneStep" (each variation's pitches that many semitones above the last)}
// A layer:  {"type": "tone" | "chirp" | "noise" | "notes", "start" (s), "duration" (s,
//            default: to the clip's end), "gain", "envelope": {"attack", "decay", "sustain",
//            "release"}} and per type:
//            tone  {"frequency", "wave": "sine" | "square" | "triangle" | "saw"}
//            chirp {"from", "to", "wave"} (frequency glides linearly)
//            noise {"seed", "smoothing" (0..1, a simple low-pass)}
//            notes {"wave", "bpm", "notes": [["C4", beats], ["-", beats], ...]}; the envelope
//                  shapes every note
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace soundgen {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SynthClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    double Duration() const { return double(samples.size()) / sampleRate; }
    // The clip as a 16-bit PCM mono WAV file.
    std::vector<uint8_t> Wav() const;
};

// Every clip of a recipe; throws RecipeError naming the place of a fault.
std::vector<SynthClip> Synthesise(const nlohmann::json& recipe);

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; throws RecipeError.
double NoteFrequency(const std::string& note);

}  // namespace soundgen
