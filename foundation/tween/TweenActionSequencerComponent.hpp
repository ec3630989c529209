#pragma once
// Plays a list of actions with pauses before and after each, as set up in scene data. Each Play
// builds a fresh sequence; one still running is not stopped. The scene component of a later
// layer owns an instance and forwards Play to it.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::tween {

struct SequenceElement {
    std::string Comment;  // for the editor only
    float PreDelay = 0.0f;
    std::function<void()> Action;
    float PostDelay = 0.0f;
};

class TweenActionSequencerComponent {
public:
    std::vector<SequenceElement> sequenceElements;

    // Builds and plays a new sequence; returned for callers that want to watch it.
    ::tween::Sequence Play();

private:
    engine::Lifetime lifetime_;  // sequences end silently with the component
};

}  // namespace kq::lib::tween
