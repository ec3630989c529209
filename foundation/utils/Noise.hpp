#pragma once
// Smooth noise and random points for the effects' motion. The noise is classic 2D gradient
// (Perlin) noise over a fixed permutation, so one input gives one value on every run; the points
// are drawn from the generator the caller gives (the level's presentation generator).
#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib {

// 2D Perlin noise in 0..1, continuous in x and y, 0.5 at every integer lattice point.
float PerlinNoise(float x, float y);

// A point inside the unit circle, uniform over its area.
engine::Vector2 InsideUnitCircle(IRandom& random);
// A point on the unit sphere, uniform over its surface.
engine::Vector3 OnUnitSphere(IRandom& random);
// A value in [min, max] (min when the range is empty).
float RandomRange(IRandom& random, float min, float max);

}  // namespace kq::lib
