/*
 * Drives scene switches through the project context, frame by frame, and checks their order and
 * what they leave behind. The fixture starts in the bootstrap scene with its start-up held, and a
 * recorder on the project bus collects the signals in one list that the tests clear and compare. A
 * switch leaves the loading canvas up; until it is hidden a further switch is dropped, so the
 * tests hide it between switches, mostly through SwitchTo. Other tests cover a restart in the
 * middle of a switch, running tweens, and what a scene's own container keeps, drops and injects.
 */
#include <gtest/gtest.h>

#include "tests/apps/GameResources.hpp"
#include "tests/apps/LevelRestartRecorder.hpp"

#include <string>
#include <vector>

#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/standins/InputManager.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

// The loading canvas fades in over 0.25 s before a switch goes on, and out as long after a hide:
// the frames a switch and a hide take, with some to spare.
constexpr int kSwitchFrames = 30;
constexpr int kHideFrames = 20;

using kq::lib::scenes::SceneIndex;
using Events = std::vector<std::string>;
namespace scenes = kq::lib::scenes;
namespace signals = kq::lib::signals;

// Writes every project signal of a switch into one list, in arrival order.
struct Recorder {
    // It gathers everything since the last clear, including signals from setting up, so a test
    // clears it right before the part it checks.
    Events events;
    void OnLoadingScreen(const signals::LoadingScreenSignal& s) {
        events.push_back(std::string(engine::EnumNames<signals::LoadingScreenSignal::Event>::Name(s.GetEvent())));
    }
    void OnInput(const signals::ChangeInputStateSignal& s) {
        // The signal's UI state is optional; one that carries no value is written as "input on".
        events.push_back(s.UiEnabled().value_or(true) ? "input on" : "input off");
    }
    void OnUnload(const scenes::UnloadSceneStartSignal& s) { events.push_back("unload " + s.Scene().Name()); }
    void OnLoaded(const scenes::SceneLoadedSignal& s) { events.push_back("loaded " + s.Scene().Name()); }
};

// Members are built in the order they are declared, and the constructor's body runs after all of
// them. The quiet start-up must therefore stay ahead of the project, and the recorder is ready
// before it is subscribed.
class SceneSwitchTest : public ::testing::Test {
protected:
    // The bootstrap scene's start-up waits at its first step, so the switches here are the test's own.
    SceneSwitchTest() {
        auto& bus = project.Container().Bus();
        bus.Subscribe<signals::LoadingScreenSignal>(&recorder, &Recorder::OnLoadingScreen);
        bus.Subscribe<signals::ChangeInputStateSignal>(&recorder, &Recorder::OnInput);
        bus.Subscribe<scenes::UnloadSceneStartSignal>(&recorder, &Recorder::OnUnload);
        bus.Subscribe<scenes::SceneLoadedSignal>(&recorder, &Recorder::OnLoaded);
        project.Scenes().LoadScene("bootstrap");
        loop.RunFrames(2);
    }

    scenes::SceneService& Service() { return project.Container().Resolve<scenes::SceneService>(); }
    kq::lib::scenes::ILoadingScreen& Canvas() { return project.Container().Resolve<kq::lib::scenes::ILoadingScreen>(); }
    std::string Active() { return project.Scenes().GetActiveScene().Name(); }
    // The container belongs to the scene, so the pointer must be fetched again after a switch.
    di::Container* ActiveContext() { return project.ContextOf(project.Scenes().GetActiveScene()); }
    // Switches, runs the frames of the switch and hides the canvas as the new scene would.
    bool SwitchTo(SceneIndex index) {
        // Stays false if the switch is dropped or its callback does not come within the frames
        // given. Hiding the canvas afterwards is what allows the next SwitchTo to work.
        bool completed = false;
        Service().LoadScene(index, [&] { completed = true; });
        loop.RunFrames(kSwitchFrames);
        Canvas().HideLoadingScreen();
        loop.RunFrames(kHideFrames);
        return completed;
    }

    // The scripts are static and would otherwise hold up the start-up of tests that run later in
    // the same process.
    ~SceneSwitchTest() override { kq::standins::StandInInitItem::ForgetScripts(); }

