#pragma once
// The output through SDL2_mixer: one mixer channel per voice, clips decoded from their WAV
// bytes. SDL_mixer has no pitch control, so pitch only affects how long the system lets a
// voice sound.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/IAudioOutput.hpp"

struct Mix_Chunk;

namespace audio {

class SdlAudioOutput final : public IAudioOutput {
public:
    // Opens the sound device. None when SDL audio cannot start or no device opens; `error`
    // says why. SDL's "dummy" driver plays nothing and counts as no device unless accepted.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error, bool acceptDummyDriver = false);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    std::string_view Name() const override { return "sdl"; }
    const std::string& DriverName() const { return driver_; }
    void LoadClip(const AudioClip& clip) override;
    void UnloadClip(const AudioClip& clip) override;
    void StartVoice(uint32_t voice, const AudioClip& clip, bool loop, float gain, float pitch) override;
    void SetVoiceGain(uint32_t voice, float gain) override;
    void SetVoicePaused(uint32_t voice, bool paused) override;
    void StopVoice(uint32_t voice) override;

    // Clips decoded by SDL_mixer and held now.
    size_t LoadedChunks() const { return chunks_.size(); }
    // The mixer channel of a started voice, or -1.
    int ChannelOf(uint32_t voice) const;

private:
    explicit SdlAudioOutput(std::string driver) : driver_(std::move(driver)) {}

    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        int uses = 0;
    };
    std::string driver_;
    std::map<const AudioClip*, Chunk> chunks_;
    std::map<uint32_t, int> channels_;
};

}  // namespace audio
