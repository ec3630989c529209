#pragma once
// A hand-triggered check for reward flights: TestDoober plays the emitter on one object towards
// the target on another. The emitter and target classes belong to the interface layer, which this
// layer does not see; the game hands over how to play them (DooberEmitterPlayer) when it
// registers the component.
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::art::vfxplayground {

// Sets up the emitter carried by `emitter` towards the target carried by `target` (no particle
// callback, completion callback or texture) and plays it; false when either object lacks its part.
using DooberEmitterPlayer = std::function<bool(engine::GameObject& emitter, engine::GameObject& target)>;

class TestDoobering : public engine::Component {
public:
    engine::ObjectRef<engine::Transform> emitter;  // the object carrying the emitter
    engine::ObjectRef<engine::Transform> target;   // the object carrying the flight's target
    DooberEmitterPlayer player;
    TemplateReferences references;

    // Plays the flight once; a missing link, player or part is logged as a warning.
    void TestDoober();

protected:
    void Awake() override { references.Resolve(GetTransform()); }
};

}  // namespace kq::art::vfxplayground
