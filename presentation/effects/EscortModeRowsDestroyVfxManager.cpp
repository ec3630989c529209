/*
 * Holds back the falls of removed rows until the camera gets to them. Resolve reports from the
 * escort row system fill a map keyed by each entity's offset row, and a camera row update empties
 * one entry by firing a drop signal per entity. HoldsEntity tells callers whether an entity is
 * still waiting in that map.
 */
#include "presentation/effects/EscortModeRowsDestroyVfxManager.hpp"

#include <algorithm>

#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;

EscortModeRowsDestroyVfxManager::EscortModeRowsDestroyVfxManager(di::SignalBus& signalBus,
                                                                 CameraRigManager& cameraRigManager)
    : signalBus_(signalBus), cameraRigManager_(cameraRigManager) {
    cameraRigManager_.RowUpdated.Add(this, [this](int row) { OnRowUpdated(row); });
}

EscortModeRowsDestroyVfxManager::~EscortModeRowsDestroyVfxManager() { Dispose(); }

// Can be called directly and again from the destructor; the flag makes the second call do nothing.
void EscortModeRowsDestroyVfxManager::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    cameraRigManager_.RowUpdated.Remove(this);
}

void EscortModeRowsDestroyVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                                 const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<lib::rack::systems::EscortModeRowDestroySystem>()) return;
    for (const auto& entity : entities) {
        if (entity == nullptr) continue;
        auto& row = destroyedEntitiesByRow_[entity->OffsetPosition().y];
        // An entity reported twice for the same row is stored once, so it gets one drop signal.
        if (std::find(row.begin(), row.end(), entity) == row.end()) row.push_back(entity);
    }
}

bool EscortModeRowsDestroyVfxManager::HoldsEntity(const lib::rack::HexCellEntityPtr& entity) const {
    return std::any_of(destroyedEntitiesByRow_.begin(), destroyedEntitiesByRow_.end(), [&entity](const auto& row) {
        return std::find(row.second.begin(), row.second.end(), entity) != row.second.end();
    });
}

void EscortModeRowsDestroyVfxManager::OnRowUpdated(int row) {
    // An update for row 4 releases the entities stored under 5 and leaves other keys alone.
    auto found = destroyedEntitiesByRow_.find(row + 1);
    if (found == destroyedEntitiesByRow_.end()) return;
    // The entry leaves the map before any signal goes out, so HoldsEntity already answers false
    // while listeners run. On an ended bus the row is forgotten without signals.
    const std::vector<lib::rack::HexCellEntityPtr> entities = std::move(found->second);
    destroyedEntitiesByRow_.erase(found);
    if (signalBus_.IsEnded()) return;
    for (const auto& entity : entities) signalBus_.Fire(signals::EntityViewDropSignal{entity});
}

}  // namespace kq::qb::bubbleshooter::effects
