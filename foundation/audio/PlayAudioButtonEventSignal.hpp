#pragma once
#include "foundation/audio/ButtonType.hpp"

namespace kq::lib::audio {

// A button or toggle was used and should click (project bus).
class PlayAudioButtonEventSignal {
public:
    explicit PlayAudioButtonEventSignal(audio::ButtonType buttonType) : buttonType_(buttonType) {}
    audio::ButtonType ButtonType() const { return buttonType_; }

private:
    audio::ButtonType buttonType_;
};

}  // namespace kq::lib::audio
