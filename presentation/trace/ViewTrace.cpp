/*
 * Turns fired signals and direct calls into JSON lines on one output stream. The constructor fills
 * a table from signal type to a small writer function and then installs the object as the bus's
 * observer. OnSignal looks the type up, lets its writer add members to a TraceLine and hands that
 * to Write, which puts frame, time, kind and name in front. The static Record functions reach the
 * same Write through gCurrent, the trace started last, and do nothing without one. Each trace
 * remembers the one before it, so nested traces must end in the reverse order of their start.
 */
#include "presentation/trace/ViewTrace.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/EntityViewRemovedFromHopperSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "level/signals/VfxSignals.hpp"
#include "platform/engine/Time.hpp"

namespace kq::qb::presentation {
namespace {

namespace sig = lib::bubbleshooter::signals;
namespace audio = lib::audio;

// Not owned: the constructor sets it and the destructor puts the earlier trace back.
ViewTrace* gCurrent = nullptr;

std::string Fixed3(double value) {
    // Whole thousandths, so a value never prints as "-0.000" and rounding is the same everywhere.
    const long long thousandths = std::llround(value * 1000.0);
    // A long long has at most 19 digits; with sign, point and terminator that makes 22 characters.
    char buffer[48];
    // The sign is written apart from the digits because the whole part can be zero: -0.05 gives
    // -50, and -50 / 1000 is 0, which would lose the minus. The padding to three digits makes it
    // "-0.050".
    std::snprintf(buffer, sizeof buffer, "%s%lld.%03lld", thousandths < 0 ? "-" : "", std::llabs(thousandths) / 1000,
                  std::llabs(thousandths) % 1000);
    return buffer;
}

// The class name without its namespaces.
std::string_view ShortName(std::string_view name) {
    // The last "::" counts, so "a::b::C" gives "C". The result points into the given name and
    // lives no longer than it.
    const auto colons = name.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// An entity that is null or has no position adds no "cell" member at all. The position must be
// checked before the offset position is read.
void EntityCell(TraceLine& line, const lib::rack::HexCellEntityPtr& entity) {
    if (entity == nullptr || entity->Position() == nullptr) return;
    const auto cell = entity->OffsetPosition();
    line.Cell("cell", cell.x, cell.y);
}

// Shared by the shot signals, so landing and waypoints look the same in each of their lines.
void ShotModel(TraceLine& line, const lib::bubbleshooter::EntityShotModel& model) {
    line.Cell("landing", model.LandingGridCoord.x, model.LandingGridCoord.y);
    // A null waypoint list counts as 0, the same as an empty one.
    line.Int("waypoints", model.Waypoints ? static_cast<std::int64_t>(model.Waypoints->size()) : 0);
}

// The cast from void is unchecked: T must be the very type this writer is registered under in the
// constructor.
template <class T>
void EntityOnly(TraceLine& line, const void* signal) {
    EntityCell(line, static_cast<const T*>(signal)->Entity);
}

// For signals where the firing itself is all there is to record. They still need a table entry,
// because OnSignal drops types without one.
void Nothing(TraceLine&, const void*) {}

// The cells of the entities of `items` (those placed on the board), as one list.
template <class Items, class EntityOf>
void EntityCells(TraceLine& line, const Items& items, EntityOf entityOf) {
    // Entities that are null or off the board are skipped without a gap, and the rest keep the
    // order of the items. If none remain, the member is still written, as an empty list.
    std::vector<std::pair<std::int64_t, std::int64_t>> cells;
    for (const auto& item : items) {
        const auto& entity = entityOf(item);
        if (entity && entity->Position()) cells.emplace_back(entity->OffsetPosition().x, entity->OffsetPosition().y);
    }
    line.Cells("cells", cells);
}

}  // namespace

// ---- TraceLine ----

void TraceLine::Key(std::string_view key) {
    // The comma comes first without a check because Write has already put "frame", "t" and "kind"
    // in front. Each member therefore reads like , "waypoints": 3 and can be appended as it is.
    members_ += ", ";
    members_ += nlohmann::json(std::string(key)).dump();
    members_ += ": ";
}

void TraceLine::Int(std::string_view key, std::int64_t value) {
    Key(key);
    members_ += std::to_string(value);
}

// The rounded text goes in without quotes, so readers get a JSON number.
void TraceLine::Number(std::string_view key, double value) {
    Key(key);
    members_ += Fixed3(value);
}

void TraceLine::Text(std::string_view key, std::string_view value) {
    Key(key);
    // The JSON library adds the quotes and escapes quotes and line breaks, which keeps one record
    // on one line. The text must be valid UTF-8, since dump throws otherwise.
    members_ += nlohmann::json(std::string(value)).dump();
}

void TraceLine::Bool(std::string_view key, bool value) {
    Key(key);
    members_ += value ? "true" : "false";
}

void TraceLine::Cell(std::string_view key, std::int64_t x, std::int64_t y) {
    Key(key);
    members_ += "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

// The cells (4, 3) and (5, 3) come out as [[4, 3], [5, 3]]; no cells come out as [].
void TraceLine::Cells(std::string_view key, const std::vector<std::pair<std::int64_t, std::int64_t>>& cells) {
    Key(key);
    members_ += "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) members_ += ", ";
        members_ += "[" + std::to_string(cells[i].first) + ", " + std::to_string(cells[i].second) + "]";
    }
    members_ += "]";
}

// ---- ViewTrace ----

ViewTrace::ViewTrace(std::ostream& out, di::SignalBus& bus)
    : out_(&out), bus_(bus), previous_(gCurrent), startFrame_(engine::Time::FrameCount()),
      startTime_(engine::Time::GameTime()) {
    // The second argument only lets the compiler deduce T; it is null and never read. Writers are
    // plain function pointers, so the lambdas below cannot capture anything. Adding a type twice
    // would replace its earlier writer.
    const auto add = [this]<class T>(Writer writer, T* /*tag*/) { writers_[di::SignalTypeIdOf<T>()] = writer; };
    // Entity views.
    add(&EntityOnly<sig::EntityViewColorChangedSignal>, static_cast<sig::EntityViewColorChangedSignal*>(nullptr));
    add(&EntityOnly<sig::EntityViewDisableRendererSignal>, static_cast<sig::EntityViewDisableRendererSignal*>(nullptr));
    add(&EntityOnly<sig::EntityViewRemainingInHopperLaunchSignal>,
        static_cast<sig::EntityViewRemainingInHopperLaunchSignal*>(nullptr));
    add(&EntityOnly<sig::EntityViewRemovedFromHopperSignal>, static_cast<sig::EntityViewRemovedFromHopperSignal*>(nullptr));
    add(&EntityOnly<sig::DestroyViewSignal>, static_cast<sig::DestroyViewSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            // The type cast to here and the type of the tag that closes this call must stay the
            // same; the compiler cannot check that they match.
            const auto& s = *static_cast<const sig::EntityViewPutIntoHopperSignal*>(signal);
            EntityCell(line, s.Entity);
            line.Number("x", s.Position.x);
            line.Number("y", s.Position.y);
        },
        static_cast<sig::EntityViewPutIntoHopperSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            const auto& s = *static_cast<const sig::EntityViewShotSignal*>(signal);
            EntityCell(line, s.Entity);
            ShotModel(line, s.EntityShotModel);
        },
        static_cast<sig::EntityViewShotSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            // The mode is written as the enumerator's number, so renumbering the enum changes the
            // trace.
            line.Int("mode", static_cast<std::int64_t>(static_cast<const sig::GameModeSwipeSignal*>(signal)->GameModeType));
        },
        static_cast<sig::GameModeSwipeSignal*>(nullptr));
    // A scene's storyboard presents its first screen: the scene's work begins.
    add([](TraceLine&, const void*) {}, static_cast<lib::signals::UiStoryboardLoadedSignal*>(nullptr));
    // The shot.
    add(
        [](TraceLine& line, const void* signal) {
            ShotModel(line, static_cast<const sig::ShotPredictionSignal*>(signal)->ShotModel);
        },
        static_cast<sig::ShotPredictionSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            const auto& s = *static_cast<const sig::BubbleHitRackSignal*>(signal);
            ShotModel(line, s.Model);
            line.Number("x", s.HitPosition.x);
            line.Number("y", s.HitPosition.y);
        },
        static_cast<sig::BubbleHitRackSignal*>(nullptr));
    add(&Nothing, static_cast<lib::rack::signals::TriggerRackAnimationSignal*>(nullptr));
    add(&Nothing, static_cast<sig::AimingCancelledSignal*>(nullptr));
    // Effects.
    add(
        [](TraceLine& line, const void* signal) {
            // The lambda names a reference as its return type because a plain lambda would return
            // a copy of the entity pointer.
            EntityCells(line, static_cast<const sig::VfxMatchedSignal*>(signal)->MatchedEntities,
                        [](const lib::rack::HexCellEntityPtr& entity) -> const lib::rack::HexCellEntityPtr& { return entity; });
        },
        static_cast<sig::VfxMatchedSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            // Here each item is a data record, and the lambda picks the entity out of it for the
            // same list helper.
            EntityCells(line, static_cast<const sig::VFXBubblesDroppedSignal*>(signal)->BubbleData,
                        [](const sig::VFXDataModel& data) -> const lib::rack::HexCellEntityPtr& { return data.Entity; });
        },
        static_cast<sig::VFXBubblesDroppedSignal*>(nullptr));
    // The previews of the aimed shot: the cells the highlight effects mark (none without a preview).
    add(
        [](TraceLine& line, const void* signal) {
            std::vector<std::pair<std::int64_t, std::int64_t>> cells;
            // A null pointer leaves the list empty but the line is still written, so the trace
            // also shows when a preview goes away.
            if (const auto* data = static_cast<const sig::HighlightResolvedSignal*>(signal)->HighlightingData) {
                for (const auto& cell : *data) cells.emplace_back(cell.x, cell.y);
            }
            line.Cells("cells", cells);
        },
        static_cast<sig::HighlightResolvedSignal*>(nullptr));
    // Sound.
    add(
        [](TraceLine& line, const void* signal) {
            const auto& s = *static_cast<const audio::PlayAudioEventSignal*>(signal);
            line.Text("id", s.AudioEventId());
            line.Number("volume", s.Volume());
            // Written only when set; a line without this member means false.
            if (s.UseMusicSuffix()) line.Bool("musicSuffix", true);
        },
        static_cast<audio::PlayAudioEventSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            line.Text("id", static_cast<const audio::StopAudioEventSignal*>(signal)->AudioEventId());
        },
        static_cast<audio::StopAudioEventSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            line.Int("button", static_cast<std::int64_t>(static_cast<const audio::PlayAudioButtonEventSignal*>(signal)->ButtonType()));
        },
        static_cast<audio::PlayAudioButtonEventSignal*>(nullptr));
    add(
        [](TraceLine& line, const void* signal) {
            line.Int("star", static_cast<const audio::PlayAudioVictoryStarSignal*>(signal)->StarIndex());
        },
        static_cast<audio::PlayAudioVictoryStarSignal*>(nullptr));
    add(&Nothing, static_cast<audio::PlayAudioBubblePopSignal*>(nullptr));
    // The celebration.
    add(&Nothing, static_cast<sig::LevelCompleteLabelStateEnteredSignal*>(nullptr));
    add(&Nothing, static_cast<sig::LevelResultScreenStateEnteredSignal*>(nullptr));

    // Comes after the table is filled, since from here on any signal fired on the bus can reach
    // OnSignal.
    bus_.SetObserver(this);
    gCurrent = this;
}

