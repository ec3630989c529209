#pragma once
// Replays each shot on the board. Every report of the resolution pass is handed at once to every
// registered effect manager (ignored and empty ones too), then, unless its rule is ignored or it
// holds no entity, collected into the current animation group, taken from the pool at the first
// such report after a playback started. On TriggerRackAnimationSignal the collected groups play one
// after another: RackAnimationStarted before the first, RackAnimationFinished after the last. When
// nothing was collected one empty group plays, so the steps every group plays (the camera following
// the board's end) run after every shot; its other steps decline. A trigger that arrives while a playback
// runs (a drop ordered by a game mode) adds its groups to the running playback, so Started and
// Finished still come once. Reports made in emulation mode (a prediction) are neither forwarded
// nor collected.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "board/resolution/ResolutionSystemsManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/headless/IRackVfxManager.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "presentation/animation/RackAnimationConfiguration.hpp"
#include "presentation/animation/RackAnimationGroup.hpp"

namespace kq::qb::bubbleshooter::animation {

class RackAnimationsManager final : public IRackAnimationsManager, public IRackVfxRegistry, public di::IDisposable {
public:
    // The group pool is taken from the container at the first playable report: its groups' steps
    // need effect managers that register here when they are made.
    using Inject = di::Deps<di::Container&, di::SignalBus&, lib::configuration::ConfigsProvider&,
                            lib::rack::systems::ResolutionSystemsManager&>;
    using Interfaces = di::Interfaces<IRackAnimationsManager, IRackVfxRegistry, di::IDisposable>;

    RackAnimationsManager(di::Container& container, di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configs,
                          lib::rack::systems::ResolutionSystemsManager& resolution);
    ~RackAnimationsManager() override;
    RackAnimationsManager(const RackAnimationsManager&) = delete;
    RackAnimationsManager& operator=(const RackAnimationsManager&) = delete;

    void RegisterRackVfxManager(IRackVfxManager& manager) override { rackVfxManagers_.push_back(&manager); }

    ::input::Event<>& RackAnimationStarted() override { return rackAnimationStarted_; }
    ::input::Event<>& RackAnimationFinished() override { return rackAnimationFinished_; }

    void CollectResolutionSystemsData(lib::registry::TypeId resolvedSystem,
                                      const lib::rack::systems::ResolvedEntities& entities);
    void StartRackAnimations();
    // Stops listening to the reports and the trigger.
    void Disable();
    void Dispose() override { Disable(); }

    bool IsPlaying() const { return playing_; }
    // Groups collected for the next playback.
    std::size_t QueuedGroups() const { return animationGroups_.size(); }
    // The configuration, read and resolved once, when the level made this manager.
    const RackAnimationConfiguration& Configuration() const { return *rackAnimationConfiguration_; }
    // Whether a registered effect manager still keeps the entity for an effect it plays later.
    bool HeldByAnEffectManager(const lib::rack::HexCellEntityPtr& entity) const;

private:
    // The group pool's maker, taken from the container on first use.
    RackAnimationGroup::Factory& GroupFactory();
    void ProcessNextGroupInAnimationQueue();
    void OnGroupCompleted();

    RackAnimationGroup* currentAnimationGroup_ = nullptr;
    std::vector<IRackVfxManager*> rackVfxManagers_;
    std::deque<RackAnimationGroup*> animationGroups_;
    // The groups of the running playback; those from playingNext_ on are not yet started. A vector
    // cleared when the playback ends keeps its storage, so playbacks allocate nothing.
    std::vector<RackAnimationGroup*> playingQueue_;
    std::size_t playingNext_ = 0;
    // The group now playing, for its completion (which captures only this manager).
    RackAnimationGroup* playingGroup_ = nullptr;
    di::Container& container_;
    RackAnimationGroup::Factory* rackAnimationGroupFactory_ = nullptr;
    std::shared_ptr<RackAnimationConfiguration> rackAnimationConfiguration_;
    di::SignalBus& signalBus_;
    lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager_;
    ::input::Event<> rackAnimationStarted_;
    ::input::Event<> rackAnimationFinished_;
    bool playing_ = false;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter::animation
