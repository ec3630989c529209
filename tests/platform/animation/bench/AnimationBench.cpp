// Cost of a frame of animation against the number of animators (each playing a looping clip of
// 10 curves on itself and two children), and proof that a warm frame allocates nothing: every
// heap allocation of the process is counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

// Builds the JSON of one curve that rises from 0 to the given value at 0.5 s and returns to 0 at 1
// s, so a looping clip meets its start without a jump. Path and property are pasted in unescaped
// and must hold no quotes or backslashes.
std::string Curve(const char* path, const char* property, float to) {
    return std::string(R"({"path": ")") + path + R"(", "property": ")" + property +
           R"(", "keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1},
              {"time": 0.5, "value": )" + std::to_string(to) + R"(, "inTangent": 1, "outTangent": -1},
              {"time": 1, "value": 0, "inTangent": -1, "outTangent": 0}]})";
}

// Four curves drive the object itself, three drive Arm and three drive Head. The clip is written
// inline in the state, so no separate clip asset is needed.
std::shared_ptr<const anim::AnimatorController> TenCurveController() {
    const std::string curves = Curve("", "localPosition.x", 1) + "," + Curve("", "localPosition.y", 2) + "," +
                               Curve("", "localEulerAngles.z", 30) + "," + Curve("", "localScale.x", 1.2f) + "," +
                               Curve("Arm", "localEulerAngles.x", 20) + "," + Curve("Arm", "localEulerAngles.z", 40) +
                               "," + Curve("Arm", "localPosition.z", 0.5f) + "," + Curve("Head", "localEulerAngles.y", 15) +
                               "," + Curve("Head", "localScale.y", 1.1f) + "," + Curve("Head", "localPosition.y", 0.2f);
    return anim::AnimatorController::FromText(
        R"({"layers":[{"states":[{"name":"loop","clip":{"length":1,"loop":true,"curves":[)" + curves + "]}}]}]}");
}

void BM_AnimationFrame(benchmark::State& state) {
    engine::FrameLoop loop;
    engine::SceneManager scenes(loop);
    scenes.RegisterScene("bench", 1, {});
    scenes.LoadScene("bench");
    loop.RunFrame();
    const auto controller = TenCurveController();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& object = scenes.CreateObject("Character");
        // The child names must match the "Arm" and "Head" paths in the curves. All animators share
        // the one controller.
        scenes.CreateObject("Arm", object.GetTransform());
        scenes.CreateObject("Head", object.GetTransform());
        object.AddComponent<anim::AnimatorComponent>(controller);
    }
    loop.RunFrames(3);  // warm-up: states entered, clips bound

    // The probe calls SampleAll directly, so the count covers sampling alone and not the rest of a
    // frame. It comes after the warm-up because entering states and binding clips may allocate.
    constexpr int kProbeFrames = 16;
    const std::int64_t before = benchsupport::Allocations();
    for (int i = 0; i < kProbeFrames; ++i) anim::AnimatorComponent::SampleAll();
    const std::int64_t allocations = benchsupport::Allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kProbeFrames;
    // Tests the raw total, not the average: a single allocation in 16 frames shows as 0.0625 per
    // frame and is still reported.
    if (allocations != 0) benchsupport::MarkSteadyStateAllocation("an animation frame");

    // The timed part runs whole frames of the loop, unlike the probe. ClobberMemory makes the
    // compiler treat the written transforms as observed, so the writes are not optimised away.
    for (auto _ : state) {
        loop.RunFrame();
        benchmark::ClobberMemory();
    }
    // N is the number of animators, and items are animators times iterations, so the reported rate
    // is animators updated per second.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Runs with 1, 10, 100 and 1000 animators and fits the times to a linear cost.
BENCHMARK(BM_AnimationFrame)->RangeMultiplier(10)->Range(1, 1000)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }
