#pragma once
// The views of the power-ups shot from the launcher: the colour bomb, the colour remover, the
// clear-visible-rack power-up and the multi-matcher. They show an overlay texture, wait in a
// launcher slot and fly the shot (the colour remover does not fly); the bomb and the
// multi-matcher land with a flash, a shake and their impact effect.
#include "level/camera/CameraRigManager.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/kinds/GeneralStates.hpp"

namespace kq::qb::bubbleshooter::views {

// The cell's place, the kind's overlay texture fully shown, then idle (TConfig: the kind's
// configuration, which carries the texture).
template <class TConfig>
class OverlayInitState : public general::InitState {
public:
    using general::InitState::InitState;
    void Enter() override;
};

namespace colorbomb {
class InitState final : public OverlayInitState<ColorBombEntityViewConfiguration> {
public:
    using OverlayInitState::OverlayInitState;
};
}  // namespace colorbomb
namespace colorremover {
class InitState final : public OverlayInitState<ColorRemoverEntityViewConfiguration> {
public:
    using OverlayInitState::OverlayInitState;
};
}  // namespace colorremover
namespace clearvisiblerack {
class InitState final : public OverlayInitState<ClearVisibleRackEntityViewConfiguration> {
public:
    using OverlayInitState::OverlayInitState;
};
}  // namespace clearvisiblerack
namespace multimatcher {
class InitState final : public OverlayInitState<MultiMatcherEntityViewConfiguration> {
public:
    using OverlayInitState::OverlayInitState;
};
}  // namespace multimatcher

// The flight of a bubble-like power-up whose landing adds, after the base completion, a 0.1 s
// flash of the dimming, a 0.3 s shake of the given strength (vibrato 10) and its impact effect.
class ImpactShotState : public general::ShotState {
public:
    using Impact = void (VFXPowerUpService::*)(engine::Vector3);
    ImpactShotState(di::SignalBus& signalBus, lib::rack::IGridManager& hexGridService, VFXPowerUpService& vfxPowerUpService,
                    CameraRigManager& cameraRigManager, engine::Vector3 shakeStrength, Impact impact)
        : general::ShotState(signalBus, hexGridService), vfxPowerUpService_(vfxPowerUpService), cameraRigManager_(cameraRigManager),
          shakeStrength_(shakeStrength), impact_(impact) {}

protected:
    void DoOnComplete(const lib::bubbleshooter::EntityShotModel& model, engine::Vector3 hitPosition) override;

private:
    VFXPowerUpService& vfxPowerUpService_;
    CameraRigManager& cameraRigManager_;
    engine::Vector3 shakeStrength_;
    Impact impact_;
};

namespace colorbomb {
class ShotState final : public ImpactShotState {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, VFXPowerUpService&, CameraRigManager&>;
    ShotState(di::SignalBus& signalBus, lib::rack::IGridManager& hexGridService, VFXPowerUpService& vfxPowerUpService,
              CameraRigManager& cameraRigManager)
        : ImpactShotState(signalBus, hexGridService, vfxPowerUpService, cameraRigManager, {0.1f, 0.1f, 0.1f},
                          &VFXPowerUpService::SpawnColorBombImpact) {}
};
}  // namespace colorbomb

namespace colorremover {
// No flight: the screen dims at once; 0.1 s later the hit (at the raw last waypoint) and the release.
class ShotState final : public EntityViewState, public ITransitionToAnyState {
public:
    using Inject = di::Deps<di::SignalBus&, CameraRigManager&>;
    ShotState(di::SignalBus& signalBus, CameraRigManager& cameraRigManager) : signalBus_(signalBus), cameraRigManager_(cameraRigManager) {}
    static constexpr float HitDelay = 0.1f;
    void Enter() override;

private:
    di::SignalBus& signalBus_;
    CameraRigManager& cameraRigManager_;
};
}  // namespace colorremover

namespace multimatcher {
class ShotState final : public ImpactShotState {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, VFXPowerUpService&, CameraRigManager&>;
    ShotState(di::SignalBus& signalBus, lib::rack::IGridManager& hexGridService, VFXPowerUpService& vfxPowerUpService,
              CameraRigManager& cameraRigManager)
        : ImpactShotState(signalBus, hexGridService, vfxPowerUpService, cameraRigManager, {0.2f, 0.2f, 0.2f},
                          &VFXPowerUpService::SpawnMultiMatcherImpact) {}
};
}  // namespace multimatcher

// The machine and reactions the launcher power-ups share: Init → Idle → HopperInit → HopperIdle
// → TShot (PushPop), TShot → Idle (PushPop) for the flying ones; reactions to the launcher slot
// and the shot only, plus the pop on a kill for the multi-matcher (Pops).
template <class TInit, class TShot, bool Flies, bool Pops>
class LauncherPowerUpView : public EntityViewBehaviour {
protected:
    EntityViewStatemachine& SetupStatemachine(di::Container& container) override;
    void SetupSignalReceivers() override;
};

class ColorBombViewBehaviour final
    : public LauncherPowerUpView<colorbomb::InitState, colorbomb::ShotState, true, false> {};
class ClearVisibleRackViewBehaviour final
    : public LauncherPowerUpView<clearvisiblerack::InitState, general::ShotState, true, false> {};
class ColorRemoverViewBehaviour final
    : public LauncherPowerUpView<colorremover::InitState, colorremover::ShotState, false, false> {};
class MultiMatcherViewBehaviour final
    : public LauncherPowerUpView<multimatcher::InitState, multimatcher::ShotState, true, true> {};

}  // namespace kq::qb::bubbleshooter::views
