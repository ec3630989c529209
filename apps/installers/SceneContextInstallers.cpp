/*
 * Registers what the bootstrap, metagame and level scenes can create. Each InstallBindings
 * declares its scene's signals where it has any, then tells the container how to make the
 * services, and ends by binding the SceneStoryboard. Little is built here: most entries are
 * recipes, and several FromMethod callbacks resolve types bound further down, so they have to run
 * after the installer has returned. The static install methods fill sub-containers, from which the
 * main container exposes one manager at a time. LevelSceneSettings and MetagameSceneSettings are
 * read to choose between alternative bindings, mostly during the install, so a setting has to be
 * in place before its scene is installed.
 */
#include "apps/installers/SceneContextInstallers.hpp"

#include "level_ui/tutorial/FTUEManagerBubbleshooter.hpp"
#include "level/headless/AssetFactoryTemplates.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"

#include "apps/bootstrap/BootstrapEnvironment.hpp"
#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "apps/bootstrap/BootstrapSteps.hpp"
#include "apps/installers/DeclareSignals.hpp"
#include "apps/installers/LevelCelebrationScene.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/standins/BackendStandIns.hpp"
#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/FrameworkStandIns.hpp"
#include "level_ui/popups/LevelResultsRecorder.hpp"
#include "apps/standins/RewardItemSpritesStandIn.hpp"
#include "level_ui/standalone/BubbleShooterStandaloneLevelDataChanged.hpp"
#include "level_ui/standalone/BubbleShooterStandaloneSceneManager.hpp"
#include "apps/standins/LevelServiceStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "presentation/animation/RackAnimationGroupCustomFactory.hpp"
#include "presentation/animation/RackAnimationRoutineHost.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"
#include "presentation/animation/RackViewCleanupSweep.hpp"
#include "apps/standins/LevelStateStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "apps/standins/MetagamePanels.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/SceneSignalStandIns.hpp"
#include "apps/standins/SocialStandIns.hpp"
#include "apps/standins/UiStandIns.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/resolution/ResolutionSystemsManagerConfiguration.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/headless/EscortModeRowsDestroyVfxManager.hpp"
#include "apps/contexts/SceneStoryboard.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "level/headless/PresentationSignals.hpp"
#include "level/highlighting/HighlightSystemsConfiguration.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "foundation/animation/AnimatorStateEnterSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "foundation/engine/SimpleCustomFactory.hpp"
#include "foundation/log/LogHelper.hpp"
#include "platform/di/Factory.hpp"
#include "platform/di/MemoryPool.hpp"
#include "platform/engine/Log.hpp"

