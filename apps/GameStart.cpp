#include "apps/GameStart.hpp"

#include "apps/installers/SceneContextInstallers.hpp"

#include <cxxabi.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <thread>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "apps/EmbeddedStore.hpp"
#include "apps/GameAutoplay.hpp"
#include "apps/backend/BackendChild.hpp"
#include "apps/GameBuy.hpp"
#include "apps/backend/GameBackend.hpp"
#include "apps/GameView.hpp"
#include "apps/ui/GameEventSystem.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiQuery.hpp"
#include "apps/standins/LevelPlaceholderArt.hpp"
#include "level/input/InputManager.hpp"
#include "platform/engine/Time.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "platform/engine/Application.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/prefs/QBPlayerPrefsKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "apps/standins/LevelServiceStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "ui/framework/Overlays.hpp"
#include "apps/TutorialStepsOff.hpp"

namespace {

namespace startup = kq::lib::startup;
using qb::ui::framework::NoInternetConnectionCanvasController;

// A start-up item's class name without its namespaces.
std::string ItemName(const startup::IOrderedInitItem& item) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(item).name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string text = status == 0 && name ? name.get() : typeid(item).name();
    const auto colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// The longest a start-up may take before the run counts as stuck.
constexpr int kMaxStartFrames = 20000;

// Traces every click of the game's interface event system (the project's, which takes the
// finger's presses and the script's taps) for as long as it lives.
class ClickTrace {
public:
    ClickTrace(ui::EventSystem& events, kq::qb::presentation::ViewTrace* trace) : events_(events) {
        if (trace != nullptr) {
            events_.onClick = [trace](ui::Selectable& control) { trace->Click(ui::UiQuery::PathOf(control.GetGameObject())); };
        }
    }
    ~ClickTrace() { events_.onClick = nullptr; }
    ClickTrace(const ClickTrace&) = delete;
    ClickTrace& operator=(const ClickTrace&) = delete;

private:
    ui::EventSystem& events_;
};

// Runs one frame of the loop, then lets the view read its window, draw and save.
void RunViewedFrame(engine::FrameLoop& loop, kq::apps::GameView* view, kq::contexts::ProjectContext& project) {
    loop.RunFrame();
    if (view == nullptr) return;
    const engine::Scene scene = project.Scenes().GetActiveScene();
    if (di::Container* level = scene.IsValid() ? project.ContextOf(scene) : nullptr) {
        kq::standins::LevelPlaceholderArt::Dress(*level);
    }
    view->AfterFrame(loop.FramesRun(), engine::Time::GameTime());
}

// A window runs at the target frame rate: waits out what is left of the frame's share of a second.
void Pace(std::chrono::steady_clock::time_point& next) {
    next += std::chrono::microseconds(1000000 / engine::Time::TargetFrameRate);
    const auto now = std::chrono::steady_clock::now();
    if (next > now) {
        std::this_thread::sleep_until(next);
    } else {
        next = now;  // a slow frame does not make the next ones hurry
    }
}

// True while the gateway has work with the backend: a call running or waiting to retry, queued
// calls, or asynchronous operations.
bool BackendBusy(const kq::qb::playfab::PlayFabService& gateway) {
    return gateway.IsExecuting() || gateway.QueuedCount() > 0 || gateway.PendingAsyncCount() > 0;
}

// Ends a frame. A window runs at the target frame rate. Headless, real time is frame time: frames
// run as fast as they can, except while the backend is busy, when each waits out its share of a
// second, so that the gateway's retry delays and its outage limit last as long in wall time as
// they say (a backend that is down for a few seconds is waited for, not given up at once).
// Otherwise a headless frame sleeps `idle` (answers come from worker threads).
void EndFrame(bool windowed, const kq::qb::playfab::PlayFabService& gateway,
              std::chrono::steady_clock::time_point& next, std::chrono::milliseconds idle) {
    if (windowed || BackendBusy(gateway)) return Pace(next);
    if (idle.count() > 0) std::this_thread::sleep_for(idle);
    next = std::chrono::steady_clock::now();
}

// Presses the restart popup's button once the popup is shown and no longer animating; false
// while it is not there yet.
bool PressShownRestartPopup() {
    NoInternetConnectionCanvasController* popup = NoInternetConnectionCanvasController::Instance();
    if (popup == nullptr || popup->IsTransitioning() || !NoInternetConnectionCanvasController::IsRestartPopupActive()) {
        return false;
    }
    popup->RestartButtonHandler();
    return true;
}

}  // namespace

