// The win sequence's machine: its five states in order on the game clock, the launcher's leftover
// launch with the real launcher, the camera's unclamped flight, the blur views, a backdrop missing
// for the background index, the result popup's close signal and OnFinish once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "platform/engine/Time.hpp"
#include "presentation/scene/BlurTransitionView.hpp"
#include "presentation/scene/EndLevelCelebrationController.hpp"
#include "tests/level/HopperFixture.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace cel = kq::qb::bubbleshooter::celebration;
namespace s = kq::lib::bubbleshooter::signals;
using engine::Vector3;
using hoppertest::Launcher;
using C = kq::lib::rack::BubbleColor;

// The level scene as the states see it: the launcher is the real one of the fixture; everything
// else records what was asked, with the game time it was asked at.
class RecordingScene final : public cel::ICelebrationScene {
public:
    // The rig and the container are real scene objects, so the tests can compare a recorded parent
    // with them by pointer.
    explicit RecordingScene(Launcher& launcher) : launcher_(launcher) {
        rig = &launcher.scenes.CreateObject("Rig").GetTransform();
        container = &launcher.scenes.CreateObject("Celebration").GetTransform();
    }
    void InstantiateGameWinCelebration() override { Note("celebration effect"); }
    void TriggerLevelWinAnimation() override { Note("character win"); }
    void LaunchRemainingHopperBubbles(std::function<void()> onComplete) override {
        Note("launch leftovers");
        // The callback goes on to the real manager, so the state hears of the end of the launch
        // when the launcher reports it and not at once.
        launcher_.manager.LaunchRemainingHopperBubbles(std::move(onComplete));
    }
    void ShowHopper(bool show) override {
        Note(show ? "show launcher" : "hide launcher");
        // Written on each call, whichever way the flag goes, so it holds the time of the latest
        // call; the tests read it as the time of hiding.
        hiddenAt = engine::Time::GameTime();
        launcher_.manager.ShowHopper(show);
    }
    void DetachPlatform() override { Note("detach platform"); }
    Vector3 CameraPosition() const override { return camera; }
    void SetCameraPosition(Vector3 position) override {
        camera = position;
        // Every position is kept, not just the newest, so a test can find the highest point of a
        // flight that has already settled lower.
        cameraPath.push_back(position);
    }
    engine::Transform* CameraRigTransform() override { return rig; }
    engine::Transform* EndLevelCelebrationContainer() override { return container; }
    int CurrentBackgroundIndex() const override { return backgroundIndex; }
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Transform* parent) override {
        Note("make " + name);
        // Position and parent live on in this record alone: the object created below is neither
        // moved nor attached, so checks on placement have to read `made`.
        made.push_back({name, position, parent});
        engine::GameObject& object = launcher_.scenes.CreateObject(name);
        // The name matches `blurTransitionPrefab` in Sequence(); a config with another prefab name
        // would get an object without the view component.
        if (name == "Blur") object.AddComponent<bs::BlurTransitionView>();
        return &object;
    }
    void HideTopBar() override { Note("hide top bar"); }

    void Note(const std::string& what) { calls.push_back(what); }

    struct Made {
        std::string name;
        Vector3 position;
        engine::Transform* parent = nullptr;
    };
    Launcher& launcher_;
    engine::Transform* rig = nullptr;
    engine::Transform* container = nullptr;
    // Starts below both configured heights (6 and 2) and away from z = 0, so a flight that writes
    // no position cannot pass for one that ended at the end point.
    Vector3 camera{0.0f, -3.0f, -10.0f};
    std::vector<Vector3> cameraPath;
    std::vector<std::string> calls;
    std::vector<Made> made;
    int backgroundIndex = 1;
    // Stays -1 until ShowHopper is called, a value no game time takes.
    double hiddenAt = -1.0;
};

// The durations add up to the times the tests expect: 1.0 + 0.5 + 0.75 + 0.5 + 0.25 = 3.0 s until
// the result state. Changing one shifts the frame counts written into the tests.
bs::GameWonSequenceConfiguration Sequence() {
    bs::GameWonSequenceConfiguration c;
    c.cameraIntermediatePositionHeight = 6.0f;
    c.cameraFinalPositionHeight = 2.0f;
    c.endLevelTransitionIntroDuration = 0.5f;
    c.endLevelTransitionOutroDuration = 0.25f;
    c.labelAnimationStateDuration = 1.0f;
    c.grulkAnimationStateDuration = 0.5f;
    c.hopperAnimationStateDuration = 0.75f;
    c.resultPanelStateDuration = 0.25f;
    c.useBlurTransitionEffect = true;
    c.blurTransitionPrefab = "Blur";
    c.bubbleParticlesBurst = "Burst";
    return c;
}

