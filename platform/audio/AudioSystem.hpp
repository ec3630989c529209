#pragma once
// One live copy of an audio-system template: sound groups whose variations play as voices
// into buses, the buses' mixers, and the voices' handles. Nothing moves between calls of
// Update(dt), which the game calls once per frame, so a run is exactly reproducible.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioEventLog.hpp"
#include "platform/audio/AudioSystemTemplate.hpp"
#include "platform/audio/Bus.hpp"
#include "platform/audio/IAudioOutput.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/SoundHandle.hpp"

namespace audio {

struct PlayOptions {
    float volume = 1.0f;
    float pitch = 1.0f;
    float delay = 0.0f;     // seconds before the voice starts
    std::string variation;  // empty: any available variation
};

// A playing voice as tests and tools see it.
struct VoiceInfo {
    SoundHandle handle;
    std::string group;
    std::string variation;
    int variationIndex = 0;
    std::string bus;
    float gain = 0.0f;        // play volume x group and variation volume x fade
    float outputGain = 0.0f;  // gain x the bus level
    float pitch = 1.0f;       // play pitch x variation pitch
    float outputPitch = 1.0f; // pitch x the bus pitch
    double position = 0.0;    // seconds into the current clip
    bool paused = false;
    bool fading = false;
    bool waiting = false;     // still in its start delay
};

class AudioSystem {
public:
    AudioSystem(std::shared_ptr<const AudioSystemTemplate> description, IAudioOutput& output, uint32_t seed = 1);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Bus* FindBus(const std::string& name) const;
    Mixer* FindMixer(const std::string& name) const;
    bool HasGroup(const std::string& group) const;
    // The group's variation names in authored order (empty for an unknown group).
    std::vector<std::string> VariationNames(const std::string& group) const;
    // A variation is available while fewer of its voices sound than its voice limit.
    bool IsVariationAvailable(const std::string& group, const std::string& variation) const;

    // Fire-and-forget play; the handle reaches the voice later. An invalid handle when
    // nothing plays (unknown group or variation, or no variation available).
    SoundHandle Play(const std::string& group, const PlayOptions& options = {});
    void StopAllOfSound(const std::string& group);
    void FadeOutAllOfSound(const std::string& group, float seconds);
    void StopAll();

    // Handle calls do nothing and return false for a voice that has ended.
    bool IsPlaying(SoundHandle handle) const;  // true also while paused or waiting
    bool IsPaused(SoundHandle handle) const;
    bool Pause(SoundHandle handle);
    bool Resume(SoundHandle handle);
    bool Stop(SoundHandle handle);
    bool FadeOut(SoundHandle handle, float seconds);
    bool FadeOut(SoundHandle handle);  // over the group's own fade time
    std::optional<VoiceInfo> Voice(SoundHandle handle) const;

    void Update(float dt);
    double Time() const { return time_; }

    std::vector<VoiceInfo> Voices() const;
    const AudioEventLog& Events() const { return log_; }
    AudioEventLog& Events() { return log_; }

private:
    struct Group {
        const SoundGroupDesc* desc = nullptr;
        Bus* bus = nullptr;
    };
    struct Slot {
        uint32_t revision = 0;
        bool active = false;
        bool started = false;  // told to the output
        const Group* group = nullptr;
        int variation = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        float delay = 0.0f;
        double position = 0.0;
        bool paused = false;
        bool fading = false;
        float fadeFrom = 1.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float fade = 1.0f;
    };

    const Group* FindGroup(const std::string& name) const;
    int VoicesOf(const Group& group, int variation) const;
    std::optional<int> ChooseVariation(const Group& group, const PlayOptions& options);
    Slot* Find(SoundHandle handle);
    const Slot* Find(SoundHandle handle) const;
    SoundHandle HandleOf(size_t index) const;
    VoiceInfo Describe(size_t index) const;
    bool OutputLoops(const Slot& slot) const;
    float Gain(const Slot& slot) const;
    float OutputGain(const Slot& slot) const;
    float OutputPitch(const Slot& slot) const;
    void StartOutput(size_t index);
    void Advance(size_t index, double seconds);
    void End(size_t index, AudioEventKind why);
    void BeginFade(size_t index, float seconds);

    std::shared_ptr<const AudioSystemTemplate> description_;
    IAudioOutput& output_;
    std::mt19937 random_;
    AudioEventLog log_;
    std::vector<std::unique_ptr<Mixer>> mixers_;
    std::vector<std::unique_ptr<Bus>> buses_;
    std::unordered_map<std::string, Group> groups_;
    std::vector<std::shared_ptr<const AudioClip>> clips_;
    std::vector<Slot> slots_;
    double time_ = 0.0;
};

}  // namespace audio