int RunGameStart(const GameStartOptions& options) {
    const bool windowed = options.view != nullptr && options.view->HasWindow();
    engine::FrameLoop loop(windowed ? engine::ClockMode::Realtime : engine::ClockMode::FixedStep);
    tween::TweenManager tweens(loop);
    engine::Application::ClearQuitRequest();
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    prefs::PlayerPrefs::OpenInPersistentDataFolder();
    // A first run writes the shared defaults (music and effects on, the language, the legal notice
    // not yet accepted) before anything reads them.
    kq::lib::PlayerPrefsKeys::EnsureDefaults();
    kq::qb::QBPlayerPrefsKeys::EnsureDefaults();
    // The backend outlives the project context, so the game's last requests still find it.
    std::unique_ptr<kq::apps::BackendChild> backend;
    if (options.backend.empty()) {
        kq::apps::BackendChildOptions child;
        child.program = options.servicesProgram.empty() ? kq::apps::DefaultServicesProgram() : options.servicesProgram;
        child.database = (std::filesystem::path(engine::Application::PersistentDataPath()) / "backend.sqlite").string();
        child.titleData = options.titleData;
        child.content = options.backendContent;
        child.playerLevel = options.playerLevel;
        // The desktop store keeps its key and its transactions beside the backend's database.
        child.fakeStore = (std::filesystem::path(engine::Application::PersistentDataPath()) / "store").string();
        std::string error;
        backend = kq::apps::BackendChild::Start(child, error);
        if (!backend) {
            std::cout << error << "\n";
            return 1;
        }
        std::cout << backend->StartOutput();
        kq::apps::SetGameBackendEndpoint(backend->Address());
    } else {
        kq::apps::SetGameBackendEndpoint(options.backend);
    }
    std::cout << "backend: " << kq::apps::GameBackendEndpoint() << "\n";
    FindAppFiles();
    kq::lib::assetbundles::AssetBundleDownloadEnvironment::SetProcessEndpointOverride(options.objectStore);
    kq::contexts::ProjectContext project(loop);
    MountEmbeddedObjectStore(project.Container().Resolve<net::WebClient>(),
                             kq::lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(nullptr).resourcesFolder);
    auto& bus = project.Container().Bus();
    std::unique_ptr<kq::qb::presentation::ViewTrace> trace;
    if (!options.traceFile.empty()) {
        std::string error;
        trace = kq::qb::presentation::ViewTrace::Open(options.traceFile, bus, error);
        if (!trace) {
            std::cout << error << "\n";
            return 1;
        }
    }
    // Without a player (headless, no script) the information popup presses itself after 1 s of
    // real time; otherwise the player or the script presses it.
    const bool playerPresses = windowed || (options.view != nullptr && options.view->Scripted());
    NoInternetConnectionCanvasController::ResetState();
    NoInternetConnectionCanvasController::SetInfoPopupAutoPress(playerPresses ? -1.0 : 1.0);
    // Purchases show in the output, also those the store delivers again during the start-up.
    kq::apps::PurchaseSignalPrinter purchases(project);
    // The first start's age gate and legal notice wait for the window's player. Without one (no
    // window, or a scripted finger, which plays from the game scene on), or when asked, their
    // tutorial steps are off, as title data may switch them off: both pass through and accept.
    std::vector<std::string> stepsOff = options.disabledTutorialSteps;
    if (stepsOff.empty() && !(windowed && !options.view->Scripted())) stepsOff = kq::apps::TutorialStepsOff::FirstStartPopups();
    std::unique_ptr<kq::apps::TutorialStepsOff> tutorialStepsOff;
    if (!stepsOff.empty()) {
        std::string joined;
        for (const auto& step : stepsOff) joined += (joined.empty() ? "" : ", ") + step;
        std::cout << "tutorial steps off: " << joined << "\n";
        tutorialStepsOff = std::make_unique<kq::apps::TutorialStepsOff>(bus, stepsOff);
    }
    // The stand-in members take a few frames each, so the boot screen shows every step's progress.
    kq::standins::StandInInitItem::ScriptAll(kq::standins::StandInScript::AfterFrames(options.standInFrames));
    const auto advance = loop.AddHook(&kq::standins::StandInInitItem::AdvanceFrame);

    bool resetRun = false;
    bool stopped = false;
    bool waitingForRestart = false;
    bool scriptStarted = false;
    bool pressRestart = false;
    int framesWaiting = 0;
    bool scriptEnded = false;
    bool gameSceneLoaded = false;
    int key = 0;
    // The trace names each run of the game's start-up as it ends: the first entry's (or its re-run
    // after a stop), the reset of a re-entry after a complete start-up, and the re-init run that
    // follows it. A game scene's own start-up items report on the same bus and are left out.
    bool afterReset = false;
    bus.Subscribe<startup::OrderedInitStatusSignal>(&key, [&](const startup::OrderedInitStatusSignal& s) {
        if (s.HasError()) stopped = true;
        if (!s.HasError() && !s.IsLoadingCompleted()) return;
        if (project.Scenes().GetActiveScene().Name() != "bootstrap") return;
        kq::qb::presentation::ViewTrace::RecordStartup(afterReset ? "reinit" : "init", s.HasError() ? "failed" : "done",
                                                      s.HasError() ? s.StatusMessage() : std::string());
        afterReset = false;
    });
    bus.Subscribe<startup::OrderedResetStatusSignal>(&key, [&](const startup::OrderedResetStatusSignal& s) {
        if (s.HasError()) {
            stopped = true;
            kq::qb::presentation::ViewTrace::RecordStartup("reset", "failed", s.StatusMessage());
        } else if (s.IsComplete()) {
            resetRun = false;
            afterReset = true;
            std::cout << "reset run: done\n";
            kq::qb::presentation::ViewTrace::RecordStartup("reset", "done", {});
        }
    });
    bus.Subscribe<startup::OrderedInitItemLoadedSignal>(&key, [&](const startup::OrderedInitItemLoadedSignal& s) {
        std::cout << (resetRun ? "  reset " : "  loaded ") << ItemName(*s.Item()) << "\n";
    });
    bus.Subscribe<kq::lib::scenes::SceneLoadedSignal>(&key, [&](const kq::lib::scenes::SceneLoadedSignal& s) {
        std::cout << "scene loaded: " << s.Scene().Name() << "\n";
        gameSceneLoaded = true;
    });

    std::cout << "== start-up ==\n";
    // The game's level scenes have the full presentation; a level that cannot start ends the run
    // with its reason instead of waiting behind its restart popup.
    kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Full;
    // The metagame tutorial runs in every run of the game unless the run switches it off (a script
    // or a test that is not about it): below the events' unlock level it locks the Shop, Events and
    // Teams panels, and at main level index 4 its dialogs wait for the player.
    kq::installers::MetagameSceneSettings::metagameTutorial = options.metagameTutorial;
    // The level tutorial teaches in every run of the game unless the run switches it off (a
    // scripted finger or a test that is not about it); the simulated player switches it off for
    // its own levels.
    kq::installers::LevelSceneSettings::levelTutorial = options.levelTutorial;
    // Until the character collection exists, the levels show the first base character (its model,
    // no power, so the board plays as without a character).
    kq::standins::LevelGrulkSelection::gameDefault =
        kq::standins::LevelGrulkSelection::Default{kq::qb::bubbleshooter::GrulkCharacter{1},
                                                   {"GrulkModel_01", kq::qb::bubbleshooter::grulkpowers::GrulkPowerType::None,
                                                    kq::lib::rack::BubbleColor::None}};
    std::string levelFailure;
    kq::installers::LevelSceneSettings::onRestartPopup = [&levelFailure](const std::string& reason) {
        levelFailure = reason.empty() ? "no reason given" : reason;
    };

    ::input::TouchInput& touch = project.Container().Resolve<kq::lib::input::InputManager>().Touch();
    ClickTrace clicks(project.Container().Resolve<kq::apps::GameEventSystem>().Events(), trace.get());
    ::input::ITouchSource* previousTouch = touch.Source();
    // The window's mouse is the finger from the start; a script plays from the game scene on.
    if (options.view != nullptr && options.view->HasWindow() && !options.view->Scripted()) {
        touch.SetSource(options.view->TouchSource());
    }

    project.Scenes().LoadScene("bootstrap");
    const auto& gateway = project.Container().Resolve<kq::qb::playfab::PlayFabService>();
    auto next = std::chrono::steady_clock::now();
    bool restarted = !options.restartOnce;
    int exitCode = 1;
    for (int frame = 0; frame < kMaxStartFrames; ++frame) {
        RunViewedFrame(loop, options.view, project);
        EndFrame(windowed, gateway, next, std::chrono::milliseconds(1));
        if (options.view != nullptr && options.view->QuitRequested()) {
            std::cout << "the window was closed during the start-up\n";
            exitCode = 0;
            break;
        }
        if (!levelFailure.empty()) {
            std::cout << "the level could not start: " << levelFailure << "\n";
            stopped = true;
            break;
        }
        if (stopped && !playerPresses) {
            std::cout << "the start-up stopped\n";
            break;
        }
        if (stopped) {
            // The restart popup waits for its button: the player's or the script's, which plays
            // from here.
            stopped = false;
            waitingForRestart = true;
            std::cout << "the start-up stopped; the restart popup waits for its button\n";
            if (options.view != nullptr && options.view->Scripted() && !scriptStarted) {
                scriptStarted = true;
                options.view->StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
                touch.SetSource(options.view->TouchSource());
            }
        }
        if (pressRestart && PressShownRestartPopup()) pressRestart = false;
        if (waitingForRestart && !gameSceneLoaded && scriptStarted && options.framesAfterStart > 0 &&
            ++framesWaiting >= options.framesAfterStart) {
            std::cout << "the script ended its " << options.framesAfterStart << " frames with the start-up stopped\n";
            scriptEnded = true;
            break;
        }
        if (!gameSceneLoaded) continue;
        // The game scenes' own screens are stand-ins: the scene hides the loading canvas for them.
        project.Container().Resolve<kq::lib::scenes::ILoadingScreen>().HideLoadingScreen();
        if (!restarted) {
            restarted = true;
            gameSceneLoaded = false;
            resetRun = true;
            std::cout << "== restart from the restart popup ==\n";
            NoInternetConnectionCanvasController::ShowRestartPopup();
            pressRestart = true;
            continue;
        }
        // Frames are counted, and the script plays, from here, so that the same run saves the
        // same frames however long the start-up took.
        if (options.view != nullptr && !scriptStarted) {
            options.view->StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
            if (options.view->Scripted()) touch.SetSource(options.view->TouchSource());
        }
        if (!options.buyItem.empty()) {
            exitCode = kq::apps::BuyAfterStart(project, purchases, options.buyItem, [&] {
                RunViewedFrame(loop, options.view, project);
                if (windowed) {
                    Pace(next);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            stopped = exitCode != 0;  // the purchase said why
            break;
        }
        if (options.autoplayLevels > 0) {
            exitCode = kq::apps::PlayAutoplayLevels(project, loop, options.autoplayLevels, options.autoplaySeed, [&] {
                RunViewedFrame(loop, options.view, project);
                EndFrame(windowed, gateway, next, std::chrono::milliseconds(1));
                return options.view == nullptr || !options.view->QuitRequested();
            });
            break;
        }
        // With a window and no frame count the game runs until the window is closed.
        for (int after = 0; windowed && options.framesAfterStart == 0 ? true : after < options.framesAfterStart; ++after) {
            RunViewedFrame(loop, options.view, project);
            EndFrame(windowed, gateway, next, std::chrono::milliseconds(0));
            if (options.view != nullptr && options.view->QuitRequested()) break;
            // The game's own quit (the quit confirmation) ends the run at the frame's end.
            if (engine::Application::QuitRequested()) break;
        }
        exitCode = 0;
        break;
    }
    touch.SetSource(previousTouch);
    if (exitCode != 0 && !stopped && !scriptEnded) std::cout << "the start-up did not finish in " << kMaxStartFrames << " frames\n";
    bus.Unsubscribe<startup::OrderedInitStatusSignal>(&key);
    bus.Unsubscribe<startup::OrderedResetStatusSignal>(&key);
    bus.Unsubscribe<startup::OrderedInitItemLoadedSignal>(&key);
    bus.Unsubscribe<kq::lib::scenes::SceneLoadedSignal>(&key);
    tutorialStepsOff.reset();
    loop.RemoveHook(advance);
    kq::standins::StandInInitItem::ForgetScripts();
    kq::installers::LevelSceneSettings::onRestartPopup = nullptr;
    kq::standins::LevelGrulkSelection::gameDefault.reset();
    NoInternetConnectionCanvasController::SetInfoPopupAutoPress(-1.0);
    return exitCode;
}
