// Effects spawned and returned in steady state: a typed effect pool that holds n effects (1 to
// 10,000) spawns all of them at world positions and returns them, every iteration. Time should
// grow linearly with n; after the warm-up round no spawn or return may allocate (the run fails
// otherwise).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "level/headless/INamedTemplateFactory.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/effects/RevealVFXBehaviour.hpp"
#include "presentation/effects/VFXPool.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;

// Stands in for template loading: the name passed in is ignored and a bare object with the reveal
// behaviour is built, under the given parent if there is one. It keeps a reference to the scene
// manager, so that must outlive it.
class RevealTemplates final : public bs::INamedTemplateFactory {
public:
    explicit RevealTemplates(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::GameObject* Instantiate(const std::string&, engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        engine::GameObject& o = parent ? scenes_.CreateObject("Reveal", *parent) : scenes_.CreateObject("Reveal");
        o.GetTransform().SetPositionAndRotation(position, rotation);
        o.AddComponent<bs::HiddenBubbleRevealVFXBehaviour>();
        return &o;
    }

private:
    engine::SceneManager& scenes_;
};

void BM_SpawnAndReturnEffects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("level", 0, {});
    scenes.LoadScene("level", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    RevealTemplates templates(scenes);
    engine::GameObject& board = scenes.CreateObject("Rack");
    // Both sizes equal count, which is also the number of effects a round holds at once, so a
    // round needs no more than the pool was set up for.
    bs::VFXPool pool(di::MemoryPoolSettings{count, count, di::PoolExpandMethods::OneAtATime},
                     bs::GenericViewFactory<bs::VFXViewBehaviour>("Reveal", "RevealPool", templates, scenes));
    pool.Prefill();
    // Sized once here, so storing the spawned pointers inside a round does not allocate.
    std::vector<bs::VFXViewBehaviour*> out(static_cast<std::size_t>(count), nullptr);
    auto round = [&] {
        for (int i = 0; i < count; ++i) {
            // Lays the effects out in rows of 11: i = 25 lands at x = 3, y = 2.
            out[static_cast<std::size_t>(i)] =
                &pool.Spawn(engine::Vector3{static_cast<float>(i % 11), static_cast<float>(i / 11), 0.0f}, &board.GetTransform());
        }
        // Returning starts after the last spawn, so count different effects are out together.
        // Returning each one at once would let a single effect serve the whole round.
        for (int i = 0; i < count; ++i) pool.Despawn(*out[static_cast<std::size_t>(i)]);
    };
    round();  // warm-up: the parents' child lists reach their size
    const std::int64_t before = benchsupport::Allocations();
    std::int64_t rounds = 0;
    for (auto _ : state) {
        round();
        ++rounds;
    }
    // Read before the counters below are filled, because adding entries to that map may itself
    // allocate.
    const std::int64_t allocations = benchsupport::Allocations() - before;
    if (allocations != 0) benchsupport::MarkSteadyStateAllocation("effect spawns and returns after warm-up");
    state.SetItemsProcessed(rounds * count);
    state.counters["effects"] = count;
    // Averaged over single effects: 20 allocations in 4 rounds of 10 effects give 0.5. With no
    // rounds the division is skipped.
    state.counters["allocs_per_effect"] =
        rounds ? static_cast<double>(allocations) / static_cast<double>(rounds * count) : 0.0;
}

BENCHMARK(BM_SpawnAndReturnEffects)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }
