// Interface canvases of 100 to 10,000 image nodes (rows of ten under a column of groups): the
// layout pass after every rectangle changed, an offscreen frame, and hit tests; plus an
// unchanged frame, which should allocate nothing new and rasterise no text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Device.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/RenderTarget.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextRenderer.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

// One canvas of nodes / 10 rows with ten cells each. A remainder is dropped, and the rows come on
// top of the count, so 100 nodes means 110 rectangles below the canvas. The device facts are
// global: the constructor sets them and the destructor resets them, so two of these must not be
// alive at once.
struct Canvas {
    explicit Canvas(int nodes) {
        engine::DeviceFacts facts;
        facts.ScreenWidth = 1080;
        facts.ScreenHeight = 1920;
        engine::Device::SetFacts(facts);
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        auto& root = scenes.CreateObject("canvas");
        canvas = &root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::GraphicRaycaster>();
        for (int i = 0; i < nodes / 10; ++i) {
            auto& row = scenes.CreateObject("row", root.GetTransform());
            auto& r = row.AddComponent<ui::RectTransform>();
            r.SetAnchorMin({0, 1});
            r.SetAnchorMax({1, 1});
            // Rows hang from the canvas's top edge, 20 units each: row 0 covers -20 to 0, row 1
            // covers -40 to -20. At 10,000 nodes the 1,000 rows reach 20,000 units down, far more
            // than the 1920 pixels of screen height.
            r.SetOffsetMin({0, -20.0f * static_cast<float>(i + 1)});
            r.SetOffsetMax({0, -20.0f * static_cast<float>(i)});
            rows.push_back(&r);
            for (int j = 0; j < 10; ++j) {
                auto& cell = scenes.CreateObject("cell", row.GetTransform());
                auto& c = cell.AddComponent<ui::RectTransform>();
                c.SetAnchorMin({0.1f * static_cast<float>(j), 0});
                c.SetAnchorMax({0.1f * static_cast<float>(j + 1), 1});
                c.SetOffsetMin({1, 1});
                c.SetOffsetMax({-1, -1});
                cell.AddComponent<ui::Image>().SetColor({0.1f * static_cast<float>(j), 0.5f, 0.5f, 1});
            }
        }
        // The first pass places everything here, outside the measured loops.
        canvas->Layout();
    }
    ~Canvas() { engine::Device::ResetFacts(); }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    ui::Canvas* canvas = nullptr;
    std::vector<ui::RectTransform*> rows;
};

void BM_LayoutAfterEveryRowMoved(benchmark::State& state) {
    Canvas c(static_cast<int>(state.range(0)));
    float shift = 0.0f;
    for (auto _ : state) {
        // Alternates between 1 and 0, so each pass finds row widths different from the last one's,
        // and the stretched cells change along with their rows.
        shift = shift == 0.0f ? 1.0f : 0.0f;
        for (ui::RectTransform* r : c.rows) r->SetSizeDelta({shift, 0});
        benchmark::DoNotOptimize(c.canvas->Layout());
    }
    state.SetComplexityN(state.range(0));
}
// Runs 100, 1,000 and 10,000 nodes and fits the times to linear growth.
BENCHMARK(BM_LayoutAfterEveryRowMoved)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_OffscreenFrame(benchmark::State& state) {
    Canvas c(static_cast<int>(state.range(0)));
    std::string error;
    // Made once outside the loop, so only DrawFrame is timed.
    auto target = render::RenderTarget::Offscreen(1080, 1920, error);
    for (auto _ : state) target->DrawFrame();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OffscreenFrame)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_HitTest(benchmark::State& state) {
    Canvas c(static_cast<int>(state.range(0)));
    float y = 0.0f;
    for (auto _ : state) {
        // Climbs in steps of 7 and restarts at 0 after passing 1900; the highest value is 7 * 272
        // = 1904, still inside the 1920 pixel screen.
        y = y > 1900.0f ? 0.0f : y + 7.0f;
        benchmark::DoNotOptimize(ui::EventSystem::Raycast({540.0f, y}));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTest)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

// An unchanged canvas with labels: the layout places nothing, no text is rasterised and nothing
// is allocated (the run fails otherwise).
void BM_UnchangedFrameWithText(benchmark::State& state) {
    Canvas c(100);
    auto& label = c.scenes.CreateObject("label", c.canvas->GetTransform());
    label.AddComponent<ui::RectTransform>().SetSizeDelta({800, 100});
    label.AddComponent<ui::Label>().SetText("Every frame the same text");
    std::string error;
    auto target = render::RenderTarget::Offscreen(1080, 1920, error);
    // Two draws before the counts are read, so that the first rasterising of the label falls
    // outside the measurement.
    target->DrawFrame();
    target->DrawFrame();
    const auto rasterised = ui::TextRenderer::RasterCount();
    const std::int64_t allocations = benchsupport::Allocations();
    for (auto _ : state) {
        c.canvas->Layout();
        target->DrawFrame();
    }
    // Read before the counters entry below is added, since adding it may itself allocate.
    const std::int64_t allocated = benchsupport::Allocations() - allocations;
    state.counters["allocations"] = static_cast<double>(allocated);
    if (allocated != 0) benchsupport::MarkSteadyStateAllocation("bench_ui: an unchanged frame with text");
    if (ui::TextRenderer::RasterCount() != rasterised) state.SkipWithError("an unchanged frame rasterised text");
    // Layout returns how many rectangles it placed, so an unchanged canvas must give 0.
    if (c.canvas->Layout() != 0) state.SkipWithError("an unchanged canvas placed rectangles");
}
BENCHMARK(BM_UnchangedFrameWithText);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }
