/*
 * Plays power blasts that the board has already resolved, ring by ring outwards from the centre. A
 * report from the blast system is stored with its entities grouped by hex distance, and waits
 * until a landing, kill or drop signal names its centre. TryStart then takes it out of the store
 * and Start builds the shape, shows the centre effect, pops the centre, schedules the outer rings
 * and announces the duration. The stored blasts and the last power colour received are the state
 * that the signal handlers share.
 */
#include "presentation/effects/GrulkPowerBlastVfxManager.hpp"

#include <algorithm>
#include <optional>

#include "board/components/BlastComponent.hpp"
#include "board/components/PositionComponent.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "board/systems/BlastSystem.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/grulkpowers/GrulkPowerExtensions.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/effects/PunchAndDissolve.hpp"
#include "presentation/effects/SetColors.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;
using engine::Vector2Int;
using engine::Vector3Int;
using grulkpowers::GrulkPowerType;
using lib::rack::HexCellEntityPtr;
using lib::rack::HexGridUtils;

namespace {

// An empty result means the power has no centre effect of its own; Start then logs an error and
// leaves out the shake and the centre effect, while the rings still pop.
std::optional<PrefabPool> CentrePool(GrulkPowerType power) {
    switch (power) {
        case GrulkPowerType::VerticalBlast: return PrefabPool::GrulkPowerCenterVerticalBlast;
        case GrulkPowerType::HorizontalBlast: return PrefabPool::GrulkPowerCenterHorizontalBlast;
        case GrulkPowerType::DiamondBlast: return PrefabPool::GrulkPowerCenterDiamondBlast;
        default: return std::nullopt;
    }
}

}  // namespace

GrulkPowerBlastVfxManager::GrulkPowerBlastVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                                     VFXPoolFactory& vfxPoolFactory, CameraRigManager& cameraRigManager,
                                                     const VfxManagerConfiguration& vfxConfig,
                                                     IRackVfxRegistry& registry)
    : RackVfxManagerBase(signalBus, &registry),
      gridManager_(gridManager),
      vfxPoolFactory_(vfxPoolFactory),
      cameraRigManager_(cameraRigManager),
      vfxConfig_(vfxConfig) {
    Listen(this, &GrulkPowerBlastVfxManager::OnGrulkPowerConfigUpdated);
    Listen(this, &GrulkPowerBlastVfxManager::OnHitRackTrigger);
    Listen(this, &GrulkPowerBlastVfxManager::OnKill);
    Listen(this, &GrulkPowerBlastVfxManager::OnDrop);
}

// The colour is only stored here and read when a blast starts, so a blast uses the latest colour
// received, not the one current when it was reported. Until the first signal it is None.
void GrulkPowerBlastVfxManager::OnGrulkPowerConfigUpdated(const grulkpowers::GrulkPowerConfigUpdatedSignal& signal) {
    powerColor_ = signal.PowerColor;
}

void GrulkPowerBlastVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                           const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<lib::rack::systems::BlastSystem>()) return;
    // The first entity is the key for the whole blast, so a report without one cannot be stored.
    if (entities.empty() || entities.front() == nullptr) return;
    const HexCellEntityPtr& centre = entities.front();
    // One stored blast per centre: a second report for the same centre is ignored while the first
    // still waits.
    if (std::any_of(blastsData_.begin(), blastsData_.end(),
                    [&centre](const EntitiesDistanceData& data) { return data.CentralEntity() == centre; })) {
        return;
    }
    EntitiesDistanceData data(centre);
    for (const HexCellEntityPtr& entity : entities) {
        if (entity == nullptr) continue;
        // The centre is part of the report too and lands in ring 0; a direct neighbour lands in
        // ring 1.
        data.AddEntity(HexGridUtils::Distance(centre->CubePosition(), entity->CubePosition()), entity);
    }
    blastsData_.push_back(std::move(data));
}