namespace kq::installers {

using namespace kq::standins;
namespace animation = kq::lib::animation;
using kq::lib::utils::SimpleCustomFactory;

// Declares no signals of its own. The two FromMethod bindings hand the container itself to the
// code they call, so the step items and the environment can look up what they need at the moment
// they are made, not at the moment they are bound.
void BootstrapContextInstaller::InstallBindings(di::Container& container) {
    container.Bind<qb::bootstrap::BootstrapStepItems>().FromMethod([](di::Container& c) {
        return std::make_unique<qb::bootstrap::BootstrapStepItems>(qb::bootstrap::BootstrapStepItemsFrom(c));
    }).AsSingle();
    container.Bind<qb::bootstrap::IBootstrapEnvironment>().FromMethod(
        [](di::Container& c) { return std::make_unique<qb::bootstrap::BootstrapEnvironment>(c); }).AsSingle();
    container.BindInterfacesAndSelfTo<qb::bootstrap::BootstrapSceneManager>().AsSingle();
    // NonLazy has the manager created with the context although nothing here asks for it. A
    // manager that works by listening would otherwise never come to life. The same holds for the
    // other NonLazy bindings in this code.
    container.BindInterfacesAndSelfTo<AnalyticsEventsManager<IBootstrapAnalyticsEvent>>().AsSingle().NonLazy();
    // Binds the factory type together with the class that carries out its creation.
    // SimpleCustomFactory is given the interface only, so the concrete event class is chosen by
    // whoever calls the factory. Each of the three scenes binds its own copy.
    di::BindFactory<AnalyticsEventsFactory, SimpleCustomFactory<IAnalyticsEvent>>(container).AsSingle();
    // The bootstrap storyboard (a resource: no bundle is ready yet) presents its root screen.
    container.BindInterfacesAndSelfTo<contexts::SceneStoryboard>().AsSingle();

    lib::LogHelper::Log("BootstrapContextInstaller", "All Bindings have been setup", lib::LogHelper::COLOR_LIME);
}

// Order matters less here than it seems, since the bindings are recipes: a service may depend on
// one bound below it. What has to be right is how each type is exposed. BindInterfacesAndSelfTo
// lets others ask for the class or its interfaces, BindInterfacesTo for the interfaces alone, and
// plain Bind for exactly the type named.
void MetagameContextInstaller::InstallBindings(di::Container& container) {
    auto& bus = container.Bus();
    DeclareSignals<
                   animation::AnimatorStateEnterSignal,
                   animation::AnimatorStateExitSignal,
                   UpdatePanelsPositionSignal,
                   UpdateGrulkCollectionScrollRectSignal,
                   PanelFocusChangedSignal,
                   MetagameUiStateSignal,
                   LoadMainMetagameScreenSignal,
                   MetagamePanelsLoadedSignal,
                   RewardsCanvasControllerDidDisappear,
                   CollectionEventRewardsReceived,
                   ChapterProgressBarFilledSignal>(bus);

    container.BindInterfacesAndSelfTo<NotificationsManager>().AsSingle().NonLazy();
    bus.DeclareSignal<MetagameStateChangedSignal>();
    container.BindInterfacesAndSelfTo<MetagameSceneManager>().AsSingle();
    container.BindInterfacesAndSelfTo<EnvironmentManager>().AsSingle();
    // The world's templates are made through the scene's asset factory.
    container.BindInterfacesTo<kq::qb::bubbleshooter::AssetFactoryTemplates>().AsSingle();
    container.BindInterfacesAndSelfTo<GrulkSetService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<EventScheduleService>().AsSingle().NonLazy();
    // The state machine is built inside a sub-container filled by InstallStates, and only the
    // machine is exposed here. Its states therefore can't be resolved from the metagame container.
    // A new state has to be bound in InstallStates, not in this method, for the machine's own
    // container to find it.
    container.BindInterfacesAndSelfTo<MetagameStateMachine>().AsSingle().NonLazy().FromSubContainerResolve(
        &MetagameContextInstaller::InstallStates);
    // The flag is read once, while the scene is installed, so changing it later has no effect
    // until the metagame scene is installed again. Exactly one of the two branches is bound. Code
    // that asks for either FTUE manager by its class has to allow for it being absent when the
    // flag is off.
    if (MetagameSceneSettings::metagameTutorial) {
        container.BindInterfacesAndSelfTo<FTUEManagerMetagame>().AsSingle();
        container.BindInterfacesAndSelfTo<FTUEManagerVillageCanvasFSM>().AsSingle();
    } else {
        // No module applies (so the resume flow does), and the Village panel finds no tutorial.
        container.BindInterfacesAndSelfTo<NoMetagameTutorial>().AsSingle();
    }
    container.BindInterfacesAndSelfTo<GameResumeFlowMetagame>().AsSingle();
    container.BindInterfacesAndSelfTo<DooberGenerator>().AsSingle();
    container.BindInterfacesAndSelfTo<ChatMessageControllersPool>().AsSingle();
    container.BindInterfacesAndSelfTo<ChatMessageControllersFactory>().AsSingle();
    di::BindFactory<ChatListModifierFactory, ChatListModifierCustomFactory>(container).AsSingle();
    container.BindInterfacesAndSelfTo<BaseChatListModifier>().AsSingle();
    container.BindInterfacesAndSelfTo<TeamRequestChatListModifier>().AsSingle();
    container.BindInterfacesAndSelfTo<TeamChangeChatListModifier>().AsSingle();
    // Bound by its interfaces only, so asking for MetagameRefreshService by class finds nothing
    // from this line. NonLazy is what brings it to life even if nobody asks for one of those
    // interfaces.
    container.BindInterfacesTo<MetagameRefreshService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<PhotonChatService>().AsSingle();
    container.BindInterfacesAndSelfTo<TeamService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<AnalyticsEventsManager<IMetagameAnalyticsEvent>>().AsSingle().NonLazy();
    // Names the class that the DataProvider factory makes: each provider of TeamData created
    // through it is a FilteredPlayfabTeamDataProvider. Callers depend on the factory type alone,
    // so another provider class can be put in here without touching them.
    di::BindFactoryToNew<DataProvider<TeamData>::Factory, FilteredPlayfabTeamDataProvider>(container).AsSingle();
    di::BindFactory<AnalyticsEventsFactory, SimpleCustomFactory<IAnalyticsEvent>>(container).AsSingle();
    di::BindFactory<DailyQuestActionFactory, DailyQuestActionCustomFactory>(container).AsSingle();
    container.BindInterfacesAndSelfTo<DailyQuestActionsManager<IDailyQuestMetagameAction>>().AsSingle().NonLazy();
    // The Shop panel's content builder.
    container.BindInterfacesAndSelfTo<ShopContentController>().AsSingle();
    // The metagame storyboard presents its root screen once everything above is up.
    container.BindInterfacesAndSelfTo<contexts::SceneStoryboard>().AsSingle();

    engine::Log::Info("Metagame bindings have been setup");
}

// Fills the sub-container behind the MetagameStateMachine binding. Being bound as interfaces too
// would put the machine's lifecycle in both containers and run it twice, which is why the class
// alone is named here.
void MetagameContextInstaller::InstallStates(di::Container& container) {
    // The root is bound by its class only: the binding that exposes it runs its lifecycle.
    container.Bind<MetagameStateMachine>().AsSingle();
    // The states are transient and bound by their class only.
    container.Bind<LevelCompleteRequestResendState>().AsTransient();
    // Transient means that each request yields a new object. A state can therefore start from
    // fresh fields, but two requests for the same state class don't share anything. Data that must
    // outlast a state belongs in one of the single services instead.
    container.Bind<PrepareVillageState>().AsTransient();
    container.Bind<ChapterState>().AsTransient();
    container.Bind<ShopState>().AsTransient();
    container.Bind<ChallengesState>().AsTransient();
    container.Bind<SocialState>().AsTransient();
    container.Bind<GrulkCollectionState>().AsTransient();
    container.Bind<UIState>().AsTransient();
    // The Challenges state's look-up of the running event.
    container.Bind<ActiveEventLookup>().AsSingle();
}

// Builds the level scene's container. Two settings shape it: the presentation picks the animation
// manager, the celebration, the pool's group type and a few extras, and standaloneScreens picks
// which scene manager owns the lifecycle. The branches on presentation are spread over this method
// and InstallEndLevelCelebration and have to agree, so a change to one calls for a look at the
// others.
void BubbleShooterContextInstaller::InstallBindings(di::Container& container) {
    DeclareSignals<
                   RackResolvedSignal,
                   TriggerRackAnimationSignal,
                   HighlightResolvedSignal,
                   AimingSignal,
                   AimingCancelledSignal,
                   EntityShotSignal,
                   ShotPredictionSignal,
                   AddBubblesToHopperSignal,
                   LauncherEntityLoaded,
                   AddTimeSignal,
                   DesperateBuyOfferedSignal,
                   DesperateBuyPurchasedSignal,
                   LevelLoadedSignal,
                   BubbleHitRackSignal,
                   ReturnToMetagameSignal,
                   GrulkPowerSpawnSignal,
                   PowerChargeDischargeSignal,
                   EscortModeInitializedSignal,
                   EscortObjectMovementSignal,
                   EscortObjectMovementCompleteSignal,
                   EscortObjectWaypointChangedSignal,
                   EscortModeWinSequenceStartedSignal,
                   MaxRowsLimitUpdatedSignal,
                   IntroStateCompletedSignal,
                   EntitiesRemainingSignal,
                   CritterRescueGameModeSignal,
                   GameModeSwipeSignal,
                   ScoreUpdatedSignal,
                   ShotResultScoreSignal,
                   EventCollectiblesUpdateSignal,
                   OutOfBubblesSignal,
                   LevelTimeUpSignal,
                   LevelTimeChangedSignal,
                   GameModeTimeEndedSignal,
                   GrulkPowerExtraChargeBuySignal,
                   GrulkPowerConfigUpdatedSignal,
                   LevelCompleteLabelStateEnteredSignal,
                   LevelResultScreenStateEnteredSignal,
                   GamePausedSignal,
                   UserInteractionStateEnter,
                   UserInteractionStateLeave,
                   VfxMatchedSignal,
                   VFXBubblesDroppedSignal,
                   VfxEffectStartedSignal,
                   EscortModeCharacterPositionChangedSignal,
                   BubbleShooterStateChangedSignal,
                   PlayAudioBubblePopSignal,
                   animation::AnimatorStateEnterSignal,
                   animation::AnimatorStateExitSignal,
                   EntityViewShotSignal,
                   EntityViewPutIntoHopperSignal,
                   EntityViewRemovedFromHopperSignal,
                   EntityViewColorChangedSignal,
                   EntityViewRemainingInHopperLaunchSignal,
                   EntityViewDisableRendererSignal>(container.Bus());

    // Adds the presentation's signals to the same bus as the list above. A signal that both lists
    // named would be declared twice, so check the other place before adding one.
    qb::bubbleshooter::DeclarePresentationSignals(container.Bus());

    // The level scene plays whichever provider the level selection holds at this moment; the main
    // sequence until a screen picks another.
    IFunnelProgressProvider* progressProvider = levelSelectionService.ProgressProvider();
    // This Resolve runs during the install itself, unlike those inside the callbacks.
    // PlayerProgressService therefore has to be available already, since nothing earlier in this
    // method binds it. It is looked up only when the selection holds no provider.
    if (progressProvider == nullptr) progressProvider = &container.Resolve<PlayerProgressService>();
    // Binds the object that already exists, so the level makes no provider of its own. The choice
    // is fixed for the life of this container: if the selection changes while the level runs, the
    // score service and the standalone scene manager still get the provider picked here.
    container.Bind<IFunnelProgressProvider>().FromInstance(*progressProvider);
    BindLevelConfigurations(container);
    // The factory fetches the entity defaults when the context initialises.
    container.BindInterfacesAndSelfTo<RackEntityFactory>().AsSingle().FromMethod([](di::Container& c) {
        // The registry is passed along with the configuration source because the entity defaults
        // are fetched later, not in this callback. Both are resolved when the factory is made, so
        // they have to be bound by then, though not before this line.
        return std::make_unique<RackEntityFactory>(c.Resolve<lib::configs::IConfigurationSource>(),
                                                   lib::registry::BoundRegistry(c));
    });
    // One grid serves the colours, the randomizer, shot prediction, powers, highlighting, camera,
    // launcher, statistics and score. AsSingle is essential here: with a grid per consumer, a
    // bubble placed through one would be unknown to the others.
    container.BindInterfacesAndSelfTo<lib::rack::HexGridService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<lib::rack::HexGridService>(c.Resolve<qb::bubbleshooter::BubbleShooterConfiguration>());
    });
    container.BindInterfacesAndSelfTo<RackService>().AsSingle();
    container.BindInterfacesTo<RackServiceAdapter>().AsSingle();
    // Only the interface is bound, so consumers such as the HopperManager have to ask for
    // IColorProvider; ColorProvider itself isn't a key. NonLazy creates it with the context,
    // before the first hopper bubble is requested, and it receives the signal bus at that moment.
    container.Bind<IColorProvider>().To<ColorProvider>().AsSingle().NonLazy().FromMethod([](di::Container& c) {
        return std::make_unique<ColorProvider>(c.Resolve<lib::rack::HexGridService>(), c.Bus());
    });
    container.Bind<IRackRandomizer>().To<SimpleColorBubblesRandomizer>().AsSingle().FromMethod([](di::Container& c) {
        // Takes its seed service from a binding made much further down. That works because the
        // callback runs on first use, by which time the whole method has finished.
        return std::make_unique<SimpleColorBubblesRandomizer>(c.Resolve<SeedProviderService>(),
                                                              c.Resolve<lib::rack::HexGridService>());
    });
    BindLevelPresentation(container);
    BindRackViews(container);
    // The else branch covers every value other than Instant. The two RackAnimationsManager classes
    // are different types from different namespaces, and only the one chosen here is bound, so
    // code shared by both presentations should depend on a common interface and not on either
    // class.
    if (LevelSceneSettings::presentation == LevelPresentation::Instant) {
        // Each group ends in the frame it starts: the simulated player's levels run unanimated.
        container.BindInterfacesAndSelfTo<RackAnimationsManager>().AsSingle().NonLazy();
        // In the full presentation EntityViewInstaller binds them.
        container.BindInterfacesAndSelfTo<qb::bubbleshooter::EscortModeRowsDestroyVfxManager>().AsSingle();
        container.BindInterfacesAndSelfTo<qb::bubbleshooter::EscortModeCharacterVfxManager>().AsSingle();
    } else {
        // The board replays each shot step by step, on a routine host of the level's own.
        container.BindInterfacesAndSelfTo<qb::bubbleshooter::animation::RackAnimationsManager>().AsSingle().NonLazy();
        // The routine host is bound as a plain class and without NonLazy, so it is made when
        // something first asks for it. As a single, it is the same host for all who ask within
        // this level.
        container.Bind<qb::bubbleshooter::animation::RackAnimationRoutineHost>().AsSingle();
        container.BindInterfacesAndSelfTo<qb::bubbleshooter::animation::RackViewCleanupSweep>().AsSingle().NonLazy();
    }
    container.BindInterfacesAndSelfTo<TimeViewManager>().AsSingle();
    container.BindInterfacesAndSelfTo<VfxGrulkPowers>().AsSingle();
    // NonLazy, since a system that reacts to signals has to exist before the first one is sent. It
    // is built by hand from the bus, configuration, grid and colliders. RackColliderSet isn't
    // bound by name in this method, so it has to come from one of the helper installers or an
    // outer context.
    container.BindInterfacesAndSelfTo<ShotPredictionSystem>().AsSingle().NonLazy().FromMethod([](di::Container& c) {
        return std::make_unique<ShotPredictionSystem>(c.Bus(), c.Resolve<qb::bubbleshooter::BubbleShooterConfiguration>(),
                                                      c.Resolve<lib::rack::HexGridService>(),
                                                      c.Resolve<lib::bubbleshooter::RackColliderSet>());
    });
    container.BindInterfacesAndSelfTo<CritterRescueFamilyManager>().AsSingle();
    container.BindInterfacesAndSelfTo<GrulkPowersService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<GrulkPowersService>(
            c.Resolve<ConfigsProvider>(), c.Bus(), c.Resolve<lib::rack::HexGridService>(), c.Resolve<RackEntityFactory>(),
            c.Resolve<qb::bubbleshooter::grulkpowers::IEntityViewCreator>(), c.Resolve<SeedProviderService>(),
            lib::registry::BoundRegistry(c));
    });
    // The factory for the rules stays inside the sub-container, and only the manager is exposed.
    // GrulkManager and ScoreService resolve it here by class and get this same single manager, so
    // all three see one set of rules.
    container.BindInterfacesAndSelfTo<ResolutionSystemsManager>().AsSingle().NonLazy().FromSubContainerResolve(
        &BubbleShooterContextInstaller::InstallResolveSystems);
    container.Bind<HighlightSystemFactory>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<HighlightSystemFactory>(c.Resolve<lib::rack::HexGridService>());
    });
    container.BindInterfacesAndSelfTo<HighlightSystemsManager>().AsSingle().NonLazy().FromMethod([](di::Container& c) {
        // The configuration may be missing. In that case value_or supplies a default-constructed
        // one, so the manager is still created and the level still starts. The file is read when
        // the manager is made, not on each highlight, so later changes to the source don't reach
        // this instance.
        auto configuration = lib::configs::GetConfiguration<lib::bubbleshooter::highlighting::HighlightSystemsConfiguration>(
            c.Resolve<lib::configs::IConfigurationSource>(), lib::registry::BoundRegistry(c));
        return std::make_unique<HighlightSystemsManager>(
            c.Bus(), c.Resolve<HighlightSystemFactory>(),
            configuration.value_or(lib::bubbleshooter::highlighting::HighlightSystemsConfiguration{}),
            lib::registry::BoundRegistry(c));
    });
    // Two separate sub-containers from one method: the exposed StateMachineManager and
    // GameModeManager come from different ones. Nothing resolves the hidden twin of either.
    container.BindInterfacesAndSelfTo<StateMachineManager>().AsSingle().FromSubContainerResolve(
        &BubbleShooterContextInstaller::InstallStates);
    // Running InstallStates again gives the GameModeManager its own GameModeFactory and its own
    // state bindings. Nothing bound in that method is shared between the two managers, even if it
    // is marked AsSingle. Whatever both must share has to be bound in this outer container.
    container.BindInterfacesAndSelfTo<GameModeManager>().AsSingle().FromSubContainerResolve(
        &BubbleShooterContextInstaller::InstallStates);
    container.BindInterfacesAndSelfTo<CameraRigManager>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<CameraRigManager>(c.Resolve<qb::bubbleshooter::BubbleShooterConfiguration>(),
                                                  c.Resolve<lib::rack::HexGridService>());
    });
    BindLevelBackground(container);
    BindLevelBoot(container);
    container.BindInterfacesAndSelfTo<GrulkManager>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<GrulkManager>(c.Resolve<qb::bubbleshooter::IGrulkTemplateFactory>(), c.Resolve<ConfigsProvider>(),
                                              c.Bus(), c.Resolve<qb::bubbleshooter::IGrulkSelectionService>(),
                                              c.Resolve<ResolutionSystemsManager>());
    });
    container.BindInterfacesTo<InitializeWithContext<GrulkManager>>().AsSingle();
    container.BindInterfacesAndSelfTo<PlatformManager>().AsSingle();
    // Depends on interfaces for the power-ups and the rack but on the concrete grid. A replacement
    // for either service only has to be bound under its interface, while a replacement grid would
    // need this callback changed.
    container.BindInterfacesAndSelfTo<LauncherManager>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<LauncherManager>(c.Bus(), c.Resolve<lib::rack::HexGridService>(),
                                                 c.Resolve<qb::bubbleshooter::IPowerUpsService>(), c.Resolve<IRackService>());
    });
    // The setting is read when the service is made, and the optional is tested for presence, not
    // for its value: ticks of 0 still count as seeded. With 42, every call of the tick source
    // returns 42; with no value, an empty source is passed on.
    container.BindInterfacesAndSelfTo<SeedProviderService>().AsSingle().FromMethod([](di::Container&) {
        // A seeded run (./play --seed) picks the level's seed from its list the same way every time.
        const std::optional<std::int32_t> ticks = LevelSceneSettings::seedTicks;
        // The init-capture copies the number into the lambda. The service keeps the source after
        // this callback returns, when the local optional is gone, so capturing it by reference
        // would leave the source reading dead storage.
        return std::make_unique<SeedProviderService>(
            ticks ? SeedProviderService::TickSource([t = *ticks] { return t; }) : SeedProviderService::TickSource{});
    });
    // The callback returns a reference to the SeedProviderService bound above and makes no second
    // seed source. Users of the interface and users of the class therefore draw on the same
    // service, which a repeatable run depends on.
    container.Bind<lib::rack::ISeededRandomizerSource>().AsSingle().FromNewTemplateInstance(
        [](di::Container& c) -> lib::rack::ISeededRandomizerSource& { return c.Resolve<SeedProviderService>(); });
    container.BindInterfacesAndSelfTo<BubbleShooterStatisticManager>().AsSingle().NonLazy().FromMethod(
        [](di::Container& c) {
            // LevelTimeManager is bound further down, so this callback too relies on running after
            // the install. ScoreService in turn resolves this manager and the same time manager,
            // which makes the creation order time, statistics, score. A dependency back from
            // either of the first two to the score would close a cycle.
            return std::make_unique<BubbleShooterStatisticManager>(c.Bus(), c.Resolve<lib::rack::HexGridService>(),
                                                                   c.Resolve<LevelTimeManager>());
        });
    // From its own sub-container: the won state holds it until the level's sub-containers end.
    if (LevelSceneSettings::presentation == LevelPresentation::Instant) {
        // The type exposed has to be one that InstallEndLevelCelebration binds under the same
        // presentation value. That method tests the setting again when it runs, so the setting
        // must not change between this line and the first time the controller is resolved.
        container.BindInterfacesAndSelfTo<EndLevelCelebrationController>().AsSingle().FromSubContainerResolve(
            &BubbleShooterContextInstaller::InstallEndLevelCelebration);
    } else {
        container.BindInterfacesAndSelfTo<qb::bubbleshooter::celebration::EndLevelCelebrationController>().AsSingle().FromSubContainerResolve(
            &BubbleShooterContextInstaller::InstallEndLevelCelebration);
        // Bound only when the presentation isn't Instant, as are the reward pictures below. Code
        // that also runs in instant levels has to treat both as optional.
        container.BindInterfacesAndSelfTo<kq::qb::level_ui::LevelResultsRecorder>().AsSingle();
        // The pictures of the continue offer's rewards.
        container.Bind<kq::qb::level_ui::IRewardItemSprites>().To<standins::RewardItemSprites>().AsSingle();
    }
    container.BindInterfacesAndSelfTo<ScoreService>().AsSingle().NonLazy().FromMethod([](di::Container& c) {
        return std::make_unique<ScoreService>(c.Bus(), c.Resolve<lib::rack::HexGridService>(),
                                              c.Resolve<IFunnelProgressProvider>(), c.Resolve<BubbleShooterStatisticManager>(),
                                              c.Resolve<LevelTimeManager>(), c.Resolve<ConfigsProvider>(),
                                              c.Resolve<ResolutionSystemsManager>(), lib::registry::BoundRegistry(c));
    });
    // The level tutorial: the locks of the player's main level and the lesson of the level played,
    // in the game's own presentation; the runner, the simulated player and instant plays keep the
    // machine as the level built it.
    if (LevelSceneSettings::presentation == LevelPresentation::Full && LevelSceneSettings::levelTutorial) {
        // Needs the Full presentation and the tutorial flag together; if either is missing, the
        // other class of the same name is bound. For example, Full with the flag off takes the
        // else branch. Both branches leave a manager in the container, so the rest of the level
        // needn't test the flag.
        container.BindInterfacesAndSelfTo<qb::ftue::FTUEManagerBubbleshooter>().AsSingle();
    } else {
        container.BindInterfacesAndSelfTo<FTUEManagerBubbleshooter>().AsSingle();
    }
    container.BindInterfacesAndSelfTo<DooberGenerator>().AsSingle();
    if (LevelSceneSettings::standaloneScreens) {
        // The runner's own scene manager drives the level's (bound by its class only, so that its
        // lifecycle runs once, through the runner's).
        container.Bus().DeclareSignal<qb::level_ui::BubbleShooterStandaloneLevelDataChanged>();
        // Plain Bind leaves out the interfaces, so the container doesn't run this manager's
        // lifecycle itself. The standalone manager receives it as a constructor argument and is
        // the one the container drives. Adding the interfaces here would start the level twice.
        container.Bind<BubbleShooterSceneManager>().AsSingle();
        container.BindInterfacesAndSelfTo<qb::level_ui::BubbleShooterStandaloneSceneManager>().AsSingle().FromMethod(
            [](di::Container& c) {
                // Null in two cases: no selection service is bound, or the one bound is another
                // class, since dynamic_cast of a null or unrelated pointer gives null. The
                // callback below then ignores the choice, and the level keeps the character it
                // has. The captured pointer is not owned, so the selection has to outlive the
                // scene manager.
                auto* selection = dynamic_cast<standins::LevelGrulkSelection*>(c.TryResolve<qb::bubbleshooter::IGrulkSelectionService>());
                auto select = [selection](qb::bubbleshooter::GrulkCharacter grulk) {
                    if (selection == nullptr) return;
                    // None clears the character's configuration by passing nullopt. It has to be
                    // handled first, or its number would be turned into a model name below. Any
                    // other character gets the fixed prefix plus its number: one with the value 3
                    // asks for GrulkModel_03.
                    if (grulk == qb::bubbleshooter::GrulkCharacter::None) {
                        selection->Select(grulk, std::nullopt);
                        return;
                    }
                    // The character's model by its number; its power stays the level's own.
                    selection->Select(grulk, qb::bubbleshooter::GrulkConfiguration{
                                                 "GrulkModel_0" + std::to_string(static_cast<int>(grulk)),
                                                 qb::bubbleshooter::grulkpowers::GrulkPowerType::None,
                                                 lib::rack::BubbleColor::None});
                };
                // The two TryResolve arguments may be null, so the screens can run without a
                // collection service or a loading screen. The others are required. The callback is
                // moved in, which leaves the manager as the owner of it and of the pointer it
                // captured.
                return std::make_unique<qb::level_ui::BubbleShooterStandaloneSceneManager>(
                    c.Bus(), c.Resolve<BubbleShooterSceneManager>(), c.Resolve<IFunnelProgressProvider>(),
                    c.TryResolve<::qb::ui::metagame::IGrulksCollectionService>(), std::move(select), false,
                    c.TryResolve<lib::scenes::ILoadingScreen>());
            });
    } else {
        // Without the standalone screens nothing wraps the scene manager, so here it is bound with
        // its interfaces and the container runs its lifecycle directly.
        container.BindInterfacesAndSelfTo<BubbleShooterSceneManager>().AsSingle();
    }
    container.BindInterfacesAndSelfTo<HopperBubbleProvider>().AsSingle();
    BindAimLine(container);
    // The dependencies travel in one HopperManagerDeps value, filled by position. A new entry
    // therefore has to be placed in the same position in the struct and in this list.
    // HopperBubbleProvider is bound just above, while the view and camera interfaces come from
    // elsewhere.
    container.BindInterfacesAndSelfTo<HopperManager>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<HopperManager>(qb::bubbleshooter::HopperManagerDeps{
            c.Bus(), c.Resolve<HopperBubbleProvider>(), c.Resolve<IColorProvider>(), c.Resolve<RackEntityFactory>(),
            c.Resolve<qb::bubbleshooter::BubbleShooterConfiguration>(), c.Resolve<qb::bubbleshooter::IPowerUpsService>(),
            c.Resolve<qb::bubbleshooter::IEntityViewManager>(), c.Resolve<qb::bubbleshooter::IHopperViewFactory>(),
            c.Resolve<qb::bubbleshooter::ICameraRigTransform>(), c.Resolve<qb::bubbleshooter::VfxManagerConfiguration>()});
    });
    container.BindInterfacesAndSelfTo<LevelTimeManager>().AsSingle();
    di::BindFactory<DailyQuestActionFactory, DailyQuestActionCustomFactory>(container).AsSingle();
    container.BindInterfacesAndSelfTo<DailyQuestActionsManager<IDailyQuestBubbleshooterAction>>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<NotificationsManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<AnalyticsEventsManager<IBubbleshooterAnalyticsEvent>>().AsSingle().NonLazy();
    di::BindFactory<AnalyticsEventsFactory, SimpleCustomFactory<IAnalyticsEvent>>(container).AsSingle();
    di::BindFactory<GameplayStatusProviderFactory, SimpleCustomFactory<IGameplayStatusProvider>>(container).AsSingle();
    // Five groups are made when the pool is built; it grows by one when a request finds none free.
    if (LevelSceneSettings::presentation == LevelPresentation::Instant) {
        // The group type follows the same setting that chose the RackAnimationsManager. The two
        // group classes are unrelated keys for the container, so a pool of the wrong one would
        // leave the chosen side without a factory to ask.
        di::BindPoolFactory<RackAnimationGroup::Factory, RackAnimationGroup::Pool, RackAnimationGroupCustomFactory>(
            container, 5);
    } else {
        namespace anim = qb::bubbleshooter::animation;
        // Same starting size as the instant pool, but for the groups that take time to play. Since
        // these stay in use over several frames, this is the pool more likely to grow, and a group
        // has to be returned to it to be used again.
        di::BindPoolFactory<anim::RackAnimationGroup::Factory, anim::RackAnimationGroup::Pool,
                            anim::RackAnimationGroupCustomFactory>(container, 5);
    }
    // The scene's storyboard presents its first screen once everything above is up.
    container.BindInterfacesAndSelfTo<contexts::SceneStoryboard>().AsSingle();

    engine::Log::Info("All Bindings have been setup");
}

