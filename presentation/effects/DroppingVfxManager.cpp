/*
 * Keeps a list of waiting clusters and drops each one when its last holder goes. Reports add
 * clusters through a flood fill over board neighbours; kill and drop signals both lead to Release,
 * which strikes the holder off and may call DropCluster. Dropping entities can lead back into
 * Release while a loop is still running, so the loops here recheck the list's size and a cluster
 * leaves the list before its entities fall.
 */
#include "presentation/effects/DroppingVfxManager.hpp"

#include <algorithm>
#include <deque>

#include "board/systems/DropEntitiesSystem.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::HexCellEntityPtr;

namespace {

bool Contains(const std::vector<HexCellEntityPtr>& list, const HexCellEntityPtr& entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

}  // namespace

DroppingVfxManager::DroppingVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                       IRackVfxRegistry& registry, IRackAnimationsManager& rackAnimations)
    : RackVfxManagerBase(signalBus, &registry), gridManager_(gridManager), rackAnimations_(rackAnimations) {
    Listen(this, &DroppingVfxManager::OnKill);
    Listen(this, &DroppingVfxManager::OnDrop);
    // Registered under this object as the key, which Dispose uses to remove it.
    rackAnimations_.RackAnimationFinished().Add(this, [this] { OnPlaybackFinished(); });
}

DroppingVfxManager::~DroppingVfxManager() { Dispose(); }

void DroppingVfxManager::Dispose() {
    // The destructor calls this too; after an explicit Dispose it must not touch the animations
    // manager again.
    if (disposed_) return;
    disposed_ = true;
    rackAnimations_.RackAnimationFinished().Remove(this);
}

void DroppingVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                    const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<lib::rack::systems::DropEntitiesSystem>()) return;
    std::vector<HexCellEntityPtr> remaining;
    for (const HexCellEntityPtr& entity : entities) {
        // Duplicates are left out, since a second copy of an entity could end up in a cluster
        // again and fall twice.
        if (entity != nullptr && !Contains(remaining, entity)) remaining.push_back(entity);
    }
    while (!remaining.empty()) SplitCluster(remaining);
}

// Breadth-first fill from the first remaining entity. If A and B touch, C stands apart and R, not
// in the report, touches B, the first call makes a cluster of A and B held by R, and the second a
// cluster of C. Each call removes at least one entity, so the caller's loop ends.
void DroppingVfxManager::SplitCluster(std::vector<HexCellEntityPtr>& remaining) {
    DroppedCluster cluster;
    std::deque<HexCellEntityPtr> queue;
    cluster.Entities.push_back(remaining.front());
    queue.push_back(remaining.front());
    remaining.erase(remaining.begin());
    while (!queue.empty()) {
        const HexCellEntityPtr entity = queue.front();
        queue.pop_front();
        for (const HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(entity->CubePosition())) {
            auto member = std::find(remaining.begin(), remaining.end(), neighbour);
            if (member != remaining.end()) {
                remaining.erase(member);
                cluster.Entities.push_back(neighbour);
                queue.push_back(neighbour);
            } else if (!Contains(cluster.Entities, neighbour) && !Contains(cluster.AttachmentsToRack, neighbour)) {
                // Added once even if it touches several members: Release erases a single entry, so
                // a duplicate would keep the cluster waiting after its holder had gone.
                cluster.AttachmentsToRack.push_back(neighbour);
            }
        }
    }
    droppedClusters_.push_back(std::move(cluster));
}

void DroppingVfxManager::OnKill(const signals::EntityViewKillSignal& signal) { Release(signal.Entity); }
void DroppingVfxManager::OnDrop(const signals::EntityViewDropSignal& signal) { Release(signal.Entity); }

// One holder can support several clusters, so the scan goes on after a match.
void DroppingVfxManager::Release(const HexCellEntityPtr& holder) {
    if (holder == nullptr) return;
    // From the last cluster to the first; a drop inside the loop can shorten the list.
    for (std::size_t i = droppedClusters_.size(); i-- > 0;) {
        if (i >= droppedClusters_.size()) continue;
        auto& attachments = droppedClusters_[i].AttachmentsToRack;
        auto found = std::find(attachments.begin(), attachments.end(), holder);
        if (found == attachments.end()) continue;
        attachments.erase(found);
        // A cluster that never had holders waits for the drop step.
        if (attachments.empty()) DropCluster(i);
    }
}

void DroppingVfxManager::DropCluster(std::size_t index) {
    AnnounceEffect(DROP_CLUSTER_CHAIN_DURATION);
    // Moved out and erased first, because a drop below can release other clusters and change the
    // list, which would invalidate a reference or index into it. If another cluster hangs only on
    // this one's first entity, it falls before this one's second entity.
    const DroppedCluster cluster = std::move(droppedClusters_[index]);
    droppedClusters_.erase(droppedClusters_.begin() + static_cast<std::ptrdiff_t>(index));
    for (const HexCellEntityPtr& entity : cluster.Entities) Drop(entity);
}

// Looks at the members of waiting clusters, not at their holders.
bool DroppingVfxManager::HoldsEntity(const lib::rack::HexCellEntityPtr& entity) const {
    return std::any_of(droppedClusters_.begin(), droppedClusters_.end(), [&entity](const DroppedCluster& cluster) {
        return std::find(cluster.Entities.begin(), cluster.Entities.end(), entity) != cluster.Entities.end();
    });
}

void DroppingVfxManager::DropAllDisconnectedClusters() {
    for (std::size_t i = droppedClusters_.size(); i-- > 0;) {
        if (i >= droppedClusters_.size()) continue;
        if (droppedClusters_[i].AttachmentsToRack.empty()) DropCluster(i);
    }
}

void DroppingVfxManager::OnPlaybackFinished() {
    while (!droppedClusters_.empty()) DropCluster(droppedClusters_.size() - 1);
}

}  // namespace kq::qb::bubbleshooter::effects