ViewTrace::~ViewTrace() {
    // Another observer may have taken this bus over since; only the trace's own registration is
    // removed, so that one keeps observing.
    if (bus_.Observer() == this) bus_.SetObserver(nullptr);
    if (gCurrent == this) gCurrent = previous_;
    // A stream the trace owns is still alive here, because members are destroyed after this body
    // has run.
    out_->flush();
}

std::unique_ptr<ViewTrace> ViewTrace::Open(const std::string& path, di::SignalBus& bus, std::string& error) {
    const std::filesystem::path file(path);
    // A failure to make the folder is not reported by itself: opening the file then fails below,
    // and that sets the error.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    // Binary mode keeps each line end a single byte on every platform, which the byte comparison
    // of two runs needs. An existing file is emptied first.
    auto stream = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        error = "the trace file " + path + " cannot be written";
        return nullptr;
    }
    auto trace = std::make_unique<ViewTrace>(*stream, bus);
    // The trace already writes to this stream through a plain pointer. Moving the unique_ptr hands
    // over ownership but leaves the stream at its address, so that pointer stays valid.
    trace->owned_ = std::move(stream);
    return trace;
}

void ViewTrace::OnSignal(di::SignalTypeId type, std::string_view name, const void* signal) {
    const auto writer = writers_.find(type);
    // The bus reports signals of other types too; those without a writer leave no line.
    if (writer == writers_.end()) return;
    TraceLine line;
    writer->second(line, signal);
    Write("signal", ShortName(name), line);
}

