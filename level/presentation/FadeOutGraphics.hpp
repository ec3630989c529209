#pragma once
// Fades a piece of scene graphics away: every sprite of the object and its descendants (inactive
// ones included) tweens its alpha to 0 with the in-out sine ease and is disabled when its fade ends;
// every particle system stops emitting, its children with it, and lets its live particles finish.
#include "platform/engine/GameObject.hpp"

namespace kq::qb::bubbleshooter {

void FadeOutGraphics(engine::GameObject& root, float duration);

}  // namespace kq::qb::bubbleshooter
