#pragma once
// The level's services: the built ones (level selection and funnels, the main sequence's progress,
// the player's difficulty, seeds, the board's entity factory, colours and rules, score, clock and
// statistics) under the installers' names, and stand-ins of the rest: the board's services and views, the level
// state machine's managers, launcher, camera, the character in the level, and the pool of board
// animation groups.
#include <memory>

#include "apps/standins/StandIn.hpp"
#include "board/colors/ColorProvider.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"
#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/progress/PlayerSkillService.hpp"
#include "level/score/ScoreService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Factory.hpp"
#include "platform/di/MemoryPool.hpp"

namespace kq::standins {

namespace registry = kq::lib::registry;

// The level services already built, under the names the installers use.
using IFunnelProgressProvider = kq::qb::level::IFunnelProgressProvider;
using LevelSelectionService = kq::qb::level::LevelSelectionService;
using FunnelService = kq::qb::level::FunnelService;
using SeedProviderService = kq::qb::level::SeedProviderService;
using RackEntityFactory = kq::lib::rack::RackEntityFactory;
using IColorProvider = kq::lib::rack::IColorProvider;
using ColorProvider = kq::lib::rack::ColorProvider;
using IRackRandomizer = kq::lib::rack::IRackRandomizer;
using SimpleColorBubblesRandomizer = kq::lib::rack::SimpleColorBubblesRandomizer;
using IResolutionSystem = kq::lib::rack::systems::IResolutionSystem;
using ResolutionSystemFactory = kq::lib::rack::systems::ResolutionSystemFactory;
using ResolutionSystemsManager = kq::lib::rack::systems::ResolutionSystemsManager;
using BubbleShooterStatisticManager = kq::qb::bubbleshooter::BubbleShooterStatisticManager;
using LevelTimeManager = kq::qb::bubbleshooter::LevelTimeManager;
using ScoreService = kq::qb::bubbleshooter::score::ScoreService;
using PlayerProgressService = kq::qb::level::PlayerProgressService;
using PlayerSkillService = kq::qb::level::PlayerSkillService;

// Stands in for the board service.
class RackService final : public StandIn<RackService>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    RackService() : StandIn("the board service") {}
};

// Stands in for the board's views.
class RackViewManager final : public StandIn<RackViewManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    RackViewManager() : StandIn("the board's views") {}
};

// Stands in for the board's animations.
class RackAnimationsManager final : public StandIn<RackAnimationsManager> {
public:
    RackAnimationsManager() : StandIn("the board's animations") {}
};

// Stands in for the level clock's view.
class TimeViewManager final : public StandIn<TimeViewManager> {
public:
    TimeViewManager() : StandIn("the level clock's view") {}
};

// Stands in for the character powers' effects.
class VfxGrulkPowers final : public StandIn<VfxGrulkPowers> {
public:
    VfxGrulkPowers() : StandIn("the character powers' effects") {}
};

// Stands in for the shot prediction.
class ShotPredictionSystem final : public StandIn<ShotPredictionSystem> {
public:
    ShotPredictionSystem() : StandIn("the shot prediction") {}
};

// Stands in for the critter-rescue family.
class CritterRescueFamilyManager final : public StandIn<CritterRescueFamilyManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    CritterRescueFamilyManager() : StandIn("the critter-rescue family") {}
};

// Stands in for the character powers in a level.
class GrulkPowersService final : public StandIn<GrulkPowersService> {
public:
    GrulkPowersService() : StandIn("the character powers in a level") {}
};

// The contracts of the classes made from names in configuration that later parts build:
// highlight rules, game modes and gameplay status providers, each with its factory.
class IHighlightSystem {
public:
    virtual ~IHighlightSystem() = default;
};
class IGameMode {
public:
    virtual ~IGameMode() = default;
};
class IGameplayStatusProvider {
public:
    virtual ~IGameplayStatusProvider() = default;
};
class HighlightSystemFactory final : public di::PlaceholderFactory<IHighlightSystem, registry::TypeId> {};
class GameModeFactory final : public di::PlaceholderFactory<IGameMode, registry::TypeId> {};
class GameplayStatusProviderFactory final : public di::PlaceholderFactory<IGameplayStatusProvider, registry::TypeId> {};

