#pragma once
// The level's name for the render layer's particle emitter. Stopping it stops new particles;
// the ones already out finish on their own.
#include "platform/render/ParticleSystem.hpp"

namespace kq::qb::bubbleshooter {

using ParticleSystem = render::ParticleSystem;

}  // namespace kq::qb::bubbleshooter
