// Offscreen 1080 x 1920 frames of the level (the game's own content, full presentation) with a
// popup over it, three ways:
//   LevelWithoutPopup  the level's cameras and a screen over them, no popup;
//   CapturedPopupOpen  a popup opened with the game's capture-mode animator ("PopupCaptureMoveAndFade"):
//                      after its intro the level's cameras are off and the popup shows their still;
//   UiAlone            the same popup with the level's cameras switched off by hand and no still:
//                      what the interface alone costs.
// While the captured popup is open no level camera may draw (the run fails otherwise); after its
// outro they all draw again. The captured frame should cost about what the interface alone costs,
// well under the level's frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderTarget.hpp"
#include "tests/common/AllocationCounter.hpp"
#include "tests/e2e/LevelRun.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace {

namespace fw = qb::ui::framework;

class BenchScreen : public fw::BaseCanvasController {};

struct Screen {
    engine::GameObject* object = nullptr;
    BenchScreen* controller = nullptr;
    render::Camera* camera = nullptr;
    ui::Image* background = nullptr;
};

// A screen as the templates make one: a canvas drawn by its own camera (above the level's), a
// full-screen background image and a content panel, with the animators' transition data.
Screen MakeScreen(engine::SceneManager& scenes, const std::string& name, float depth) {
    Screen s;
    s.object = &scenes.CreateObject(name);
    auto& canvas = s.object->AddComponent<ui::Canvas>();
    auto& cameraObject = scenes.CreateObject(name + " camera", s.object->GetTransform());
    s.camera = &cameraObject.AddComponent<render::Camera>();
    s.camera->SetDepth(depth);
    s.camera->SetClearFlags(render::CameraClearFlags::Nothing);
    canvas.SetWorldCamera(s.camera);
    auto& background = scenes.CreateObject("background", s.object->GetTransform());
    auto& content = scenes.CreateObject("content", s.object->GetTransform());
    auto* data = &s.object->AddComponent<fw::CanvasControllerTransitionData>();
    data->backgroundCanvasGroup = engine::ObjectRef<ui::CanvasGroup>(&background.AddComponent<ui::CanvasGroup>());
    data->contentCanvasGroup = engine::ObjectRef<ui::CanvasGroup>(&content.AddComponent<ui::CanvasGroup>());
    auto& backgroundRect = background.AddComponent<ui::RectTransform>();
    backgroundRect.SetSizeDelta({1080.0f, 1920.0f});
    data->backgroundTransform = engine::ObjectRef<ui::RectTransform>(&backgroundRect);
    auto& contentRect = content.AddComponent<ui::RectTransform>();
    contentRect.SetSizeDelta({860.0f, 700.0f});
    data->contentTransform = engine::ObjectRef<ui::RectTransform>(&contentRect);
    s.background = &background.AddComponent<ui::Image>();
    s.background->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    data->backgroundImages.emplace_back(s.background);
    content.AddComponent<ui::Image>().SetColor(engine::Color{0.95f, 0.9f, 0.8f, 1.0f});
    s.controller = &s.object->AddComponent<BenchScreen>();
    return s;
}

// The level booted once for all runs, its screen, the popup and the offscreen target.
struct Session {
    Session() {
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Full;
        game = std::make_unique<e2e::GameProcess>(e2e::ProcessOptions{.packedRoot = QB_BINARY_DIR});
        if (!game->bundlesReady || !game->funnelsReady) {
            error = "the game's content did not load: " + game->packError;
            return;
        }
        game->provider->funnel = "main";
        game->provider->index = 0;
        level = game->EnterLevelAndWaitForPlay();
        if (level == nullptr) {
            error = "the first level did not come to the player's turn";
            return;
        }
        target = render::RenderTarget::Offscreen(1080, 1920, error);
        if (!target) return;
        auto* captures = fw::CameraCaptureService::Current();
        if (captures == nullptr || captures->GetCameras().empty()) {
            error = "the level has no capture cameras";
            return;
        }
        levelCameras = captures->GetCameras();
        for (render::Camera* camera : levelCameras) {
            camera->AddPreDrawHook([this](render::Camera&) { ++levelDraws; });
        }
        engine::SceneManager& scenes = game->project->Scenes();
        root = MakeScreen(scenes, "LevelScreen", 50.0f);
        popup = MakeScreen(scenes, "Popup", 60.0f);
        popup.object->SetActive(false);
        plainBackground = popup.background->Material();

        std::ifstream file(std::filesystem::path(QB_SOURCE_DIR) / "content" / "commons_ui" / "PopupCaptureMoveAndFade.json");
        const auto json = nlohmann::json::parse(file, nullptr, false);
        animator = fw::MoveAndFadeTransitionAnimator::FromJson(
            json, "PopupCaptureMoveAndFade", [](const std::string&) { return render::MaterialHandle(); }, error);
        if (!animator) return;
        if (animator->blendBackgroundUiMaterial == nullptr) {
            animator->blendBackgroundUiMaterial =
                std::make_shared<render::Material>(render::ProgramId::UiBlendBackground, render::BlendMode::Opaque);
        }
        error.clear();
        ready = true;
    }