// Stands in for the highlight rules' manager.
class HighlightSystemsManager final : public StandIn<HighlightSystemsManager> {
public:
    HighlightSystemsManager() : StandIn("the highlight rules' manager") {}
};

// Stands in for the level state machine's manager, ticked every frame.
class StateMachineManager final : public StandIn<StateMachineManager>,
                                  public StandInTickable,
                                  public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::ITickable, di::IDisposable>;
    StateMachineManager() : StandIn("the level state machine's manager, ticked every frame") {}
};

// Stands in for the game modes' manager.
class GameModeManager final : public StandIn<GameModeManager> {
public:
    GameModeManager() : StandIn("the game modes' manager") {}
};

// Stands in for the level camera rig.
class CameraRigManager final : public StandIn<CameraRigManager> {
public:
    CameraRigManager() : StandIn("the level camera rig") {}
};

// Stands in for the level background.
class BackgroundManager final : public StandIn<BackgroundManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    BackgroundManager() : StandIn("the level background") {}
};

// Stands in for the level boot.
class BubbleShooterInitService final : public StandIn<BubbleShooterInitService>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    BubbleShooterInitService() : StandIn("the level boot") {}
};

// Stands in for the level character.
class GrulkManager final : public StandIn<GrulkManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    GrulkManager() : StandIn("the level character") {}
};

// Stands in for the level character's platform.
class PlatformManager final : public StandIn<PlatformManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    PlatformManager() : StandIn("the level character's platform") {}
};

// Stands in for the launcher view.
class LauncherManager final : public StandIn<LauncherManager> {
public:
    LauncherManager() : StandIn("the launcher view") {}
};

// Stands in for the end-of-level celebration, root of its states sub-container.
class EndLevelCelebrationController final : public StandIn<EndLevelCelebrationController> {
public:
    EndLevelCelebrationController() : StandIn("the end-of-level celebration, root of its states sub-container") {}
};

// Stands in for the level scene's service.
class BubbleShooterSceneManager final : public StandIn<BubbleShooterSceneManager>,
                                        public StandInInitializable,
                                        public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    BubbleShooterSceneManager() : StandIn("the level scene's service") {}
};

// Stands in for the launcher's bubble supply.
class HopperBubbleProvider final : public StandIn<HopperBubbleProvider> {
public:
    HopperBubbleProvider() : StandIn("the launcher's bubble supply") {}
};

// Stands in for the aim line.
class AimLineManager final : public StandIn<AimLineManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    AimLineManager() : StandIn("the aim line") {}
};

// Stands in for the launcher queue.
class HopperManager final : public StandIn<HopperManager> {
public:
    HopperManager() : StandIn("the launcher queue") {}
};

// Stands in for a group of board animations, reused through its pool.
class RackAnimationGroup final : public StandIn<RackAnimationGroup> {
public:
    RackAnimationGroup() : StandIn("a group of board animations") {}

    class Pool final : public di::MemoryPool<RackAnimationGroup> {
    public:
        using MemoryPool::MemoryPool;
    };
    // Create takes a group from the pool; Release gives it back.
    class Factory final : public di::PoolFactory<RackAnimationGroup, Pool> {
    public:
        using PoolFactory::PoolFactory;
    };
};

// Stands in for the maker of the pool's board animation groups.
class RackAnimationGroupCustomFactory final : public StandIn<RackAnimationGroupCustomFactory>,
                                              public di::IFactory<RackAnimationGroup> {
public:
    using Interfaces = di::Interfaces<di::IFactory<RackAnimationGroup>>;
    RackAnimationGroupCustomFactory() : StandIn("the maker of the pool's board animation groups") {}
    std::unique_ptr<RackAnimationGroup> Create() override { return std::make_unique<RackAnimationGroup>(); }
};

}  // namespace kq::standins
