#pragma once
// The escort mode's entry state. It places the mode's three scene objects (the escort object on the
// board, hidden until the intro; the character waiting at the board's top end; the barrier on the
// camera rig, hidden), registers the two escort effect managers with the board animations, keeps
// the board's row limit at max(lowest row + 1, rows kept on screen) from now on, announces the
// objects (EscortModeInitializedSignal) and finishes.
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/IGridManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/services/IRackViewManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::qb::bubbleshooter {

class IEscortModeRowsDestroyVfxManager;

class EscortModeInitializationState final : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    // The rack-end character stands this far up (y) from the rack-end graphics, and at this share of
    // the board's width across.
    static constexpr float RackEndCharacterHeight = 4.0f;
    static constexpr float RackEndCharacterWidthShare = 0.3f;

    using Inject = di::Deps<const BubbleShooterConfiguration&, INamedTemplateFactory&, IRackViewManager&, di::SignalBus&, CameraRigManager&,
                            lib::configuration::ConfigsProvider&, lib::rack::IGridManager&, IRackAnimationsManager&,
                            IRackVfxRegistry&, IEscortModeRowsDestroyVfxManager&, EscortModeCharacterVfxManager&>;
    EscortModeInitializationState(const BubbleShooterConfiguration& configuration, INamedTemplateFactory& assetFactory, IRackViewManager& rackViewManager,
                                  di::SignalBus& signalBus, CameraRigManager& cameraRigManager,
                                  lib::configuration::ConfigsProvider& configsProvider,
                                  lib::rack::IGridManager& gridManager, IRackAnimationsManager& rackAnimationsManager,
                                  IRackVfxRegistry& rackVfxRegistry, IEscortModeRowsDestroyVfxManager& rowsDestroyVfxManager,
                                  EscortModeCharacterVfxManager& characterVfxManager);
    ~EscortModeInitializationState() override;
    EscortModeInitializationState(const EscortModeInitializationState&) = delete;
    EscortModeInitializationState& operator=(const EscortModeInitializationState&) = delete;

    void Enter() override;
    // Stops the row-limit updates.
    void Dispose() override;

    int MinimumRows() const { return minimumRows_; }
    engine::GameObject* EscortObject() const { return escortObject_.Get(); }
    engine::GameObject* RackEndCharacter() const { return rackEndCharacter_.Get(); }
    engine::GameObject* RackBarrier() const { return rackBarrier_.Get(); }

private:
    // Fires MaxRowsLimitUpdatedSignal(max(CurrentLowestRow + 1, minimumRows)).
    void UpdateMaxRowsLimit();

    const BubbleShooterConfiguration& configuration_;
    INamedTemplateFactory& assetFactory_;
    IRackViewManager& rackViewManager_;
    di::SignalBus& signalBus_;
    CameraRigManager& cameraRigManager_;
    lib::configuration::ConfigsProvider& configsProvider_;
    lib::rack::IGridManager& gridManager_;
    IRackAnimationsManager& rackAnimationsManager_;
    IRackVfxRegistry& rackVfxRegistry_;
    IRackVfxManager& rowsDestroyVfxManager_;
    EscortModeCharacterVfxManager& characterVfxManager_;
    int minimumRows_ = 0;
    bool listening_ = false;
    engine::ObjectRef<engine::GameObject> escortObject_;
    engine::ObjectRef<engine::GameObject> rackEndCharacter_;
    engine::ObjectRef<engine::GameObject> rackBarrier_;
};

}  // namespace kq::qb::bubbleshooter
