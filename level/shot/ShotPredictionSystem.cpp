/*
 * Turns an aiming sample into a shot or a cancellation. OnAimingSignal calls CalculateShot, which
 * takes a waypoint list, has CalculatePath cast from point to point through the collider set, and
 * then has FindLandingPosition pick a cell. The path is traced in the colliders' shifted space,
 * while cells are chosen in the grid's own space, so the shift is removed between the two steps.
 * CollidedEntity links them: set means the shot touched a board entity, null means it did not.
 */
#include "level/shot/ShotPredictionSystem.hpp"

#include <limits>
#include <sstream>
#include <string>

#include "board/components/TargetComponent.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::bubbleshooter {

namespace {

// Tolerance within which a border's contact normal counts as facing straight down (the ceiling).
constexpr float kCeilingTolerance = 1e-5f;
// Lists kept for reuse; more are made only while shot models hold all of them.
constexpr std::size_t kReusedWaypointLists = 4;

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }
// Puts a cast result at z 0, so every waypoint after the first lies in that plane, whatever the
// depth of the shooting point.
engine::Vector3 Deep(engine::Vector2 v) { return {v.x, v.y, 0.0f}; }

template <class T>
std::string Text(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Dereferences the entity unchecked; CalculateShot turns away a null one before any path or
// landing work.
bool IsTargeting(const rack::HexCellEntityPtr& entity) {
    return entity->HasComponent<rack::components::TargetComponent>();
}

}  // namespace

ShotPredictionSystem::ShotPredictionSystem(di::SignalBus& bus,
                                           const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                           const rack::IGridManager& grid, RackColliderSet& colliders)
    : bus_(bus), configuration_(configuration), grid_(grid), colliders_(colliders) {
    bus_.Subscribe<signals::AimingSignal>(this, &ShotPredictionSystem::OnAimingSignal);
}

ShotPredictionSystem::~ShotPredictionSystem() {
    // The bus was given this object's raw pointer, so the subscription must end before the object
    // does.
    bus_.TryUnsubscribe<signals::AimingSignal>(this, &ShotPredictionSystem::OnAimingSignal);
}

void ShotPredictionSystem::OnAimingSignal(const signals::AimingSignal& signal) {
    if (std::optional<EntityShotModel> shot = CalculateShot(signal.AimModel)) {
        bus_.Fire(signals::ShotPredictionSignal{std::move(*shot)});
    } else {
        bus_.Fire(signals::AimingCancelledSignal{});
    }
}

std::shared_ptr<EntityShotModel::WaypointList> ShotPredictionSystem::AcquireWaypoints() {
    for (auto& list : waypointLists_) {
        // A count of 1 means only the pool still holds the list. A shot that failed has released
        // its list too, possibly half filled, hence the clear, which keeps the capacity.
        if (list.use_count() == 1) {
            list->clear();
            return list;
        }
    }
    auto list = std::make_shared<EntityShotModel::WaypointList>();
    // The longest path is the start plus one point for each of 50 bounces, 51 in all, so the list
    // never regrows while it is filled.
    list->reserve(MAX_BOUNCES + 2);
    if (waypointLists_.size() < kReusedWaypointLists) {
        waypointLists_.push_back(list);
    }
    return list;
}

std::optional<EntityShotModel> ShotPredictionSystem::CalculateShot(const AimModel& aim) {
    if (aim.Entity() == nullptr) {
        return std::nullopt;
    }
    EntityShotModel shot{aim.Entity(), nullptr, {0, 0}, AcquireWaypoints()};
    if (!CalculatePath(aim, shot)) {
        return std::nullopt;
    }
    // The landing step measures from the last waypoint to unshifted cell centres, so the shift has
    // to come off first. The path was cast with it added.
    if (aim.RackShift() != engine::Vector3{}) {
        for (engine::Vector3& waypoint : *shot.Waypoints) {
            waypoint -= aim.RackShift();
        }
    }
    if (!FindLandingPosition(aim, shot)) {
        return std::nullopt;
    }
    return shot;
}

