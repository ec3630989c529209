// The game's executable: starts the game through the bootstrap scene. With --demos it runs the
// subsystem demos instead.
#include <algorithm>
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
#include "apps/KernelDemo.hpp"
#include "apps/StartupDemo.hpp"
#include "apps/runner/LevelRunner.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/Log.hpp"

namespace {
constexpr int kMaxFrames = 100000000;
constexpr int kMaxPlayerLevel = 1000000;
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (std::find(all.begin(), all.end(), "--level-runner") != all.end()) {
        std::string error;
        const auto options = kq::apps::ParseLevelRunnerArguments(all, error);
        if (!options) {
            std::cerr << error << "\n";
            return 2;
        }
        kq::lib::utils::LayerUtils::RegisterProjectLayers();
        return kq::apps::RunLevelRunner(*options);
    }
    int frames = 60;
    std::string dataDir;
    std::string objectStore;
    std::string titleData;
    audio::AudioOutputKind audioOutput = audio::AudioOutputKind::Sdl;
    bool demos = false;
    bool framesGiven = false;
    GameStartOptions game;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") continue;
        if (arg == "--frames" && i + 1 < argc) {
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
        if (arg == "--demos") {
            demos = true;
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
        std::cerr << "unknown argument: " << arg << "\n";
        return 2;
    }
    kq::lib::utils::LayerUtils::RegisterProjectLayers();  // the engine's layer table, before any lookup
    if (!demos) {
        game.framesAfterStart = framesGiven ? frames : 0;
        game.dataDir = dataDir;
        game.objectStore = objectStore;
        // Without --title-data the login hands out the content's title data (scoring, funnels).
        game.titleData = titleData.empty() ? std::string(QB_DEFAULT_TITLE_DATA) : titleData;
        return RunGameStart(game);
    }
    RunKernelDemo(frames);
    RunBusDemo();
    RunStartupDemo();
    RunFilesDemo(dataDir);
    RunConfigDemo(titleData, frames);
    RunAudioDemo(audioOutput);
    const bool bundles = RunBundlesDemo(dataDir, objectStore);
    return RunContextsDemo() && bundles ? 0 : 1;
}
