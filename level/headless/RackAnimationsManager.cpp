/*
 * Collects resolution reports into groups and replays them on a trigger. Reports gather in
 * openGroup_, CloseGroup moves them to groups_, and PlayNext schedules the front group, finishes
 * it, moves the camera and comes back until the queue is empty. playing_ stays set for that whole
 * run, so groups arriving meanwhile are played by it. Delayed steps are tied to lifetime_, because
 * they capture this object.
 */
#include "level/headless/RackAnimationsManager.hpp"

#include <algorithm>

#include "board/signals/RackResolvedSignal.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::systems::ResolutionSystemsManager;

RackAnimationsManager::RackAnimationsManager(di::SignalBus& signalBus, ResolutionSystemsManager& resolution,
                                             lib::rack::IGridManager& grid, IEntityViewManager& entityViews,
                                             const PresentationSettings& presentation, CameraRigManager& cameraRig)
    : signalBus_(signalBus), resolution_(resolution), grid_(grid), entityViews_(entityViews),
      presentation_(presentation), cameraRig_(cameraRig) {
    resolution_.SystemResolved().Subscribe(this, &RackAnimationsManager::OnSystemResolved);
    signalBus_.Subscribe<lib::rack::signals::RackResolvedSignal>(this, &RackAnimationsManager::OnRackResolved);
    signalBus_.Subscribe<signals::TriggerRackAnimationSignal>(this, &RackAnimationsManager::OnTriggerRackAnimation);
}

RackAnimationsManager::~RackAnimationsManager() { Dispose(); }

void RackAnimationsManager::Dispose() {
    // The destructor calls this too, so a second call must do nothing.
    if (disposed_) return;
    disposed_ = true;
    // Stops pending delayed steps from running on a disposed object.
    lifetime_.End();
    resolution_.SystemResolved().Unsubscribe(this, &RackAnimationsManager::OnSystemResolved);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<lib::rack::signals::RackResolvedSignal>(this, &RackAnimationsManager::OnRackResolved);
        signalBus_.TryUnsubscribe<signals::TriggerRackAnimationSignal>(this,
                                                                       &RackAnimationsManager::OnTriggerRackAnimation);
    }
}

// Two closed groups plus an open one holding three reports count as 3.
std::size_t RackAnimationsManager::PendingGroups() const { return groups_.size() + (openGroup_.empty() ? 0 : 1); }

void RackAnimationsManager::OnSystemResolved(lib::registry::TypeId system,
                                             const lib::rack::systems::ResolvedEntities& entities) {
    if (ResolutionSystemsManager::EmulationMode()) return;
    // Effect managers hear of a report as it is made, not when its group is played.
    for (IRackVfxManager* manager : vfxManagers_) manager->ProcessSystemResolveSignal(system, entities);
    openGroup_.push_back({system, entities});
}

void RackAnimationsManager::OnRackResolved() { CloseGroup(); }

void RackAnimationsManager::CloseGroup() {
    // A pass without reports adds no group, so playback spends no time on it.
    if (openGroup_.empty()) return;
    groups_.push_back(std::move(openGroup_));
    // A moved-from vector has unspecified contents; clearing it guarantees that the next group
    // starts empty.
    openGroup_.clear();
}

void RackAnimationsManager::OnTriggerRackAnimation() {
    // Takes in reports made since the last pass announcement, so they are part of this playback.
    CloseGroup();
    // Groups collected while a playback runs join it.
    if (playing_) return;
    if (groups_.empty()) {
        // Nothing to replay: the camera still shows where the board ends, without a wait.
        FollowRackEnd();
        rackAnimationFinished_.Invoke();
        return;
    }
    // Set before the event, so a trigger fired by one of its handlers returns early instead of
    // starting a second playback.
    playing_ = true;
    rackAnimationStarted_.Invoke();
    PlayNext();
}

void RackAnimationsManager::PlayNext() {
    if (groups_.empty()) {
        // Cleared before the event, so a handler can start a new playback.
        playing_ = false;
        rackAnimationFinished_.Invoke();
        return;
    }
    if (presentation_.IsInstant()) {
        // Every group ends in the next frame.
        presentation_.After(
            0.0f,
            [this] {
                while (!groups_.empty()) {
                    Group group = std::move(groups_.front());
                    // Removed before finishing, because signal handlers may queue further groups;
                    // the loop then drains those as well.
                    groups_.pop_front();
                    FinishGroup(group);
                }
                FollowRackEnd();
                PlayNext();
            },
            lifetime_.Token());
        return;
    }
    presentation_.After(
        presentation_.rackAnimationGroupDuration,
        [this] {
            Group group = std::move(groups_.front());
            groups_.pop_front();
            FinishGroup(group);
            const float scroll = FollowRackEnd();
            // A negligible scroll continues at once, since even a zero delay would cost a frame.
            // With a 0.3 s group and a 0.5 s scroll, the next group starts about 0.8 s after this
            // one did.
            if (scroll < 0.01f) {
                PlayNext();
                return;
            }
            presentation_.After(scroll, [this] { PlayNext(); }, lifetime_.Token());
        },
        lifetime_.Token());
}

float RackAnimationsManager::FollowRackEnd() {
    if (cameraRig_.GetCameraRigView() == nullptr) return 0.0f;
    if (presentation_.IsInstant()) {
        cameraRig_.SetPosition(cameraRig_.CalculateCameraPositionForRow(grid_.CurrentLowestRow()));
        return 0.0f;
    }
    return cameraRig_.MoveToRackEnd(nullptr);
}

void RackAnimationsManager::FinishGroup(const Group& group) {
    // An entity reported by several rules of the group ends its view once.
    std::vector<lib::rack::HexCellEntityPtr> ended;
    for (const Report& report : group) {
        for (const auto& entity : report.Entities) {
            if (!entity || std::find(ended.begin(), ended.end(), entity) != ended.end()) continue;
            // An entity still in its own cell keeps its view; an empty cell or another occupant
            // means it has left the board.
            if (grid_.GetEntity(entity->OffsetPosition()) == entity) continue;
            ended.push_back(entity);
        }
    }
    // The list is complete before the first signal, so handlers that change the grid cannot alter
    // which views end. If two rules report A, B and B, C, the signals are for A, B and C.
    for (const auto& entity : ended) {
        signalBus_.Fire<signals::DestroyViewSignal>(signals::DestroyViewSignal{entity});
        // Removed after the signal, so listeners run while the view is still registered.
        entityViews_.RemoveView(entity);
    }
}

}  // namespace kq::qb::bubbleshooter