// All three signals lead to the same lookup; whichever names the centre first uses up the blast,
// and later ones find nothing.
void GrulkPowerBlastVfxManager::OnHitRackTrigger(const signals::HitRackTriggerSignal& signal) { TryStart(signal.Entity); }
void GrulkPowerBlastVfxManager::OnKill(const signals::EntityViewKillSignal& signal) { TryStart(signal.Entity); }
void GrulkPowerBlastVfxManager::OnDrop(const signals::EntityViewDropSignal& signal) { TryStart(signal.Entity); }

void GrulkPowerBlastVfxManager::TryStart(const HexCellEntityPtr& entity) {
    if (entity == nullptr) return;
    auto found = std::find_if(blastsData_.begin(), blastsData_.end(),
                              [&entity](const EntitiesDistanceData& data) { return data.CentralEntity() == entity; });
    if (found == blastsData_.end()) return;
    // Moved out and erased before Start runs, so a signal naming the same centre during Start
    // cannot set the blast off twice, and changes to the vector cannot invalidate the data in use.
    const EntitiesDistanceData blast = std::move(*found);
    blastsData_.erase(found);
    Start(blast);
}

// The centre, its components and its cell are read now, at the start of the blast, not when it was
// reported. A missing component changes which parts play but does not stop the blast.
void GrulkPowerBlastVfxManager::Start(const EntitiesDistanceData& blast) {
    const HexCellEntityPtr& centre = blast.CentralEntity();
    const auto blastComponent = centre->GetComponent<lib::rack::components::BlastComponent>();
    const auto power = centre->GetComponent<rack::components::GrulkPowerComponent>();
    const bool placed = centre->HasComponent<lib::rack::components::PositionComponent>();

    // The shape: the blast's offsets grouped by their distance from the centre, in first-seen order.
    // Without offsets or a cell, the report's own rings stand for it.
    std::vector<EntitiesDistanceData::Ring> rings;
    // Runs parallel to rings: cells[i] holds the board cells of rings[i], so both must grow
    // together. The entity lists inside rings stay empty, because only the distance is used and
    // the entities come from the blast itself.
    std::vector<std::vector<Vector2Int>> cells;
    if (blastComponent != nullptr && placed) {
        for (const Vector3Int& offset : *blastComponent->Offsets) {
            // Offsets are relative to the centre, so measuring from the zero vector gives the ring
            // directly. The cell is converted separately, since the grid places effects by offset
            // coordinates.
            const int distance = HexGridUtils::Distance(Vector3Int{}, offset);
            const Vector2Int cell = HexGridUtils::ConvertToOffsetCoordinates(centre->CubePosition() + offset);
            auto ring = std::find_if(rings.begin(), rings.end(), [distance](const auto& r) { return r.first == distance; });
            if (ring == rings.end()) {
                rings.push_back({distance, {}});
                cells.push_back({cell});
            } else {
                cells[static_cast<std::size_t>(ring - rings.begin())].push_back(cell);
            }
        }
    } else {
        // With no shape to follow, the reported distances are used with empty cell lists: the
        // entities still pop in order, but no cell effects appear.
        for (const EntitiesDistanceData::Ring& ring : blast.EntitiesByDistance()) {
            rings.push_back({ring.first, {}});
            cells.emplace_back();
        }
    }

    const std::optional<PrefabPool> centrePool =
        power != nullptr ? CentrePool(power->PowerType) : std::optional<PrefabPool>{};
    const bool fullEffect = blastComponent != nullptr && placed && centrePool.has_value();
    // A centre without the power component is a valid case and stays silent; only a power without
    // a pool is logged.
    if (power != nullptr && !centrePool) {
        engine::Log::Error(lib::Format(MissingCentrePoolError, grulkpowers::TypeName(power->PowerType)));
    }

    if (fullEffect) {
        const GrulkPowerVfxConfiguration& config = vfxConfig_.grulkPowerVfxConfiguration;
        cameraRigManager_.Shake(config.camShakeDuration, config.camShakeStrength, config.camShakeVibrato);
        const engine::Vector3 position = gridManager_.ConvertOffsetToWorldCoordinates(centre->OffsetPosition());
        GameObjectsPool<engine::Transform>* pool = vfxPoolFactory_.GetPool(*centrePool);
        // A missing pool or a failed spawn costs only the centre effect; the pops, announcement
        // and sound below still happen.
        engine::Transform* instance = pool != nullptr ? pool->TrySpawn(position, nullptr) : nullptr;
        if (instance != nullptr) {
            for (SetColors* setColors : instance->GetGameObject().GetComponentsInChildren<SetColors>(true)) {
                setColors->Set(powerColor_);
            }
            const engine::ObjectRef<engine::GameObject> ref = instance->GetGameObject().Ref();
            // The instance may be destroyed or already returned before the delay ends. The
            // reference is tested first because IsActive dereferences the instance, and the active
            // check prevents a second return to the pool.
            After(CentreEffectLifetime, [pool, instance, ref] {
                if (ref && pool->IsActive(*instance)) pool->Despawn(*instance);
            });
        }
    }
    // The centre pops at once, which is why PopRings skips distance 0.
    Kill(centre);
    PopRings(blast, rings, cells);

    // The outermost ring sets the duration: rings 0, 1 and 2 with a delay of 0.1 announce 0.2
    // seconds. It is taken from the shape, so rings with cells but no entities count too.
    int largest = 0;
    for (const auto& ring : rings) largest = std::max(largest, ring.first);
    AnnounceEffect(vfxConfig_.grulkPowerVfxConfiguration.cellBlastDistanceDelay * static_cast<float>(largest));
    signalBus_.Fire(lib::audio::PlayAudioEventSignal(ExplosionSound, 1.0f, false));
}

// Schedules one delayed step per ring instead of a chain, so each delay counts from the start of
// the blast: with 0.1 per ring, ring 3 goes off after 0.3 seconds.
void GrulkPowerBlastVfxManager::PopRings(const EntitiesDistanceData& blast,
                                         const std::vector<EntitiesDistanceData::Ring>& shapeRings,
                                         const std::vector<std::vector<Vector2Int>>& shapeCells) {
    const float delay = vfxConfig_.grulkPowerVfxConfiguration.cellBlastDistanceDelay;
    for (std::size_t i = 0; i < shapeRings.size(); ++i) {
        const int distance = shapeRings[i].first;
        if (distance == 0) continue;
        // Points into the caller's blast, which is gone by the time the step runs, so the capture
        // below copies the entities. Null means nothing was reported at this distance; the ring's
        // cells still get their effects.
        const std::vector<HexCellEntityPtr>* members = blast.AtDistance(distance);
        After(delay * static_cast<float>(distance),
              [this, entities = members ? *members : std::vector<HexCellEntityPtr>{}, cells = shapeCells[i]] {
                  for (const HexCellEntityPtr& entity : entities) Kill(entity);
                  for (const Vector2Int& cell : cells) SpawnCellBlast(cell);
              });
    }
}

void GrulkPowerBlastVfxManager::SpawnCellBlast(Vector2Int cell) {
    GameObjectsPool<engine::Transform>* pool = vfxPoolFactory_.GetPool(PrefabPool::GrulkPowerCellBlast);
    if (pool == nullptr) return;
    // The position is worked out when the ring goes off, so it follows the grid's conversion at
    // that moment rather than at the start of the blast.
    engine::Transform* instance = pool->TrySpawn(gridManager_.ConvertOffsetToWorldCoordinates(cell), nullptr);
    if (instance == nullptr) return;
    const GrulkPowerVfxConfiguration& config = vfxConfig_.grulkPowerVfxConfiguration;
    PunchAndDissolve(*pool, *instance,
                     {config.CellBlastPunchScale(), config.CellBlastPunchDuration(), config.CellBlastPunchVibrato(),
                      config.CellBlastPunchElasticity(), config.CellBlastPunchEasing()},
                     config.BlastAnimConfiguration(), 1, 0, Link(), "GrulkPowerBlastVfxManager: the cell blast");
}

}  // namespace kq::qb::bubbleshooter::effects
