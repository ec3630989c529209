// One shot's replay in steady state, headless: the board's reports of a shot on an 11-column board
// of 10 to 60 rows are collected by the board animations manager (each handed to a registered
// effect manager, then queued into a pooled group) and played on the trigger. The reports of a
// shot are a match of three, then one drop report per hanging row below it and the cleanup of all
// of them, so the report count grows with the rows. The steps complete inside their start, as the
// headless presentation plays them. Time per report should stay constant across board sizes; after
// the warm-up shot no collection or playback may allocate (the run fails otherwise).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "platform/engine/Log.hpp"
#include "tests/common/AllocationCounter.hpp"
#include "tests/presentation/ReplayHarness.hpp"

namespace {

namespace anim = kq::qb::bubbleshooter::animation;
namespace systems = kq::lib::rack::systems;
namespace registry = kq::lib::registry;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using systems::ResolvedEntities;

constexpr int kColumns = 11;

// A step that reads the group's reports in Init and completes inside Start.
class InstantStep final : public anim::IRackAnimationStep {
public:
    using Inject = di::Deps<>;
    bool Init(const anim::RackResolvedSystems& resolved) override {
        seen_ = 0;
        for (const auto& entry : resolved) seen_ += entry.Entities.size();
        return seen_ > 0;
    }
    void Start(std::function<void()> onComplete) override { onComplete(); }

private:
    std::size_t seen_ = 0;
};

// An effect manager that looks at every entity of every report.
class TouchingVfx final : public kq::qb::bubbleshooter::IRackVfxManager {
public:
    void ProcessSystemResolveSignal(registry::TypeId, const ResolvedEntities& entities) override {
        for (const auto& entity : entities) touched += entity ? 1 : 0;
    }
    std::int64_t touched = 0;
};

const std::string kStep = "KQ.QB.Bench.Replay.InstantStep";

struct Replay : replaytest::ReplayHarness {
    Replay() {
        registry::RegisterInjectable<InstantStep, anim::IRackAnimationStep>(classes, kStep);
        auto configuration = std::make_shared<anim::RackAnimationConfiguration>();
        configuration->stepsOrderSerialized = {kStep, kStep, kStep};
        assets.configuration = configuration;
        StartReplay(5);
        manager->RegisterRackVfxManager(vfx);
        manager->RackAnimationFinished().Add(this, [this] { ++finished; });
    }

    TouchingVfx vfx;
    std::int64_t finished = 0;
};

void BM_ReplayOneShot(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    engine::CaptureLogSink log;
    Replay replay;
    // The shot's reports, made once: the match, one drop per row below the top two, the cleanup.
    const ResolvedEntities match{std::make_shared<HexCellEntity>(), std::make_shared<HexCellEntity>(),
                                 std::make_shared<HexCellEntity>()};
    std::vector<ResolvedEntities> drops;
    ResolvedEntities cleanup = match;
    for (int row = 2; row < rows; ++row) {
        ResolvedEntities dropped;
        for (int x = 0; x < kColumns - (row & 1); ++x) dropped.push_back(std::make_shared<HexCellEntity>());
        cleanup.insert(cleanup.end(), dropped.begin(), dropped.end());
        drops.push_back(std::move(dropped));
    }
    const auto matchType = registry::TypeIdOf<systems::ColorMatchingSystem>();
    const auto dropType = registry::TypeIdOf<systems::DropEntitiesSystem>();
    const auto cleanupType = registry::TypeIdOf<systems::EntityCleanupSystem>();
    const std::int64_t reportsPerShot = static_cast<std::int64_t>(drops.size()) + 2;
    auto& reported = replay.resolution->SystemResolved();
    auto shot = [&] {
        reported.Raise(matchType, match);
        for (const auto& dropped : drops) reported.Raise(dropType, dropped);
        reported.Raise(cleanupType, cleanup);
        replay.Trigger();
    };
    shot();  // warm-up: the pool's group reaches its sizes
    shot();
    const std::int64_t before = benchsupport::Allocations();
    const std::int64_t finishedBefore = replay.finished;
    std::int64_t shots = 0;
    for (auto _ : state) {
        shot();
        ++shots;
    }
    const std::int64_t allocations = benchsupport::Allocations() - before;
    if (allocations != 0) benchsupport::MarkSteadyStateAllocation("a replayed shot after warm-up");
    if (replay.finished - finishedBefore != shots) state.SkipWithError("a playback did not finish within its trigger");
    benchmark::DoNotOptimize(replay.vfx.touched);
    state.SetItemsProcessed(shots * reportsPerShot);
    state.counters["rows"] = rows;
    state.counters["reports_per_shot"] = static_cast<double>(reportsPerShot);
    state.counters["allocs_per_shot"] = shots ? static_cast<double>(allocations) / static_cast<double>(shots) : 0.0;
}

BENCHMARK(BM_ReplayOneShot)->Arg(10)->Arg(20)->Arg(30)->Arg(40)->Arg(50)->Arg(60);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }
