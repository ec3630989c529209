#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/escort/EscortModeIntroState.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "platform/engine/Time.hpp"
#include "tests/level/LevelStatesFixture.hpp"

namespace {

using namespace statestest;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The escort intro on a level's clock: the escort object placed at (2, 3, 0), the barrier under a
// rig at (0, 10, 0) placed at local (0, -2, 0); the state runs in a machine that goes on to a marker.
class EscortIntro : public ::testing::Test {
protected:
    static constexpr Vector3 kEscortPlaced{2.0f, 3.0f, 0.0f};
    static constexpr Vector3 kBarrierPlaced{0.0f, -2.0f, 0.0f};

    EscortIntro() {
        if (!bus.IsDeclared<s::EscortModeInitializedSignal>()) bus.DeclareSignal<s::EscortModeInitializedSignal>();
        launcher.Start(5);
        launcher.manager.ShowHopper(false);
        escort.GetTransform().SetPosition(kEscortPlaced);
        escort.SetActive(false);
        rig.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        barrier.GetTransform().SetParent(&rig.GetTransform(), false);
        barrier.GetTransform().SetLocalPosition(kBarrierPlaced);
        barrier.SetActive(false);
        bus.Subscribe<s::IntroStateCompletedSignal>(this, [this] {
            completedAt.push_back(launcher.loop.FramesRun() - start);
            launcherShown.push_back(launcher.View().IsVisible());
        });
        bus.Fire(s::EscortModeInitializedSignal{&escort, nullptr, &barrier});
        machine->AddState(intro);
        machine->AddState(next);
        intro->SetFinished(Transition(intro.get(), next.get(), Mode::PushPop));
    }
    ~EscortIntro() override { intro->Dispose(); }

    void Begin() {
        start = launcher.loop.FramesRun();
        machine->Start();
    }
    // Runs frames until `seconds` of real time passed since the intro began (frames of 1/60 s).
    void RunUntil(double seconds) {
        const int64_t target = start + static_cast<int64_t>(std::llround(seconds * 60.0));
        while (launcher.loop.FramesRun() < target) launcher.loop.RunFrame();
    }
    std::vector<std::string> Sounds() const { return launcher.sounds; }

