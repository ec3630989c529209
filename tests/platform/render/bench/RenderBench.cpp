// One offscreen frame at 1080 x 1920 drawn by SDL's software renderer: a board of 0 to 330 plain
// bubbles (30 rows of 11, disc sprites) under a perspective camera like the level's, with and
// without 500 particles. The time should grow linearly with the renderers (_BigO); in Release
// the full board stays under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderTarget.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture2D.hpp"

namespace {

// Builds a white disc with a hard edge, shared by all bubbles. The centre 31.5 is the middle of
// pixels 0 to 63; in row 31, pixel 0 is about 31.5 away and transparent, while pixel 1 is about
// 30.5 away and opaque.
render::TextureHandle Disc() {
    auto texture = std::make_shared<render::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f);
            texture->SetPixel(x, y, {1, 1, 1, d < 31.0f ? 1.0f : 0.0f});
        }
    }
    return texture;
}

// Builds the whole scene first and times only the drawing, so set-up cost stays out of the result.
void DrawBoard(benchmark::State& state, int particles) {
    const int bubbles = static_cast<int>(state.range(0));
    engine::FrameLoop loop;
    engine::SceneManager scenes(loop);
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    auto& cameraObject = scenes.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({5.0f, -12.5f, -40.0f});
    auto& camera = cameraObject.AddComponent<render::Camera>();
    camera.SetOrthographic(false);
    camera.SetFieldOfView(40.0f);
    camera.SetPixelSize(1080, 1920);
    const auto disc = Disc();
    for (int i = 0; i < bubbles; ++i) {
        auto& o = scenes.CreateObject("bubble");
        const int row = i / 11, column = i % 11;
        // Odd rows shift by half a bubble, and the row step of 0.866 keeps diagonal neighbours
        // about 1 apart. Bubble 12 is row 1, column 1, at (1.5, -0.866). The full 30 rows reach
        // down to about -25.1, so the camera at y = -12.5 looks at their middle.
        o.GetTransform().SetPosition({column + (row % 2) * 0.5f, -row * 0.866f, 0.0f});
        auto& s = o.AddComponent<render::SpriteRenderer>();
        s.SetSprite(disc);
        s.SetColor({0.2f + 0.1f * (i % 6), 0.5f, 0.8f, 1.0f});
    }
    if (particles > 0) {
        auto& o = scenes.CreateObject("particles");
        o.GetTransform().SetPosition({5.0f, -10.0f, 0.0f});
        auto& p = o.AddComponent<render::ParticleSystem>();
        // Set before Emit, because the maximum caps how many particles can live. The long lifetime
        // and zero speed are there to keep the load even between frames, and the fixed seed
        // repeats the same layout in each run.
        p.Settings().maxParticles = particles;
        p.Settings().startLifetime = {100.0f, 100.0f};
        p.Settings().shape = render::ParticleShape::Circle;
        p.Settings().radius = 6.0f;
        p.Settings().startSpeed = {0.0f, 0.0f};
        p.SetSeed(1);
        p.Emit(particles);
    }
    std::string error;
    auto target = render::RenderTarget::Offscreen(1080, 1920, error);
    if (!target) {
        state.SkipWithError(error.c_str());
        // Leaving here is required: the loop and the counters below use the target, which is null
        // in this case.
        return;
    }
    for (auto _ : state) target->DrawFrame();
    // Read after the timed loop, so collecting the figures adds nothing to the measured time.
    state.counters["renderers"] = static_cast<double>(target->Stats().renderers);
    state.counters["triangles"] = static_cast<double>(target->Stats().triangles);
    // An empty board reports a size of 1 rather than 0.
    state.SetComplexityN(std::max(1, bubbles));
}

void BM_BoardFrame(benchmark::State& state) { DrawBoard(state, 0); }
void BM_BoardFrameWith500Particles(benchmark::State& state) { DrawBoard(state, 500); }

// Does the same work as the board frame without bubbles, but under its own name, so the empty
// frame does not enter the linear fit of the board sizes.
void BM_EmptyFrame(benchmark::State& state) { DrawBoard(state, 0); }

BENCHMARK(BM_EmptyFrame)->Arg(0)->Unit(benchmark::kMillisecond);
// The sizes are 5, 10, 20 and 30 full rows of 11; the fit needs several sizes to judge growth.
BENCHMARK(BM_BoardFrame)->Arg(55)->Arg(110)->Arg(220)->Arg(330)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_BoardFrameWith500Particles)->Arg(0)->Arg(330)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
