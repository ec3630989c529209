/*
 * Checks the JSON lines a ViewTrace writes to a stream for bus signals, control actions, screen
 * changes and screenshots. The fixture holds a project bus with a level bus below it and steps the
 * engine's static time by hand, so frame numbers and times in the expected text are exact. A test
 * builds a trace on the project bus, fires or records something, and compares the complete output,
 * order included. The rest covers the trace's lifetime: it registers itself when built,
 * unregisters when destroyed, and its static record calls do nothing in between traces.
 */
#include "presentation/trace/ViewTrace.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "board/components/PositionComponent.hpp"
#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "level/signals/VfxSignals.hpp"
#include "platform/engine/Time.hpp"

namespace {

namespace sig = kq::lib::bubbleshooter::signals;
using kq::qb::presentation::ViewTrace;

// Declared on the level bus and fired like the others, but the expected text has no line for it:
// an unknown signal type is skipped without an error.
struct NotTraced {
    int value = 0;
};

// The offset set here is what the trace prints as the cell, so EntityAt(2, 5) appears as [2, 5].
kq::lib::rack::HexCellEntityPtr EntityAt(int x, int y) {
    auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
    auto position = std::make_shared<kq::lib::rack::components::PositionComponent>();
    position->Offset = {x, y};
    entity->AddComponent(position);
    return entity;
}

// The waypoints are all zero vectors because the trace prints just their number: Shot(4, 3, 2)
// becomes landing [4, 3] and waypoints 2.
kq::lib::bubbleshooter::EntityShotModel Shot(int x, int y, int waypoints) {
    kq::lib::bubbleshooter::EntityShotModel model;
    model.LandingGridCoord = {x, y};
    model.Waypoints->assign(static_cast<std::size_t>(waypoints), engine::Vector3{});
    return model;
}

// A project bus with the audio signal and a level bus below it with the level's signals, as the game has.
class ViewTraceTest : public ::testing::Test {
protected:
    // Time is static and shared by the tests of this process, so it is reset before and after each
    // one. A signal type must be added here, on the right bus, before a new test fires it.
    ViewTraceTest() {
        engine::TimeState::Reset();
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        level.DeclareSignal<sig::BubbleHitRackSignal>();
        level.DeclareSignal<kq::lib::rack::signals::TriggerRackAnimationSignal>();
        level.DeclareSignal<sig::ShotPredictionSignal>();
        level.DeclareSignal<sig::AimingCancelledSignal>();
        level.DeclareSignal<sig::DestroyViewSignal>();
        level.DeclareSignal<sig::VfxMatchedSignal>();
        level.DeclareSignal<sig::HighlightResolvedSignal>();
        level.DeclareSignal<NotTraced>();
    }
    ~ViewTraceTest() override { engine::TimeState::Reset(); }

    // Advances time by n fixed frames. The expected times show 60 frames to the second: 1 frame
    // prints as 0.017, 3 as 0.050 and 60 as 1.000.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::TimeState::BeginFixedFrame();
            engine::TimeState::EndFrame();
        }
    }

    di::SignalBus project;
    // Built from project, so it has to be declared after it; it is then also destroyed first.
    di::SignalBus level{project};
};

TEST_F(ViewTraceTest, WritesOneLinePerTracedSignalOfTheBusAndItsChildrenCountingFromItsStart) {
    Frames(5);  // frames before the trace starts are not counted
    std::ostringstream out;
    {
        ViewTrace trace(out, project);
        level.Fire(sig::ShotPredictionSignal{Shot(4, 3, 2)});
        kq::lib::bubbleshooter::highlighting::HighlightCoordinates previews;
        previews.Add({4, 3});
        previews.Add({5, 3});
        // The signal carries a pointer to the coordinates, so previews has to stay alive while it
        // is fired.
        level.Fire(sig::HighlightResolvedSignal{&previews});
        // A null pointer is valid input and gives an empty cell list, not a missing line.
        level.Fire(sig::HighlightResolvedSignal{nullptr});
        level.Fire(NotTraced{7});
        Frames(1);
        level.Fire(sig::AimingCancelledSignal{});
        Frames(2);
        // The position's x and y are printed with three decimals; z is left out.
        level.Fire(sig::BubbleHitRackSignal{Shot(4, 3, 3), engine::Vector3{1.25f, -2.5f, 0.0f}});
        level.Fire(kq::lib::rack::signals::TriggerRackAnimationSignal{});
        level.Fire(sig::DestroyViewSignal{EntityAt(2, 5)});
        level.Fire(sig::VfxMatchedSignal{{EntityAt(1, 1), EntityAt(2, 1)}});
        // Brings the count since the trace started to 1 + 2 + 57 = 60 frames, hence t = 1.000
        // below.
        Frames(57);
        project.Fire(kq::lib::audio::PlayAudioEventSignal("bubble_pop", 0.5f));
        // A static call that finds the running trace by itself. The line's name is the last part
        // of the path, and the full path follows.
        ViewTrace::RecordScreenshot("out/shots/frame_60.png");
    }
    EXPECT_EQ(out.str(),
              R"({"frame": 0, "t": 0.000, "kind": "signal", "name": "ShotPredictionSignal", "landing": [4, 3], "waypoints": 2}
{"frame": 0, "t": 0.000, "kind": "signal", "name": "HighlightResolvedSignal", "cells": [[4, 3], [5, 3]]}
{"frame": 0, "t": 0.000, "kind": "signal", "name": "HighlightResolvedSignal", "cells": []}
{"frame": 1, "t": 0.017, "kind": "signal", "name": "AimingCancelledSignal"}
{"frame": 3, "t": 0.050, "kind": "signal", "name": "BubbleHitRackSignal", "landing": [4, 3], "waypoints": 3, "x": 1.250, "y": -2.500}
{"frame": 3, "t": 0.050, "kind": "signal", "name": "TriggerRackAnimationSignal"}
{"frame": 3, "t": 0.050, "kind": "signal", "name": "DestroyViewSignal", "cell": [2, 5]}
{"frame": 3, "t": 0.050, "kind": "signal", "name": "VfxMatchedSignal", "cells": [[1, 1], [2, 1]]}
{"frame": 60, "t": 1.000, "kind": "signal", "name": "PlayAudioEventSignal", "id": "bubble_pop", "volume": 0.500}
{"frame": 60, "t": 1.000, "kind": "screenshot", "name": "frame_60.png", "path": "out/shots/frame_60.png"}
)");
}

