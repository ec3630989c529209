#pragma once
// The falls of disconnected clusters. A drop report is split into clusters (connected through
// board neighbours), each remembering the neighbouring entities outside it that still hold it.
// When the view of such a holder pops or drops, it stops holding; a cluster left without holders
// falls at once (announcing 0.15 s), and its own drops release clusters hanging on it, depth
// first. The drop step asks how many clusters wait and drops those without holders; when a
// playback ends, every cluster still remembered falls, so that none waits for a holder whose view
// never pops.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "platform/di/Lifecycle.hpp"
#include "presentation/effects/IDroppingVfxManager.hpp"
#include "presentation/effects/RackVfxManagerBase.hpp"

namespace kq::qb::bubbleshooter::effects {

class DroppingVfxManager final : public RackVfxManagerBase, public IDroppingVfxManager, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, IRackVfxRegistry&, IRackAnimationsManager&>;
    using Interfaces = di::Interfaces<IRackVfxManager, IDroppingVfxManager, di::IDisposable>;
    static constexpr float DROP_CLUSTER_CHAIN_DURATION = 0.15f;

    struct DroppedCluster {
        std::vector<lib::rack::HexCellEntityPtr> Entities;           // in the order they joined
        std::vector<lib::rack::HexCellEntityPtr> AttachmentsToRack;  // each once
    };

    DroppingVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager, IRackVfxRegistry& registry,
                       IRackAnimationsManager& rackAnimations);
    ~DroppingVfxManager() override;
    // Stops hearing the ends of playbacks.
    void Dispose() override;

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

    bool HoldsEntity(const lib::rack::HexCellEntityPtr& entity) const override;
    int ClustersCount() const override { return static_cast<int>(droppedClusters_.size()); }
    void DropAllDisconnectedClusters() override;
    const std::vector<DroppedCluster>& Clusters() const { return droppedClusters_; }

private:
    void SplitCluster(std::vector<lib::rack::HexCellEntityPtr>& remaining);
    void OnKill(const lib::bubbleshooter::signals::EntityViewKillSignal& signal);
    void OnDrop(const lib::bubbleshooter::signals::EntityViewDropSignal& signal);
    void Release(const lib::rack::HexCellEntityPtr& holder);
    void DropCluster(std::size_t index);
    void OnPlaybackFinished();

    lib::rack::IGridManager& gridManager_;
    IRackAnimationsManager& rackAnimations_;
    std::vector<DroppedCluster> droppedClusters_;
    bool disposed_ = false;
};

}  // namespace kq::qb::bubbleshooter::effects
