#pragma once
// Makes the toggle on its object click: every change of its value, on and off alike, fires
// PlayAudioButtonEventSignal with the authored button type. When destroyed it removes only its
// own listener, so the game's handlers on the same toggle keep working.
#include "foundation/audio/ButtonType.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Toggle.hpp"

namespace kq::lib::audio {

class TogglePlayAudioEvent final : public engine::Component {
public:
    audio::ButtonType buttonType = audio::ButtonType::Generic;  // authored

    void Constructor(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    di::SignalBus* signalBus_ = nullptr;
    engine::ObjectRef<ui::Toggle> toggle_;
    ui::ToggleEvent::ListenerId listener_ = 0;
};

}  // namespace kq::lib::audio
