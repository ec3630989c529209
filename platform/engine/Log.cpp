/*
 * Passes each log message to the console and to the registered sinks, on the thread that logs. One
 * shared state behind a mutex holds the sink list and the console switch; a write copies both
 * under the lock and calls the sinks after releasing it. A capture sink registers itself for its
 * lifetime and can mute the console meanwhile.
 */
#include "platform/engine/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
    // Kept apart from the sink list, so only the switch below silences it, not RemoveSink.
    ConsoleLogSink console;
    bool consoleEnabled = true;
};

LogState& State() {
    // Built on the first call, so code that logs during static initialisation still finds a ready
    // state.
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    auto& state = State();
    std::vector<ILogSink*> sinks;
    bool console = false;
    {
        std::lock_guard lock(state.mutex);
        // Working from a copy lets a sink log, or add and remove sinks, from inside its Write; the
        // mutex is not recursive and would deadlock if still held.
        sinks = state.sinks;
        console = state.consoleEnabled;
    }
    if (console) state.console.Write(entry);
    for (auto* sink : sinks) sink->Write(entry);
}

void Log::AddSink(ILogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The pointer is not owned, and one added twice receives each entry twice until RemoveSink
    // drops both.
    state.sinks.push_back(sink);
}

void Log::RemoveSink(ILogSink* sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(std::remove(state.sinks.begin(), state.sinks.end(), sink), state.sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

bool Log::ConsoleEnabled() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.consoleEnabled;
}

void ConsoleLogSink::Write(const LogEntry& entry) {
    // Indexed by the numeric value of LogLevel, so the order here must match the enum.
    static constexpr const char* kPrefix[] = {"", "[warning] ", "[error] "};
    FILE* out = entry.level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%s\n", kPrefix[static_cast<int>(entry.level)], entry.message.c_str());
    std::fflush(out);
}

CaptureLogSink::CaptureLogSink(bool muteConsole) {
    // Only a sink that really switched the console off restores it. With two nested captures the
    // inner one finds it already off, so its end leaves the outer one's mute in place.
    if (muteConsole && Log::ConsoleEnabled()) {
        Log::SetConsoleEnabled(false);
        restoreConsole_ = true;
    }
    Log::AddSink(this);
}

CaptureLogSink::~CaptureLogSink() {
    // Unregistering comes first, while the mutex and entries that Write uses still exist.
    Log::RemoveSink(this);
    if (restoreConsole_) Log::SetConsoleEnabled(true);
}

void CaptureLogSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LogEntry> CaptureLogSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool CaptureLogSink::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        // An empty text is found in every message, so it matches any entry of the level.
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool CaptureLogSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

size_t CaptureLogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
