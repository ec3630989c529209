#pragma once
// The escort object of an escort level: it queues the paths it is sent (EscortObjectMovementSignal),
// flies them one after another on a path tween (straight segments, duration min(0.15 s per
// waypoint, 3 s)), turns along the way, reports each waypoint it passes
// (EscortObjectWaypointChangedSignal) and, once the queue is empty, that it stands still
// (EscortObjectMovementCompleteSignal). A path of 2 or more waypoints plays a fly sound by its
// length ("tovik_fly_short" up to 3, "tovik_fly_medium" 4 to 7, "tovik_fly_long" from 8) and sets
// the animator's "State" to Moving. GhostMode greys it out while a shot is aimed at its cell: each
// ghosting renderer gets the colour through its own property block ("_Color").
#include <cstddef>
#include <deque>
#include <vector>

#include "level/services/IEscortObjectView.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::view {

class EscortObjectView final : public engine::Component, public bubbleshooter::IEscortObjectView {
public:
    using InjectMembers = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus);

    float movementDurationPerWaypoint = 0.15f;
    float minMovementDuration = 0.8f;  // kept with the data; the move duration does not use it
    float maxMovementDuration = 3.0f;
    tween::Ease easing = tween::Ease::Linear;
    engine::Vector3 startPosition{0.0f, 12.0f, 0.0f};
    // Off: the object keeps the place its template and parent give it (the level reads the escort's
    // start cell from that place, so a level's templates turn this off).
    bool placeAtStartPosition = true;
    engine::Color regularColor = engine::Color::White();
    engine::Color ghostingColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<render::Renderer*> ghostingRenderers;
    anim::AnimatorComponent* animator = nullptr;

    void GhostMode(bool active) override;
    void PlayHighFiveAnimation() override;
    void SetAnimationState(int stateIndex);
    bool IsMoving() const { return isMoving_; }
    std::size_t QueuedPaths() const { return moveQueue_.size(); }
    // The duration of a path of that many waypoints.
    float MoveDuration(std::size_t waypoints) const;
    // The sound of a path of that many waypoints (2 or more).
    static const char* FlySound(std::size_t waypoints);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { moveTween_.Kill(); }

private:
    void OnWaypointSignal(const lib::bubbleshooter::signals::EscortObjectMovementSignal& signal);
    void ExecuteMove();
    void OnMoveFinished();
    void OnMovementComplete();
    void OnWaypointChanged(int index);
    void LookAtWaypoint(engine::Vector3 point);

    di::SignalBus* signalBus_ = nullptr;
    int32_t highFiveHash_ = 0;
    int32_t stateHash_ = 0;
    std::vector<engine::Vector3> waypoints_;
    std::vector<engine::Vector2Int> cellWaypoints_;
    std::deque<lib::bubbleshooter::signals::EscortObjectMovementSignal> moveQueue_;
    bool isMoving_ = false;
    tween::Tween moveTween_;
};

}  // namespace kq::qb::view
