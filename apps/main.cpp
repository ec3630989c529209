// The game's executable: starts the game through the bootstrap scene. With --demos it runs the
// subsystem demos instead.
#include <algorithm>
#include <array>
#include <sstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "apps/AudioDemo.hpp"
#include "apps/BundlesDemo.hpp"
#include "apps/BusDemo.hpp"
#include "apps/ConfigDemo.hpp"
#include "apps/ContextsDemo.hpp"
#include "apps/FilesDemo.hpp"
#include "apps/GameStart.hpp"
#include "apps/backend/GameStore.hpp"
#include "platform/iap/PurchaseSheetPolicy.hpp"
#include "apps/GameView.hpp"
#include "apps/backend/GameBackend.hpp"
#include "apps/demo/ui/OverlaysDemo.hpp"
#include "apps/demo/ui/FlyToDemo.hpp"
#include "apps/demo/ui/HudDemo.hpp"
#include "apps/demo/ui/PopupsDemo.hpp"
#include "apps/demo/ui/ScreensDemo.hpp"
#include "apps/demo/ui/UiGallery.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "platform/engine/Device.hpp"
#include "apps/KernelDemo.hpp"
#include "apps/StartupDemo.hpp"
#include "apps/runner/LevelRunner.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/render/DebugLines.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "foundation/environment/BuildSettings.hpp"

namespace {
// Upper limit for --frames. It fits an int, so a value that passes the check can be stored in
// frames without overflow.
constexpr int kMaxFrames = 100000000;
// Shared upper limit of --player-level, which starts at 0, and --autoplay-levels, which starts at
// 1.
constexpr int kMaxPlayerLevel = 1000000;

// --gizmos: development lines (the axes of objects carrying DrawAxisHandles) exist only in debug
// builds; false (said) in a release build.
bool EnableGizmos() {
    if (render::DebugLines::Enable()) return true;
    std::cerr << "--gizmos needs a debug build; this is a release build\n";
    return false;
}
}  // namespace

