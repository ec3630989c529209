#include "level/presentation/PresentationRandom.hpp"

#include "platform/render/ParticleSystem.hpp"

namespace kq::qb::bubbleshooter {

namespace {
// The generator that is the emitters' scene source now: a level context made before the last one
// ends takes over, and the old one's end leaves the new one in place.
PresentationRandom* current = nullptr;
}  // namespace

PresentationRandom::PresentationRandom(int seed) : random_(seed), seed_(seed) {
    current = this;
    render::ParticleSystem::SetSceneRandomSource([this] { return random_.NextDouble(); });
}

PresentationRandom::~PresentationRandom() {
    if (current != this) return;
    current = nullptr;
    render::ParticleSystem::SetSceneRandomSource({});
}

}  // namespace kq::qb::bubbleshooter
