#pragma once
// The blasts of the character powers. A blast report is remembered under its first entity (the
// blast bubble) with each entity's hex distance to it. The blast goes off when the landing names
// its centre, or when another effect pops or drops the centre: the camera shakes, the centre
// effect for the power (vertical, horizontal or diamond) shows in the power's colour, the centre
// pops, and every ring d of the blast shape pops cellBlastDistanceDelay × d seconds later with a
// punched, dissolving cell effect on each of its cells. Its duration (the delay times the outer
// ring) is announced, then "fx_special_explosion" plays.
//
// A blast the board resolves for other sources (a centre without the power component, a power with
// no centre effect) still pops ring by ring, without shake or centre effect, so that nothing the
// board removed stays on screen; the second case is logged as an error first.
#include <string>
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "presentation/effects/EntitiesDistanceData.hpp"
#include "presentation/effects/RackVfxManagerBase.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/views/signals/HitRackTriggerSignal.hpp"

namespace kq::qb::bubbleshooter::effects {

class GrulkPowerBlastVfxManager final : public RackVfxManagerBase {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, VFXPoolFactory&, CameraRigManager&,
                            const VfxManagerConfiguration&, IRackVfxRegistry&>;
    using Interfaces = di::Interfaces<IRackVfxManager>;
    static constexpr float CentreEffectLifetime = 2.0f;  // seconds the centre effect stays out
    static constexpr const char* ExplosionSound = "fx_special_explosion";
    static constexpr const char* MissingCentrePoolError = "No central blast VFX pool assigned for {0}.";

    GrulkPowerBlastVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                              VFXPoolFactory& vfxPoolFactory, CameraRigManager& cameraRigManager,
                              const VfxManagerConfiguration& vfxConfig, IRackVfxRegistry& registry);

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

    std::size_t RememberedBlasts() const { return blastsData_.size(); }

private:
    void OnGrulkPowerConfigUpdated(const grulkpowers::GrulkPowerConfigUpdatedSignal& signal);
    void OnHitRackTrigger(const lib::bubbleshooter::signals::HitRackTriggerSignal& signal);
    void OnKill(const lib::bubbleshooter::signals::EntityViewKillSignal& signal);
    void OnDrop(const lib::bubbleshooter::signals::EntityViewDropSignal& signal);
    void TryStart(const lib::rack::HexCellEntityPtr& entity);
    void Start(const EntitiesDistanceData& blast);
    // Pops each ring of the shape after its delay, with a cell effect on each of its cells.
    void PopRings(const EntitiesDistanceData& blast, const std::vector<EntitiesDistanceData::Ring>& shapeRings,
                  const std::vector<std::vector<engine::Vector2Int>>& shapeCells);
    void SpawnCellBlast(engine::Vector2Int cell);

    lib::rack::IGridManager& gridManager_;
    VFXPoolFactory& vfxPoolFactory_;
    CameraRigManager& cameraRigManager_;
    const VfxManagerConfiguration& vfxConfig_;
    lib::rack::BubbleColor powerColor_ = lib::rack::BubbleColor::None;
    std::vector<EntitiesDistanceData> blastsData_;
};

}  // namespace kq::qb::bubbleshooter::effects