    // Every start-up step is scripted never to finish, and the app start is forgotten so that an
    // earlier test in the process has no say in this one.
    struct QuietStartUp {
        QuietStartUp() {
            kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
            kq::standins::StandInInitItem::ScriptAll(kq::standins::StandInScript::Never());
        }
    } quietStartUp;
    // The loading canvas is the game's own, faded in and out.
    appstest::ResourcesWithoutBundles resources;
    engine::CaptureLogSink log;
    appstest::LevelRestartRecorder restarts;
    // The metagame scene is a plain target here: nothing in it starts a level by itself.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    kq::contexts::ProjectContext project{loop};
    Recorder recorder;
};

TEST_F(SceneSwitchTest, ASwitchLocksInputCoversUnloadsLoadsAnnouncesThenCompletes) {
    ASSERT_EQ(Active(), "bootstrap");
    ASSERT_NE(ActiveContext(), nullptr);
    int contextsEnded = 0;
    // Written into the same list as the signals, so the end of the old context gets its place in
    // the order: after the unload is announced and before the new scene is. The number would show
    // a second ending.
    project.OnSceneContextEnded([&] { recorder.events.push_back("context ended " + std::to_string(++contextsEnded)); });
    recorder.events.clear();
    // Read inside the callback, because a look after the frames could not tell whether the new
    // scene was already active when the callback ran.
    std::string activeAtCompletion;
    Service().LoadScene(SceneIndex::metagame, [&] {
        recorder.events.push_back("completed");
        activeAtCompletion = Active();
    });
    loop.RunFrames(kSwitchFrames);
    EXPECT_EQ(recorder.events, (Events{"input off", "WillAppear", "DidAppear", "unload bootstrap", "context ended 1",
                                       "loaded metagame", "completed"}));
    EXPECT_EQ(activeAtCompletion, "metagame");
    EXPECT_EQ(project.Scenes().SceneCount(), 1);
    EXPECT_NE(ActiveContext(), nullptr);
    // The canvas stays up until the new scene hides it; then input comes back.
    EXPECT_TRUE(Canvas().IsShown());
    EXPECT_FALSE(project.Container().Resolve<kq::standins::InputManager>().IsUiEnabled());
    recorder.events.clear();
    Canvas().HideLoadingScreen();
    loop.RunFrames(kHideFrames);
    // Input returns when the canvas starts to go, between WillHide and DidHide, and not only once
    // the fade is over.
    EXPECT_EQ(recorder.events, (Events{"WillHide", "input on", "DidHide"}));
    EXPECT_TRUE(project.Container().Resolve<kq::standins::InputManager>().IsUiEnabled());
}

// A dropped switch is not queued: its callback never runs, neither when the first switch completes
// nor later.
TEST_F(SceneSwitchTest, ASecondSwitchWhileTheCanvasIsShownIsDroppedWithAWarning) {
    bool first = false;
    bool second = false;
    Service().LoadScene(SceneIndex::metagame, [&] { first = true; });
    // One frame in, the first switch is still pending, so the second request meets a canvas that
    // is already coming up.
    loop.RunFrame();
    Service().LoadScene(SceneIndex::bubbleshooter, [&] { second = true; });
    loop.RunFrames(kSwitchFrames);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(Active(), "metagame");
    EXPECT_TRUE(log.Contains("LoadScene(bubbleshooter) is dropped", engine::LogLevel::Warning));
    // The same holds after the switch, until the new scene hides the canvas.
    Service().LoadScene(SceneIndex::bubbleshooter, [&] { second = true; });
    loop.RunFrames(kSwitchFrames);
    EXPECT_FALSE(second);
    EXPECT_EQ(Active(), "metagame");
    Canvas().HideLoadingScreen();
    loop.RunFrames(kHideFrames);
    EXPECT_TRUE(SwitchTo(SceneIndex::bubbleshooter));
}

// After 3 frames the ten-second tween is far from its end. Stopping it by completing would jump
// the value to 100 and raise the count, which the delayed call shares, so a count of 0 speaks for
// both. The value may still move on a little before the switch stops it, hence "at least before".
TEST_F(SceneSwitchTest, RunningTweensStopWhereTheyAreWithoutCompleting) {
    float value = 0.0f;
    int completions = 0;
    auto move = tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 100.0f, 10.0f);
    move.OnComplete([&] { ++completions; });
    auto delayed = tween::DelayedCall(10.0f, [&] { ++completions; });
    loop.RunFrames(3);
    const float before = value;
    ASSERT_TRUE(SwitchTo(SceneIndex::metagame));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 100.0f);
    EXPECT_GE(value, before);
}

