#pragma once
// The falls of the rows the escort row rule removes: each reported entity is remembered under its
// row; when the camera reaches a row (CameraRigManager::RowUpdated(row)), the entities remembered
// for row + 1 fall. Registered with the board animations by the escort set-up.
#include <map>
#include <vector>

#include "level/camera/CameraRigManager.hpp"
#include "level/escort/IEscortModeRowsDestroyVfxManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter::effects {

class EscortModeRowsDestroyVfxManager final : public IEscortModeRowsDestroyVfxManager, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, CameraRigManager&>;
    using Interfaces = di::Interfaces<IEscortModeRowsDestroyVfxManager, di::IDisposable>;

    EscortModeRowsDestroyVfxManager(di::SignalBus& signalBus, CameraRigManager& cameraRigManager);
    ~EscortModeRowsDestroyVfxManager() override;
    EscortModeRowsDestroyVfxManager(const EscortModeRowsDestroyVfxManager&) = delete;
    EscortModeRowsDestroyVfxManager& operator=(const EscortModeRowsDestroyVfxManager&) = delete;

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;
    bool HoldsEntity(const lib::rack::HexCellEntityPtr& entity) const override;
    // Stops hearing the camera's rows.
    void Dispose() override;

    std::size_t RememberedRows() const { return destroyedEntitiesByRow_.size(); }

private:
    void OnRowUpdated(int row);

    di::SignalBus& signalBus_;
    CameraRigManager& cameraRigManager_;
    std::map<int, std::vector<lib::rack::HexCellEntityPtr>> destroyedEntitiesByRow_;
    bool disposed_ = false;
};

}  // namespace kq::qb::bubbleshooter::effects
