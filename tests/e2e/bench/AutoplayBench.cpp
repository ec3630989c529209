// Plays of a fixed set of small levels by the simulated player at Normal skill with fixed seeds,
// headless, each through a fresh level scene of the runner's own play session (packed fixture
// content, fixed-step clock, instant presentation, silent audio).
//
// BM_AutoplayLevels: one iteration plays the whole set once; items/s is levels per second.
// BM_AutoplayLongRun: one long run of plays (QB_AUTOPLAY_LONG_RUN plays, 2000 unless set); the
// counters give the mean time per level of its first and last blocks of plays and their ratio, so
// growth from leaks or deepening stacks shows as a ratio above 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/AllocationCounter.hpp"
#include "tests/e2e/AutoplayLevels.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
using Clock = std::chrono::steady_clock;

// Small levels of two modes: three in a row one shot clears, the same against the clock, and a
// two-row board of three colours that takes a few shots.
std::vector<std::string> Levels() {
    e2e::InlineLevel rows{"rows", 1, {1, 2, 3}, 30, {}};
    for (int x = 0; x < 5; ++x) rows.bubbles.push_back({1 + (x / 2) % 3, x, 0});
    for (int x = 0; x < 4; ++x) rows.bubbles.push_back({1 + ((x + 1) / 2) % 3, x, 1});
    rows.rows = 3;
    e2e::InlineLevel clock{"clock", 4, {1}, -1, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}}};
    clock.extra = R"(, "TimeModel": {"Time": 30.0})";
    return {e2e::OneShotLevel(), rows.Json(), clock.Json(), e2e::NoWayLevel()};
}

// The plays of one set: each level with fixed seeds, and one play the bot cannot win.
std::string Jobs() {
    std::string jobs;
    const struct {
        const char* level;
        int seed;
    } plays[] = {{"one_shot", 1}, {"one_shot", 2}, {"one_shot", 3}, {"rows", 1},
                 {"rows", 2},     {"clock", 1},    {"clock", 2},    {"no_way", 1}};
    for (const auto& play : plays) jobs += (jobs.empty() ? "" : ",") + e2e::Job(play.level, play.seed, 1);
    return jobs;
}
constexpr int kLevelsPerSet = 8;

// Counts the log lines of the plays (the console is off while benchmarks run).
class CountingLogSink final : public engine::ILogSink {
public:
    CountingLogSink() { engine::Log::AddSink(this); }
    ~CountingLogSink() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogEntry&) override { ++lines; }
    std::int64_t lines = 0;
};

// The game process every benchmark shares: packing the fixtures and loading the bundles once.
std::unique_ptr<e2e::GameProcess> game;
e2e::GameProcess& Game() {
    if (!game) {
        game = std::make_unique<e2e::GameProcess>();
        if (!game->bundlesReady || !game->funnelsReady || !game->StartAudio())
            std::cerr << "the fixture game process did not start: " << game->packError << "\n";
    }
    return *game;
}

// Plays the set `sets` times; the wall time of each play in order, or an error.
std::vector<double> PlaySets(int sets, std::string& error) {
    static const autoplay::AutoplayConfiguration configuration = e2e::BotConfiguration();
    std::string jobs;
    for (int i = 0; i < sets; ++i) jobs += (jobs.empty() ? "" : ",") + Jobs();
    std::vector<double> seconds;
    seconds.reserve(static_cast<std::size_t>(sets) * kLevelsPerSet);
    auto last = Clock::now();
    e2e::PlayTask(Game(), configuration, Levels(), jobs, [&](const autoplay::AutoplayPlayOutcome& outcome) {
        const auto now = Clock::now();
        seconds.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
        if (error.empty() && (!outcome.Failure.empty() || outcome.End == autoplay::AutoplayPlayEnd::None))
            error = "a play did not end: " + outcome.Failure;
    });
    if (error.empty() && seconds.size() != static_cast<std::size_t>(sets) * kLevelsPerSet) error = "plays are missing";
    return seconds;
}

void BM_AutoplayLevels(benchmark::State& state) {
    Game();
    CountingLogSink log;
    std::int64_t levels = 0;
    for (auto _ : state) {
        std::string error;
        levels += static_cast<std::int64_t>(PlaySets(1, error).size());
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(levels);
    state.counters["log_lines_per_level"] = levels > 0 ? static_cast<double>(log.lines) / static_cast<double>(levels) : 0.0;
}
BENCHMARK(BM_AutoplayLevels)->Unit(benchmark::kMillisecond);

double MeanMs(const std::vector<double>& seconds, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += seconds[i];
    return count == 0 ? 0.0 : sum * 1000.0 / static_cast<double>(count);
}

void BM_AutoplayLongRun(benchmark::State& state) {
    Game();
    const char* configured = std::getenv("QB_AUTOPLAY_LONG_RUN");
    const int plays = std::max(kLevelsPerSet * 2, configured != nullptr ? std::atoi(configured) : 2000);
    const int sets = plays / kLevelsPerSet;
    std::vector<double> seconds;
    for (auto _ : state) {
        std::string error;
        seconds = PlaySets(sets, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    // Blocks of whole sets, a tenth of the run each (at least one set), so both hold the same levels.
    const std::size_t block = static_cast<std::size_t>(std::max(1, sets / 10)) * kLevelsPerSet;
    const double first = MeanMs(seconds, 0, block);
    const double lastBlock = MeanMs(seconds, seconds.size() - block, block);
    state.counters["plays"] = static_cast<double>(seconds.size());
    state.counters["first_block_ms"] = first;
    state.counters["last_block_ms"] = lastBlock;
    state.counters["last_over_first"] = first > 0.0 ? lastBlock / first : 0.0;
    state.SetItemsProcessed(static_cast<std::int64_t>(seconds.size()) * state.iterations());
}
BENCHMARK(BM_AutoplayLongRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    const int code = benchsupport::RunBenchmarks(argc, argv);
    game.reset();
    return code;
}
