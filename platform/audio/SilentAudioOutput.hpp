#pragma once
// The output without a device: it keeps what it was told (so tests can see the system
// drive it) and makes no sound. Used when no sound device opens and in every test.
#include <map>
#include <string>

#include "platform/audio/IAudioOutput.hpp"

namespace audio {

class SilentAudioOutput final : public IAudioOutput {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float gain = 0.0f;
        float pitch = 1.0f;
        bool paused = false;
    };

    std::string_view Name() const override { return "silent"; }
    void LoadClip(const AudioClip& clip) override;
    void UnloadClip(const AudioClip& clip) override;
    void StartVoice(uint32_t voice, const AudioClip& clip, bool loop, float gain, float pitch) override;
    void SetVoiceGain(uint32_t voice, float gain) override;
    void SetVoicePaused(uint32_t voice, bool paused) override;
    void StopVoice(uint32_t voice) override;

    const std::map<uint32_t, Voice>& Voices() const { return voices_; }
    // Clips loaded and not yet unloaded, counted once per load.
    int LoadedClips() const { return loadedClips_; }

private:
    std::map<uint32_t, Voice> voices_;
    int loadedClips_ = 0;
};

}  // namespace audio
