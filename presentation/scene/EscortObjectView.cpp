/*
 * Moves the escort object along queued paths and keeps its animation, colour, sound and lean in
 * step. A movement signal is queued and ExecuteMove starts a path only if none is flying; the
 * tween's callbacks then report waypoints and, at the end, start the next path or announce
 * completion. The flag isMoving_ guards this loop, while waypoints_ and cellWaypoints_ hold the
 * current path for the callbacks. Construct has to supply the bus before Start, which otherwise
 * subscribes to nothing.
 */
#include "presentation/scene/EscortObjectView.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/animation/AnimationUtils.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/signals/EscortObjectMovementCompleteSignal.hpp"
#include "level/signals/EscortObjectWaypointChangedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/scene/EscortAnimationParameters.hpp"

namespace kq::qb::view {
namespace {

namespace signals = lib::bubbleshooter::signals;
using bubbleshooter::EscortObjectAnimationParameters;
using bubbleshooter::EscortObjectAnimationStateIndex;

// 180 divided by pi, since atan2 returns radians.
constexpr float RadiansToDegrees = 57.29578f;

}  // namespace

void EscortObjectView::Construct(di::SignalBus& signalBus) { signalBus_ = &signalBus; }

void EscortObjectView::Awake() {
    // A template that names no animator uses its own object's.
    if (animator == nullptr) animator = GetGameObject().GetComponent<anim::AnimatorComponent>();
    if (placeAtStartPosition) GetTransform().SetPosition(startPosition);
    // Both hashes are 0 until this has run, so the animator setters depend on Awake coming first.
    auto hashes = lib::animation::AnimationUtils::CreateHashes<EscortObjectAnimationParameters>(
        bubbleshooter::EscortObjectAnimationParametersComparer{});
    highFiveHash_ = hashes[EscortObjectAnimationParameters::HighFive];
    stateHash_ = hashes[EscortObjectAnimationParameters::State];
}

void EscortObjectView::Start() {
    if (signalBus_ == nullptr) return;
    // The level bus ends with the scene; the token keeps a destroyed view from being called before.
    signalBus_->Subscribe<signals::EscortObjectMovementSignal>(
        this, [this, alive = Token()](const signals::EscortObjectMovementSignal& s) {
            if (alive.Alive()) OnWaypointSignal(s);
        });
}

// With the default values 8 waypoints take 1.2 seconds and 20 reach the 3 second cap; beyond that
// the time stays the same, so longer paths fly faster.
float EscortObjectView::MoveDuration(std::size_t waypoints) const {
    return std::min(movementDurationPerWaypoint * static_cast<float>(waypoints), maxMovementDuration);
}

const char* EscortObjectView::FlySound(std::size_t waypoints) {
    // The larger threshold is tested first, because 8 or more would also pass the check for 4.
    if (waypoints >= 8) return "tovik_fly_long";
    if (waypoints >= 4) return "tovik_fly_medium";
    return "tovik_fly_short";
}

void EscortObjectView::GhostMode(bool active) {
    // Set before the renderer check, so the animator changes state even when there is nothing to
    // tint.
    SetAnimationState(static_cast<int>(active ? EscortObjectAnimationStateIndex::Aiming : EscortObjectAnimationStateIndex::Idle));
    if (ghostingRenderers.empty()) {
        engine::Log::Error("No Mesh Renderers for EscortObjectView (" + GetGameObject().Name() + ")");
        return;
    }
    // Per-object values live in each renderer's own property block, never in a shared material.
    const engine::Color color = active ? ghostingColor : regularColor;
    for (render::Renderer* renderer : ghostingRenderers) {
        if (renderer == nullptr) continue;
        // The block is read, changed and written back, so that other properties already set in it
        // are kept.
        render::MaterialPropertyBlock block = renderer->PropertyBlock();
        block.SetColor(lib::utils::ShaderUtils::ColorPropertyId(), color);
        renderer->SetPropertyBlock(block);
    }
}

void EscortObjectView::PlayHighFiveAnimation() {
    if (animator != nullptr) animator->GetAnimator().SetTrigger(highFiveHash_);
}

void EscortObjectView::SetAnimationState(int stateIndex) {
    if (animator != nullptr) animator->GetAnimator().SetInteger(stateHash_, stateIndex);
}

void EscortObjectView::OnWaypointSignal(const signals::EscortObjectMovementSignal& signal) {
    // Queued even when the object stands still; ExecuteMove takes it straight out again in that
    // case, and otherwise it waits for OnMoveFinished.
    moveQueue_.push_back(signal);
    ExecuteMove();
}

void EscortObjectView::ExecuteMove() {
    if (moveQueue_.empty() || isMoving_) return;
    auto path = std::move(moveQueue_.front());
    moveQueue_.pop_front();
    isMoving_ = true;
    // Restores the regular colour and sets State to Idle. It has to come before the Moving state
    // below, which it would otherwise overwrite.
    GhostMode(false);
    // Kept in members because the waypoint callback reads them long after this method has returned
    // and the queue entry is gone.
    waypoints_ = std::move(path.Waypoints);
    cellWaypoints_ = std::move(path.CellWaypoints);
    auto& transform = GetTransform();
    moveTween_ = tween::Path([&transform] { return transform.Position(); },
                             [&transform](engine::Vector3 p) { transform.SetPosition(p); }, waypoints_,
                             MoveDuration(waypoints_.size()))
                     .SetEase(easing)
                     .SetLink(Token())
                     .OnComplete([this] { OnMoveFinished(); })
                     .OnWaypointChange([this](int index) { OnWaypointChanged(index); });
    // A path of fewer than two points has no waypoint 1 to turn to. It skips the turn, the sound
    // and the Moving state, but its tween is already set up and its completion is what clears
    // isMoving_.
    if (waypoints_.size() < 2) return;
    LookAtWaypoint(waypoints_[1]);
    if (signalBus_ != nullptr) signalBus_->Fire(lib::audio::PlayAudioEventSignal(FlySound(waypoints_.size()), 1.0f, false));
    SetAnimationState(static_cast<int>(EscortObjectAnimationStateIndex::Moving));
}

void EscortObjectView::OnMoveFinished() {
    // Cleared before the next start, or ExecuteMove would return at its guard and the queued paths
    // would never fly. Between queued paths no completion signal is fired and the animator is not
    // set to Idle from here.
    isMoving_ = false;
    if (!moveQueue_.empty()) {
        ExecuteMove();
        return;
    }
    OnMovementComplete();
}

void EscortObjectView::OnMovementComplete() {
    SetAnimationState(static_cast<int>(EscortObjectAnimationStateIndex::Idle));
    if (signalBus_ != nullptr) signalBus_->Fire(signals::EscortObjectMovementCompleteSignal{});
}

void EscortObjectView::OnWaypointChanged(int index) {
    // Index 0 has no previous waypoint, and an index past the end has no next one. Index 2, for
    // example, reports the step from waypoint 1 to waypoint 2.
    if (index <= 0 || static_cast<std::size_t>(index) >= waypoints_.size()) return;
    const auto i = static_cast<std::size_t>(index);
    signals::EscortObjectWaypointChangedSignal changed;
    changed.WaypointIndex = index;
    changed.PreviousWaypoint = waypoints_[i - 1];
    changed.NextWaypoint = waypoints_[i];
    // The cell list may be shorter than the waypoint list. With 5 waypoints and 3 cells, indexes 1
    // and 2 carry cells, while 3 and 4 are still reported with the cell fields left at their
    // defaults.
    if (i < cellWaypoints_.size()) {
        changed.PreviousCellWaypoint = cellWaypoints_[i - 1];
        changed.NextCellWaypoint = cellWaypoints_[i];
    }
    if (signalBus_ != nullptr) signalBus_->Fire(changed);
    LookAtWaypoint(waypoints_[i]);
}

void EscortObjectView::LookAtWaypoint(engine::Vector3 point) {
    // The difference of the two points' polar angles about the world origin (the board is
    // centred on x = 0): it only shapes the lean.
    const engine::Vector3 p = GetTransform().Position();
    // From (1, 1), at 45 degrees, towards (0, 2), at 90 degrees, the result is -45; a point on the
    // same ray from the origin gives 0.
    const float angle = (std::atan2(p.y, p.x) - std::atan2(point.y, point.x)) * RadiansToDegrees;
    // The rotation is replaced rather than added to, so leans do not build up from waypoint to
    // waypoint.
    GetTransform().SetLocalRotation(engine::Quaternion::Euler({0.0f, 0.0f, angle}));
}

}  // namespace kq::qb::view
