/*
 * Renders JSON sound recipes into 16-bit mono clips. Synthesise checks the recipe and mixes the
 * layers of each clip into a buffer of doubles, which ToPcm scales and clamps once all layers are
 * in. Every layer passes through AddLayer, where an oscillator or the noise source gives the raw
 * value and envelope and gain shape it. A Reader carries the position within the recipe along, so
 * a fault surfaces as a RecipeError naming the spot, and the first fault ends the recipe without
 * returning any clips.
 */
#include "tools/soundgen/synth/SoundRecipe.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "foundation/assets/AssetName.hpp"
#include "platform/audio/WavFile.hpp"

namespace soundgen {
namespace {

using nlohmann::json;

// Times are in seconds and sustain is a level from 0 to 1. The defaults give a constant full
// level.
struct Envelope {
    double attack = 0.0, decay = 0.0, sustain = 1.0, release = 0.0;

    // Level at time t of a sound lasting `length` seconds.
    double At(double t, double length) const {
        double level = sustain;
        // Rises from 0 to 1 over attack, then falls to sustain over decay. With attack 0.1, decay
        // 0.1 and sustain 0.5, the level is 0.5 at t = 0.05 and 0.75 at t = 0.15. A zero attack or
        // decay makes its own condition false, so there is no division by zero.
        if (t < attack) level = t / attack;
        else if (t < attack + decay) level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        const double releaseStart = length - release;
        // Release multiplies whatever level is current, so it may overlap attack or decay. For
        // length 1 and release 0.2, the factor at t = 0.9 is 0.5. A release longer than the sound
        // starts part-way down: length 1 and release 2 begin at 0.5.
        if (release > 0.0 && t > releaseStart) level *= std::max(0.0, (length - t) / release);
        return level;
    }
};

enum class Wave { Sine, Square, Triangle, Saw };

// Only the fraction of phase counts, so callers can let it grow without limit. Results lie from -1
// to 1; the triangle, for example, gives -1 at 0, 0 at 0.25, 1 at 0.5 and 0 at 0.75.
double Oscillate(Wave wave, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2.0 * std::numbers::pi * p);
        case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0.0;
}

// Reads recipe values, naming the place of a fault.
class Reader {
public:
    explicit Reader(std::string path) : path_(std::move(path)) {}

    // Returns the fallback for a missing key without testing it against the range; a value that is
    // present must be a number from low to high, both included.
    double Number(const json& object, const char* key, double fallback, double low, double high) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) Fail(key, "must be a number");
        const double value = it->get<double>();
        // Written as a negated "inside" test so that NaN, for which every comparison is false,
        // would be refused as well.
        if (!(value >= low && value <= high))
            Fail(key, "must be from " + Text(low) + " to " + Text(high) + ", not " + Text(value));
        return value;
    }
    std::string String(const json& object, const char* key, const std::string& fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_string()) Fail(key, "must be a string");
        return it->get<std::string>();
    }
    // Marked noreturn so that functions such as ReadWave can end in it without a return value. The
    // message reads like "clips[0].layers[1].gain: must be a number".
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        throw RecipeError(path_ + "." + key + ": " + what);
    }
    const std::string& Path() const { return path_; }

private:
    // Trims the six decimals of to_string for messages: 0.5 goes from "0.500000" to "0.5", and 60
    // from "60.000000" through "60." to "60".
    static std::string Text(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    std::string path_;
};

Wave ReadWave(const Reader& reader, const json& layer) {
    const std::string wave = reader.String(layer, "wave", "sine");
    if (wave == "sine") return Wave::Sine;
    if (wave == "square") return Wave::Square;
    if (wave == "triangle") return Wave::Triangle;
    if (wave == "saw") return Wave::Saw;
    reader.Fail("wave", "must be sine, square, triangle or saw, not \"" + wave + "\"");
}

Envelope ReadEnvelope(const Reader& reader, const json& layer) {
    Envelope envelope;
    auto it = layer.find("envelope");
    if (it == layer.end()) return envelope;
    if (!it->is_object()) reader.Fail("envelope", "must be an object");
    // A second Reader with a longer path makes faults in here name the envelope, as in
    // clips[0].layers[0].envelope.attack.
    const Reader inner(reader.Path() + ".envelope");
    envelope.attack = inner.Number(*it, "attack", 0.0, 0.0, 60.0);
    envelope.decay = inner.Number(*it, "decay", 0.0, 0.0, 60.0);
    envelope.sustain = inner.Number(*it, "sustain", 1.0, 0.0, 1.0);
    envelope.release = inner.Number(*it, "release", 0.0, 0.0, 60.0);
    return envelope;
}

// A deterministic white-noise source (xorshift32), the same on every machine.
struct Noise {
    // Must not be 0, because xorshift would then give 0 for ever. AddLayer keeps to this by
    // accepting seeds from 1 upwards.
    uint32_t state;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1: the largest state, 4294967295, divided by
        // 2147483647.5 is 2, which gives 1.0.
        return double(state) / 2147483647.5 - 1.0;
    }
};