// Reloading a listed scene is a full switch, with the same scene name unloaded and then loaded. A
// scene outside the enum gets a warning and nothing else: no input lock, no canvas, no callback.
TEST_F(SceneSwitchTest, ReloadSceneSwitchesToTheActiveSceneOrWarnsAboutAnUnknownOne) {
    ASSERT_TRUE(SwitchTo(SceneIndex::bubbleshooter));
    recorder.events.clear();
    bool completed = false;
    Service().ReloadScene([&] { completed = true; });
    loop.RunFrames(kSwitchFrames);
    EXPECT_TRUE(completed);
    EXPECT_EQ(recorder.events,
              (Events{"input off", "WillAppear", "DidAppear", "unload bubbleshooter", "loaded bubbleshooter"}));
    EXPECT_EQ(Active(), "bubbleshooter");
    EXPECT_NE(ActiveContext(), nullptr);
    Canvas().HideLoadingScreen();
    loop.RunFrames(kHideFrames);

    // Build index 40 has no entry in SceneIndex. The scene is loaded straight through the engine,
    // as the scene service takes only enum values.
    project.Scenes().RegisterScene("sandbox", 40, {});
    project.Scenes().LoadScene("sandbox");
    loop.RunFrames(2);
    ASSERT_EQ(Active(), "sandbox");
    recorder.events.clear();
    // The flag is still true from the first reload and this callback would clear it, so finding it
    // true at the end shows that the callback never ran.
    Service().ReloadScene([&] { completed = false; });
    loop.RunFrames(kSwitchFrames);
    EXPECT_TRUE(log.Contains("Can't reload sandbox - it is not in SceneIndex enum.", engine::LogLevel::Warning));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(Canvas().IsShown());
    EXPECT_TRUE(completed);
}

// A restart (a single-scene load of bootstrap, made straight through the engine) at any moment
// of a pending switch: the switch never goes on over the fresh bootstrap.
TEST_F(SceneSwitchTest, ARestartCancelsEveryPendingStepOfAnEarlierSwitch) {
    // Each count interrupts the switch at a different moment, from 0, where the restart comes in
    // the same frame as the request, up to 12 frames into it.
    for (int framesBeforeRestart : {0, 1, 2, 3, 4, 8, 12}) {
        SCOPED_TRACE(framesBeforeRestart);
        bool completed = false;
        Service().LoadScene(SceneIndex::metagame, [&] { completed = true; });
        loop.RunFrames(framesBeforeRestart);
        project.Scenes().LoadScene(static_cast<int>(SceneIndex::bootstrap), engine::LoadSceneMode::Single);
        // Cleared after the restart is requested, so only what the old switch might still send is
        // left to be caught.
        recorder.events.clear();
        loop.RunFrames(12);
        EXPECT_FALSE(completed);
        EXPECT_EQ(Active(), "bootstrap");
        EXPECT_EQ(project.Scenes().SceneCount(), 1);
        EXPECT_EQ(project.Scenes().GetSceneByName("metagame").IsValid(), false);
        // The restart does not go through the scene service and announces neither signal, so a
        // "loaded" or "unload" here could only come from the old switch carrying on.
        for (const auto& event : recorder.events) {
            EXPECT_EQ(event.find("loaded"), std::string::npos) << event;
            EXPECT_EQ(event.find("unload"), std::string::npos) << event;
        }
        // The fresh bootstrap hides the canvas, and a later switch works again.
        Canvas().HideLoadingScreen();
        loop.RunFrames(kHideFrames);
        // An assertion, because a canvas still up would get the next round's switch dropped, and
        // that round would then pass without testing a thing.
        ASSERT_FALSE(Canvas().IsShown());
    }
    EXPECT_TRUE(SwitchTo(SceneIndex::metagame));
    EXPECT_EQ(Active(), "metagame");
}

struct Listener {
    int inputChanges = 0;
    void OnInput() { ++inputChanges; }
};

// The listener subscribes on the level's bus while the signal is fired on the project's, so the
// first count of 1 shows that project signals reach a scene's bus. After the switch the listener
// is still alive and never unsubscribed; the unloaded scene has to have dropped the subscription
// itself.
TEST_F(SceneSwitchTest, ASceneBusLosesItsSubscriptionsWhenTheSceneUnloads) {
    ASSERT_TRUE(SwitchTo(SceneIndex::bubbleshooter));
    di::Container* level = ActiveContext();
    ASSERT_NE(level, nullptr);
    Listener listener;
    level->Bus().Subscribe<signals::ChangeInputStateSignal>(&listener, &Listener::OnInput);
    project.Container().Bus().Fire(signals::ChangeInputStateSignal(true));
    EXPECT_EQ(listener.inputChanges, 1);
    ASSERT_TRUE(SwitchTo(SceneIndex::metagame));
    const int afterSwitch = listener.inputChanges;  // the switch itself locked and unlocked input
    project.Container().Bus().Fire(signals::ChangeInputStateSignal(true));
    EXPECT_EQ(listener.inputChanges, afterSwitch);
}