// Options are parsed first and the run is chosen afterwards, so their order on the command line
// rarely matters and a repeated single-value option keeps its last value. Exit code 2 means a
// refused argument or a view that did not open. Otherwise the code comes from the run that was
// chosen, and the subsystem demos give 0 or 1.
int main(int argc, char** argv) {
    std::vector<std::string> all(argv + 1, argv + argc);
    // The level runner has its own argument parser, so its flag is searched for anywhere on the
    // line before the loop below starts. That loop does not know --level-runner and would refuse
    // it as an unknown argument.
    if (std::find(all.begin(), all.end(), "--level-runner") != all.end()) {
        if (std::find(all.begin(), all.end(), "--gizmos") != all.end()) {
            if (!EnableGizmos()) return 2;
            // Removes every occurrence, so the runner's parser is not handed a flag that has
            // already been dealt with here.
            std::erase(all, "--gizmos");
        }
        std::string error;
        const auto options = kq::apps::ParseLevelRunnerArguments(all, error);
        if (!options) {
            std::cerr << error << "\n";
            return 2;
        }
        kq::lib::utils::LayerUtils::RegisterProjectLayers();
        return kq::apps::RunLevelRunner(*options);
    }
    // The default of 60 reaches only the subsystem demos. The game and the UI pages use frames
    // only when framesGiven is set, and otherwise receive 0.
    int frames = 60;
    // These three paths serve both the game and the subsystem demos, so they stay in locals and
    // are copied into game once the game path is chosen.
    std::string dataDir;
    std::string objectStore;
    std::string titleData;
    audio::AudioOutputKind audioOutput = audio::AudioOutputKind::Sdl;
    bool demos = false;
    bool uiDemo = false;
    std::string uiPage = "gallery";
    std::optional<std::array<int, 4>> safeArea;
    bool framesGiven = false;
    GameStartOptions game;
    kq::apps::GameViewOptions view;
    // Optional, so that an explicit seed of 0 is still applied and differs from giving no seed at
    // all.
    std::optional<int> seed;
    // Each branch that takes a value requires i + 1 < argc and consumes the value with ++i. An
    // option that needs a value but stands last matches no branch and falls through to the
    // unknown-argument message: a final --seed is reported that way. Every branch must end in
    // continue or return, or it would reach that message too.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // What the run shows and saves.
        if (arg == "--headless") {
            view.headless = true;
            continue;
        }
        if (arg == "--size" && i + 1 < argc) {
            const auto size = kq::apps::ParseSize(argv[++i]);
            if (!size) {
                std::cerr << "--size takes WIDTHxHEIGHT, for example 1080x1920\n";
                return 2;
            }
            view.width = size->first;
            view.height = size->second;
            continue;
        }
        if (arg == "--screenshots" && i + 1 < argc) {
            view.screenshotsDir = argv[++i];
            continue;
        }
        if (arg == "--screenshot-every" && i + 1 < argc) {
            // atoi gives 0 for text that does not start with a number, so a word is refused by the
            // check below together with 0 and negative numbers.
            view.screenshotEvery = std::atoi(argv[++i]);
            if (view.screenshotEvery < 1) {
                std::cerr << "--screenshot-every takes a number of frames above 0\n";
                return 2;
            }
            continue;
        }
        if (arg == "--screenshot-at" && i + 1 < argc) {
            const auto times = kq::apps::ParseTimes(argv[++i]);
            if (!times) {
                std::cerr << "--screenshot-at takes ascending game seconds, for example 1.5,4\n";
                return 2;
            }
            view.screenshotAt = *times;
            continue;
        }
        if (arg == "--input" && i + 1 < argc) {
            view.inputFile = argv[++i];
            continue;
        }
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::atoi(argv[++i]);
            continue;
        }
        if (arg == "--frames" && i + 1 < argc) {
            // The index moves on inside this call, so argv[i] in the message below is already the
            // refused value and not the option's name.
            const std::optional<int> value = kq::apps::ParseWholeNumber(argv[++i], 0, kMaxFrames);
            if (!value) {
                std::cerr << "--frames takes a number of frames from 0 to " << kMaxFrames << ", not \"" << argv[i]
                          << "\"\n";
                return 2;
            }
            frames = *value;
            framesGiven = true;
            continue;
        }
        if (arg == "--ui-demo") {
            uiDemo = true;
            continue;
        }
        if (arg == "--page" && i + 1 < argc) {
            // The demo's page: "gallery" (the default), "screens", "overlays", "flyto", "hud" or "popups".
            uiPage = argv[++i];
            // Checking the name here lets the dispatch further down treat whatever is left over as
            // the gallery.
            if (uiPage != "gallery" && uiPage != "screens" && uiPage != "overlays" && uiPage != "flyto" &&
                uiPage != "hud" && uiPage != "popups") {
                std::cerr << "--page takes gallery, screens, overlays, flyto, hud or popups, not \"" << uiPage << "\"\n";
                return 2;
            }
            continue;
        }
        if (arg == "--safe-area" && i + 1 < argc) {
            // Insets in pixels: left, bottom, right, top.
            std::array<int, 4> insets{};
            // Splits the value at commas and fills the insets in order: 0,34,0,47 gives left 0,
            // bottom 34, right 0 and top 47. The result is stored in safeArea only after all four
            // parts have passed.
            std::istringstream in(argv[++i]);
            std::string part;
            int n = 0;
            bool ok = true;
            while (std::getline(in, part, ',')) {
                // The count is tested first, which keeps a fifth part from being written past the
                // array. The digit test refuses signs, spaces and decimals, and the limit of six
                // digits keeps stoi within int, at most 999999.
                if (n >= 4 || part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 6) {
                    ok = false;
                    break;
                }
                insets[static_cast<std::size_t>(n++)] = std::stoi(part);
            }
            // Too few parts leave ok true, so the count has to be checked as well: 10,20 stops
            // with n at 2 and is refused.
            if (!ok || n != 4) {
                std::cerr << "--safe-area needs four whole numbers of pixels: left,bottom,right,top\n";
                return 2;
            }
            safeArea = insets;
            continue;
        }
        if (arg == "--demos") {
            demos = true;
            continue;
        }
        if (arg == "--gizmos") {
            // Takes effect during parsing. In a release build the run ends here, before anything
            // has been started.
            if (!EnableGizmos()) return 2;
            continue;
        }
        if (arg == "--player-level" && i + 1 < argc) {
            const std::optional<int> value = kq::apps::ParseWholeNumber(argv[++i], 0, kMaxPlayerLevel);
            if (!value) {
                std::cerr << "--player-level takes a level from 0 to " << kMaxPlayerLevel << ", not \"" << argv[i]
                          << "\"\n";
                return 2;
            }
            game.playerLevel = *value;
            continue;
        }
        if (arg == "--autoplay-levels" && i + 1 < argc) {
            const std::optional<int> value = kq::apps::ParseWholeNumber(argv[++i], 1, kMaxPlayerLevel);
            if (!value) {
                std::cerr << "--autoplay-levels takes a number of levels from 1 to " << kMaxPlayerLevel << ", not \""
                          << argv[i] << "\"\n";
                return 2;
            }
            game.autoplayLevels = *value;
            continue;
        }
        if (arg == "--restart-once") {
            game.restartOnce = true;
            continue;
        }
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
            continue;
        }
        if (arg == "--object-store" && i + 1 < argc) {
            objectStore = argv[++i];
            continue;
        }
        if (arg == "--title-data" && i + 1 < argc) {
            titleData = argv[++i];
            continue;
        }
        if (arg == "--backend-content" && i + 1 < argc) {
            game.backendContent = argv[++i];
            continue;
        }
        if (arg == "--backend" && i + 1 < argc) {
            game.backend = argv[++i];
            // An empty address later means that the game uses its own backend, so the check
            // belongs here, where an address was actually given.
            if (!kq::apps::IsAllowedBackendUrl(game.backend)) {
                std::cerr << "--backend takes an https:// address, or http:// on a loopback address, not \""
                          << game.backend << "\"\n";
                return 2;
            }
            continue;
        }
        if (arg == "--buy" && i + 1 < argc) {
            game.buyItem = argv[++i];
            continue;
        }
        if (arg == "--iap-decision" && i + 1 < argc) {
            const auto decision = iap::ParsePurchaseDecision(argv[++i]);
            if (!decision) {
                std::cerr << "--iap-decision takes approve, cancel or decline\n";
                return 2;
            }
            // The decision goes to a static setting and not into game, so it holds for the whole
            // process from this point on.
            kq::apps::GameStoreSettings::decision = *decision;
            continue;
        }
        // The tutorials' switches: each takes on or off.
        if ((arg == "--level-tutorial" || arg == "--metagame-tutorial") && i + 1 < argc) {
            const std::string value = argv[++i];
            // The accepted value is then written through a conditional that picks one of two
            // fields. The comparison with "on" is evaluated before the assignment, so on stores
            // true and off stores false.
            if (value != "on" && value != "off") {
                std::cerr << arg << " takes on or off\n";
                return 2;
            }
            (arg == "--level-tutorial" ? game.levelTutorial : game.metagameTutorial) = value == "on";
            continue;
        }
        if (arg == "--tutorial-steps-off" && i + 1 < argc) {
            // Comma-separated tutorial step ids, for example ftue_agegate_01,ftue_agegate_02.
            std::stringstream steps(argv[++i]);
            for (std::string step; std::getline(steps, step, ',');) {
                // Empty pieces are dropped, so a,,b adds two ids, while a lone comma adds none and
                // is refused below. Repeating the option adds to the same list instead of
                // replacing it.
                if (!step.empty()) game.disabledTutorialSteps.push_back(step);
            }
            if (game.disabledTutorialSteps.empty()) {
                std::cerr << "--tutorial-steps-off takes tutorial step ids separated by commas\n";
                return 2;
            }
            continue;
        }
        if (arg == "--trace" && i + 1 < argc) {
            game.traceFile = argv[++i];
            continue;
        }
        if (arg == "--audio" && i + 1 < argc) {
            const auto kind = audio::ParseAudioOutputKind(argv[++i]);
            if (!kind) {
                std::cerr << "--audio takes sdl or silent\n";
                return 2;
            }
            audioOutput = *kind;
            continue;
        }
        // Reached by unknown names and by known options whose value is absent. Stopping here keeps
        // a mistyped option from being silently ignored.
        std::cerr << "unknown argument: " << arg << "\n";
        return 2;
    }
    kq::lib::utils::LayerUtils::RegisterProjectLayers();  // the engine's layer table, before any lookup
    if (!demos) {
        // A running backend keeps its own title data and progress.
        if (!game.backend.empty() && (!titleData.empty() || game.playerLevel || !game.backendContent.empty())) {
            // Names just the first conflict, in the order title data, player level, backend
            // content. With both --player-level and --backend-content given, the message mentions
            // --player-level alone.
            std::cerr << (!titleData.empty() ? "--title-data" : game.playerLevel ? "--player-level" : "--backend-content")
                      << " sets up the game's own backend and cannot be used with --backend\n";
            return 2;
        }
        // Uses framesGiven and not frames itself, because the default of 60 would otherwise look
        // like a length the user had asked for.
        game.framesAfterStart = framesGiven ? frames : 0;
        game.dataDir = dataDir;
        game.objectStore = objectStore;
        // Without --title-data the game's own backend hands out the content's title data (scoring,
        // funnels).
        if (game.backend.empty()) game.titleData = titleData.empty() ? kq::apps::DefaultTitleDataFile() : titleData;
        // A folder alone does not say when to save, so one of the two timing options must come
        // with it. Parsing refuses intervals below 1, so 0 here means that --screenshot-every was
        // not given.
        if (!view.screenshotsDir.empty() && view.screenshotEvery == 0 && view.screenshotAt.empty()) {
            std::cerr << "--screenshots needs --screenshot-every N or --screenshot-at t1,t2\n";
            return 2;
        }
        if (seed) {
            // One number seeds the shared random source, both level scene settings and the
            // autoplay. This has to happen before the game or a UI page starts drawing random
            // values. Without --seed none of the four is touched here.
            kq::lib::RandomExtensions::SeedShared(*seed);
            kq::installers::LevelSceneSettings::seedTicks = *seed;
            kq::installers::LevelSceneSettings::presentationSeed = *seed;
            game.autoplaySeed = *seed;
        }
        // The device is the frame the game draws: its cameras and touches use that size.
        auto facts = engine::Device::Facts();
        // facts is a copy, so the fields not set here keep their present values, and nothing
        // changes for the device until SetFacts below. That call has to come before the view opens
        // or a UI page runs.
        facts.ScreenWidth = view.width;
        facts.ScreenHeight = view.height;
        if (safeArea) {
            // Same order as the option: left, bottom, right, top. Without --safe-area the device's
            // own insets stay in place.
            facts.SafeInsetLeft = (*safeArea)[0];
            facts.SafeInsetBottom = (*safeArea)[1];
            facts.SafeInsetRight = (*safeArea)[2];
            facts.SafeInsetTop = (*safeArea)[3];
        }
        engine::Device::SetFacts(facts);
        // The UI pages return from this block, so they run without the URL opener being configured
        // or a GameView being opened here. They get the view options through gallery instead.
        // --page has no effect unless --ui-demo is given.
        if (uiDemo) {
            kq::apps::UiGalleryOptions gallery;
            gallery.view = view;
            gallery.frames = framesGiven ? frames : 0;
            gallery.tracePath = game.traceFile;
            if (uiPage == "screens") return kq::apps::RunScreensDemo(gallery);
            if (uiPage == "overlays") return kq::apps::RunOverlaysDemo(gallery);
            if (uiPage == "flyto") return kq::apps::RunFlyToDemo(gallery);
            // Set after the first three pages have returned, so only hud, popups and the gallery
            // receive the data folder.
            gallery.dataDir = dataDir;
            if (uiPage == "hud") return kq::apps::RunHudDemo(gallery);
            if (uiPage == "popups") return kq::apps::RunPopupsDemo(gallery);
            return kq::apps::RunUiGallery(gallery);
        }
        // The only addresses the game opens: its store page and https pages of the allowed hosts.
        engine::UrlOpener::Configure(kq::lib::BuildInfo::ApplicationStoreUrl(),
                                     engine::UrlOpener::ParseHostList(kq::lib::BuildSettings::UrlAllowedHosts()));
        kq::apps::GameView gameView(view);
        if (!gameView.Open()) return 2;
        // A plain pointer to a local object. It stays valid because gameView lives until this
        // block returns, after RunGameStart has finished.
        game.view = &gameView;
        // The code is kept so that the number of saved frames can be read after the run, while
        // gameView still exists.
        const int code = RunGameStart(game);
        if (!view.screenshotsDir.empty()) std::cout << "saved frames: " << gameView.SavedFrames() << "\n";
        return code;
    }
    // The subsystem demos run one after another in this fixed order. The results of the last two
    // alone decide the exit code.
    RunKernelDemo(frames);
    RunBusDemo();
    RunStartupDemo();
    RunFilesDemo(dataDir);
    RunConfigDemo(titleData, frames);
    RunAudioDemo(audioOutput);
    // The result is stored first and combined below. RunContextsDemo stands on the left of the &&,
    // so it runs even when the bundles demo failed, and the exit code is 0 only if both returned
    // true.
    const bool bundles = RunBundlesDemo(dataDir, objectStore);
    return RunContextsDemo() && bundles ? 0 : 1;
}
