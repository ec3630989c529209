#pragma once
// Makes the button on its object click: every click fires PlayAudioButtonEventSignal with the
// authored button type. Removes its own listener when destroyed.
#include "foundation/audio/ButtonType.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"

namespace kq::lib::audio {

class ButtonPlayAudioEvent final : public engine::Component {
public:
    audio::ButtonType buttonType = audio::ButtonType::Generic;  // authored

    void Constructor(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    di::SignalBus* signalBus_ = nullptr;
    engine::ObjectRef<ui::Button> button_;
    ui::Event<>::ListenerId listener_ = 0;
};

}  // namespace kq::lib::audio
