/*
 * Keeps colliders in reusable slots and answers circle queries over them. Adding, removing and
 * reshaping update the slots and the grid together, with the slot index serving as the grid entry.
 * A query draws a fresh stamp, then a visitor receives candidate entries, skips those already
 * stamped, filters by layer and runs the exact shape test. Even const queries write the shared
 * stamps, so two of them must not run on one World at the same time.
 */
#include "platform/physics2d/World.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/physics2d/ShapeCast.hpp"

namespace physics2d {
namespace {

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Callers run this before changing anything, so a throw leaves the world as it was. The layer
// range also keeps the shift in LayerBit within 32 bits.
void CheckCollider(const Shape& shape, int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::invalid_argument("physics2d: a collider's layer must be in 0-31");
    }
    if (!IsValid(shape)) {
        throw std::invalid_argument("physics2d: a collider's shape must be finite with no negative size");
    }
}

bool OnMask(uint32_t layerMask, int layer) { return (layerMask & LayerBit(layer)) != 0; }

}  // namespace

// Tests each offered collider once and keeps the nearest hit, the earlier-added one on a tie.
class World::CastVisitor final : public ICellVisitor {
public:
    // The slack is a thousandth of a cell: with cells of side 1 and a best hit at 2.0, Continue
    // still accepts a cell entered at 2.0005 but refuses one at 2.01.
    CastVisitor(const World& world, const CircleCastInput& input, uint32_t layerMask)
        : world_(world), input_(input), layerMask_(layerMask), stamp_(world.NextStamp()),
          slack_(1e-3 * world.grid_.CellSize()) {}

    void Visit(uint32_t entry) override {
        uint32_t& tested = world_.testedStamp_[entry];
        if (tested == stamp_) {
            return;
        }
        // Stamped before the filters, so a rejected entry is not examined again when another of
        // its cells is visited.
        tested = stamp_;
        const Slot& slot = world_.slots_[entry];
        // CircleCastAll offers freed slots too, so the alive test is needed here.
        if (!slot.alive || !OnMask(layerMask_, slot.layer)) {
            return;
        }
        const auto contact = CastCircle(slot.shape, input_);
        if (!contact) {
            return;
        }
        // Ties go by order, not by index, because a reused low slot may hold a newer collider.
        // With a best hit at 2.0 of order 5, another at 2.0 replaces it if its order is 3 but not
        // if it is 7.
        if (best_ && (contact->distance > best_->distance ||
                      (contact->distance == best_->distance && slot.order > bestOrder_))) {
            return;
        }
        best_ = CircleCastHit{{entry, slot.revision}, slot.layer,       slot.owner,       contact->centroid,
                              contact->point,         contact->normal, contact->distance};
        bestOrder_ = slot.order;
        input_.maxDistance = contact->distance;  // only as near or nearer can still win
    }

    // A cell entered beyond the best hit (with a margin for rounding) cannot hold a nearer one.
    bool Continue(double distance) override { return !best_ || !(best_->distance < distance - slack_); }

    const std::optional<CircleCastHit>& Best() const { return best_; }

private:
    const World& world_;
    CircleCastInput input_;
    uint32_t layerMask_;
    uint32_t stamp_;
    double slack_;
    std::optional<CircleCastHit> best_;
    uint64_t bestOrder_ = 0;
};

class World::OverlapVisitor final : public ICellVisitor {
public:
    OverlapVisitor(const World& world, engine::Vector2 center, float radius, uint32_t layerMask)
        : world_(world), center_(center), radius_(radius), layerMask_(layerMask), stamp_(world.NextStamp()) {}

    void Visit(uint32_t entry) override {
        uint32_t& tested = world_.testedStamp_[entry];
        if (tested == stamp_) {
            return;
        }
        tested = stamp_;
        const Slot& slot = world_.slots_[entry];
        // The cheap tests run first; once something is found, a collider added later cannot win
        // and skips the geometry test.
        if (!slot.alive || !OnMask(layerMask_, slot.layer) || (found_ && slot.order > foundOrder_) ||
            !OverlapsCircle(slot.shape, center_, radius_)) {
            return;
        }
        found_ = ColliderId{entry, slot.revision};
        foundOrder_ = slot.order;
    }
    // The answer is the lowest order, not the nearest, so any remaining cell may still hold it.
    bool Continue(double) override { return true; }

    const std::optional<ColliderId>& Found() const { return found_; }

private:
    const World& world_;
    engine::Vector2 center_;
    float radius_;
    uint32_t layerMask_;
    uint32_t stamp_;
    std::optional<ColliderId> found_;
    uint64_t foundOrder_ = 0;
};

World::World(float cellSize) : grid_(cellSize) {}

ColliderId World::Add(const Shape& shape, int layer, Owner owner) {
    CheckCollider(shape, layer);
    uint32_t index;
    if (!freeSlots_.empty()) {
        // Remove has already advanced this slot's revision, so ids of its former collider do not
        // match the new one.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Grows in step with slots_, since visitors index both by entry. NextStamp never returns
        // 0, so a new slot counts as untested.
        testedStamp_.push_back(0);
    }
    Slot& slot = slots_[index];
    slot.shape = shape;
    slot.owner = owner;
    slot.layer = layer;
    slot.order = nextOrder_++;
    slot.alive = true;
    grid_.Insert(index, Bounds(shape));
    ++count_;
    return {index, slot.revision};
}

