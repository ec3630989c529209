/*
 * Plays the game-mode badge through its whole sequence in simulated frames and checks its
 * position, phase, label, sounds and completion callback at chosen moments. The fixture builds a
 * scene, a signal bus and a small mode table, hands them to the view, and counts frames from the
 * last signal so that tests can name times in seconds. A signal starts the sequence, frames carry
 * it forward, and a touch can cut its wait short. Further cases cover a mode with no entry, a
 * signal that interrupts another, and a headless badge sharing the bus with the drawn one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level_ui/badge/GameModeSwipeView.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace lu = kq::qb::level_ui;
using kq::lib::bubbleshooter::signals::GameModeSwipeSignal;
using kq::qb::GameModeType;
using Phase = lu::GameModeSwipeView::Phase;

// A badge at (10, 300) with in 0.5 s, freeze 1 s, out 0.5 s and the callback 0.2 s after the
// fly-out starts; only PopAll and CritterRescue have an entry. 60 frames a second.
struct Badge {
    // Both signals are declared before anything subscribes or the view is constructed. The frame
    // run after Construct comes before any test's first signal, so tests start from a badge that
    // is already set up and hidden.
    Badge() {
        bus.DeclareSignal<GameModeSwipeSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& s) {
            sounds.push_back(s.AudioEventId());
        });
        for (GameModeType type : {GameModeType::PopAll, GameModeType::CritterRescue}) {
            bs::GameModeConfiguration entry;
            entry.gameModeType = type;
            entry.descriptionLocaKey = "mode_" + std::to_string(static_cast<int>(type));
            entry.icon = "icon_" + std::to_string(static_cast<int>(type));
            modes.gameModeConfigurations.push_back(entry);
        }
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        object = &scenes.CreateObject("Badge");
        object->GetTransform().SetLocalPosition({10.0f, 300.0f, 0.0f});
        view = &object->AddComponent<lu::GameModeSwipeView>();
        view->objectiveText = &scenes.CreateObject("Text", object->GetTransform()).AddComponent<ui::Label>();
        view->gameModeIcon = &scenes.CreateObject("Icon", object->GetTransform()).AddComponent<ui::Image>();
        lu::GameModeSwipeView::Services services;
        services.signalBus = &bus;
        services.introConfig.gameModeSwipeInTime = 0.5f;
        services.introConfig.gameModeLabelFreezeTime = 1.0f;
        services.introConfig.gameModeSwipeOutTime = 0.5f;
        services.introConfig.gameModeDelayToSequenceEndAfterFlyOutStart = 0.2f;
        services.gameModes = &modes;
        services.onTouchUp = &touchUp;
        view->Construct(services);
        loop.RunFrame();
    }
    // Runs frames until `seconds` after the signal (the signal is sent at 0).
    void Until(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.72 s gives 103.2, so frame 103. The target is
        // counted from the signal, not from the previous call, so a time already passed runs no
        // frames.
        const int frame = static_cast<int>(seconds * 60.0f + 0.5f);
        while (framesSinceSignal < frame) {
            loop.RunFrame();
            ++framesSinceSignal;
        }
    }
    void Send(GameModeType type) {
        bus.Fire(GameModeSwipeSignal{type, [this] { ++completions; }});
        framesSinceSignal = 0;
    }
    void Touch() { touchUp.Invoke(kq::lib::input::InputGesture({})); }

    // The frame loop must stay declared above the tween and scene managers, because both are
    // constructed from it.
    di::SignalBus bus;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    bs::GameModesConfiguration modes;
    kq::lib::input::InputManager::GestureEvent touchUp;
    engine::GameObject* object = nullptr;
    lu::GameModeSwipeView* view = nullptr;
    std::vector<std::string> sounds;
    int completions = 0;
    int framesSinceSignal = 0;
};

TEST(GameModeSwipeView, FliesInWaitsAndFliesOutWithTheCallbackADelayAfterTheFlyOutStarts) {
    struct Case { const char* name; std::optional<float> touchAt; float flyOut; };
    // Untouched, the fly-out starts at 0.5 + 1 = 1.5 s. A touch at 0.25 s falls inside the 0.5 s
    // fly-in and changes nothing, while one at 0.8 s falls in the wait and moves the fly-out to
    // 0.8 s.
    for (const Case& c : std::vector<Case>{{"no touch", std::nullopt, 1.5f},
                                           {"a touch in the fly-in is ignored", 0.25f, 1.5f},
                                           {"a touch in the wait starts the fly-out", 0.8f, 0.8f}}) {
        Badge b;
        EXPECT_FALSE(b.object->ActiveSelf()) << "hidden until asked";
        EXPECT_EQ(b.view->BasePosition(), (engine::Vector3{10.0f, 300.0f, 0.0f}));
        b.Send(GameModeType::CritterRescue);
        EXPECT_TRUE(b.object->ActiveSelf());
        EXPECT_EQ(b.object->GetTransform().LocalPosition(), (engine::Vector3{10.0f, -2000.0f, 0.0f}));
        // The key is "mode_" plus the enum's number, so this also relies on CritterRescue being 2.
        EXPECT_EQ(b.view->objectiveText->Text(), "mode_2") << "the key when no phrase service";
        if (c.touchAt) {
            b.Until(*c.touchAt);
            EXPECT_NE(b.view->CurrentPhase(), Phase::FlyingOut) << c.name;
            b.Touch();
            // The repeated touch must not start a second fly-out; the single hide sound checked at
            // the end shows it.
            b.Touch();
        }
        // Skipped for the touch at 0.8 s: 0.75 s is already past, and the phase there is FlyingOut
        // by now.
        if (c.flyOut - 0.05f > c.touchAt.value_or(0.0f)) {
            b.Until(c.flyOut - 0.05f);
            EXPECT_NE(b.view->CurrentPhase(), Phase::FlyingOut) << c.name;
        }
        b.Until(c.flyOut + 0.02f);
        EXPECT_EQ(b.view->CurrentPhase(), Phase::FlyingOut) << c.name;
        b.Touch();  // after the wait: nothing more
        // The callback is due 0.2 s after the fly-out starts, so it is bracketed by checks at 0.17
        // s and 0.25 s. For a fly-out at 1.5 s these are frames 100 and 105, around frame 102.
        b.Until(c.flyOut + 0.17f);
        EXPECT_EQ(b.completions, 0) << c.name;
        b.Until(c.flyOut + 0.25f);
        EXPECT_EQ(b.completions, 1) << c.name;
        b.Until(c.flyOut + 0.6f);
        EXPECT_EQ(b.view->CurrentPhase(), Phase::Hidden) << c.name;
        EXPECT_FALSE(b.object->ActiveSelf()) << c.name;
        // Once hidden, the badge is back at its base position rather than where the flight left
        // it, ready for another signal.
        EXPECT_EQ(b.object->GetTransform().LocalPosition(), (engine::Vector3{10.0f, 300.0f, 0.0f})) << c.name;
        b.Until(c.flyOut + 3.0f);
        EXPECT_EQ(b.completions, 1) << c.name;
        EXPECT_EQ(b.sounds, (std::vector<std::string>{"ui_gametype_badge_appear", "ui_gametype_badge_hide"})) << c.name;
        // The view must not leave its touch listener behind after the sequence.
        EXPECT_TRUE(b.touchUp.Empty()) << c.name;
    }
}

TEST(GameModeSwipeView, AModeWithoutAnEntryShowsNoBadgeAndCompletesAtOnceWithAnError) {
    Badge b;
    engine::CaptureLogSink log;
    b.Send(GameModeType::TimeAttack);
    EXPECT_EQ(b.completions, 1);
    EXPECT_FALSE(b.object->ActiveSelf());
    EXPECT_TRUE(log.Contains("TimeAttack", engine::LogLevel::Error));
    // The full sequence lasts 2 s, so 3 s would reveal a late second completion or a sound.
    b.Until(3.0f);
    EXPECT_EQ(b.completions, 1);
    EXPECT_TRUE(b.sounds.empty());
}

TEST(GameModeSwipeView, ASecondSignalDuringTheFirstsWaitEndsItsWaitAndDelaySoEachCallbackRunsAtMostOnce) {
    Badge b;
    int first = 0, second = 0;
    // Fired directly rather than through Send, so that each signal has its own counter. The frame
    // count is still 0 from the fixture, so the next Until measures from here.
    b.bus.Fire(GameModeSwipeSignal{GameModeType::PopAll, [&] { ++first; }});
    b.Until(0.9f);  // in the first's freeze wait
    ASSERT_EQ(b.view->CurrentPhase(), Phase::Waiting);
    b.bus.Fire(GameModeSwipeSignal{GameModeType::CritterRescue, [&] { ++second; }});
    // Fire bypasses Send, so the count is reset by hand; later times are measured from the second
    // signal.
    b.framesSinceSignal = 0;
    EXPECT_EQ(b.view->objectiveText->Text(), "mode_2");
    b.Until(1.6f);  // the first's wait would have ended at 1.5 s after it, 0.6 s after the second
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0) << "the second still waits: its own fly-out is at 1.5 s";
    // The second's callback is due at 0.5 + 1 + 0.2 = 1.7 s, just before this check.
    b.Until(1.72f);
    EXPECT_EQ(second, 1);
    b.Until(5.0f);
    EXPECT_EQ(first, 0) << "the first's callback was ended with its badge";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(b.view->CurrentPhase(), Phase::Hidden);
}

}  // namespace

namespace {

// The level's headless badge hands the signals over to the drawn one while that lives: each
// signal completes once, at the drawn badge's time; once the drawn badge is gone the headless one
// completes them again.
TEST(GameModeSwipeView, TheHeadlessBadgeHandsItsSignalsOverWhileTheDrawnOneLives) {
    Badge b;
    bs::PresentationSettings timed(bs::PresentationTiming::Timed);
    bs::GameModeSwipeView headless(b.bus, timed);
    headless.SetTimings({0.1f, 0.1f, 0.1f, 0.1f});  // would complete at 0.3 s
    headless.HandOverTo(b.view->Token());
    b.Send(GameModeType::PopAll);
    // Well past the headless badge's 0.3 s but before the drawn one's 1.7 s, so a completion here
    // would mean the signal was not handed over.
    b.Until(1.0f);
    EXPECT_EQ(b.completions, 0);
    EXPECT_TRUE(headless.ShownGameModes().empty());
    b.Until(1.75f);  // in 0.5 + freeze 1 + 0.2 after the fly-out starts
    EXPECT_EQ(b.completions, 1);
    b.Until(4.0f);
    EXPECT_EQ(b.completions, 1);
    b.scenes.Destroy(*b.object);
    // The frame runs between Destroy and the next signal, so the drawn badge is gone when that
    // signal arrives.
    b.loop.RunFrame();
    b.Send(GameModeType::PopAll);
    // Only the headless timing fits a completion within 0.5 s.
    b.Until(0.5f);
    EXPECT_EQ(b.completions, 2);
    // PopAll was sent twice but appears once, because the handed-over signal is not recorded as
    // shown.
    EXPECT_EQ(headless.ShownGameModes(), (std::vector<GameModeType>{GameModeType::PopAll}));
}

}  // namespace