// A layer's place in the clip, counted in samples.
struct LayerSpan {
    size_t first = 0;
    size_t count = 0;
};

// Hands back start and duration in seconds through the references and the same stretch in samples
// as the result. At rate 22050, start 0.5 and duration 0.25 give first 11025 and count 5513,
// rounded from 5512.5. A missing duration means up to the clip's end.
LayerSpan Span(const Reader& reader, const json& layer, double clipDuration, int rate, double& start,
               double& duration) {
    start = reader.Number(layer, "start", 0.0, 0.0, clipDuration);
    duration = reader.Number(layer, "duration", clipDuration - start, 0.0, 600.0);
    const size_t first = size_t(std::llround(start * rate));
    const size_t count = size_t(std::llround(duration * rate));
    return {first, count};
}

// Adds one layer to mix without clearing what is there, so layers sum up and their order doesn't
// matter. pitchFactor shifts tones, chirps and notes; noise ignores it.
void AddLayer(const json& layer, const Reader& reader, double clipDuration, int rate, double pitchFactor,
              std::vector<double>& mix) {
    if (!layer.is_object()) throw RecipeError(reader.Path() + ": must be an object");
    const std::string type = reader.String(layer, "type", "");
    double start = 0.0, duration = 0.0;
    const LayerSpan span = Span(reader, layer, clipDuration, rate, start, duration);
    const double gain = reader.Number(layer, "gain", 1.0, 0.0, 4.0);
    const Envelope envelope = ReadEnvelope(reader, layer);
    auto put = [&](size_t i, double value) {
        // A layer may be longer than the rest of the clip; whatever falls past the end of mix is
        // dropped here.
        if (span.first + i < mix.size()) mix[span.first + i] += value * gain;
    };
    if (type == "tone" || type == "chirp") {
        const Wave wave = ReadWave(reader, layer);
        const double from = pitchFactor * (type == "tone" ? reader.Number(layer, "frequency", 440.0, 1.0, 20000.0)
                                                          : reader.Number(layer, "from", 440.0, 1.0, 20000.0));
        const double to = type == "tone" ? from : pitchFactor * reader.Number(layer, "to", 440.0, 1.0, 20000.0);
        double phase = 0.0;
        for (size_t i = 0; i < span.count; ++i) {
            const double t = double(i) / rate;
            // Moves linearly and reaches "to" exactly on the last sample: 400 to 800 over 5
            // samples gives 400, 500, 600, 700, 800. The count test avoids dividing by zero for a
            // single sample.
            const double frequency = span.count > 1 ? from + (to - from) * double(i) / double(span.count - 1) : from;
            put(i, Oscillate(wave, phase) * envelope.At(t, duration));
            // Phase is summed up step by step instead of computed as frequency times t, which
            // keeps the wave continuous while a chirp's frequency changes.
            phase += frequency / rate;
        }
    } else if (type == "noise") {
        Noise noise{uint32_t(reader.Number(layer, "seed", 1.0, 1.0, 4294967295.0))};
        const double smoothing = reader.Number(layer, "smoothing", 0.0, 0.0, 0.99);
        double filtered = 0.0;
        for (size_t i = 0; i < span.count; ++i) {
            // A simple low-pass: 0 leaves the noise as it is, while 0.9 keeps nine tenths of the
            // previous value and sounds duller. The limit of 0.99 ensures new noise still gets in.
            filtered = smoothing * filtered + (1.0 - smoothing) * noise.Next();
            put(i, filtered * envelope.At(double(i) / rate, duration));
        }
    } else if (type == "notes") {
        const Wave wave = ReadWave(reader, layer);
        // Seconds per beat: 120 bpm gives 0.5, so a note of 2 beats lasts one second.
        const double beat = 60.0 / reader.Number(layer, "bpm", 120.0, 20.0, 400.0);
        auto notes = layer.find("notes");
        if (notes == layer.end() || !notes->is_array()) reader.Fail("notes", "must be an array of [note, beats]");
        // Sample position of the current note, counted from the start of the layer.
        size_t at = 0;
        for (size_t n = 0; n < notes->size(); ++n) {
            const json& note = (*notes)[n];
            const std::string where = "notes[" + std::to_string(n) + "]";
            if (!note.is_array() || note.size() != 2 || !note[0].is_string() || !note[1].is_number())
                reader.Fail(where, "must be [note name or \"-\", beats]");
            const double length = note[1].get<double>() * beat;
            const size_t count = size_t(std::llround(length * rate));
            const std::string name = note[0].get<std::string>();
            if (name != "-") {
                double frequency = 0.0;
                try {
                    frequency = NoteFrequency(name) * pitchFactor;
                } catch (const RecipeError& error) {
                    // NoteFrequency knows only the note's text, so its error is thrown again with
                    // the place in the recipe added.
                    reader.Fail(where, error.what());
                }
                double phase = 0.0;
                // Phase and envelope start afresh for each note, and the envelope runs over the
                // note's length, not the layer's. Notes are cut off at the end of the layer's
                // span.
                for (size_t i = 0; i < count && at + i < span.count; ++i) {
                    put(at + i, Oscillate(wave, phase) * envelope.At(double(i) / rate, length));
                    phase += frequency / rate;
                }
            }
            // Advances for rests too; that is all a "-" does.
            at += count;
        }
    } else {
        reader.Fail("type", "must be tone, chirp, noise or notes, not \"" + type + "\"");
    }
}

