/*
 * Tries the shot in the colour of each coloured neighbour of the landing cell and merges the
 * groups found into one list without duplicates. The whole search runs in an inner scope before
 * the first co_yield, so the shot does not carry a borrowed colour while the caller handles cells.
 * The member lists are shared by walks, which therefore must not overlap on one object.
 */
#include "level/highlighting/systems/MultiMatchingHighlightSystem.hpp"

#include "board/components/MultiMatchComponent.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

namespace {

// Takes the temporary colour off the shot when the computation leaves its scope by any path.
class TemporaryComponentGuard {
public:
    explicit TemporaryComponentGuard(rack::HexCellEntity& entity) : entity_(&entity) {}
    ~TemporaryComponentGuard() { Release(); }
    // A copy would remove the component a second time.
    TemporaryComponentGuard(const TemporaryComponentGuard&) = delete;
    TemporaryComponentGuard& operator=(const TemporaryComponentGuard&) = delete;
    void Release() {
        if (entity_ != nullptr) {
            entity_->RemoveComponent<rack::components::BubbleColorComponent>();
            // Cleared so that a later call, the destructor's included, does nothing.
            entity_ = nullptr;
        }
    }

private:
    rack::HexCellEntity* entity_;
};

}  // namespace

void MultiMatchingHighlightSystem::BFSColoredNeighbours(std::vector<rack::HexCellEntityPtr>& cluster,
                                                        const rack::HexCellEntityPtr& root,
                                                        engine::Vector2Int rootOffsetPosition, rack::BubbleColor color) {
    search_.Run(gridManager_, cluster, root, rootOffsetPosition, color);
}

utils::Generator<engine::Vector2Int> MultiMatchingHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                           const HighlightCoordinates&) {
    const rack::HexCellEntityPtr& shot = shotModel.ShotEntity;
    if (!shot->HasComponent<rack::components::MultiMatchComponent>()) {
        co_return;
    }
    const engine::Vector2Int landing = shotModel.LandingGridCoord;
    allClustersEntities_.clear();
    {
        // A multi-matcher has no colour of its own; one that somehow has one keeps it.
        const bool added = shot->AddComponent(temporaryColor_) != nullptr;
        TemporaryComponentGuard guard(*shot);
        if (!added) {
            guard.Release();
        }
        auto& color = *shot->GetComponent<rack::components::BubbleColorComponent>();
        const rack::BubbleColor ownColor = color.Color;
        for (const rack::HexCellEntityPtr& neighbour : gridManager_.GetNeighboursWithinRadius(landing, NEIGHBOURS_RADIUS)) {
            // A neighbour already in a merged group needs no search of its own. With A and B of
            // one colour and C of another, A's search finds shot, A and B, B is skipped, and C's
            // search adds C.
            if (neighbour == nullptr || ContainsEntity(allClustersEntities_, neighbour.get())) {
                continue;
            }
            const auto neighbourColor = neighbour->GetComponent<rack::components::BubbleColorComponent>();
            if (neighbourColor == nullptr) {
                continue;
            }
            color.Color = neighbourColor->Color;
            BFSColoredNeighbours(ourCluster_, shot, landing, color.Color);
            // The shot counts, so one matching neighbour is enough. A fogged neighbour leaves the
            // size at 1 and adds nothing.
            if (ourCluster_.size() >= static_cast<std::size_t>(MIN_CLUSTER_SIZE)) {
                for (const rack::HexCellEntityPtr& member : ourCluster_) {
                    if (!ContainsEntity(allClustersEntities_, member.get())) {
                        allClustersEntities_.push_back(member);
                    }
                }
            }
        }
        // temporaryColor_ is reused by later walks, so the borrowed colour must not stay in it.
        color.Color = ownColor;
        // The shot is in each group as root, but its cell is the landing cell, yielded last.
        std::erase(allClustersEntities_, shot);
    }
    for (std::size_t i = 0; i < allClustersEntities_.size(); ++i) {
        co_yield allClustersEntities_[i]->OffsetPosition();
    }
    if (!allClustersEntities_.empty()) {
        co_yield landing;
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems
