#pragma once
// Where an audio system's voices become sound. The system decides everything (which voice
// plays, for how long, at what gain); an output only renders what it is told.
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioSystemTemplate.hpp"

namespace audio {

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    virtual std::string_view Name() const = 0;
    // Prepares a clip; each LoadClip is matched by one UnloadClip of the same clip.
    virtual void LoadClip(const AudioClip& clip) = 0;
    virtual void UnloadClip(const AudioClip& clip) = 0;
    // Voice ids are small numbers chosen by the system; a started voice is stopped before
    // its id is started again.
    virtual void StartVoice(uint32_t voice, const AudioClip& clip, bool loop, float gain, float pitch) = 0;
    virtual void SetVoiceGain(uint32_t voice, float gain) = 0;
    virtual void SetVoicePaused(uint32_t voice, bool paused) = 0;
    virtual void StopVoice(uint32_t voice) = 0;
};

}  // namespace audio
