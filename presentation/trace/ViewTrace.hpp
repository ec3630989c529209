#pragma once
// The view trace: one JSON line for every presentation signal fired on a bus (or its children)
// and for every screenshot saved, so two runs can be compared byte for byte.
//
//   {"frame": 12, "t": 0.200, "kind": "signal", "name": "BubbleHitRackSignal", "landing": [4, 3], ...}
//   {"frame": 60, "t": 1.000, "kind": "screenshot", "name": "frame_000060.png", "path": "out/shots/frame_000060.png"}
//   {"frame": 70, "t": 1.167, "kind": "click", "name": "Gallery/ButtonA"}
//
// The interface writes "click", "toggle", "slider" and "submit" lines named by the control's
// path; a submit carries the text's length, never the text.
//
// "frame" counts the frames since the trace started and "t" the game seconds since then (three
// decimals). The signals traced are the entity-view, effect, audio and celebration signals and the
// shot's BubbleHitRackSignal, TriggerRackAnimationSignal, ShotPredictionSignal and
// AimingCancelledSignal; any other signal is left out. Off unless a trace is started.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/di/SignalBus.hpp"

namespace kq::qb::presentation {

// The members of one line after "kind" and "name", written in the order added.
class TraceLine {
public:
    void Int(std::string_view key, std::int64_t value);
    // Three decimals.
    void Number(std::string_view key, double value);
    void Text(std::string_view key, std::string_view value);
    void Bool(std::string_view key, bool value);
    void Cell(std::string_view key, std::int64_t x, std::int64_t y);
    // A list of [x, y] cells.
    void Cells(std::string_view key, const std::vector<std::pair<std::int64_t, std::int64_t>>& cells);
    const std::string& Members() const { return members_; }

private:
    void Key(std::string_view key);
    std::string members_;
};

class ViewTrace final : public di::ISignalObserver {
public:
    // Writes to `out`, which must outlive the trace. Starts observing `bus` (and its children).
    ViewTrace(std::ostream& out, di::SignalBus& bus);
    ~ViewTrace() override;
    ViewTrace(const ViewTrace&) = delete;
    ViewTrace& operator=(const ViewTrace&) = delete;

    // A trace into a new file (its folder made), observing `bus`; none with the reason in error.
    static std::unique_ptr<ViewTrace> Open(const std::string& path, di::SignalBus& bus, std::string& error);

    void OnSignal(di::SignalTypeId type, std::string_view name, const void* signal) override;
    // One "screenshot" line for a saved file.
    void Screenshot(const std::string& path);
    // Interface lines, named by the control's path.
    void Click(std::string_view path);
    void Toggle(std::string_view path, bool on);
    void Slider(std::string_view path, double value);
    // The length of the submitted text in code points (what a player types stays theirs).
    void Submit(std::string_view path, std::int64_t length);
    // Counts frames and game time from now on (a run that starts its script late).
    void Restart();

    // The trace of the run (the last one started and not yet ended), or null.
    static ViewTrace* Current();
    // Writes a "screenshot" line into the current trace, if there is one.
    static void RecordScreenshot(const std::string& path);
    // Writes a line of that kind for a screen, with its detail (omitted when empty), into the
    // current trace, if there is one: the navigator's "screen", "edge", "present", "dismiss" and
    // "refused" lines.
    static void RecordScreen(std::string_view kind, std::string_view screen, std::string_view detail);
    // True while a trace runs: callers skip gathering a line's members otherwise.
    static bool Recording() { return Current() != nullptr; }
    // A "vfx" line named by the pool's group: an effect taken ("spawn") or given back ("return"),
    // at its world position.
    static void RecordEffect(std::string_view event, std::string_view pool, double x, double y, double z);
    // A "view" line named by the view's class: its change to a state, or a clip it plays
    // (`what` "state" or "clip", with the name), with the entity's cell when it has one.
    static void RecordView(std::string_view view, std::string_view what, std::string_view value, bool hasCell,
                           std::int64_t cellX, std::int64_t cellY);
    // A "step" line of the board replay, named "group" for an animation group or by the step's
    // class: `event` "start" or "finish".
    static void RecordStep(std::string_view name, std::string_view event);
    // A "celebration" line of the end-of-level celebration: `event` "enter" named by the state
    // entered, or "finish" named "sequence" when the last state has finished.
    static void RecordCelebration(std::string_view name, std::string_view event);

    // A "startup" line named by the start-up run ("init", "reset" or "reinit"): its end
    // ("done" or "failed", with the failure's message as its detail).
    static void RecordStartup(std::string_view run, std::string_view event, std::string_view detail);

private:
    using Writer = void (*)(TraceLine& line, const void* signal);
    void Write(std::string_view kind, std::string_view name, const TraceLine& line);

    std::unique_ptr<std::ostream> owned_;
    std::ostream* out_;
    di::SignalBus& bus_;
    ViewTrace* previous_ = nullptr;
    std::int64_t startFrame_ = 0;
    double startTime_ = 0.0;
    std::unordered_map<di::SignalTypeId, Writer> writers_;
};

}  // namespace kq::qb::presentation
