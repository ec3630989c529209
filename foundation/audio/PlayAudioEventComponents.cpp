// The two click components share their shape: find the control, listen, fire, and remove the
// one listener they added.
#include "foundation/audio/ButtonPlayAudioEvent.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/TogglePlayAudioEvent.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::audio {
namespace {

// Finds the TControl on the component's own object, adds the listener to the event that the member
// pointer selects, and hands back the control ref and listener id that Detach needs later. On
// failure both outputs stay untouched, so id keeps its initial 0.
template <class TControl, class TEvent, class TListener>
bool Attach(engine::Component& self, const char* controlName, engine::ObjectRef<TControl>& control,
            typename TEvent::ListenerId& id, TEvent TControl::*event, TListener listener) {
    TControl* found = self.GetGameObject().GetComponent<TControl>();
    if (found == nullptr) {
        engine::Log::Error(self.GetGameObject().Name() + " does not contain a " + controlName + " component.");
        return false;
    }
    control = found->template Ref<TControl>();
    id = (found->*event).AddListener(std::move(listener));
    return true;
}

template <class TControl, class TEvent>
void Detach(engine::ObjectRef<TControl>& control, typename TEvent::ListenerId& id, TEvent TControl::*event) {
    // An id of 0 means Attach never succeeded, and a null control leaves nothing to remove from;
    // either case skips the removal.
    if (TControl* found = control.Get(); found != nullptr && id != 0) (found->*event).RemoveListener(id);
    // Clearing the id makes a repeated Detach do nothing.
    id = 0;
}

}  // namespace

void ButtonPlayAudioEvent::Start() {
    Attach(*this, "Button", button_, listener_, &ui::Button::onClick, [this] {
        // The lambda reads buttonType at click time, so a value changed after Start is used. It
        // captures this, which is why OnDestroy has to remove the listener.
        if (signalBus_ != nullptr) signalBus_->Fire(PlayAudioButtonEventSignal(buttonType));
    });
}

void ButtonPlayAudioEvent::OnDestroy() { Detach(button_, listener_, &ui::Button::onClick); }

void TogglePlayAudioEvent::Start() {
    Attach(*this, "Toggle", toggle_, listener_, &ui::Toggle::onValueChanged, [this](bool) {
        if (signalBus_ != nullptr) signalBus_->Fire(PlayAudioButtonEventSignal(buttonType));
    });
}

void TogglePlayAudioEvent::OnDestroy() { Detach(toggle_, listener_, &ui::Toggle::onValueChanged); }

}  // namespace kq::lib::audio
