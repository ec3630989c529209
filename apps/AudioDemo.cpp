/*
 * Opens the packed bundles, starts localisation and then the audio manager over them, and steps
 * the manager through four game states on a frame loop. One PackedBundles object feeds both
 * services, and one signal bus joins them. They are locals of RunAudioDemo, so the order of
 * declaration matters: the manager is destroyed before the output, the bus and the assets it was
 * given. The run ends early when no bundle opened or when the audio start has not reported
 * success.
 */
#include "apps/AudioDemo.hpp"

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "apps/standins/FrameworkStandIns.hpp"
#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/assets/IAssetSource.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/text/Duration.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"

namespace {

namespace fs = std::filesystem;
using kq::lib::audio::AudioGameState;
using kq::lib::audio::AudioManager;
using kq::qb::GameModeType;

// Assets straight from the bundle files the build packed (the asset-bundle service's job
// once it is wired into the start-up).
class PackedBundles final : public kq::lib::assetbundles::IAssetSource {
public:
    // With the error_code a folder that cannot be opened gives an empty range instead of an
    // exception, so Empty() is then true and RunAudioDemo stops with its warning.
    explicit PackedBundles(const fs::path& folder) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            // Bundle files are recognised by having no extension, so a neighbour such as
            // assetbundleversions.json is skipped.
            if (!entry.is_regular_file() || entry.path().has_extension()) continue;
            // A file that gives no bundle is passed over and the remaining ones are still opened.
            if (auto bundle = kq::lib::assetbundles::AssetBundleFile::OpenFile(entry.path())) {
                bundles_.push_back(std::move(bundle));
            }
        }
    }
    bool Empty() const { return bundles_.empty(); }
    // Asks the bundles in the order the directory listing gave them, which the standard leaves
    // unspecified. If two bundles held the same asset name, the first one found would answer. The
    // bytes are copied into a new vector, so the caller's data does not depend on the bundle
    // staying open; an unknown name gives nullopt.
    std::optional<std::vector<std::uint8_t>> GetBytes(const std::string& assetName) const override {
        for (const auto& bundle : bundles_) {
            if (const auto* entry = bundle->Find(assetName)) {
                const auto bytes = bundle->Bytes(*entry);
                return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::shared_ptr<const kq::lib::assetbundles::AssetBundleFile>> bundles_;
};

// Tries the folder beside the app files first, then one two levels up. With app files at
// /x/build/appfiles the second candidate is /x/appfiles/linux. The version list marks a usable
// folder. When neither has it, the first path is returned anyway, which gives the warning a folder
// to name.
fs::path BundleFolder() {
    const fs::path appFiles = engine::Application::AppFilesPath();
    for (const fs::path& candidate : {appFiles / "linux", appFiles.parent_path().parent_path() / "appfiles" / "linux"}) {
        if (fs::exists(candidate / "assetbundleversions.json")) return candidate;
    }
    return appFiles / "linux";
}

}  // namespace

void RunAudioDemo(audio::AudioOutputKind outputKind) {
    const PackedBundles assets(BundleFolder());
    if (assets.Empty()) {
        engine::Log::Warning("Audio demo: no packed bundles found in " + BundleFolder().string());
        return;
    }
    kq::lib::PlayerPrefsKeys::EnsureDefaults();

    engine::FrameLoop loop;
    di::SignalBus bus;
    // The signal types are declared before the services receive the bus, so they find them in
    // place when they are built.
    bus.DeclareSignal<kq::lib::localisation::LocaChangeSignal>();
    bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
    bus.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
    bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
    bus.DeclareSignal<kq::lib::audio::StopAudioEventSignal>();
    bus.DeclareSignal<kq::lib::audio::PlayAudioButtonEventSignal>();
    bus.DeclareSignal<kq::lib::audio::PlayAudioVictoryStarSignal>();
    bus.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();

    kq::lib::localisation::LocalisationService localisation(assets, bus);
    // A failure here is only printed; the audio start below still goes ahead. The success callback
    // uses localisation by reference to read the language and the phrase it has just loaded.
    localisation.StartLoading(
        [&] {
            std::cout << "Start language: " << kq::lib::localisation::LanguageCode(localisation.SelectedLanguage())
                      << " (device " << engine::EnumNames<engine::SystemLanguage>::Name(engine::DeviceLanguage::Current())
                      << ")\n";
            const auto pattern = localisation.GetPhrase("common_duration_format_days");
            std::cout << "Duration pattern common_duration_format_days: " << pattern.value_or("") << "\n";
        },
        [](const std::string& message) { std::cout << "Localisation failed: " << message << "\n"; });

    kq::standins::VxfAdsService ads;
    const auto output = audio::CreateAudioOutput(outputKind);
    std::cout << "Audio output: " << output->Name() << "\n";
    AudioManager manager(bus, assets, ads, *output);
    loop.AddTickable(manager);
    // Read directly after StartLoading, with no frame run in between, so only a success callback
    // made during that call lets the demo continue.
    bool started = false;
    manager.StartLoading([&] { started = true; },
                         [](const std::string& message) { std::cout << "Audio failed: " << message << "\n"; });
    if (!started) return;

    // Reads the manager anew at each call. The snapshot printed is the blend's target, not how far
    // the blend has come, and an empty music or ambience name is shown as (none).
    const auto show = [&] {
        std::cout << "Audio state " << engine::EnumNames<AudioGameState>::Name(manager.CurrentGameState())
                  << ": snapshot " << manager.AudioMixer()->Blend().target << ", music "
                  << (manager.CurrentMusic().empty() ? "(none)" : manager.CurrentMusic()) << ", ambience "
                  << (manager.CurrentAmbience().empty() ? "(none)" : manager.CurrentAmbience()) << "\n";
    };
    show();
    // The state reached by the start gets its own 90 frames before the walk, which makes 450
    // frames with the four steps below.
    loop.RunFrames(90);
    const struct {
        AudioGameState state;
        GameModeType mode;
    } walk[] = {{AudioGameState::Loading, GameModeType::None},
                {AudioGameState::Metagame, GameModeType::None},
                {AudioGameState::Gameplay, GameModeType::CritterRescue},
                {AudioGameState::GameplayVictory, GameModeType::CritterRescue}};
    // The choice of pacing rests on the output's reported name, not on outputKind, so it follows
    // the output that was really created.
    const bool live = output->Name() != "silent";
    for (const auto& step : walk) {
        // The state is printed right after the change and before its frames run, so each line
        // shows what the change selected.
        manager.SetAudioGameState(step.state, step.mode);
        show();
        // Played to the speakers in real time; silent runs step the same frames at once.
        if (live) loop.RunPaced(90);
        else loop.RunFrames(90);
    }
}
