#include "presentation/animation/RackAnimationsManager.hpp"

#include <algorithm>
#include <string>

#include "foundation/registry/RegisterInjectable.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/animation/RackAnimationGroupCustomFactory.hpp"

namespace kq::qb::bubbleshooter::animation {

using lib::rack::systems::ResolutionSystemsManager;
using lib::bubbleshooter::signals::TriggerRackAnimationSignal;

RackAnimationsManager::RackAnimationsManager(di::Container& container, di::SignalBus& signalBus,
                                             lib::configuration::ConfigsProvider& configs,
                                             ResolutionSystemsManager& resolution)
    : container_(container),
      rackAnimationConfiguration_(LoadRackAnimationConfiguration(configs, lib::registry::BoundRegistry(container))),
      signalBus_(signalBus), resolutionSystemsManager_(resolution) {
    signalBus_.Subscribe<TriggerRackAnimationSignal>(this, &RackAnimationsManager::StartRackAnimations);
    resolutionSystemsManager_.SystemResolved().Subscribe(this, &RackAnimationsManager::CollectResolutionSystemsData);
    subscribed_ = true;
}

RackAnimationsManager::~RackAnimationsManager() { Disable(); }

void RackAnimationsManager::Disable() {
    if (!subscribed_) return;
    subscribed_ = false;
    resolutionSystemsManager_.SystemResolved().Unsubscribe(this, &RackAnimationsManager::CollectResolutionSystemsData);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<TriggerRackAnimationSignal>(this, &RackAnimationsManager::StartRackAnimations);
    }
}

void RackAnimationsManager::CollectResolutionSystemsData(lib::registry::TypeId resolvedSystem,
                                                         const lib::rack::systems::ResolvedEntities& entities) {
    // A prediction's reports are not the board's: nothing hears them and nothing is replayed.
    if (ResolutionSystemsManager::EmulationMode()) return;
    for (IRackVfxManager* manager : rackVfxManagers_) manager->ProcessSystemResolveSignal(resolvedSystem, entities);
    if (entities.empty() || rackAnimationConfiguration_->IgnoredSystems().contains(resolvedSystem)) return;
    if (currentAnimationGroup_ == nullptr) {
        currentAnimationGroup_ = &GroupFactory().Create();
        animationGroups_.push_back(currentAnimationGroup_);
    }
    currentAnimationGroup_->AddResolutionData(resolvedSystem, entities);
}

RackAnimationGroup::Factory& RackAnimationsManager::GroupFactory() {
    if (rackAnimationGroupFactory_ == nullptr) rackAnimationGroupFactory_ = &container_.Resolve<RackAnimationGroup::Factory>();
    return *rackAnimationGroupFactory_;
}

bool RackAnimationsManager::HeldByAnEffectManager(const lib::rack::HexCellEntityPtr& entity) const {
    return std::any_of(rackVfxManagers_.begin(), rackVfxManagers_.end(),
                       [&entity](const IRackVfxManager* manager) { return manager->HoldsEntity(entity); });
}

void RackAnimationsManager::StartRackAnimations() {
    if (rackAnimationConfiguration_->enableLogging) {
        engine::Log::Info("Rack animation started with " + std::to_string(animationGroups_.size()) + " group(s).");
    }
    // A shot that reported nothing playable (a bubble that only sticks) still plays one empty
    // group: the steps that play for every group follow the board's end with the camera and drop
    // the clusters still waiting, so a row added below the screen is shown before the next aim.
    if (animationGroups_.empty() && !playing_) animationGroups_.push_back(&GroupFactory().Create());
    playingQueue_.insert(playingQueue_.end(), animationGroups_.begin(), animationGroups_.end());
    animationGroups_.clear();
    currentAnimationGroup_ = nullptr;
    // A running playback takes the new groups on; it raises the one Finished when it runs dry.
    if (playing_) return;
    playing_ = true;
    rackAnimationStarted_.Invoke();
    ProcessNextGroupInAnimationQueue();
}

void RackAnimationsManager::ProcessNextGroupInAnimationQueue() {
    if (playingNext_ >= playingQueue_.size()) {
        playingQueue_.clear();
        playingNext_ = 0;
        playing_ = false;
        rackAnimationFinished_.Invoke();
        return;
    }
    playingGroup_ = playingQueue_[playingNext_++];
    playingGroup_->Start([this] { OnGroupCompleted(); });
}

void RackAnimationsManager::OnGroupCompleted() {
    RackAnimationGroup* group = playingGroup_;
    playingGroup_ = nullptr;
    if (group != nullptr) group->Dispose();
    ProcessNextGroupInAnimationQueue();
}

}  // namespace kq::qb::bubbleshooter::animation