// Fills the sub-container that exposes the celebration controller. Each branch binds the
// controller as a plain class, because the outer binding already exposes the interfaces and runs
// the lifecycle.
void BubbleShooterContextInstaller::InstallEndLevelCelebration(di::Container& container) {
    // An instant level gets the controller without a scene or states, and the early return keeps
    // the celebration's bindings out of the container. Nothing on this path may ask for
    // ICelebrationScene, which is bound only below.
    if (LevelSceneSettings::presentation == LevelPresentation::Instant) {
        container.Bind<EndLevelCelebrationController>().AsSingle();
        return;
    }
    // The controller is made with five new states; each reads the win sequence's configuration
    // once, when it is made.
    namespace cel = qb::bubbleshooter::celebration;
    container.Bind<cel::ICelebrationScene>().AsSingle().FromMethod(
        [](di::Container& c) { return std::make_unique<LevelCelebrationScene>(c); });
    container.Bind<cel::EndLevelCelebrationController>().AsSingle().FromMethod([](di::Container& c) {
        // A missing configuration isn't an error: default values stand in, so the win sequence can
        // still be built. The result is copied into a local, so all five states below are made
        // from the same values.
        auto loaded = c.Resolve<ConfigsProvider>().Get<qb::bubbleshooter::GameWonSequenceConfiguration>();
        const qb::bubbleshooter::GameWonSequenceConfiguration sequence =
            loaded ? *loaded : qb::bubbleshooter::GameWonSequenceConfiguration{};
        // The background configuration is optional and used by the camera transition alone. When
        // none is bound, that state gets a default one, and the other four states are unaffected.
        auto* backgrounds = c.TryResolve<qb::bubbleshooter::BackgroundManagerConfiguration>();
        cel::ICelebrationScene& scene = c.Resolve<cel::ICelebrationScene>();
        // The states are passed by position: label, character animation, hopper scoring, camera
        // transition, result screen. The first four share one scene object by reference, so the
        // scene has to live as long as they do. Only the first and last are given the bus.
        return std::make_unique<cel::EndLevelCelebrationController>(
            std::make_shared<cel::LevelCompleteLabelState>(c.Bus(), scene, sequence),
            std::make_shared<cel::GrulkAnimationState>(scene, sequence),
            std::make_shared<cel::HopperScoringState>(scene, sequence),
            std::make_shared<cel::CameraTransitionState>(
                scene, sequence, backgrounds != nullptr ? *backgrounds : qb::bubbleshooter::BackgroundManagerConfiguration{}),
            std::make_shared<cel::LevelResultScreenState>(c.Bus(), sequence));
    });
}

// Fills the sub-container behind the ResolutionSystemsManager binding. The factory is single, so
// both attempts to create the manager below go through the same one.
void BubbleShooterContextInstaller::InstallResolveSystems(di::Container& container) {
    container.Bind<ResolutionSystemFactory>().AsSingle();
    // The rules come from the level-play rule lists; without them (logged), or with a name of no
    // registered rule, the manager runs the drop check alone.
    container.Bind<ResolutionSystemsManager>().AsSingle().FromMethod([](di::Container& c) {
        const auto& registry = lib::registry::BoundRegistry(c);
        auto configuration = lib::configs::GetConfiguration<lib::rack::systems::ResolutionSystemsManagerConfiguration>(
            c.Resolve<lib::configs::IConfigurationSource>(), registry);
        auto& factory = c.Resolve<ResolutionSystemFactory>();
        // Two failures are handled at two places. A missing configuration becomes an empty one
        // here, and this call can succeed with it. A name with no registered rule makes Create
        // return an empty result instead, which the next lines deal with.
        auto manager = ResolutionSystemsManager::Create(
            factory, configuration.value_or(lib::rack::systems::ResolutionSystemsManagerConfiguration{}), registry);
        if (manager) return manager;
        // Second try with an empty configuration. The fallback is all or nothing: if a list holds
        // two names and one isn't registered, the valid rule is dropped too and only the drop
        // check runs.
        return ResolutionSystemsManager::Create(factory, {}, registry);
    });
}

// Runs once for each of the two exposing bindings, so everything here exists in two separate sets
// of registrations. It should therefore do nothing but bind: a side effect such as declaring a
// signal on the shared bus would happen twice.
void BubbleShooterContextInstaller::InstallStates(di::Container& container) {
    di::BindFactory<GameModeFactory, SimpleCustomFactory<IGameMode>>(container).AsSingle();
    // Bound by class only: the bindings that expose them run their lifecycle, and the twin that
    // no binding exposes is never created.
    container.Bind<StateMachineManager>().AsSingle();
    // Inside either sub-container both manager classes can be found locally. A state that asked by
    // class for the manager its container doesn't expose would create the hidden twin, not reach
    // the one in use. States should get at the other manager through the outer container's
    // interfaces or through signals.
    container.Bind<GameModeManager>().AsSingle();
    // Unlike the metagame states, these are bound under their interfaces as well, so they can be
    // collected by interface and not only by class. They are transient, so each request makes a
    // new state, and nothing stored in one carries over to the next.
    container.BindInterfacesAndSelfTo<CameraIntroState>().AsTransient();
    container.BindInterfacesAndSelfTo<GameModeSwipeState>().AsTransient();
    container.BindInterfacesAndSelfTo<GrulkIntroState>().AsTransient();
    container.BindInterfacesAndSelfTo<IntroState>().AsTransient();
    container.BindInterfacesAndSelfTo<UserInteractionState>().AsTransient();
    container.BindInterfacesAndSelfTo<HopperAnimatingState>().AsTransient();
    container.BindInterfacesAndSelfTo<AimingState>().AsTransient();
    container.BindInterfacesAndSelfTo<BubbleFlyState>().AsTransient();
    container.BindInterfacesAndSelfTo<RackAnimatingState>().AsTransient();
    container.BindInterfacesAndSelfTo<GameWonState>().AsTransient();
    container.BindInterfacesAndSelfTo<GameFailedState>().AsTransient();
    container.BindInterfacesAndSelfTo<GrulkPowerSpawnState>().AsTransient();
    container.BindInterfacesAndSelfTo<DesperateBuyState>().AsTransient();
    container.BindInterfacesAndSelfTo<LoadMetagameState>().AsTransient();
    container.BindInterfacesAndSelfTo<CritterRescueInitializationState>().AsTransient();
    container.BindInterfacesAndSelfTo<CritterRescueDesperateBuyState>().AsTransient();
    container.BindInterfacesAndSelfTo<TimeViewInitializationState>().AsTransient();
    container.BindInterfacesAndSelfTo<EscortModeInitializationState>().AsTransient();
    container.BindInterfacesAndSelfTo<WinCheckStateEscort>().AsTransient();
    container.BindInterfacesAndSelfTo<EscortModeWinSequenceState>().AsTransient();
    container.BindInterfacesAndSelfTo<EscortModeLoseSequenceState>().AsTransient();
    container.BindInterfacesAndSelfTo<EscortModeAimingState>().AsTransient();
    container.BindInterfacesAndSelfTo<EscortModeIntroState>().AsTransient();
    container.BindInterfacesAndSelfTo<WinCheckStatePopAll>().AsTransient();
    container.BindInterfacesAndSelfTo<WinCheckStateCritterRescue>().AsTransient();
    container.BindInterfacesAndSelfTo<TimeAttackWinCheckState>().AsTransient();
    container.BindInterfacesAndSelfTo<TimeUserInteractionState>().AsTransient();
    container.BindInterfacesAndSelfTo<TimeAimingState>().AsTransient();
}

}  // namespace kq::installers