    hoppertest::Launcher launcher;
    di::SignalBus& bus = DeclareStateSignals(launcher.bus);
    CallLog log;
    FakePlatform platform{log};
    engine::GameObject& escort = launcher.scenes.CreateObject("Escort");
    engine::GameObject& rig = launcher.scenes.CreateObject("Rig");
    engine::GameObject& barrier = launcher.scenes.CreateObject("Barrier");
    std::shared_ptr<bs::EscortModeIntroState> intro =
        std::make_shared<bs::EscortModeIntroState>(bus, platform, launcher.manager);
    std::shared_ptr<MarkerState> next = std::make_shared<MarkerState>();
    std::shared_ptr<FiniteStateMachine> machine = std::make_shared<FiniteStateMachine>();
    int64_t start = 0;
    std::vector<int64_t> completedAt;
    std::vector<bool> launcherShown;
};

TEST_F(EscortIntro, BarrierThenEscortObjectFlyInAndWhirlOnTheGameClockBeforeTheIntroEnds) {
    Begin();
    // The short pause: nothing shows, nothing sounds.
    RunUntil(0.15);
    EXPECT_FALSE(barrier.ActiveSelf());
    EXPECT_FALSE(escort.ActiveSelf());
    EXPECT_TRUE(Sounds().empty());

    // Just after 0.2 s: the barrier drops from local (0, 1, 0), the escort object waits at world
    // (0, -1, 0) and the greeting sounds once.
    while (Sounds().empty() && launcher.loop.FramesRun() < start + 20) launcher.loop.RunFrame();
    EXPECT_NEAR(static_cast<double>(launcher.loop.FramesRun() - start), 12.0, 1.0);
    EXPECT_TRUE(barrier.ActiveSelf());
    EXPECT_TRUE(escort.ActiveSelf());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"tovik_hello"});
    EXPECT_GT(barrier.GetTransform().LocalPosition().y, 0.8f) << "the barrier starts at local y = 1";
    ExpectNear(escort.GetTransform().Position(), {0.0f, -1.0f, 0.0f}, "escort object before its delay");

    // 0.75 s later the escort object has not started yet.
    RunUntil(0.9);
    ExpectNear(escort.GetTransform().Position(), {0.0f, -1.0f, 0.0f}, "escort object within its delay");

    // The barrier lands 1 s after it started, while the escort object is on its way.
    RunUntil(1.25);
    ExpectNear(barrier.GetTransform().LocalPosition(), kBarrierPlaced, "barrier landed");
    const Vector3 onTheWay = escort.GetTransform().Position();
    EXPECT_GT(onTheWay.y, -1.0f + 0.1f) << "the escort object moves up after 0.95 s";
    EXPECT_LT(onTheWay.y, kEscortPlaced.y - 0.1f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"tovik_hello"});

    // The escort object arrives 1 s after its start (0.95 s + 1 s) and the whirl sound follows.
    RunUntil(1.9);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"tovik_hello"});
    RunUntil(2.0);
    ExpectNear(escort.GetTransform().Position(), kEscortPlaced, "escort object arrived");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"tovik_hello", "tovik_whirl"}));
    EXPECT_TRUE(completedAt.empty());

    // Halfway through the 1.5 s whirl (it starts 0.03 s after the sound) the object faces backwards.
    RunUntil(1.95 + 0.03 + 0.75);
    ExpectNear(escort.GetTransform().LocalRotation().Rotate({1.0f, 0.0f, 0.0f}), {-1.0f, 0.0f, 0.0f},
               "half a turn", 0.1f);
    RunUntil(3.4);
    EXPECT_TRUE(completedAt.empty()) << "the intro ends only with the whirl";
    EXPECT_TRUE(machine->CurrentState() == intro.get());

    RunUntil(3.6);
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_GE(completedAt[0], 208);  // 3.48 s
    EXPECT_EQ(launcherShown, std::vector<bool>{true});
    ExpectNear(escort.GetTransform().LocalRotation().Rotate({1.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f}, "full turn");
    EXPECT_TRUE(machine->CurrentState() == next.get());
    EXPECT_EQ(next->entries, 1);
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(EscortIntro, OnlyTheFirstPauseIgnoresTheTimeScale) {
    engine::Time::SetTimeScale(0.5f);
    Begin();
    // The pause takes 0.2 s of real time although the game runs at half speed.
    RunUntil(0.15);
    EXPECT_TRUE(Sounds().empty());
    RunUntil(0.25);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"tovik_hello"});
    // At half speed the barrier needs 2 s and the escort object waits 1.5 s before its 2 s flight.
    RunUntil(1.15);
    EXPECT_GT(std::abs(barrier.GetTransform().LocalPosition().y - kBarrierPlaced.y), 0.05f) << "barrier still moving";
    ExpectNear(escort.GetTransform().Position(), {0.0f, -1.0f, 0.0f}, "escort object still waits");
    RunUntil(2.3);
    ExpectNear(barrier.GetTransform().LocalPosition(), kBarrierPlaced, "barrier landed");
    RunUntil(3.6);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"tovik_hello"}) << "the flight lasts until 3.7 s";
    RunUntil(3.8);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"tovik_hello", "tovik_whirl"}));
    RunUntil(6.6);
    EXPECT_TRUE(completedAt.empty());
    RunUntil(6.9);
    EXPECT_EQ(completedAt.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(EscortIntro, DisposedDuringThePauseNothingFollows) {
    Begin();
    RunUntil(0.1);
    intro->Dispose();
    RunUntil(4.0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(barrier.ActiveSelf());
    EXPECT_TRUE(completedAt.empty());
}

}  // namespace
