#pragma once
// The one logger of the game: levels, a console sink and a capture sink for tests.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

// Receives every log entry; sinks are called on the thread that logs.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    // The console sink is on by default; tests and tools may switch it off.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

// Writes entries to stderr (warnings and errors) and stdout (info).
class ConsoleLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry written while it is alive; attaches itself on construction.
class CaptureLogSink final : public ILogSink {
public:
    explicit CaptureLogSink(bool muteConsole = true);
    ~CaptureLogSink() override;
    CaptureLogSink(const CaptureLogSink&) = delete;
    CaptureLogSink& operator=(const CaptureLogSink&) = delete;

    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    // True when some entry of the level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    bool restoreConsole_ = false;
};

}  // namespace engine