TEST_F(ViewTraceTest, InterfaceLinesNameTheControlAndASubmitCarriesOnlyTheLength) {
    Frames(3);
    std::ostringstream out;
    ViewTrace trace(out, project);
    Frames(2);
    // Drops the 2 frames run since the trace was built, so the click below is on frame 0 again.
    trace.Restart();  // counts from here
    trace.Click("Gallery/ButtonA");
    Frames(1);
    trace.Toggle("Gallery/Toggles/Toggle1", true);
    trace.Toggle("Gallery/Toggles/Toggle0", false);
    trace.Slider("Gallery/Slider", 7.0);
    // The call takes a length and not the text, so what a player typed cannot get into the trace.
    trace.Submit("Gallery/Field", 10);
    // Compared while the trace is still alive: the lines reach the stream as they are recorded,
    // not at its end.
    EXPECT_EQ(out.str(), R"({"frame": 0, "t": 0.000, "kind": "click", "name": "Gallery/ButtonA"}
{"frame": 1, "t": 0.017, "kind": "toggle", "name": "Gallery/Toggles/Toggle1", "on": true}
{"frame": 1, "t": 0.017, "kind": "toggle", "name": "Gallery/Toggles/Toggle0", "on": false}
{"frame": 1, "t": 0.017, "kind": "slider", "name": "Gallery/Slider", "value": 7.000}
{"frame": 1, "t": 0.017, "kind": "submit", "name": "Gallery/Field", "length": 10}
)");
}

TEST_F(ViewTraceTest, IsOffUnlessStartedAndEndsCleanly) {
    EXPECT_EQ(project.Observer(), nullptr);
    EXPECT_EQ(ViewTrace::Current(), nullptr);
    ViewTrace::RecordScreenshot("ignored.png");  // no trace: nothing happens
    std::ostringstream out;
    {
        ViewTrace trace(out, project);
        // Building the trace sets both the bus's observer and the current trace; leaving the scope
        // must clear both, or the bus would keep a pointer to a destroyed object.
        EXPECT_EQ(project.Observer(), &trace);
        EXPECT_EQ(ViewTrace::Current(), &trace);
    }
    EXPECT_EQ(project.Observer(), nullptr);
    EXPECT_EQ(ViewTrace::Current(), nullptr);
    level.Fire(sig::AimingCancelledSignal{});
    // Still empty, which also shows that starting and ending a trace write no lines of their own.
    EXPECT_EQ(out.str(), "");
}

TEST_F(ViewTraceTest, AFileThatCannotBeWrittenIsReported) {
    std::string error;
    // No such folder can be created under /proc, so opening fails. The caller gets null and a
    // message, and the bus is left without an observer.
    const auto trace = ViewTrace::Open("/proc/no_such_folder/trace.jsonl", project, error);
    EXPECT_EQ(trace, nullptr);
    EXPECT_EQ(error, "the trace file /proc/no_such_folder/trace.jsonl cannot be written");
    EXPECT_EQ(project.Observer(), nullptr);
}

}  // namespace

namespace {

TEST_F(ViewTraceTest, ScreenLinesGoToTheCurrentTraceWithTheirDetail) {
    std::ostringstream out;
    ViewTrace::RecordScreen("present", "Pregame", "Metagame");  // no trace yet: nothing, no crash
    {
        ViewTrace trace(out, project);
        ViewTrace::RecordScreen("present", "Pregame", "Metagame");
        ViewTrace::RecordScreen("screen", "Pregame", "DidAppear");
        // An empty detail drops the key from the line, as the third expected line shows.
        ViewTrace::RecordScreen("dismiss", "Pregame", "");
    }
    ViewTrace::RecordScreen("refused", "Pregame", "after the trace ended");
    EXPECT_EQ(out.str(),
              "{\"frame\": 0, \"t\": 0.000, \"kind\": \"present\", \"name\": \"Pregame\", \"detail\": \"Metagame\"}\n"
              "{\"frame\": 0, \"t\": 0.000, \"kind\": \"screen\", \"name\": \"Pregame\", \"detail\": \"DidAppear\"}\n"
              "{\"frame\": 0, \"t\": 0.000, \"kind\": \"dismiss\", \"name\": \"Pregame\"}\n");
}

}  // namespace
