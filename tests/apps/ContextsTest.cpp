#include <gtest/gtest.h>

#include "platform/tween/TweenManager.hpp"
#include "tests/apps/LevelRestartRecorder.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "apps/contexts/ProjectContext.hpp"
#include "apps/contexts/SceneContexts.hpp"
#include "apps/installers/SceneContextInstallers.hpp"
#include "apps/standins/BackendStandIns.hpp"
#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/InputManager.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "presentation/animation/RackAnimationGroup.hpp"
#include "apps/standins/LevelStateStandIns.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/SceneSignalStandIns.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/timeprovider/TimeProviderService.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace kq::standins;
using Phase = di::Container::Phase;
using Names = std::vector<std::string>;

Names Short(const std::vector<std::string_view>& names) {
    Names shortNames;
    for (auto name : names) {
        // "kq::standins::AnalyticsEventsManager<kq::standins::IMetagameAnalyticsEvent>" -> "AnalyticsEventsManager"
        name = name.substr(0, name.find('<'));
        shortNames.emplace_back(name.substr(name.rfind(':') + 1));
    }
    return shortNames;
}

class ContextsTest : public ::testing::Test {
protected:
    appstest::LevelRestartRecorder restarts;
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    kq::contexts::ProjectContext project{loop};
    di::Container& Project() { return project.Container(); }
};

TEST_F(ContextsTest, ProjectServesOneAbTestProviderUnderBothContractsAndTheDecoratedShop) {
    auto& byContract = Project().Resolve<ConfigsProvider>();
    auto& byClass = Project().Resolve<ABTestConfigsProvider>();
    EXPECT_EQ(&byContract, static_cast<ConfigsProvider*>(&byClass));

    auto* outer = dynamic_cast<SchedulesShopOfferService*>(&Project().Resolve<IShopItemProvider>());
    ASSERT_NE(outer, nullptr);
    auto* middle = dynamic_cast<ConditionalOffersShopService*>(&outer->Inner());
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(&middle->Inner(), static_cast<IShopItemProvider*>(&Project().Resolve<ShopService>()));
    EXPECT_EQ(&Project().Resolve<IShopItemProvider>(), static_cast<IShopItemProvider*>(outer));
    EXPECT_TRUE(log.Contains("ProjectContext bindings setup completed!"));
    // The real game clock gets its backend time request from the backend client's stand-in.
    EXPECT_NO_THROW(Project().Resolve<kq::lib::timeprovider::TimeProviderService>());
}

TEST_F(ContextsTest, EachContextRunsItsLifecycleTableInBindingOrder) {
    auto bootstrap = kq::contexts::StartBootstrapContext(Project());
    auto metagame = kq::contexts::StartMetagameContext(Project());
    auto level = kq::contexts::StartBubbleShooterContext(Project());
    struct Row {
        di::Container* context;
        Names initialised, ticked, disposed;
    };
    const Row rows[] = {
        {&Project(),
         // The interface's event system follows the input manager, which steps the fingers first.
         {"RuntimeEnvironmentService", "CoroutineService", "InputManager", "GameEventSystem", "FacebookService",
          "SignInWithAppleService", "AppFocusManager"},
         {"OrderedItemService", "InputManager", "GameEventSystem", "SchedulablesManager", "AudioManager"},
         {"InputManager", "GameEventSystem", "PlayFabService", "TeamOnlineService", "FacebookService",
          "SignInWithAppleService"}},
        // The manager ends its remaining start-up subscriptions with the context.
        // Each scene's storyboard comes last, so its root appears once the scene's services are up.
        {bootstrap.container.get(),
         {"BootstrapSceneManager", "SceneStoryboard"},
         {},
         {"BootstrapSceneManager", "AnalyticsEventsManager"}},
        {metagame.container.get(),
         {"DooberGenerator", "SceneStoryboard"},
         {"MetagameStateMachine"},
         {"NotificationsManager", "MetagameSceneManager", "EnvironmentManager", "MetagameStateMachine", "MetagameRefreshService",
          "PhotonChatService", "AnalyticsEventsManager", "DailyQuestActionsManager"}},
        {level.container.get(),
         // The character's Initialize runs in its place through the context's initializer; the
         // scene's storyboard comes last, so the boot starts once everything else is up; the second
         // installer's effect service after them.
         {"RackEntityFactory", "RackViewManager", "CritterRescueFamilyManager", "BackgroundManager",
          "BubbleShooterInitService", "InitializeWithContext", "PlatformManager", "LevelResultsRecorder", "DooberGenerator",
          "BubbleShooterSceneManager", "AimLineManager", "SceneStoryboard", "VFXService"},
         // The effect service (the second installer's) draws the aim highlights of the frame's state.
         {"StateMachineManager", "LevelTimeManager", "VFXService"},
         // The machine, the mode and the boot let the level's states go before any service ends.
         // In the full presentation the entity views, the effect pools and the flight of kinds without
         // a view are the second installer's, so they end after the first installer's services; the
         // escort effect managers are not made outside escort levels. The cluster falls stop hearing
         // the ends of playbacks last.
         {"RackService", "GameModeSwipeView", "DesperateBuyPopupPolicy", "RackViewManager", "RackAnimationsManager", "StateMachineManager",
          "GameModeManager", "BubbleShooterInitService", "BubbleShooterSceneManager", "LevelTimeManager",
          "DailyQuestActionsManager", "NotificationsManager", "AnalyticsEventsManager", "EntityViewPoolFactory",
          "EntityViewManager", "VFXPoolFactory", "ShotFlightView", "DroppingVfxManager"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Short(row.context->LifecycleOrder(Phase::Initialize)), row.initialised);
        EXPECT_EQ(Short(row.context->LifecycleOrder(Phase::Tick)), row.ticked);
        EXPECT_EQ(Short(row.context->LifecycleOrder(Phase::Dispose)), row.disposed);
    }
    for (const char* line : {"All Bindings have been setup", "Metagame bindings have been setup"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST_F(ContextsTest, LevelStatesAreNewEachTimeAndTheMachineManagerIsOne) {
    auto level = kq::contexts::StartBubbleShooterContext(Project());
    auto& c = *level.container;
    EXPECT_EQ(&c.Resolve<StateMachineManager>(), &c.Resolve<StateMachineManager>());
    // The states live in the state machine's private sub-container; here is the same installer
    // method filling one.
    di::Container states(c);
    kq::installers::BubbleShooterContextInstaller::InstallStates(states);
    states.Start();
    auto first = states.ResolveOwned<AimingState>();
    auto second = states.ResolveOwned<AimingState>();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(&states.Resolve<StateMachineManager>(), &states.Resolve<StateMachineManager>());
    EXPECT_NE(&states.Resolve<StateMachineManager>(), &c.Resolve<StateMachineManager>());
}

TEST_F(ContextsTest, ALevelReloadMakesNewLevelSinglesAndKeepsProjectSingles) {
    auto first = kq::contexts::StartBubbleShooterContext(Project());
    auto* score = &first.container->Resolve<ScoreService>();
    auto* rack = &first.container->Resolve<RackService>();
    auto* lives = &first.container->Resolve<LivesService>();
    first.container.reset();
    // A fresh allocation could reuse a freed address; fill the freed slots to tell objects apart.
    auto keepScoreSlotBusy = std::make_unique<std::byte[]>(sizeof(ScoreService));
    auto keepRackSlotBusy = std::make_unique<std::byte[]>(sizeof(RackService));
    auto second = kq::contexts::StartBubbleShooterContext(Project());
    EXPECT_NE(&second.container->Resolve<ScoreService>(), score);
    EXPECT_NE(&second.container->Resolve<RackService>(), rack);
    EXPECT_EQ(&second.container->Resolve<LivesService>(), lives);
}

TEST_F(ContextsTest, TheAnimationGroupPoolServesFiveThenGrowsByOne) {
    auto level = kq::contexts::StartBubbleShooterContext(Project());
    using Group = kq::qb::bubbleshooter::animation::RackAnimationGroup;
    auto& factory = level.container->Resolve<Group::Factory>();
    auto& pool = factory.ThePool();
    EXPECT_EQ(pool.NumTotal(), 5u);  // built with the context
    std::vector<Group*> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(&factory.Create());
    EXPECT_EQ(pool.NumTotal(), 5u);
    taken.push_back(&factory.Create());
    EXPECT_EQ(pool.NumTotal(), 6u);
    factory.Release(*taken.front());
    EXPECT_EQ(pool.NumInactive(), 1u);
    EXPECT_EQ(&factory.Create(), taken.front());
    EXPECT_EQ(pool.NumTotal(), 6u);
}

// Counts what reaches it, for the bus checks.
struct Listener {
    int levelSignals = 0;
    int inputChanges = 0;
    void OnLevelLoaded() { ++levelSignals; }
    void OnInput() { ++inputChanges; }
};

TEST_F(ContextsTest, SceneSubscriptionsEndWithTheSceneAndProjectSignalsCrossBuses) {
    Listener projectListener;
    Project().Bus().Subscribe<kq::lib::signals::ChangeInputStateSignal>(&projectListener, &Listener::OnInput);
    auto level = kq::contexts::StartBubbleShooterContext(Project());
    auto& sceneBus = level.container->Bus();
    Listener sceneListener;
    sceneBus.Subscribe<LevelLoadedSignal>(&sceneListener, &Listener::OnLevelLoaded);
    sceneBus.Subscribe<kq::lib::signals::ChangeInputStateSignal>(&sceneListener, &Listener::OnInput);

    // A project signal fired through the scene bus reaches project subscribers.
    sceneBus.Fire(kq::lib::signals::ChangeInputStateSignal(false));
    sceneBus.Fire(LevelLoadedSignal());
    EXPECT_EQ(projectListener.inputChanges, 1);
    EXPECT_EQ(sceneListener.inputChanges, 1);
    EXPECT_EQ(sceneListener.levelSignals, 1);
    EXPECT_FALSE(Project().Resolve<InputManager>().IsUiEnabled());

    level.container.reset();
    Project().Bus().Fire(kq::lib::signals::ChangeInputStateSignal(true));
    EXPECT_EQ(sceneListener.inputChanges, 1);  // the scene's subscription ended with it
    EXPECT_EQ(projectListener.inputChanges, 2);
    EXPECT_FALSE(Project().Bus().IsDeclared<LevelLoadedSignal>());
    EXPECT_TRUE(Project().Resolve<InputManager>().IsUiEnabled());
}

TEST_F(ContextsTest, ALevelContextOutsideTheProjectNamesWhatIsMissing) {
    di::Container orphan;
    try {
        orphan.Instantiate<kq::installers::BubbleShooterContextInstaller>();
        FAIL() << "no error";
    } catch (const di::InjectionError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("LevelSelectionService"), std::string::npos) << what;
        EXPECT_NE(what.find("requested by kq::installers::BubbleShooterContextInstaller"), std::string::npos) << what;
    }
}

TEST(InputLockTest, CountersFollowTheRequestTable) {
    using kq::lib::signals::ChangeInputStateSignal;
    struct Case {
        const char* name;
        std::vector<ChangeInputStateSignal> signals;
        bool uiEnabled;
        bool gesturesEnabled;
    };
    const Case cases[] = {
        {"two offs and one on stay off", {ChangeInputStateSignal(false), ChangeInputStateSignal(false), ChangeInputStateSignal(true)}, false, false},
        {"a forced on clears every request", {ChangeInputStateSignal(false), ChangeInputStateSignal(false), ChangeInputStateSignal(true, true, true)}, true, true},
        {"an absent gesture flag leaves gestures", {ChangeInputStateSignal(false), ChangeInputStateSignal(true, std::nullopt)}, true, false},
        {"an on never goes below zero", {ChangeInputStateSignal(true), ChangeInputStateSignal(false)}, false, false},
        {"a forced off leaves exactly one request", {ChangeInputStateSignal(false), ChangeInputStateSignal(false, false, true), ChangeInputStateSignal(true)}, true, true},
    };
    engine::CaptureLogSink log;
    for (const auto& c : cases) {
        di::SignalBus bus;
        bus.DeclareSignal<ChangeInputStateSignal>();
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        InputManager input(bus);
        input.Initialize();
        for (const auto& signal : c.signals) bus.Fire(signal);
        EXPECT_EQ(input.IsUiEnabled(), c.uiEnabled) << c.name;
        EXPECT_EQ(input.AreGesturesEnabled(), c.gesturesEnabled) << c.name;
        input.Dispose();
    }
}

}  // namespace
