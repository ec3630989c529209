#pragma once
// Drives one UI particle system for a reward flight: feeds the target's position to the graphic's
// material every frame ("_TargetPos") and wires each particle's death to the target's arrival
// event. A play that leaves no particle alive completes at the end of the next frame pass, so no
// caller waits for a flight that never shows.
#include <cstdint>
#include <functional>

#include "platform/render/Texture2D.hpp"
#include "ui/doobering/DooberTarget.hpp"
#include "ui/doobering/ParticleGraphicWithData.hpp"
#include "ui/doobering/ParticlesMonitor.hpp"

namespace qb::ui::doobering {

class DooberEmitter : public engine::Component {
public:
    render::ParticleSystem* pfx = nullptr;
    ParticleGraphicWithData* uiPfx = nullptr;
    ParticlesMonitor* monitor = nullptr;
    std::function<void()> onStartDoobering;
    DooberTarget* dooberTarget = nullptr;

    // Rewires the flight: deaths raise the target (and then onPfxParticleDeath when given); the
    // completion is replaced only when given; a texture becomes the material's "_MainTex".
    void Setup(DooberTarget* target, std::function<void(int)> onPfxParticleDeath, std::function<void()> onPfxComplete,
               render::TextureHandle texture = nullptr);
    void Play();
    void Play(int count);
    void Play(int count, engine::Vector3 position, bool invokeEvent);

    // Writes the target's point to "_TargetPos": a UI rectangle's centre, else the locator's position.
    static void SetTargetLocatorPosition(DooberTarget* target, ParticleGraphicWithData* graphic);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void AfterPlay();

    bool checkAfterPlay_ = false;
    engine::LifetimeToken monitorAlive_;
};

// Sets up the emitter on `emitter` towards the target on `target` (no particle callback,
// completion callback or texture) and plays it; false when either object lacks its part. The art
// tools' TestDoobering plays flights through this.
bool PlayDooberEmitter(engine::GameObject& emitter, engine::GameObject& target);

}  // namespace qb::ui::doobering
