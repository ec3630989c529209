#pragma once
#include <string>

namespace kq::lib::audio {

// Plays a sound group once (project bus). A volume outside [0, 1] is replaced by 1, with a
// warning.
class PlayAudioEventSignal {
public:
    explicit PlayAudioEventSignal(std::string audioEventId, float volume = 1.0f, bool useMusicSuffix = false);

    const std::string& AudioEventId() const { return audioEventId_; }
    float Volume() const { return volume_; }
    // Play the group authored for the playing music: the id followed by the harmonic suffix.
    bool UseMusicSuffix() const { return useMusicSuffix_; }

private:
    std::string audioEventId_;
    float volume_ = 1.0f;
    bool useMusicSuffix_ = false;
};

}  // namespace kq::lib::audio
