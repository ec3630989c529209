#pragma once
// The effect of the escort row rule in a headless level: records, in order, the rows the rule
// dropped (one report per row) so that a frame or a test can show them.
#include <vector>

#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "level/escort/IEscortModeRowsDestroyVfxManager.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {

class EscortModeRowsDestroyVfxManager final : public IEscortModeRowsDestroyVfxManager {
public:
    using Inject = di::Deps<>;
    using Interfaces = di::Interfaces<IEscortModeRowsDestroyVfxManager>;

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override {
        if (system != lib::registry::TypeIdOf<lib::rack::systems::EscortModeRowDestroySystem>()) return;
        if (entities.empty()) return;
        droppedRows_.push_back(entities.front()->OffsetPosition().y);
    }
    const std::vector<int>& DroppedRows() const { return droppedRows_; }

private:
    std::vector<int> droppedRows_;
};

}  // namespace kq::qb::bubbleshooter