void ViewTrace::Screenshot(const std::string& path) {
    TraceLine line;
    line.Text("path", path);
    Write("screenshot", std::filesystem::path(path).filename().string(), line);
}

void ViewTrace::Click(std::string_view path) { Write("click", path, TraceLine{}); }

void ViewTrace::Toggle(std::string_view path, bool on) {
    TraceLine line;
    line.Bool("on", on);
    Write("toggle", path, line);
}

void ViewTrace::Slider(std::string_view path, double value) {
    TraceLine line;
    line.Number("value", value);
    Write("slider", path, line);
}

void ViewTrace::Submit(std::string_view path, std::int64_t length) {
    TraceLine line;
    line.Int("length", length);
    Write("submit", path, line);
}

// Frame and time are reset together so they keep describing the same moment. Lines already written
// stay, and the next ones count from zero again, so the numbers in one file can drop back.
void ViewTrace::Restart() {
    startFrame_ = engine::Time::FrameCount();
    startTime_ = engine::Time::GameTime();
}

ViewTrace* ViewTrace::Current() { return gCurrent; }

void ViewTrace::RecordScreenshot(const std::string& path) {
    if (gCurrent != nullptr) gCurrent->Screenshot(path);
}

void ViewTrace::RecordScreen(std::string_view kind, std::string_view screen, std::string_view detail) {
    // Returns before any text is built, so a call costs next to nothing while no trace runs.
    if (gCurrent == nullptr) return;
    TraceLine line;
    if (!detail.empty()) line.Text("detail", detail);
    gCurrent->Write(kind, screen, line);
}

