// The metagame scene's two services: the audio service follows the metagame states only while the
// scene's service lives, and a return from the background restarts from the bootstrap scene only
// after strictly more than the configured seconds, and never once the service is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/protocol/BackendConfigurations.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "foundation/signals/RewardsCanvasControllerDidDisappear.hpp"
#include "platform/audio/SilentAudioOutput.hpp"
#include "platform/audio/WavFile.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/foundation/MemoryAssetSource.hpp"
#include "ui/metagame/MetagameSceneServices.hpp"
#include "ui/metagame/states/ChallengesState.hpp"
#include "ui/metagame/states/ChapterState.hpp"
#include "ui/metagame/states/PanelStates.hpp"
#include "ui/metagame/states/PrepareVillageState.hpp"
#include "ui/metagame/states/UIState.hpp"

namespace {

using kq::lib::AppReturnedFromBackgroundSignal;
using kq::lib::audio::AudioGameState;
using kq::lib::audio::AudioManager;
using kq::lib::signals::MetagameStateChangedSignal;
using namespace qb::ui::metagame;

// ---- The reload after a long absence ----

// No configuration asset: the record is remote only.
struct NoAssets final : kq::lib::configuration::IAssetSource {
    // Null for any name leaves the title data as the only source of the reload time.
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

// A small world with two scenes, a bus and a configuration provider, entered with the metagame
// scene active. `configs` is declared last, so the provider is destroyed before the assets, bus
// and classes it was built with.
struct RefreshWorld {
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    di::SignalBus bus;
    NoAssets assets;
    kq::lib::registry::ClassRegistry classes;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> configs;