// Two entries make 0 and 1 the valid background indices. The scene's default index of 1 picks
// EndLake, so taking the first entry by mistake would show.
bs::BackgroundManagerConfiguration Backdrops() {
    bs::BackgroundManagerConfiguration b;
    b.endLevelBackgrounds = {{"EndForest", "forest_back", "forest_front"}, {"EndLake", "lake_back", "lake_front"}};
    return b;
}

// One level's celebration: the fixture's launcher, the recording scene and the controller with
// its states; the states entered are recorded with their game time.
struct Celebration {
    explicit Celebration(const bs::GameWonSequenceConfiguration& config = Sequence(), int leftovers = 0,
                         const bs::BackgroundManagerConfiguration& backdrops = Backdrops())
        : config(config) {
        // Signals are declared before the launcher starts and before anything below subscribes to
        // them or can fire them.
        Declare<s::LevelCompleteLabelStateEnteredSignal>();
        Declare<s::LevelResultScreenStateEnteredSignal>();
        Declare<s::LevelResultPopupClosedSignal>();
        Declare<s::EntityViewRemainingInHopperLaunchSignal>();
        launcher.Start(leftovers, {C::Color4, C::Color5, C::Color6, C::Color1});
        auto label = std::make_shared<cel::LevelCompleteLabelState>(launcher.bus, scene, config);
        auto character = std::make_shared<cel::GrulkAnimationState>(scene, config);
        auto hopper = std::make_shared<cel::HopperScoringState>(scene, config);
        camera = std::make_shared<cel::CameraTransitionState>(scene, config, backdrops);
        auto result = std::make_shared<cel::LevelResultScreenState>(launcher.bus, config);
        // The states are passed in playing order, and the first test checks that the machine keeps
        // to it.
        controller.emplace(label, character, hopper, camera, result);
        // Signals are noted in the same list as the scene calls, so one comparison covers the
        // order of both.
        launcher.bus.Subscribe<s::LevelCompleteLabelStateEnteredSignal>(this, [this] { scene.Note("label signal"); });
        launcher.bus.Subscribe<s::LevelResultScreenStateEnteredSignal>(this, [this] { scene.Note("result signal"); });
        launcher.bus.Subscribe<s::EntityViewRemainingInHopperLaunchSignal>(
            this, [this](const s::EntityViewRemainingInHopperLaunchSignal&) { launches.push_back(engine::Time::GameTime()); });
        // Counts instead of setting a flag, so that a second OnFinish would be seen.
        controller->OnFinish().Add(this, [this] {
            ++finished;
            scene.Note("finish");
        });
    }
    template <class T>
    void Declare() {
        // The launcher fixture may have declared a signal on its bus already; the check keeps this
        // from declaring it twice.
        if (!launcher.bus.IsDeclared<T>()) launcher.bus.DeclareSignal<T>();
    }
    // Run keeps calling this after the last state has ended and the machine's current state is
    // null, so StateText has to cope with null.
    std::string Current() const { return kq::lib::fsm::StateText(controller->StateMachine().CurrentState()); }
    void Start() {
        // The time is taken before the sequence starts, and the first state is read straight after
        // it: StartSequence has to enter the label state within the call, not on the next frame.
        start = engine::Time::GameTime();
        controller->StartSequence();
        entered.push_back({Current(), 0.0});
    }
    // Runs frames, noting each change of state with its time since the start.
    void Run(int frames) {
        // The state is sampled once after each frame, so a state entered and left within one frame
        // goes unrecorded, and entry times are those of whole frames.
        for (int i = 0; i < frames; ++i) {
            launcher.loop.RunFrame();
            const std::string now = Current();
            if (entered.empty() || entered.back().first != now) entered.push_back({now, engine::Time::GameTime() - start});
        }
    }
    // Gives the first entry with that name, or -1 if the state was not entered; callers check for
    // that before doing sums with it.
    double EnteredAt(const std::string& state) const {
        for (const auto& [name, time] : entered)
            if (name == state) return time;
        return -1.0;
    }

    bs::GameWonSequenceConfiguration config;
    Launcher launcher;
    // Has to come after `launcher`, since its constructor creates objects in the launcher's
    // scenes. Members are destroyed in reverse, so the controller goes before the scene and the
    // launcher.
    RecordingScene scene{launcher};
    std::shared_ptr<cel::CameraTransitionState> camera;
    // Optional because its states can be built only in the constructor body, once the signals are
    // declared and the launcher has started.
    std::optional<cel::EndLevelCelebrationController> controller;
    std::vector<std::pair<std::string, double>> entered;
    std::vector<double> launches;
    double start = 0.0;
    int finished = 0;
};

constexpr double kFrame = engine::Time::FixedStep;