std::vector<int16_t> ToPcm(const std::vector<double>& mix, double gain) {
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Layers can add up beyond full scale, and clamping before the conversion makes such peaks
        // flatten instead of overflowing int16_t. Full scale is 32767 both ways, so -1.0 becomes
        // -32767.
        const double value = std::clamp(mix[i] * gain, -1.0, 1.0);
        samples[i] = int16_t(std::lround(value * 32767.0));
    }
    return samples;
}

}  // namespace

std::vector<uint8_t> SynthClip::Wav() const { return audio::EncodeWavMono16(sampleRate, samples); }

// Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8. The
// result is equal-tempered with A4 at 440 Hz: C4 is 0 - 9 = -9 semitones from A4, about 261.6 Hz.
double NoteFrequency(const std::string& note) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw RecipeError("bad note name \"" + note + "\"");
    int semitone = semitones[note[0] - 'A'];
    size_t at = 1;
    if (note[at] == '#') semitone += 1, ++at;
    else if (note[at] == 'b') semitone -= 1, ++at;
    // The length test comes first and stops names such as "A#", where at already points past the
    // last character.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') throw RecipeError("bad note name \"" + note + "\"");
    const int octave = note[at] - '0';
    // Octaves change at C, and an accidental may cross that border: Cb4 comes to -10, the same as
    // B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::vector<SynthClip> Synthesise(const json& recipe) {
    if (!recipe.is_object()) throw RecipeError("(recipe): must be an object");
    const Reader top("(recipe)");
    // The wide range keeps the conversion to int within bounds; the next line then narrows it to
    // the two supported rates.
    const int rate = int(top.Number(recipe, "sampleRate", 22050, 0, 1e6));
    if (rate != 22050 && rate != 44100) top.Fail("sampleRate", "must be 22050 or 44100");
    auto clips = recipe.find("clips");
    if (clips == recipe.end() || !clips->is_array() || clips->empty())
        top.Fail("clips", "must be a non-empty array");
    std::vector<SynthClip> result;
    for (size_t c = 0; c < clips->size(); ++c) {
        const json& clip = (*clips)[c];
        const Reader reader("clips[" + std::to_string(c) + "]");
        if (!clip.is_object()) throw RecipeError(reader.Path() + ": must be an object");
        const std::string name = reader.String(clip, "name", "");
        if (name.empty()) reader.Fail("name", "is missing");
        // The name becomes a file name in the output folder and an asset name, so it is held to the
        // packer's rule: no "/", "\\", "..", "," or control character.
        if (!kq::lib::assetbundles::IsValidAssetName(name))
            reader.Fail("name", "\"" + name + "\" is not a valid asset name (no /, \\, .., , or control characters)");
        const double duration = reader.Number(clip, "duration", 0.0, 0.001, 120.0);
        const double gain = reader.Number(clip, "gain", 1.0, 0.0, 4.0);
        const int count = int(reader.Number(clip, "count", 1, 1, 99));
        const double step = reader.Number(clip, "semitoneStep", 0.0, -24.0, 24.0);
        auto layers = clip.find("layers");
        if (layers == clip.end() || !layers->is_array() || layers->empty())
            reader.Fail("layers", "must be a non-empty array");
        // Each pass renders the clip anew, shifted by v steps. With semitoneStep 12 and count 3
        // the pitch factors are 1, 2 and 4, so the first variant is always unshifted.
        for (int v = 0; v < count; ++v) {
            std::vector<double> mix(size_t(std::llround(duration * rate)), 0.0);
            const double pitchFactor = std::pow(2.0, v * step / 12.0);
            for (size_t l = 0; l < layers->size(); ++l)
                AddLayer((*layers)[l], Reader(reader.Path() + ".layers[" + std::to_string(l) + "]"), duration, rate,
                         pitchFactor, mix);
            std::string clipName = name;
            // Variants are numbered from _00, and as count is at most 99 the last is _98, so two
            // digits suffice. A single clip keeps its plain name.
            if (count > 1) clipName += (v < 10 ? "_0" : "_") + std::to_string(v);
            result.push_back(SynthClip{clipName, rate, ToPcm(mix, gain)});
        }
    }
    return result;
}

}  // namespace soundgen