bool World::Remove(ColliderId id) {
    Slot* slot = Find(id);
    if (!slot) {
        return false;
    }
    grid_.Remove(id.index);
    slot->alive = false;
    // Wrapping past the largest value would give 0, which is reserved for default ids, so the
    // count restarts at 1.
    if (++slot->revision == 0) {
        slot->revision = 1;
    }
    freeSlots_.push_back(id.index);
    --count_;
    return true;
}

// A stale id returns false before the shape is checked; only a live id can lead to a throw.
bool World::SetShape(ColliderId id, const Shape& shape) {
    Slot* slot = Find(id);
    if (!slot) {
        return false;
    }
    CheckCollider(shape, slot->layer);
    slot->shape = shape;
    grid_.Update(id.index, Bounds(shape));
    return true;
}

// The moved shape is a separate value, so SetShape can validate it before overwriting the stored
// one. A position that is not finite therefore throws for a live id.
bool World::MoveTo(ColliderId id, engine::Vector2 position) {
    const Slot* slot = Find(id);
    return slot && SetShape(id, physics2d::MovedTo(slot->shape, position));
}

// The grid needs no update because layers are compared only when a query visits the slot.
bool World::SetLayer(ColliderId id, int layer) {
    Slot* slot = Find(id);
    if (!slot) {
        return false;
    }
    CheckCollider(slot->shape, layer);
    slot->layer = layer;
    return true;
}

// Going through Remove makes every outstanding id stale and queues the slots for reuse. The slot
// array keeps its size, so the loop bound holds.
void World::Clear() {
    for (uint32_t index = 0; index < slots_.size(); ++index) {
        if (slots_[index].alive) {
            Remove({index, slots_[index].revision});
        }
    }
}

World::Slot* World::Find(ColliderId id) {
    return const_cast<Slot*>(static_cast<const World*>(this)->Find(id));
}

const World::Slot* World::Find(ColliderId id) const {
    if (id.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[id.index];
    return slot.alive && slot.revision == id.revision ? &slot : nullptr;
}

bool World::Contains(ColliderId id) const { return Find(id) != nullptr; }

// The pointer refers to the slot itself: Add may reallocate the slots and leave it dangling, and
// SetShape changes what it shows.
const Shape* World::GetShape(ColliderId id) const {
    const Slot* slot = Find(id);
    return slot ? &slot->shape : nullptr;
}

std::optional<int> World::GetLayer(ColliderId id) const {
    const Slot* slot = Find(id);
    return slot ? std::optional<int>(slot->layer) : std::nullopt;
}

std::optional<Owner> World::GetOwner(ColliderId id) const {
    const Slot* slot = Find(id);
    return slot ? std::optional<Owner>(slot->owner) : std::nullopt;
}

// After a wrap, old marks could equal new stamps and hide colliders from a query, so all marks are
// cleared and counting resumes at 1.
uint32_t World::NextStamp() const {
    if (++stamp_ == 0) {
        std::fill(testedStamp_.begin(), testedStamp_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

namespace {

// The narrow-phase input for a query, or none when the query cannot hit anything.
std::optional<CircleCastInput> CastInputOf(const CircleCastQuery& query) {
    const float length = std::sqrt(engine::Vector2::Dot(query.direction, query.direction));
    // The negated comparisons also reject NaN. An infinite maxDistance is accepted.
    if (!Finite(query.origin) || !(length > 0.0f) || !std::isfinite(length) || !(query.radius >= 0.0f) ||
        !std::isfinite(query.radius) || !(query.maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    // Distances are in world units whatever the length of the direction: (3,4) has length 5 and
    // becomes (0.6,0.8).
    return CircleCastInput{query.origin, query.radius, query.direction / length, query.maxDistance};
}

}  // namespace

std::optional<CircleCastHit> World::CircleCast(engine::Vector2 origin, float radius, engine::Vector2 direction,
                                               float maxDistance, uint32_t layerMask) const {
    return CircleCast(CircleCastQuery{origin, radius, direction, maxDistance, layerMask});
}

std::optional<CircleCastHit> World::CircleCast(const CircleCastQuery& query) const {
    const auto input = CastInputOf(query);
    if (!input || count_ == 0) {
        return std::nullopt;
    }
    CastVisitor visitor(*this, *input, query.layerMask);
    grid_.Sweep(input->origin, input->direction, input->radius, input->maxDistance, visitor);
    return visitor.Best();
}

std::optional<CircleCastHit> World::CircleCastAll(const CircleCastQuery& query) const {
    const auto input = CastInputOf(query);
    if (!input) {
        return std::nullopt;
    }
    CastVisitor visitor(*this, *input, query.layerMask);
    // The same visitor applies the same tie rule, so slot order does not affect the result.
    for (uint32_t index = 0; index < slots_.size(); ++index) {
        visitor.Visit(index);
    }
    return visitor.Best();
}

std::optional<ColliderId> World::OverlapCircle(engine::Vector2 center, float radius, uint32_t layerMask) const {
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius) || count_ == 0) {
        return std::nullopt;
    }
    OverlapVisitor visitor(*this, center, radius, layerMask);
    const engine::Vector2 extent{radius, radius};
    // The square only gathers candidates. For radius 1 at the origin it covers (0.9,0.9), but a
    // zero-radius circle there is about 1.27 away and OverlapsCircle rejects it.
    grid_.Query(Aabb{center - extent, center + extent}, visitor);
    return visitor.Found();
}

}  // namespace physics2d