TEST(EndLevelCelebration, PlaysTheFiveStatesInOrderAndFinishesOnceAfterThePopupClosed) {
    Celebration c;
    c.Start();
    // Four seconds: the result state is due at 3.0 s, which leaves a further second in which a
    // finish without a closed popup would show.
    c.Run(60 * 4);
    // Label 1 s, character 0.5 s, launcher (empty) 0.75 s, camera 0.5 + 0.25 s.
    const std::vector<std::pair<std::string, double>> expected = {
        {"LevelCompleteLabelState", 0.0}, {"GrulkAnimationState", 1.0}, {"HopperScoringState", 1.5},
        {"CameraTransitionState", 2.25}, {"LevelResultScreenState", 3.0}};
    ASSERT_EQ(c.entered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.entered[i].first, expected[i].first);
        // Two frames of slack, because each timed state can end only on a frame boundary.
        EXPECT_NEAR(c.entered[i].second, expected[i].second, 2 * kFrame) << expected[i].first;
    }
    EXPECT_EQ(c.finished, 0) << "the result state waits for the popup";
    c.launcher.bus.Fire(s::LevelResultPopupClosedSignal{});
    // 13 frames are about 0.217 s, still short of 0.25 s; the 4 frames after them make 17, about
    // 0.283 s, and take it past.
    c.Run(13);
    EXPECT_EQ(c.finished, 0) << "the result panel's 0.25 s have not passed";
    c.Run(4);
    EXPECT_EQ(c.finished, 1);
    EXPECT_EQ(c.controller->StateMachine().CurrentState(), nullptr) << "no state after the last one";
    c.launcher.bus.Fire(s::LevelResultPopupClosedSignal{});
    c.Run(60);
    // The call list is compared after this, so a restart would also show there as a second "label
    // signal".
    c.controller->StartSequence();
    EXPECT_EQ(c.finished, 1) << "OnFinish once; a later close or start does nothing";

    // Order matters here: the launcher is asked to launch even when it is empty, and is hidden
    // only after that. The first blur belongs to the intro and the second to the outro, where the
    // backdrop is made.
    const std::vector<std::string> calls = {"label signal", "celebration effect", "character win", "launch leftovers",
                                            "hide launcher", "detach platform", "make Blur", "make Burst",
                                            "hide top bar", "make Blur", "make EndLake", "result signal", "finish"};
    EXPECT_EQ(c.scene.calls, calls);
}

TEST(EndLevelCelebration, ACloseSignalBeforeTheResultStateIsIgnored) {
    Celebration c;
    c.Start();
    c.Run(60);
    c.launcher.bus.Fire(s::LevelResultPopupClosedSignal{});  // in the character state
    // Brings the total to 4 s, past the 3.0 s at which the result state is due, so the early close
    // has had time to do harm if it was remembered.
    c.Run(60 * 3);
    EXPECT_EQ(c.Current(), "LevelResultScreenState");
    c.Run(60 * 2);
    EXPECT_EQ(c.finished, 0) << "still waiting for a close after entering";
    c.launcher.bus.Fire(s::LevelResultPopupClosedSignal{});
    // 20 frames are about 0.333 s, more than the panel's 0.25 s.
    c.Run(20);
    EXPECT_EQ(c.finished, 1);
}

TEST(EndLevelCelebration, TheLauncherIsHiddenRightAfterItsLastLaunch) {
    const struct {
        int leftovers;
        std::vector<double> launchesAfterEntering;  // seconds after the launcher state began
    } cases[] = {{0, {}}, {-1, {}}, {1, {0.0}}, {3, {0.0, 0.4, 0.7}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.leftovers << " leftovers");
        Celebration c(Sequence(), k.leftovers);
        // Pauses before launches 1 and 2: 0.4 and 0.3 s.
        c.launcher.vfx.bubbleCelebrationDelayByAmount = kq::lib::curves::AnimationCurve::Linear(1, 0.4f, 2, 0.3f);
        c.Start();
        c.Run(60 * 5);
        const double entered = c.EnteredAt("HopperScoringState");
        ASSERT_GE(entered, 0.0);
        ASSERT_EQ(c.launches.size(), k.launchesAfterEntering.size());
        for (std::size_t i = 0; i < c.launches.size(); ++i)
            EXPECT_NEAR(c.launches[i] - c.start - entered, k.launchesAfterEntering[i], 2 * kFrame) << "launch " << i;
        // With nothing to launch, hiding is expected in the very frame the state is entered. The
        // tight tolerance works because both times are game times read in the same frame.
        const double lastLaunch = c.launches.empty() ? entered : c.launches.back() - c.start;
        EXPECT_NEAR(c.scene.hiddenAt - c.start, lastLaunch, 1e-9) << "hidden in the frame of the last launch";
        EXPECT_FALSE(c.launcher.View().IsVisible());
        // For three leftovers this is 0.7 + 0.75 = 1.45 s after entry; a wait counted from entry
        // would end at 0.75 s, just after the last launch.
        EXPECT_NEAR(c.EnteredAt("CameraTransitionState"), lastLaunch + 0.75, 2 * kFrame)
            << "the launcher state waits its own duration after the last launch";
    }
}