void ViewTrace::RecordStep(std::string_view name, std::string_view event) {
    if (gCurrent == nullptr) return;
    TraceLine line;
    line.Text("event", event);
    gCurrent->Write("step", name, line);
}

void ViewTrace::RecordCelebration(std::string_view name, std::string_view event) {
    if (gCurrent == nullptr) return;
    TraceLine line;
    line.Text("event", event);
    gCurrent->Write("celebration", name, line);
}

void ViewTrace::RecordEffect(std::string_view event, std::string_view pool, double x, double y, double z) {
    if (gCurrent == nullptr) return;
    TraceLine line;
    line.Text("event", event);
    line.Number("x", x);
    line.Number("y", y);
    line.Number("z", z);
    gCurrent->Write("vfx", pool, line);
}

void ViewTrace::RecordView(std::string_view view, std::string_view what, std::string_view value, bool hasCell,
                           std::int64_t cellX, std::int64_t cellY) {
    if (gCurrent == nullptr) return;
    TraceLine line;
    // The caller's word is itself the key, so a state change gives "state": followed by the name,
    // and a clip gives "clip": likewise.
    line.Text(what, value);
    // Without a cell the two coordinates are ignored.
    if (hasCell) line.Cell("cell", cellX, cellY);
    gCurrent->Write("view", view, line);
}

void ViewTrace::RecordStartup(std::string_view run, std::string_view event, std::string_view detail) {
    if (gCurrent == nullptr) return;
    TraceLine line;
    line.Text("event", event);
    if (!detail.empty()) line.Text("detail", detail);
    gCurrent->Write("startup", run, line);
}

// Frame and time are written relative to the start: a trace begun at frame 100 and 2.0 seconds
// writes "frame": 12, "t": 0.200 at frame 112 and 2.2 seconds. The kind goes in unescaped, so it
// must be a plain word without quotes or backslashes.
void ViewTrace::Write(std::string_view kind, std::string_view name, const TraceLine& line) {
    std::string text = "{\"frame\": " + std::to_string(engine::Time::FrameCount() - startFrame_) +
                       ", \"t\": " + Fixed3(engine::Time::GameTime() - startTime_) + ", \"kind\": \"" + std::string(kind) +
                       "\"";
    // Names can come from control paths or files, so they are escaped; an empty one leaves the
    // member out.
    if (!name.empty()) text += ", \"name\": " + nlohmann::json(std::string(name)).dump();
    text += line.Members();
    // The whole line is put together before it goes to the stream in one piece. Nothing is flushed
    // here; the destructor does that.
    text += "}\n";
    *out_ << text;
}

}  // namespace kq::qb::presentation
