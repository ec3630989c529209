#pragma once
#include <cstdint>

namespace kq::lib::audio {

// A star of the results popup was shown (project bus).
class PlayAudioVictoryStarSignal {
public:
    explicit PlayAudioVictoryStarSignal(std::int32_t starIndex) : starIndex_(starIndex) {}
    std::int32_t StarIndex() const { return starIndex_; }

private:
    std::int32_t starIndex_;
};

}  // namespace kq::lib::audio