TEST(EndLevelCelebration, TheCameraFliesUnclampedThroughTheBlurToTheBackdrop) {
    const struct {
        const char* name;
        bool blur;
        tween::Ease intro;
        bool overshoots;
    } cases[] = {{"linear with blur", true, tween::Ease::Linear, false},
                 {"blur off", false, tween::Ease::Linear, false},
                 {"overshooting intro", true, tween::Ease::OutBack, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        bs::GameWonSequenceConfiguration config = Sequence();
        config.useBlurTransitionEffect = k.blur;
        config.cameraEasingIntro = k.intro;
        Celebration c(config);
        c.Start();
        c.Run(60 * 4);
        ASSERT_EQ(c.Current(), "LevelResultScreenState");
        // Only the height comes from the configuration; x and z are 0, whatever the camera's
        // starting z of -10.
        EXPECT_EQ(c.camera->MidPosition(), (Vector3{0.0f, 6.0f, 0.0f}));
        EXPECT_EQ(c.camera->EndPosition(), (Vector3{0.0f, 2.0f, 0.0f}));
        ASSERT_FALSE(c.scene.cameraPath.empty());
        EXPECT_EQ(c.scene.camera, c.camera->EndPosition()) << "the flight ends at the end point";
        float highest = -1e9f;
        for (const Vector3& p : c.scene.cameraPath) highest = std::fmax(highest, p.y);
        // OutBack runs past its target before it settles, so a clamped interpolation would stop at
        // 6.0 and fail here. The linear cases must touch 6.0 itself, which also shows that the mid
        // point is reached.
        if (k.overshoots) {
            EXPECT_GT(highest, 6.05f) << "the intro's ease moves past the mid point";
        } else {
            EXPECT_NEAR(highest, 6.0f, 1e-4f);
        }
        int blurs = 0;
        for (const auto& m : c.scene.made) {
            if (m.name == "Blur") {
                ++blurs;
                EXPECT_EQ(m.parent, c.scene.rig) << "under the camera rig";
            }
            if (m.name == "Burst") {
                EXPECT_EQ(m.parent, c.scene.container);
            }
            if (m.name == "EndLake") {
                EXPECT_EQ(m.position, c.camera->EndPosition());
            }
        }
        // With the effect off no view may be made, yet the burst and the backdrop below are still
        // required.
        EXPECT_EQ(blurs, k.blur ? 2 : 0) << "one view for the intro, one for the outro";
        const auto made = [&](const std::string& name) {
            return std::any_of(c.scene.made.begin(), c.scene.made.end(), [&](const auto& m) { return m.name == name; });
        };
        EXPECT_TRUE(made("Burst"));
        EXPECT_TRUE(made("EndLake")) << "the backdrop of background index 1";
    }
}

TEST(EndLevelCelebration, ABackgroundWithoutBackdropIsLoggedAndTheFlightStillReachesTheResult) {
    // One index below the range, the first past the two backdrops, and one well beyond it.
    for (int index : {-1, 2, 5}) {
        SCOPED_TRACE(testing::Message() << "background " << index);
        Celebration c;
        c.scene.backgroundIndex = index;
        c.Start();
        c.Run(60 * 4);
        EXPECT_EQ(c.Current(), "LevelResultScreenState");
        EXPECT_EQ(c.scene.camera, c.camera->EndPosition());
        EXPECT_TRUE(c.launcher.log.Contains("Missing EndLevelBackgroundSetup for index " + std::to_string(index)));
        // No backdrop of another index may be used instead; the blur and the burst do not depend
        // on the index.
        for (const auto& m : c.scene.made) EXPECT_TRUE(m.name == "Blur" || m.name == "Burst") << m.name;
    }
}

TEST(EndLevelCelebration, AnOutroCompletingAfterTheStateWasLeftDoesNothing) {
    Celebration c;
    c.Start();
    // 135 + 40 = 175 frames, about 2.92 s: the intro ended at 2.75 s and the outro would end at
    // 3.0 s.
    c.Run(static_cast<int>(2.25 * 60) + 40);  // in the camera's outro
    ASSERT_EQ(c.Current(), "CameraTransitionState");
    // Something else moves the machine on before the outro ends.
    c.controller->StateMachine().DoPopTransition();
    const std::string after = c.Current();
    ASSERT_NE(after, "CameraTransitionState");
    // About 0.33 s, well beyond the 0.08 s or so that the outro had left, so its completion has
    // had its chance to come.
    c.Run(20);
    EXPECT_EQ(c.Current(), after) << "the late completion follows no transition";
    EXPECT_EQ(std::count(c.scene.calls.begin(), c.scene.calls.end(), "result signal"), 0);
}

}  // namespace