    // Plays a transition of the animator to its end on the game's frame loop; false if it did not end.
    bool Transition(Screen& from, Screen& to, bool upstream) {
        bool done = false;
        animator->AnimateTransition(
            std::make_shared<storyboard::TransitionContext>(from.controller, to.controller, upstream, [&done] { done = true; }));
        for (int frame = 0; frame < 240 && !done; ++frame) game->loop.RunFrame();
        return done;
    }
    bool LevelCamerasEnabled(bool enabled) const {
        for (const render::Camera* camera : levelCameras) {
            if (camera->Enabled() != enabled) return false;
        }
        return true;
    }

    engine::CaptureLogSink log;
    std::unique_ptr<e2e::GameProcess> game;
    di::Container* level = nullptr;
    std::unique_ptr<render::RenderTarget> target;
    std::vector<render::Camera*> levelCameras;
    Screen root, popup;
    render::MaterialHandle plainBackground;
    std::shared_ptr<fw::MoveAndFadeTransitionAnimator> animator;
    std::int64_t levelDraws = 0;
    std::string error;
    bool ready = false;
};

// Made at the first run and ended by main, before the engine's own statics end.
std::unique_ptr<Session> gSession;
Session& TheSession() {
    if (!gSession) gSession = std::make_unique<Session>();
    return *gSession;
}

void Frames(benchmark::State& state, Session& s) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        s.target->DrawFrame();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["cameras_drawn"] = s.target->Stats().cameras;
    state.counters["renderers_drawn"] = s.target->Stats().renderers;
}

void BM_LevelWithoutPopup(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError(s.error.c_str());
    s.target->DrawFrame();
    const std::int64_t before = s.levelDraws;
    Frames(state, s);
    state.counters["level_camera_draws_per_frame"] =
        static_cast<double>(s.levelDraws - before) / static_cast<double>(state.iterations());
}

void BM_CapturedPopupOpen(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError(s.error.c_str());
    s.popup.object->SetActive(true);
    if (!s.Transition(s.root, s.popup, false)) return state.SkipWithError("the popup's intro did not end");
    if (!s.LevelCamerasEnabled(false)) return state.SkipWithError("the level's cameras still draw under the popup");
    s.target->DrawFrame();  // the first frame after the capture
    const std::int64_t before = s.levelDraws;
    Frames(state, s);
    const std::int64_t drawn = s.levelDraws - before;
    state.counters["level_camera_draws"] = static_cast<double>(drawn);
    const bool back = s.Transition(s.popup, s.root, true);
    s.popup.object->SetActive(false);
    if (drawn != 0) return state.SkipWithError("a level camera drew while the captured popup was open");
    if (!back || !s.LevelCamerasEnabled(true)) state.SkipWithError("the popup's outro did not bring the level's cameras back");
}

void BM_UiAlone(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError(s.error.c_str());
    for (render::Camera* camera : s.levelCameras) camera->SetEnabled(false);
    s.popup.object->SetActive(true);
    s.popup.background->SetMaterial(s.plainBackground);
    Frames(state, s);
    s.popup.object->SetActive(false);
    for (render::Camera* camera : s.levelCameras) camera->SetEnabled(true);
}

BENCHMARK(BM_LevelWithoutPopup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapturedPopupOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int code = benchsupport::RunBenchmarks(argc, argv);
    gSession.reset();
    return code;
}
