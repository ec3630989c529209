#pragma once
// Detects, frame by frame, which particles of a system have died (a particle is known by its
// random seed) and when all have died after at least one was alive.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace qb::ui::doobering {

class ParticlesMonitor : public engine::Component {
public:
    std::function<void(int)> onParticleDeath;
    std::function<void()> onAllParticlesDead;
    bool showDebug = false;
    // The system watched; the one on the same object when unset.
    render::ParticleSystem* pfx = nullptr;

    // One frame's check (run after the frame's simulation).
    void Check();
    // Whether a particle was alive at the last check.
    bool AnyAlive() const { return !previouslyAliveSeeds_.empty(); }

protected:
    void Awake() override;
    void LateUpdate() override { Check(); }

private:
    std::vector<render::Particle> particles_;
    // Ascending and without repeats; kept across frames so that a warm frame allocates nothing.
    std::vector<std::uint32_t> previouslyAliveSeeds_;
    std::vector<std::uint32_t> aliveSeeds_;
    std::vector<std::uint32_t> died_;
};

}  // namespace qb::ui::doobering
