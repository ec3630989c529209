/*
 * Compares the sorted seeds of the particles alive now with those of the last check; the seeds
 * that vanished are the deaths. Check reports each death, then the moment the system becomes
 * empty, and finally swaps the two lists so that the current one becomes the next check's
 * reference.
 */
#include "ui/doobering/ParticlesMonitor.hpp"

#include <algorithm>
#include <iterator>

#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::doobering {

void ParticlesMonitor::Awake() {
    if (pfx == nullptr) pfx = GetGameObject().GetComponent<render::ParticleSystem>();
}

void ParticlesMonitor::Check() {
    if (pfx == nullptr) return;
    const auto capacity = static_cast<std::size_t>(std::max(0, pfx->Settings().maxParticles));
    if (particles_.size() < capacity) {
        particles_.resize(capacity);
        previouslyAliveSeeds_.reserve(capacity);
        aliveSeeds_.reserve(capacity);
        died_.reserve(capacity);
    }
    const int alive = pfx->GetParticles(particles_);
    aliveSeeds_.clear();
    for (int i = 0; i < alive; ++i) aliveSeeds_.push_back(particles_[static_cast<std::size_t>(i)].randomSeed);
    // Seeds are handed out in birth order, so the list is nearly always sorted already.
    if (!std::is_sorted(aliveSeeds_.begin(), aliveSeeds_.end())) std::sort(aliveSeeds_.begin(), aliveSeeds_.end());
    // With a seed held twice before and once now, the difference below would report a death
    // although a particle with that seed still lives.
    aliveSeeds_.erase(std::unique(aliveSeeds_.begin(), aliveSeeds_.end()), aliveSeeds_.end());

    died_.clear();
    // Both ranges must be ascending. From {3, 5, 8} before and {3, 8} now, died_ becomes {5}.
    std::set_difference(previouslyAliveSeeds_.begin(), previouslyAliveSeeds_.end(), aliveSeeds_.begin(),
                        aliveSeeds_.end(), std::back_inserter(died_));
    // Copied: a handler may rewire the monitor (a new flight's set-up).
    const auto onDeath = died_.empty() ? std::function<void(int)>{} : onParticleDeath;
    for (std::uint32_t seed : died_) {
        if (onDeath) onDeath(static_cast<int>(seed));
        if (showDebug) engine::Log::Info(kq::lib::Format("DIED: {0}", static_cast<long long>(seed)));
    }
    // This holds only on the check where the last particles vanish; on the next one the previous
    // list is empty too, so the report is not repeated.
    if (!previouslyAliveSeeds_.empty() && aliveSeeds_.empty()) {
        if (const auto onAllDead = onAllParticlesDead) onAllDead();
        if (showDebug) engine::Log::Info("ALL PARTICLES DIED");
    }
    // The swap comes after the handlers, so AnyAlive() called from one of them still answers for
    // the previous check.
    std::swap(previouslyAliveSeeds_, aliveSeeds_);
    aliveSeeds_.clear();
}

}  // namespace qb::ui::doobering
