#pragma once
// The level's services: the built ones (level selection and funnels, the main sequence's progress,
// the player's difficulty, seeds, the board's entity factory, colours, rules and facade, the
// headless views, the level flow's managers, launcher, camera, the character in the level, score,
// clock and statistics) under the installers' names, and stand-ins of the rest: the character
// powers' effects, the critter family, the background, the aim line and the pool of board
// animation groups.
#include <memory>

#include "apps/standins/StandIn.hpp"
#include "board/colors/ColorProvider.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"
#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/services/RackService.hpp"
#include "level/boot/BubbleShooterInitService.hpp"
#include "level/boot/BubbleShooterSceneManager.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/gamemodes/GameModeManager.hpp"
#include "level/gamemodes/GameplayStatusProviderFactory.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/headless/EndLevelCelebrationController.hpp"
#include "level/critters/CritterRescueFamilyManager.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/headless/RackAnimationsManager.hpp"
#include "level/headless/RackServiceAdapter.hpp"
#include "level/headless/RackViewManager.hpp"
#include "presentation/scene/TimeViewManager.hpp"
#include "level/highlighting/HighlightSystemFactory.hpp"
#include "level/highlighting/HighlightSystemsManager.hpp"
#include "level/hopper/HopperBubbleProvider.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/hopper/LauncherManager.hpp"
#include "level/services/IBackgroundManager.hpp"
#include "level/shot/ShotPredictionSystem.hpp"
#include "level/states/StateMachineManager.hpp"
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


// The level's board, views, flow and launcher, built.
using RackService = kq::lib::rack::RackService;
using IRackService = kq::qb::bubbleshooter::IRackService;
using RackServiceAdapter = kq::qb::bubbleshooter::RackServiceAdapter;
using RackViewManager = kq::qb::bubbleshooter::RackViewManager;
using RackAnimationsManager = kq::qb::bubbleshooter::RackAnimationsManager;
using TimeViewManager = kq::qb::bubbleshooter::TimeViewManager;
using ShotPredictionSystem = kq::lib::bubbleshooter::ShotPredictionSystem;
using GrulkPowersService = kq::qb::bubbleshooter::grulkpowers::GrulkPowersService;
using IHighlightSystem = kq::lib::bubbleshooter::highlighting::systems::IHighlightSystem;
using HighlightSystemFactory = kq::lib::bubbleshooter::highlighting::HighlightSystemFactory;
using HighlightSystemsManager = kq::lib::bubbleshooter::highlighting::HighlightSystemsManager;
using IGameMode = kq::qb::bubbleshooter::IGameMode;
using GameModeFactory = kq::qb::bubbleshooter::GameModeFactory;
using IGameplayStatusProvider = kq::qb::bubbleshooter::IGameplayStatusProvider;
using GameplayStatusProviderFactory = kq::qb::bubbleshooter::GameplayStatusProviderFactory;
using StateMachineManager = kq::qb::bubbleshooter::StateMachineManager;
using GameModeManager = kq::qb::bubbleshooter::GameModeManager;
using CameraRigManager = kq::qb::bubbleshooter::CameraRigManager;
using BubbleShooterInitService = kq::qb::bubbleshooter::BubbleShooterInitService;
using GrulkManager = kq::qb::bubbleshooter::GrulkManager;
using PlatformManager = kq::qb::bubbleshooter::PlatformManager;
using LauncherManager = kq::qb::bubbleshooter::LauncherManager;
using EndLevelCelebrationController = kq::qb::bubbleshooter::EndLevelCelebrationController;
using BubbleShooterSceneManager = kq::qb::bubbleshooter::BubbleShooterSceneManager;
using HopperBubbleProvider = kq::qb::bubbleshooter::HopperBubbleProvider;
using HopperManager = kq::qb::bubbleshooter::HopperManager;

// Stands in for the character powers' effects.
class VfxGrulkPowers final : public StandIn<VfxGrulkPowers> {
public:
    VfxGrulkPowers() : StandIn("the character powers' effects") {}
};

using CritterRescueFamilyManager = kq::qb::bubbleshooter::CritterRescueFamilyManager;

// Stands in for the level background: the board is shown on no background.
class BackgroundManager final : public StandIn<BackgroundManager>,
                                public StandInInitializable,
                                public kq::qb::bubbleshooter::IBackgroundManager {
public:
    using Interfaces = di::Interfaces<di::IInitializable, kq::qb::bubbleshooter::IBackgroundManager>;
    BackgroundManager() : StandIn("the level background") {}
    void ShowBackground(float, int) override {}
};

// Stands in for the aim line.
class AimLineManager final : public StandIn<AimLineManager>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    AimLineManager() : StandIn("the aim line") {}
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
