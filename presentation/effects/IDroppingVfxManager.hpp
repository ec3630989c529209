#pragma once
// What the board animations' last step asks of the falls of disconnected clusters: how many clusters
// are still waiting for their fall, and to drop all of them now.
namespace kq::qb::bubbleshooter {

class IDroppingVfxManager {
public:
    virtual ~IDroppingVfxManager() = default;
    virtual int ClustersCount() const = 0;
    virtual void DropAllDisconnectedClusters() = 0;
};

}  // namespace kq::qb::bubbleshooter