bool ShotPredictionSystem::CalculatePath(const AimModel& aim, EntityShotModel& shot) {
    colliders_.Synchronise();
    EntityShotModel::WaypointList& waypoints = *shot.Waypoints;
    waypoints.push_back(aim.ShootingPoint() + aim.RackShift());

    // A targeting shot is cast with the power-up's radius, others with the bubble's, and both are
    // scaled by the same multiplier.
    const float radius = (IsTargeting(aim.Entity()) ? configuration_.PowerUpRadius() : configuration_.BubbleRadius()) *
                         configuration_.ShotEntityRadiusMultiplier();
    const auto layerMask = static_cast<std::uint32_t>(configuration_.LayersToDetectCollisionsIn());
    engine::Vector2 direction = Flat(aim.Direction());
    int bounces = 0;
    while (true) {
        const engine::Vector2 origin = Flat(waypoints.back());
        const std::optional<physics2d::CircleCastHit> hit =
            colliders_.CircleCast(origin, radius, direction, layerMask);
        if (!hit) {
            engine::Log::Warning(Format(std::string("Shot prediction system: CircleCast ({0} radius) from {1} in {2}") +
                                            "direction didn't hit any object.",
                                        radius, Text(origin), Text(direction)));
            return false;
        }
        if (hit->layer == configuration_.EntitiesInRackLayer()) {
            waypoints.push_back(Deep(hit->centroid));
            const std::optional<RackColliderSet::ObjectInfo> object = colliders_.Describe(hit->collider);
            // The collider's centre identifies the touched cell. The centroid is where the shot's
            // own centre stopped, beside that cell, and serves only when the set cannot describe
            // the collider.
            const engine::Vector3 objectPosition = object ? object->Position : Deep(hit->centroid);
            const engine::Vector2Int cell = grid_.ConvertWorldToOffsetCoordinates(objectPosition - aim.RackShift());
            rack::HexCellEntityPtr entity = grid_.GetEntity(cell);
            if (entity == nullptr) {
                engine::Log::Warning(Format("Shot prediction system: No entity found for {0} grid coordinates.", Text(cell)));
                return false;
            }
            shot.CollidedEntity = std::move(entity);
            return true;
        }
        if (hit->layer != configuration_.BorderLayer()) {
            const std::optional<RackColliderSet::ObjectInfo> object = colliders_.Describe(hit->collider);
            engine::Log::Warning(Format("Shot prediction system: CircleCasted to unknown object - {0}.",
                                        object ? object->Name : Text(hit->collider)));
            return false;
        }
        // A ceiling hit ends the path with CollidedEntity still null, which sends the landing step
        // to row 0. A side wall's normal is horizontal and falls through to the bounce.
        if ((hit->normal - engine::Vector2{0.0f, -1.0f}).Magnitude() < kCeilingTolerance) {
            waypoints.push_back(Deep(hit->centroid));
            return true;
        }
        // The point is moved off the wall along its normal, so the next cast does not start in
        // contact with the wall just hit.
        waypoints.push_back(Deep(hit->centroid + hit->normal * configuration_.BorderSafeDistance()));
        // Mirrors the direction about the wall. With direction (0.6, 0.8) and normal (-1, 0) the
        // dot product is -0.6, and the result is (-0.6, 0.8).
        direction = direction - hit->normal * (2.0f * engine::Vector2::Dot(direction, hit->normal));
        if (++bounces >= MAX_BOUNCES) {
            return true;
        }
    }
}

bool ShotPredictionSystem::FindLandingPosition(const AimModel& aim, EntityShotModel& shot) {
    // A targeting shot takes the cell of the entity it touched, occupied or not, and needs no free
    // neighbour. If it touched none, the landing cell stays at the (0, 0) set in CalculateShot.
    if (IsTargeting(aim.Entity())) {
        if (shot.CollidedEntity != nullptr) {
            shot.LandingGridCoord = shot.CollidedEntity->OffsetPosition();
        }
        return true;
    }
    candidates_.clear();
    if (shot.CollidedEntity != nullptr) {
        for (const engine::Vector2Int& cell : grid_.GetNeighboursOffsetCoords(shot.CollidedEntity->CubePosition(), 1, true)) {
            candidates_.push_back(cell);
        }
    } else {
        // With no entity touched, the shot can attach only to an empty cell of the top row. A full
        // row leaves no candidates, and the sample is cancelled.
        for (int column = 0; column < configuration_.MaxColumns(); ++column) {
            if (grid_.GetEntity(engine::Vector2Int{column, 0}) == nullptr) {
                candidates_.push_back({column, 0});
            }
        }
    }
    if (candidates_.empty()) {
        return false;
    }
    shot.LandingGridCoord = ChooseClosestGridCoordinate(candidates_, shot.Waypoints->back());
    return true;
}

engine::Vector2Int ShotPredictionSystem::ChooseClosestGridCoordinate(const std::vector<engine::Vector2Int>& candidates,
                                                                     engine::Vector3 point) const {
    // Needs at least one candidate, which FindLandingPosition checks before calling.
    engine::Vector2Int best = candidates.front();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Vector2Int& candidate : candidates) {
        const float distance = engine::Vector3::Distance(grid_.ConvertOffsetToWorldCoordinates(candidate), point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

}  // namespace kq::lib::bubbleshooter
