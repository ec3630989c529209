/*
 * Turns the configured elements into one sequence, running each element's delay, action and
 * closing delay in list order.
 */
#include "foundation/tween/TweenActionSequencerComponent.hpp"

#include "platform/tween/Tweens.hpp"

namespace kq::lib::tween {

::tween::Sequence TweenActionSequencerComponent::Play() {
    ::tween::Sequence sequence = ::tween::NewSequence();
    sequence.SetLink(lifetime_.Token());
    for (const SequenceElement& element : sequenceElements) {
        if (element.PreDelay > 0.0f) sequence.AppendInterval(element.PreDelay);
        // Captures a copy of the action, so later edits to the list cannot affect a running
        // sequence.
        sequence.AppendCallback([action = element.Action] {
            if (action) action();
        });
        if (element.PostDelay > 0.0f) sequence.AppendInterval(element.PostDelay);
    }
    return sequence;
}

}  // namespace kq::lib::tween
