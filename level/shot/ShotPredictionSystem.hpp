#pragma once
// Turns every aiming sample into a predicted shot: the path the bubble flies, bouncing off the side
// walls, the board entity it touches (or the ceiling) and the cell where it comes to rest. Answers
// each AimingSignal at once with ShotPredictionSignal, or AimingCancelledSignal when the sample gives
// no shot. The casts run against the board's collider set, brought up to date first.
//
// Nothing is allocated per sample once warm: the candidate list is reused, and a waypoint list is
// reused once no shot model holds it any more.
#include <memory>
#include <optional>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/IGridManager.hpp"
#include "level/shot/AimModel.hpp"
#include "level/shot/EntityShotModel.hpp"
#include "level/shot/RackColliderSet.hpp"
#include "level/signals/AimingSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter {

class ShotPredictionSystem {
public:
    static constexpr int MAX_BOUNCES = 50;

    // Subscribes to AimingSignal on bus (which must declare the shot signals) until destroyed.
    ShotPredictionSystem(di::SignalBus& bus, const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                         const rack::IGridManager& grid, RackColliderSet& colliders);
    ~ShotPredictionSystem();
    ShotPredictionSystem(const ShotPredictionSystem&) = delete;
    ShotPredictionSystem& operator=(const ShotPredictionSystem&) = delete;

    void OnAimingSignal(const signals::AimingSignal& signal);

    // The predicted shot of the sample, or none when it gives no shot.
    std::optional<EntityShotModel> CalculateShot(const AimModel& aim);
    // Fills the shot's waypoints and collided entity; false when the path fails.
    bool CalculatePath(const AimModel& aim, EntityShotModel& shot);
    // Sets the shot's landing cell; false when there is no free cell to land in.
    bool FindLandingPosition(const AimModel& aim, EntityShotModel& shot);
    // The candidate whose cell centre is nearest to point; on a tie the earlier candidate.
    engine::Vector2Int ChooseClosestGridCoordinate(const std::vector<engine::Vector2Int>& candidates,
                                                   engine::Vector3 point) const;

private:
    std::shared_ptr<EntityShotModel::WaypointList> AcquireWaypoints();

    di::SignalBus& bus_;
    qb::bubbleshooter::BubbleShooterConfiguration configuration_;
    const rack::IGridManager& grid_;
    RackColliderSet& colliders_;
    std::vector<engine::Vector2Int> candidates_;
    std::vector<std::shared_ptr<EntityShotModel::WaypointList>> waypointLists_;
};

}  // namespace kq::lib::bubbleshooter
