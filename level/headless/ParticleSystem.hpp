#pragma once
// A particle emitter of a level scene object: emitting or not. Stopping it stops new particles;
// the ones already out finish on their own.
#include "platform/engine/Component.hpp"

namespace kq::qb::bubbleshooter {

class ParticleSystem final : public engine::Component {
public:
    bool IsEmitting() const { return emitting_; }
    void Play() { emitting_ = true; }
    // Stops this emitter and, with withChildren, every emitter below its object.
    void Stop(bool withChildren = true);

private:
    bool emitting_ = true;
};

}  // namespace kq::qb::bubbleshooter
