/*
 * Plays a particle flight and makes sure its end is reported even if no particle appears. Setup
 * wires the monitor's callbacks, a Play overload starts the particles and raises a flag, and
 * LateUpdate settles that flag once it knows whether the monitor will see a death. Setup should
 * come before Play, since the callbacks are read from the monitor when particles die or the flight
 * turns out empty.
 */
#include "ui/doobering/DooberEmitter.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/render/Shader.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qb::ui::doobering {

namespace {
int TargetPosId() {
    static const int id = render::Shader::PropertyToID("_TargetPos");
    return id;
}
}  // namespace

void DooberEmitter::Awake() {
    auto& object = GetGameObject();
    if (pfx == nullptr) pfx = object.GetComponent<render::ParticleSystem>();
    if (uiPfx == nullptr) uiPfx = object.GetComponent<ParticleGraphicWithData>();
    if (monitor == nullptr) monitor = object.GetComponent<ParticlesMonitor>();
    // The monitor may be destroyed before this component, so OnDestroy needs the token to tell
    // whether the pointer still holds.
    if (monitor != nullptr) monitorAlive_ = monitor->Token();
}

void DooberEmitter::Setup(DooberTarget* target, std::function<void(int)> onPfxParticleDeath,
                          std::function<void()> onPfxComplete, render::TextureHandle texture) {
    dooberTarget = target;
    if (texture != nullptr && uiPfx != nullptr) uiPfx->SetMainTexture(std::move(texture));
    if (monitor == nullptr) return;
    // Replaced on every Setup, so the previous target and extra callback are dropped even when no
    // new callback is given.
    monitor->onParticleDeath = [target, extra = std::move(onPfxParticleDeath)](int seed) {
        // The cast keeps the seed's 32 bits: -1 reaches the target as 4294967295.
        if (target != nullptr) target->Trigger(static_cast<std::uint32_t>(seed));
        if (extra) extra(seed);
    };
    if (onPfxComplete) monitor->onAllParticlesDead = std::move(onPfxComplete);
}

void DooberEmitter::Play() {
    if (pfx != nullptr) pfx->Play();
    AfterPlay();
    if (onStartDoobering) onStartDoobering();
}

void DooberEmitter::Play(int count) {
    if (pfx != nullptr) pfx->Emit(count);
    AfterPlay();
    if (onStartDoobering) onStartDoobering();
}

void DooberEmitter::Play(int count, engine::Vector3 position, bool invokeEvent) {
    if (pfx != nullptr) pfx->Emit(count, position);
    AfterPlay();
    if (invokeEvent && onStartDoobering) onStartDoobering();
}

// The check waits for LateUpdate because a count of particles taken right after the play could
// come before the simulation has run.
void DooberEmitter::AfterPlay() { checkAfterPlay_ = true; }

void DooberEmitter::LateUpdate() {
    // Runs before the early return, so particles in flight keep following a target that moves.
    SetTargetLocatorPosition(dooberTarget, uiPfx);
    if (!checkAfterPlay_) return;
    // Checked once the frame's simulation has run: with particles alive the monitor reports the end;
    // with nothing alive and nothing more to come (nothing emitted, a full or stopped system) the
    // flight is over now.
    const bool alive = (pfx != nullptr && pfx->ParticleCount() > 0) || (monitor != nullptr && monitor->AnyAlive());
    if (alive) {
        checkAfterPlay_ = false;
        return;
    }
    // A system still emitting may yet produce a particle, so the flag stays up and the next frame
    // checks again.
    if (pfx != nullptr && pfx->IsEmitting()) return;
    // Lowered before the callback, so a Play started from inside it keeps its own check.
    checkAfterPlay_ = false;
    if (monitor != nullptr && monitor->onAllParticlesDead) {
        // The callback may call Setup and replace the monitor's function; running a copy keeps
        // that from destroying the function in mid-call.
        const auto onAllDead = monitor->onAllParticlesDead;
        onAllDead();
    }
}

void DooberEmitter::SetTargetLocatorPosition(DooberTarget* target, ParticleGraphicWithData* graphic) {
    if (target == nullptr || graphic == nullptr || graphic->OwnMaterial() == nullptr) return;
    engine::Transform& locator = target->Locator();
    engine::Vector3 point = locator.Position();
    if (const auto* rect = locator.GetGameObject().GetComponent<::ui::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        // The mean of the corners is the centre whatever the pivot: (0,0), (0,2), (4,2), (4,0)
        // give (2,1).
        point = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    }
    graphic->OwnMaterial()->Values().SetVector(TargetPosId(), {point.x, point.y, point.z, 0.0f});
}

void DooberEmitter::OnDestroy() {
    if (monitor != nullptr && monitorAlive_.Alive()) {
        monitor->onParticleDeath = nullptr;
        monitor->onAllParticlesDead = nullptr;
    }
}

bool PlayDooberEmitter(engine::GameObject& emitter, engine::GameObject& target) {
    auto* flight = emitter.GetComponent<DooberEmitter>();
    auto* end = target.GetComponent<DooberTarget>();
    if (flight == nullptr || end == nullptr) return false;
    // With no completion given, one set on the monitor earlier stays in place and will run for
    // this flight.
    flight->Setup(end, {}, {}, nullptr);
    flight->Play();
    return true;
}

}  // namespace qb::ui::doobering
