#pragma once
// Stand-ins of the level's services: level selection and funnels, the board's services and views,
// the level state machine's managers, launcher, camera, clock, score, the character in the level,
// and the pool of board animation groups.
#include <memory>

#include "apps/standins/StandIn.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Factory.hpp"
#include "platform/di/MemoryPool.hpp"

namespace kq::standins {

namespace registry = kq::lib::registry;

// The contract of whatever supplies the levels a level scene plays (the main sequence or an event).
class IFunnelProgressProvider {
public:
    virtual ~IFunnelProgressProvider() = default;
};

// Stands in for the main sequence's level progress.
class PlayerProgressService final : public StandIn<PlayerProgressService>, public IFunnelProgressProvider {
public:
    using Interfaces = di::Interfaces<IFunnelProgressProvider>;
    PlayerProgressService() : StandIn("the main sequence's level progress") {}

    // The player's current level: the start level given to the process (0 for a new player).
    int CurrentLevel() const { return startLevel_; }
    static void SetStartLevel(int level) { startLevel_ = level; }

private:
    static inline int startLevel_ = 0;
};

// Stands in for the level selection; its provider is the main sequence until a screen picks another.
class LevelSelectionService final : public StandIn<LevelSelectionService> {
public:
    using Inject = di::Deps<PlayerProgressService&>;
    explicit LevelSelectionService(PlayerProgressService& mainSequence)
        : StandIn("the level selection"), ProgressProvider(&mainSequence) {}

    // The provider the next level scene plays.
    IFunnelProgressProvider* ProgressProvider;
};

// Stands in for the level funnels (a start-up item).
class FunnelService final : public StandIn<FunnelService>, public StandInInitItem {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem>;
    FunnelService() : StandIn("the level funnels (a start-up item)") {}
};

// Stands in for the player-skill difficulty.
class PlayerSkillService final : public StandIn<PlayerSkillService> {
public:
    PlayerSkillService() : StandIn("the player-skill difficulty") {}
};

// Stands in for the level seeds.
class SeedProviderService final : public StandIn<SeedProviderService> {
public:
    SeedProviderService() : StandIn("the level seeds") {}
};

// Stands in for the maker of board entities.
class RackEntityFactory final : public StandIn<RackEntityFactory>, public StandInInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    RackEntityFactory() : StandIn("the maker of board entities") {}
};

// Stands in for the board service.
class RackService final : public StandIn<RackService>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    RackService() : StandIn("the board service") {}
};

// The contract of the bubble colour source.
class IColorProvider {
public:
    virtual ~IColorProvider() = default;
};
// The contract of the board colour randomiser.
class IRackRandomizer {
public:
    virtual ~IRackRandomizer() = default;
};

// Stands in for the bubble colour source.
class ColorProvider final : public StandIn<ColorProvider>, public IColorProvider {
public:
    using Interfaces = di::Interfaces<IColorProvider>;
    ColorProvider() : StandIn("the bubble colour source") {}
};

// Stands in for the board colour randomiser.
class SimpleColorBubblesRandomizer final : public StandIn<SimpleColorBubblesRandomizer>, public IRackRandomizer {
public:
    using Interfaces = di::Interfaces<IRackRandomizer>;
    SimpleColorBubblesRandomizer() : StandIn("the board colour randomiser") {}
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

// The contracts of the classes made from names in configuration: board rules, highlight
// rules, game modes and gameplay status providers, each with its factory.
class IResolutionSystem {
public:
    virtual ~IResolutionSystem() = default;
};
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
class ResolutionSystemFactory final : public di::PlaceholderFactory<IResolutionSystem, registry::TypeId> {};
class HighlightSystemFactory final : public di::PlaceholderFactory<IHighlightSystem, registry::TypeId> {};
class GameModeFactory final : public di::PlaceholderFactory<IGameMode, registry::TypeId> {};
class GameplayStatusProviderFactory final : public di::PlaceholderFactory<IGameplayStatusProvider, registry::TypeId> {};

// Stands in for the board rules' manager, root of its sub-container.
class ResolutionSystemsManager final : public StandIn<ResolutionSystemsManager> {
public:
    ResolutionSystemsManager() : StandIn("the board rules' manager, root of its sub-container") {}
};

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

// Stands in for the level statistics.
class BubbleShooterStatisticManager final : public StandIn<BubbleShooterStatisticManager> {
public:
    BubbleShooterStatisticManager() : StandIn("the level statistics") {}
};

// Stands in for the end-of-level celebration, root of its states sub-container.
class EndLevelCelebrationController final : public StandIn<EndLevelCelebrationController> {
public:
    EndLevelCelebrationController() : StandIn("the end-of-level celebration, root of its states sub-container") {}
};

// Stands in for the level score.
class ScoreService final : public StandIn<ScoreService> {
public:
    ScoreService() : StandIn("the level score") {}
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

// Stands in for the level clock, ticked every frame.
class LevelTimeManager final : public StandIn<LevelTimeManager>, public StandInTickable, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::ITickable, di::IDisposable>;
    LevelTimeManager() : StandIn("the level clock, ticked every frame") {}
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