    RefreshWorld() {
        scenes.RegisterScene("bootstrap", 0, {});
        scenes.RegisterScene("metagame", 3, {});
        scenes.LoadScene("metagame");
        // A requested scene becomes active when a frame runs, so the metagame scene is in place
        // before any test starts.
        loop.RunFrame();
        bus.DeclareSignal<AppReturnedFromBackgroundSignal>();
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        // The configuration classes are registered before the provider that receives the registry
        // is built.
        kq::qb::playfab::RegisterBackendConfigurations(classes);
        configs = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, classes);
    }
    // The title data as the login answer brings it; none: no remote record.
    void TitleData(std::optional<int> reloadTime) {
        // The record travels as JSON text under the configuration's full class name: 5 becomes
        // `{"applicationReloadTime":5}`. With no value the map stays empty, but the signal is
        // still fired.
        kq::lib::OrderedMap<std::string, std::string> data;
        if (reloadTime) {
            data[kq::qb::playfab::MetagameConfiguration::FullName] =
                R"({"applicationReloadTime":)" + std::to_string(*reloadTime) + "}";
        }
        bus.Fire(kq::lib::backend::TitleDataReceivedSignal(std::move(data)));
    }
    // Takes fractional seconds so that cases can sit just above a threshold; duration_cast drops
    // whatever is finer than a TimeSpan.
    void Return(double seconds) {
        bus.Fire(AppReturnedFromBackgroundSignal(
            std::chrono::duration_cast<kq::lib::TimeSpan>(std::chrono::duration<double>(seconds))));
        // Carries out the scene load the service may have requested; without it Active() would
        // still name the old scene.
        loop.RunFrame();
    }
    std::string Active() const { return scenes.GetActiveScene().Name(); }
};

// The title data is fired before the service is built, because the threshold is read at
// construction. An absence equal to the threshold does not reload: 5.0 s against 5 stays, 5.1 s
// reloads. The same holds at 0, where 0.0 s stays and 0.05 s reloads.
TEST(MetagameRefreshService, ReloadsFromTheBootstrapSceneOnlyAfterStrictlyMoreThanTheThreshold) {
    struct Case {
        const char* name;
        std::optional<int> reloadTime;  // the remote record's value; none: no record
        double away;                    // seconds in the background
        bool reloads;
    };
    const Case cases[] = {
        {"exactly the threshold", 5, 5.0, false},
        {"a tenth more", 5, 5.1, true},
        {"well below", 5, 1.0, false},
        {"the shipped hour, exactly", 3600, 3600.0, false},
        {"the shipped hour and a bit", 3600, 3600.25, true},
        {"threshold 0: any absence", 0, 0.05, true},
        {"threshold 0: no time away at all", 0, 0.0, false},
        {"no remote record reads 0", std::nullopt, 0.05, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row, since a row that reloads leaves the bootstrap scene active.
        RefreshWorld world;
        world.TitleData(c.reloadTime);
        MetagameRefreshService service(world.bus, world.configs.get(), world.scenes);
        EXPECT_EQ(service.ApplicationReloadTime(), c.reloadTime.value_or(0));
        // The world loads the metagame scene while it is set up, so requests are counted as a
        // difference from here.
        const auto before = world.scenes.SingleLoadRequests();
        world.Return(c.away);
        EXPECT_EQ(world.scenes.SingleLoadRequests() - before, c.reloads ? 1u : 0u);
        EXPECT_EQ(world.Active(), c.reloads ? "bootstrap" : "metagame");
        service.Dispose();
    }
}

// Covers the two ways a service can end, by Dispose and by destruction alone, and checks after
// both that a long absence changes nothing.
TEST(MetagameRefreshService, ReadsItsThresholdOnceAndHearsNothingOnceDisposedOrGone) {
    RefreshWorld world;
    world.TitleData(5);
    {
        MetagameRefreshService service(world.bus, world.configs.get(), world.scenes);
        EXPECT_EQ(world.bus.SubscriberCount<AppReturnedFromBackgroundSignal>(), 1u);
        // A later change of the title data does not move the threshold of this visit.
        world.TitleData(100);
        // The service keeps the value it read when it was built, so the 100 that has just arrived
        // is not picked up.
        EXPECT_EQ(service.ApplicationReloadTime(), 5);
        service.Dispose();
        EXPECT_EQ(world.bus.SubscriberCount<AppReturnedFromBackgroundSignal>(), 0u);
        // 600 s exceeds both 5 and 100, so only the ended subscription can explain why the scene
        // stays.
        world.Return(600.0);  // the metagame scene has ended: a level is being played
        EXPECT_EQ(world.Active(), "metagame");
    }
    // Gone with its context without a Dispose: still nothing.
    { MetagameRefreshService service(world.bus, world.configs.get(), world.scenes); }
    // The destructor has to drop the subscription itself; a handler left on the bus would be
    // called on a destroyed service.
    EXPECT_EQ(world.bus.SubscriberCount<AppReturnedFromBackgroundSignal>(), 0u);
    world.Return(600.0);
    EXPECT_EQ(world.Active(), "metagame");
    // Without any provider the threshold is 0.
    MetagameRefreshService bare(world.bus, nullptr, world.scenes);
    // A null provider is accepted and reads as 0, so the half second below is already too long.
    // That reload also shows that this world could have reloaded all along, which gives the two
    // checks before it their meaning.
    EXPECT_EQ(bare.ApplicationReloadTime(), 0);
    world.Return(0.5);
    EXPECT_EQ(world.Active(), "bootstrap");
}

// ---- The audio hook-up, through the real audio service over the silent device ----

class ScriptedAds final : public kq::lib::ads::IAdsService {};

// Runs the real AudioManager on a silent output. It listens on the project bus, while the metagame
// states are fired on a second bus built on top of it, as a scene's own bus would be.
class MetagameAudio : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    kq::test::MemoryAssetSource assets;
    di::SignalBus project;
    di::SignalBus metagame{project};
    ScriptedAds ads;
    audio::SilentAudioOutput output;
    std::unique_ptr<AudioManager> manager;

    // SetUp and not the constructor, because ASSERT_EQ returns from the function on failure, which
    // GoogleTest does not allow in a constructor.
    void SetUp() override {
        // Preferences live in memory and get their defaults before the audio manager is built, so
        // the player's stored settings play no part.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        kq::lib::PlayerPrefsKeys::EnsureDefaults();
        // Declared before the manager is constructed on this bus, so that the signals are known by
        // the time it uses them.
        project.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        project.DeclareSignal<AppReturnedFromBackgroundSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        project.DeclareSignal<kq::lib::audio::StopAudioEventSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioButtonEventSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioVictoryStarSignal>();
        project.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();
        metagame.DeclareSignal<MetagameStateChangedSignal>();
        metagame.DeclareSignal<kq::lib::signals::RewardsCanvasControllerDidDisappear>();
        // Reads the game's own audio description from the source tree, so the test follows changes
        // to that content; if the file cannot be opened, the parse throws and the test fails here.
        std::ifstream in(std::filesystem::path(QB_SOURCE_DIR) / "content/commons_audio/AudioSystem.json");
        const auto description = nlohmann::json::parse(in);
        // Names the template asset, which is why the description is stored under `AudioSystem` on
        // the next line.
        assets.Put("AudioManagerConfiguration", R"({"audioSystemTemplate": "AudioSystem"})");
        assets.Put("AudioSystem", description.dump());
        // Each clip named in the description gets 200 zero samples in place of a real recording,
        // so the manager finds every clip it may ask for without the audio files.
        for (const auto& group : description["groups"])
            for (const auto& variation : group["variations"])
                assets.PutBytes(variation["clip"], audio::EncodeWavMono16(1000, std::vector<int16_t>(200, 0)));
        manager = std::make_unique<AudioManager>(project, assets, ads, output);
        // Starts as a failure text, so a load that calls neither callback fails the check as well.
        // The check follows StartLoading directly, so the load has to report before that call
        // returns.
        std::string failure = "(no report)";
        manager->StartLoading([&] { failure.clear(); }, [&](const std::string& m) { failure = m; });
        ASSERT_EQ(failure, "");
    }
    // States are identified by their C++ type, so no state object has to be built to enter one.
    void Enter(std::type_index state) { metagame.Fire(MetagameStateChangedSignal{state}); }
};

// Follows one scene through its states, then its end, then a second visit on the same bus with the
// same audio manager.
TEST_F(MetagameAudio, TheVillageMusicPlaysInTheVillageStatesAndTheGeneralOneElseWhileTheSceneLives) {
    auto scene = std::make_unique<MetagameSceneManager>(metagame, *manager);
    struct Step {
        std::type_index state;
        AudioGameState expected;
    };
    // The expected music alternates from row to row, so a signal that was not heard shows up at
    // the next check. The last row leaves Metagame, which the check after Dispose relies on.
    const Step steps[] = {
        {typeid(UIState), AudioGameState::Metagame},
        {typeid(ChapterState), AudioGameState::MetagameVillage},
        {typeid(ShopState), AudioGameState::Metagame},
        {typeid(ChallengesState), AudioGameState::MetagameVillage},
        {typeid(UIState), AudioGameState::Metagame},
        {typeid(PrepareVillageState), AudioGameState::MetagameVillage},
        {typeid(SocialState), AudioGameState::Metagame},
    };
    for (const auto& step : steps) {
        Enter(step.state);
        EXPECT_EQ(manager->CurrentGameState(), step.expected) << step.state.name();
    }
    // The scene ends: the audio service no longer hears its bus.
    scene->Dispose();
    EXPECT_EQ(metagame.SubscriberCount<MetagameStateChangedSignal>(), 0u);
    // ChapterState would switch to the village music if it were still heard, so an unchanged
    // Metagame proves the hook-up is gone.
    Enter(typeid(ChapterState));
    EXPECT_EQ(manager->CurrentGameState(), AudioGameState::Metagame);
    // Destroys the manager after it was already disposed; the destructor must cope with having
    // nothing left to undo.
    scene.reset();  // a second end does not unsubscribe anything twice
    // The next visit hooks the audio service up again.
    MetagameSceneManager next(metagame, *manager);
    // The state is still Metagame from the first visit, so the change to MetagameVillage can only
    // come through the new manager.
    Enter(typeid(ChallengesState));
    EXPECT_EQ(manager->CurrentGameState(), AudioGameState::MetagameVillage);
}

}  // namespace
