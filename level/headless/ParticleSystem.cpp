/*
 * Clears the emitting flag here and, when asked, directly on the emitters found among the
 * children, without recursing.
 */
#include "level/headless/ParticleSystem.hpp"

#include "platform/engine/GameObject.hpp"

namespace kq::qb::bubbleshooter {

void ParticleSystem::Stop(bool withChildren) {
    emitting_ = false;
    if (!withChildren) return;
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) child->emitting_ = false;
}

}  // namespace kq::qb::bubbleshooter
