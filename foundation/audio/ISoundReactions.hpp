#pragma once
// A table of sound reactions that a later layer owns because it names the signals: the audio
// manager attaches it to the project bus once and to every level scene's bus it is given.
#include "platform/di/SignalBus.hpp"

namespace kq::lib::audio {

class ISoundReactions {
public:
    virtual ~ISoundReactions() = default;
    virtual void SubscribeToProjectSignals(di::SignalBus& projectBus) = 0;
    virtual void UnsubscribeFromProjectSignals(di::SignalBus& projectBus) = 0;
    virtual void SubscribeToBubbleShooterSignals(di::SignalBus& levelBus) = 0;
    // Tolerates reactions that are not attached.
    virtual void UnsubscribeFromBubbleShooterSignals(di::SignalBus& levelBus) = 0;
};

}  // namespace kq::lib::audio
