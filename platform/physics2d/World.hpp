#pragma once
// A world of colliders (circles, axis-aligned boxes, segments) on engine layers, queried by
// circle casts and circle overlaps. Colliders are added, moved and removed in constant time
// (plus the grid cells they cover); queries allocate nothing once the world is built.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/physics2d/CellGrid.hpp"
#include "platform/physics2d/ColliderId.hpp"
#include "platform/physics2d/Shape.hpp"

namespace physics2d {

// Whatever the caller uses to find its own object from a collider (an entity id, a pointer).
using Owner = uint64_t;

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// A bit per engine layer: bit n set means layer n is searched.
constexpr uint32_t LayerBit(int layer) { return uint32_t{1} << layer; }

struct CircleCastHit {
    ColliderId collider;
    int layer = 0;
    Owner owner = 0;
    // Centre of the moving circle at the contact.
    engine::Vector2 centroid;
    // The point of the collider that the circle touches.
    engine::Vector2 point;
    // Unit normal of the collider's surface at the contact, pointing away from it.
    engine::Vector2 normal;
    // How far the circle travelled before the contact.
    float distance = 0.0f;
};

struct CircleCastQuery {
    engine::Vector2 origin;
    float radius = 0.0f;
    // Any length but zero; casts use its unit vector.
    engine::Vector2 direction;
    float maxDistance = std::numeric_limits<float>::infinity();
    uint32_t layerMask = kAllLayers;
};

class World {
public:
    // cellSize: the broad phase's cell side; about the size of the typical collider is best.
    explicit World(float cellSize = 1.0f);

    // Adds a collider; throws std::invalid_argument for a layer outside 0-31 or an invalid shape.
    ColliderId Add(const Shape& shape, int layer, Owner owner = 0);
    // Removes the collider; false when the id is stale.
    bool Remove(ColliderId id);
    // Replaces the collider's shape (moving or resizing it); false when the id is stale.
    bool SetShape(ColliderId id, const Shape& shape);
    // Moves the collider's reference point (centre, or a segment's midpoint) to position.
    bool MoveTo(ColliderId id, engine::Vector2 position);
    bool SetLayer(ColliderId id, int layer);
    void Clear();

    // True while the id names a collider of this world.
    bool Contains(ColliderId id) const;
    const Shape* GetShape(ColliderId id) const;
    std::optional<int> GetLayer(ColliderId id) const;
    std::optional<Owner> GetOwner(ColliderId id) const;
    size_t Count() const { return count_; }

    // The first collider on a layer of layerMask that a circle of radius moving from origin along
    // direction meets within maxDistance. A collider overlapping the circle at the start is hit at
    // distance 0 (centroid at the origin, normal opposite to the direction); one only touching it is
    // not. Equal distances go to the collider added first. None for a zero or non-finite direction,
    // a negative radius or a negative maxDistance.
    std::optional<CircleCastHit> CircleCast(engine::Vector2 origin, float radius, engine::Vector2 direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            uint32_t layerMask = kAllLayers) const;
    std::optional<CircleCastHit> CircleCast(const CircleCastQuery& query) const;
    // The collider added first among those on layerMask that overlap the circle (touching is not overlapping).
    std::optional<ColliderId> OverlapCircle(engine::Vector2 center, float radius,
                                            uint32_t layerMask = kAllLayers) const;

    // The same casts without the broad phase: every collider is tested. For checks and tests.
    std::optional<CircleCastHit> CircleCastAll(const CircleCastQuery& query) const;

private:
    struct Slot {
        Shape shape;
        Owner owner = 0;
        // Position in the order of additions; breaks ties between equal distances.
        uint64_t order = 0;
        uint32_t revision = 1;
        int layer = 0;
        bool alive = false;
    };
    class CastVisitor;
    class OverlapVisitor;

    Slot* Find(ColliderId id);
    const Slot* Find(ColliderId id) const;
    // A fresh stamp for one query; a slot tested in this query carries it.
    uint32_t NextStamp() const;

    CellGrid grid_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextOrder_ = 0;
    size_t count_ = 0;
    // Per-slot stamp of the last query that tested it, so a collider in several cells is tested once.
    mutable std::vector<uint32_t> testedStamp_;
    mutable uint32_t stamp_ = 0;
};

}  // namespace physics2d
