#pragma once
// One group an effect manager remembers between the board's resolution and its replay: the centre
// entity, every added entity in order of addition, and the same entities grouped by their distance
// (ring) from the centre, the rings enumerating in the order they were first added.
#include <utility>
#include <vector>

#include "board/entities/HexCellEntity.hpp"

namespace kq::qb::bubbleshooter::effects {

class EntitiesDistanceData {
public:
    using Ring = std::pair<int, std::vector<lib::rack::HexCellEntityPtr>>;

    explicit EntitiesDistanceData(lib::rack::HexCellEntityPtr centralEntity) : centralEntity_(std::move(centralEntity)) {}

    void AddEntity(int distance, const lib::rack::HexCellEntityPtr& entity) {
        entities_.push_back(entity);
        for (Ring& ring : entitiesByDistance_) {
            if (ring.first == distance) {
                ring.second.push_back(entity);
                return;
            }
        }
        entitiesByDistance_.push_back({distance, {entity}});
    }

    const lib::rack::HexCellEntityPtr& CentralEntity() const { return centralEntity_; }
    const std::vector<lib::rack::HexCellEntityPtr>& Entities() const { return entities_; }
    // Rings in order of first addition; each ring's entities in order of addition.
    const std::vector<Ring>& EntitiesByDistance() const { return entitiesByDistance_; }
    // The entities of that ring, or null when the group has none at that distance.
    const std::vector<lib::rack::HexCellEntityPtr>* AtDistance(int distance) const {
        for (const Ring& ring : entitiesByDistance_) {
            if (ring.first == distance) return &ring.second;
        }
        return nullptr;
    }
    int LargestDistance() const {
        int largest = 0;
        for (const Ring& ring : entitiesByDistance_) largest = ring.first > largest ? ring.first : largest;
        return largest;
    }

private:
    lib::rack::HexCellEntityPtr centralEntity_;
    std::vector<lib::rack::HexCellEntityPtr> entities_;
    std::vector<Ring> entitiesByDistance_;
};

}  // namespace kq::qb::bubbleshooter::effects