TEST_F(SceneSwitchTest, ALevelReloadThroughScenesMakesNewLevelSinglesAndKeepsProjectOnes) {
    ASSERT_TRUE(SwitchTo(SceneIndex::bubbleshooter));
    // Kept for comparing addresses only: the level's score service is gone after the reload and
    // must not be read through this pointer.
    auto* score = &ActiveContext()->Resolve<kq::standins::ScoreService>();
    auto* lives = &ActiveContext()->Resolve<kq::standins::LivesService>();
    // Keep the freed level memory taken so that new objects cannot reuse old addresses.
    std::vector<std::unique_ptr<std::byte[]>> busy;
    // Runs when the old context ends, before the new one is built, and takes 16 blocks of the
    // score service's size. Without them a new service could land on the freed address and look
    // like the old one.
    project.OnSceneContextEnded([&busy] {
        for (int i = 0; i < 16; ++i) busy.push_back(std::make_unique<std::byte[]>(sizeof(kq::standins::ScoreService)));
    });
    ASSERT_TRUE(SwitchTo(SceneIndex::bubbleshooter));
    EXPECT_NE(ActiveContext(), nullptr);
    EXPECT_NE(&ActiveContext()->Resolve<kq::standins::ScoreService>(), score);
    // The lives service is bound for the whole project, so the new level's container has to hand
    // out the same object.
    EXPECT_EQ(&ActiveContext()->Resolve<kq::standins::LivesService>(), lives);
}

// A component that records the container it was injected from.
class ContextProbe : public engine::Component {
public:
    using Inject = di::Deps<di::Container&, kq::standins::ScoreService*>;
    // Clears the flag, so only a wake that comes after the injection can set it. The score service
    // is asked for by pointer, which allows it to be null where the container has none.
    void Construct(di::Container& container, kq::standins::ScoreService* score) {
        container_ = &container;
        score_ = score;
        awokeInjected_ = false;
    }
    di::Container* container_ = nullptr;
    kq::standins::ScoreService* score_ = nullptr;
    bool awokeInjected_ = false;

protected:
    void Awake() override { awokeInjected_ = container_ != nullptr; }
};

// The template carries the probe on its root and on a child, so injection has to reach the whole
// tree and not just the top object.
TEST_F(SceneSwitchTest, TemplateComponentsAreInjectedFromTheirScenesContextBeforeTheyWake) {
    kq::lib::utils::RegisterSceneComponent<ContextProbe>(project.Components(), project.Injectors(), "KQ.Test.ContextProbe");
    const auto prefab = engine::Template::Parse(R"({"name": "Probe",
        "components": [{"class": "KQ.Test.ContextProbe"}],
        "children": [{"name": "Child", "components": [{"class": "KQ.Test.ContextProbe"}]}]})",
                                                "Probe");
    ASSERT_TRUE(prefab.has_value());
    ASSERT_TRUE(SwitchTo(SceneIndex::bubbleshooter));
    const engine::Scene level = project.Scenes().GetActiveScene();
    auto& object = project.Templates().Instantiate(*prefab, level);
    auto* probe = object.GetComponent<ContextProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->container_, project.ContextOf(level));
    EXPECT_EQ(probe->score_, &project.ContextOf(level)->Resolve<kq::standins::ScoreService>());
    EXPECT_TRUE(probe->awokeInjected_);
    auto* child = object.GetTransform().GetChild(0).GetGameObject().GetComponent<ContextProbe>();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->container_, project.ContextOf(level));

    // The persistent scene has no context of its own, so its components are injected from the
    // project's container. That one knows no score service, which exists per level, and the
    // pointer stays null.
    auto& persistent = project.Templates().Instantiate(*prefab, project.Scenes().PersistentScene());
    EXPECT_EQ(persistent.GetComponent<ContextProbe>()->container_, &project.Container());
    EXPECT_EQ(persistent.GetComponent<ContextProbe>()->score_, nullptr);
}

}  // namespace
