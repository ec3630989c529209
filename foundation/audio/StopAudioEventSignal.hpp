#pragma once
#include <string>

namespace kq::lib::audio {

// Stops every playing instance of a sound group (project bus).
class StopAudioEventSignal {
public:
    explicit StopAudioEventSignal(std::string audioEventId) : audioEventId_(std::move(audioEventId)) {}
    const std::string& AudioEventId() const { return audioEventId_; }

private:
    std::string audioEventId_;
};

}  // namespace kq::lib::audio
