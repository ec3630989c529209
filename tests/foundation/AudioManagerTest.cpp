/*
 * Drives a real audio manager over silent clips, in-memory assets and a hand-stepped frame loop,
 * then reads the outcome from the package's voices, its event log and the mixer's parameters.
 * Tests call Start before they look at voices, change state through the manager, the signal bus,
 * the preferences or the ads object, and run frames to let fades and snapshot moves advance. A
 * second fixture puts the click components on scene objects and collects the signals they fire.
 * The last test loads the shipped template with the clips from the build.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/ButtonPlayAudioEvent.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/audio/TogglePlayAudioEvent.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "MemoryAssetSource.hpp"
#include "platform/audio/AudioTemplateLoader.hpp"
#include "platform/audio/SilentAudioOutput.hpp"
#include "platform/audio/WavFile.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"

namespace {

using kq::lib::AppReturnedFromBackgroundSignal;
using kq::lib::AppWentToBackgroundSignal;
using kq::lib::PlayerPrefsKeys;
using kq::lib::TimeSpan;
using kq::lib::audio::AudioGameState;
using kq::lib::audio::AudioManager;
using kq::lib::audio::ButtonType;
using kq::lib::audio::PlayAudioButtonEventSignal;
using kq::lib::audio::PlayAudioEventSignal;
using kq::qb::GameModeType;
using nlohmann::json;

// Adds nothing to the interface: the tests raise the video events themselves by invoking the
// inherited OnRewardedVideoShown and OnRewardedVideoClosed.
class ScriptedAds final : public kq::lib::ads::IAdsService {};

// Reads the template from the source tree, so a change to the shipped groups, buses or snapshots
// reaches these tests directly. A missing file makes json::parse throw, which fails the test.
json ShippedTemplate() {
    std::ifstream in(std::filesystem::path(QB_SOURCE_DIR) / "content/commons_audio/AudioSystem.json");
    return json::parse(in);
}

// Silent 1 kHz clips: music and ambience 20 s, everything else 0.2 s.
std::vector<uint8_t> ClipFor(const std::string& name) {
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The 20 s clips outlast the longest run here, 10 s, so a music voice does not end in
    // the middle of a check.
    const bool longClip = name.rfind("ms_", 0) == 0 || name.rfind("amb_", 0) == 0;
    std::vector<int16_t> samples(longClip ? 20000 : 200, 0);
    return audio::EncodeWavMono16(1000, samples);
}

// The manager is declared after the loop, assets, bus, ads and output it works with, so it is
// destroyed before them. Keep that order when adding members.
class AudioManagerFixture : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    kq::test::MemoryAssetSource assets;
    di::SignalBus bus;
    ScriptedAds ads;
    audio::SilentAudioOutput output;
    std::unique_ptr<AudioManager> manager;
    engine::CaptureLogSink log;
    engine::FrameLoop::HookId tick_ = 0;

    void SetUp() override {
        // Puts an empty in-memory store in place before anything reads a preference, so each test
        // starts from the defaults and not from what another test wrote.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        PlayerPrefsKeys::EnsureDefaults();
        // The signals are declared before a manager exists, because StartLoading subscribes on
        // this bus and the tests fire on it.
        bus.DeclareSignal<AppWentToBackgroundSignal>();
        bus.DeclareSignal<AppReturnedFromBackgroundSignal>();
        bus.DeclareSignal<PlayAudioEventSignal>();
        bus.DeclareSignal<kq::lib::audio::StopAudioEventSignal>();
        bus.DeclareSignal<PlayAudioButtonEventSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioVictoryStarSignal>();
        bus.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();
        // The configuration refers to the template by asset name; UseTemplate must store the
        // description under the same name, "AudioSystem".
        assets.Put("AudioManagerConfiguration", R"({"audioSystemTemplate": "AudioSystem"})");
        UseTemplate(ShippedTemplate());
        NewManager();
    }
    // The manager is destroyed before the loop, so its hook is taken out first.
    void TearDown() override { loop.RemoveHook(tick_); }

    // A fresh manager, ticked by the loop in place of the previous one.
    void NewManager() {
        // The hook has to go before the manager does, or the loop would tick a destroyed object.
        // On the first call there is neither.
        if (manager) loop.RemoveHook(tick_);
        // Assigning the result of make_unique alone would build the new manager while the old one
        // still lives. Resetting first keeps two managers from sharing the bus and the output.
        manager.reset();
        manager = std::make_unique<AudioManager>(bus, assets, ads, output);
        tick_ = loop.AddTickable(*manager);
    }

    // Stores the description and one silent clip for each variation, replacing what was there
    // under the same names. Each group needs "variations" and each variation a "clip", since
    // operator[] on a const json does not tolerate a missing key.
    void UseTemplate(const json& description) {
        assets.Put("AudioSystem", description.dump());
        for (const auto& group : description["groups"]) {
            for (const auto& variation : group["variations"]) {
                const std::string clip = variation["clip"];
                assets.PutBytes(clip, ClipFor(clip));
            }
        }
    }

    // Runs the start-up; the failure message, or empty on success.
    std::string Start() {
        // The placeholder tells a start-up that called neither callback from a successful one.
        // Both callbacks capture this local by reference, so they have to run before StartLoading
        // returns.
        std::string result = "(no report)";
        manager->StartLoading([&] { result.clear(); }, [&](const std::string& message) { result = message; });
        return result;
    }
    // Counts 60 frames to a second; adding 0.5 rounds to the nearest frame instead of cutting off.
    // So 0.1 s is 6 frames, 0.25 s is 15 and 0.0 s runs none.
    void RunSeconds(double seconds) { loop.RunFrames(int(seconds * 60.0 + 0.5)); }

    // Usable only while a package is loaded: after Reset the pointer is null, and this would
    // dereference it.
    audio::AudioSystem& Package() { return *manager->Package(); }
    // The groups with a voice that is playing and not fading out.
    std::set<std::string> Sounding() {
        // A set names a group once however many voices it has, so a restarted or doubled voice
        // does not show here; the tests count Played events for that.
        std::set<std::string> groups;
        for (const auto& voice : Package().Voices()) {
            if (!voice.fading) groups.insert(voice.group);
        }
        return groups;
    }
    std::set<std::string> Fading() {
        std::set<std::string> groups;
        for (const auto& voice : Package().Voices()) {
            if (voice.fading) groups.insert(voice.group);
        }
        return groups;
    }
    // The fallback of 999 lies far from the decibel and pitch values expected here, so an absent
    // parameter fails the comparison instead of passing as 0.
    float Parameter(const char* name) { return manager->AudioMixer()->GetFloat(name).value_or(999.0f); }
    size_t Count(audio::AudioEventKind kind, const std::string& name) {
        size_t n = 0;
        // The comparison adds 1 for an entry that matches both kind and name, and 0 otherwise.
        for (const auto& e : Package().Events().Entries()) n += e.kind == kind && e.name == name;
        return n;
    }
};

TEST_F(AudioManagerFixture, StartUpPlaysTheVillageMusicUnderTheStartupSnapshot) {
    EXPECT_EQ(manager->LoadingMessage(), "Initializing Audio");
    EXPECT_EQ(manager->LoadingProgress(), 0.0f);
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(manager->LoadingProgress(), 1.0f);
    EXPECT_EQ(manager->CurrentGameState(), AudioGameState::Startup);
    EXPECT_EQ(manager->BubblePopVariations().size(), 12u);
    EXPECT_EQ(manager->BubblePopVariations().front(), "bubble_pop_00");
    // Only the music sounds after start-up. The village ambience comes in with the Metagame
    // states, as the table below shows.
    EXPECT_EQ(Sounding(), std::set<std::string>{"ms_village"});
    EXPECT_EQ(manager->AudioMixer()->Blend().target, "Startup");
    EXPECT_EQ(manager->AudioMixer()->Blend().Progress(), 1.0f);
    EXPECT_EQ(Parameter("MusicVolume"), 0.0f);
    EXPECT_EQ(Parameter("SfxVolume"), 0.0f);
}

// Each case: the states entered before, the state under test, the seconds run after it, and
// what sounds, what fades and where the mixer goes.
TEST_F(AudioManagerFixture, TheMusicStateMachine) {
    struct Step {
        AudioGameState state;
        GameModeType mode;
    };
    const struct {
        const char* what;
        std::vector<Step> before;
        Step step;
        double after;
        std::set<std::string> sounding;
        std::set<std::string> fading;
        const char* snapshot;
        // Elapsed time over the length of the move, held at 1 once it is done. Defeat is 5 s into
        // 10 s, which gives 0.5; the win reaches 0.4 after 0.1 s, so its move takes 0.25 s.
        float snapshotProgress;
        // Played events that the step itself adds. The win adds 2, the end track and
        // "ui_victory_start", while "amb_forest" carries on without a new play; the village adds
        // 2, its music and its ambience.
        int newPlays;
    } cases[] = {
        {"the same state twice changes nothing",
         {{AudioGameState::Gameplay, GameModeType::PopAll}},
         {AudioGameState::Gameplay, GameModeType::PopAll}, 0.0,
         {"ms_grk111_meadow_loop", "amb_forest"}, {}, "Gameplay", 1.0f, 0},
        {"defeat glides over 10 s with the loop going on",
         {{AudioGameState::Gameplay, GameModeType::PopAll}},
         {AudioGameState::GameplayDefeat, GameModeType::PopAll}, 5.0,
         {"ms_grk111_meadow_loop", "amb_forest"}, {}, "GameplayDefeat", 0.5f, 0},
        {"a critter-rescue win fades the loop over 0.5 s into the end track",
         {{AudioGameState::Gameplay, GameModeType::CritterRescue}},
         {AudioGameState::GameplayVictory, GameModeType::CritterRescue}, 0.1,
         {"ms_grk101_rescue_end", "ui_victory_start", "amb_forest"}, {"ms_grk101_rescue_loop"}, "GameplayVictory",
         0.4f, 2},
        {"level to village swaps the ambience",
         {{AudioGameState::Gameplay, GameModeType::EscortMode}},
         {AudioGameState::MetagameVillage, GameModeType::None}, 0.25,
         {"ms_village", "amb_village"}, {"ms_grk206_journey_loop", "amb_forest"}, "MetagameVillage", 1.0f, 2},
        {"loading mutes and stops everything",
         {{AudioGameState::Metagame, GameModeType::None}},
         {AudioGameState::Loading, GameModeType::None}, 0.25,
         {}, {"ms_village", "amb_village"}, "Mute", 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case starts from an empty history, so no row depends on the state
        // the row before it left behind.
        NewManager();
        ASSERT_EQ(Start(), "");
        for (const auto& step : c.before) manager->SetAudioGameState(step.state, step.mode);
        // One second lets the fades and snapshot moves of the earlier states finish, so what is
        // seen afterwards belongs to the step under test.
        RunSeconds(1.0);
        const size_t eventsBefore = Package().Events().Entries().size();
        size_t playsBefore = 0;
        for (const auto& e : Package().Events().Entries()) playsBefore += e.kind == audio::AudioEventKind::Played;

        manager->SetAudioGameState(c.step.state, c.step.mode);
        RunSeconds(c.after);

        EXPECT_EQ(Sounding(), c.sounding);
        EXPECT_EQ(Fading(), c.fading);
        EXPECT_EQ(manager->AudioMixer()->Blend().target, c.snapshot);
        // The tolerance takes up rounding in the summed frame times. One whole frame of the 0.25 s
        // move is 1/15, about 0.067, so being a frame off there would still fail.
        EXPECT_NEAR(manager->AudioMixer()->Blend().Progress(), c.snapshotProgress, 0.01f);
        size_t plays = 0;
        for (const auto& e : Package().Events().Entries()) plays += e.kind == audio::AudioEventKind::Played;
        EXPECT_EQ(int(plays - playsBefore), c.newPlays);
        // With 0.0 s no frame has run, so a new entry could only have come from the repeated
        // SetAudioGameState call.
        if (c.after == 0.0) {
            EXPECT_EQ(Package().Events().Entries().size(), eventsBefore);  // nothing at all
        }
        RunSeconds(0.5);  // every fade of 0.5 s has ended
        EXPECT_EQ(Fading(), std::set<std::string>{});
    }
}

TEST_F(AudioManagerFixture, DefeatKeepsTheSameLoopVoice) {
    ASSERT_EQ(Start(), "");
    manager->SetAudioGameState(AudioGameState::Gameplay, GameModeType::TimeAttack);
    const auto loopVoice = Package().Voices();
    manager->SetAudioGameState(AudioGameState::GameplayDefeat, GameModeType::TimeAttack);
    RunSeconds(10.0);
    // Searching from the end finds the newest snapshot move, the one defeat caused, and passes
    // over those of earlier states.
    const auto& snapshotMove = std::find_if(Package().Events().Entries().rbegin(), Package().Events().Entries().rend(),
                                            [](const audio::AudioEvent& e) {
                                                return e.kind == audio::AudioEventKind::SnapshotTransition;
                                            });
    EXPECT_EQ(snapshotMove->name, "GameplayDefeat");
    // For a snapshot move the event's value is its length in seconds.
    EXPECT_EQ(snapshotMove->value, 10.0f);
    // One play across both states shows that defeat neither stopped nor restarted the loop.
    EXPECT_EQ(Count(audio::AudioEventKind::Played, "ms_grk206_journey_loop"), 1u);
    // After the full 10 s the glide is complete and the music bus rests at its quieter level.
    EXPECT_EQ(manager->AudioMixer()->BusLevelDb("Music"), -20.0f);
}

TEST_F(AudioManagerFixture, MusicIdsAndTheHarmonicSuffixFollowTheGameMode) {
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(manager->GetHarmonicContextSuffix(), "");  // village music
    // GameModeType::None gives the same meadow music as PopAll, and EscortMode shares the journey
    // music with TimeAttack. The suffix is the "_grk" part of the current music, so
    // "ms_grk206_journey_end" gives "_grk206", and music without such a part gives an empty text.
    const struct {
        AudioGameState state;
        GameModeType mode;
        const char* music;
        const char* suffix;
    } cases[] = {
        {AudioGameState::Gameplay, GameModeType::PopAll, "ms_grk111_meadow_loop", "_grk111"},
        {AudioGameState::GameplayVictory, GameModeType::None, "ms_grk111_meadow_end", "_grk111"},
        {AudioGameState::Gameplay, GameModeType::CritterRescue, "ms_grk101_rescue_loop", "_grk101"},
        {AudioGameState::GameplayDefeat, GameModeType::EscortMode, "ms_grk206_journey_loop", "_grk206"},
        {AudioGameState::GameplayVictory, GameModeType::TimeAttack, "ms_grk206_journey_end", "_grk206"},
        {AudioGameState::Metagame, GameModeType::None, "ms_village", ""},
        {AudioGameState::Loading, GameModeType::None, "", ""},
        {AudioGameState::Startup, GameModeType::None, "ms_village", ""},
    };
    for (const auto& c : cases) {
        // Only level music is looked up by game mode, so the static function is compared for the
        // "ms_grk" IDs alone; village music and silence are checked through the manager.
        if (std::string(c.music).rfind("ms_grk", 0) == 0) {
            EXPECT_EQ(AudioManager::GetMusicEventIdForGameMode(c.state, c.mode), c.music);
        }
        // Passing through Undefined gives each row the same previous state, so none can be skipped
        // as a repeat of the state already set.
        manager->SetAudioGameState(AudioGameState::Undefined, GameModeType::None);  // music unchanged
        manager->SetAudioGameState(c.state, c.mode);
        EXPECT_EQ(manager->CurrentMusic(), c.music);
        EXPECT_EQ(manager->GetHarmonicContextSuffix(), c.suffix) << c.music;
        // Loading has no music, so there is no group to look for in the template.
        if (*c.music != '\0') {
            EXPECT_TRUE(Package().HasGroup(c.music)) << c.music;
        }
    }
}

TEST_F(AudioManagerFixture, PreferencesSwitchMusicAndEffectsOnExactlyAtOne) {
    ASSERT_EQ(Start(), "");
    // The last row shows that on means equal to 1 and not merely non-zero: 2 and -1 both end at
    // -120 dB.
    const struct {
        int music, sfx;
        float musicDb, sfxDb;
    } cases[] = {{0, 1, -120.0f, 0.0f}, {1, 0, 0.0f, -120.0f}, {1, 1, 0.0f, 0.0f}, {0, 0, -120.0f, -120.0f},
                 {2, -1, -120.0f, -120.0f}};
    for (const auto& c : cases) {
        prefs::PlayerPrefs::SetInt(PlayerPrefsKeys::MUSIC_ENABLED, c.music);
        prefs::PlayerPrefs::SetInt(PlayerPrefsKeys::SFX_ENABLED, c.sfx);
        manager->UpdateAudioPreferences();
        EXPECT_EQ(Parameter("MusicVolume"), c.musicDb) << c.music;
        EXPECT_EQ(Parameter("SfxVolume"), c.sfxDb) << c.sfx;
    }
    manager->SetSoundsMuted(true);
    EXPECT_EQ(Parameter("SfxVolume"), -120.0f);
    // Changed while muted. Lifting the mute reads the preference anew, so the effects return at 0
    // dB although they were off when the mute began.
    prefs::PlayerPrefs::SetInt(PlayerPrefsKeys::SFX_ENABLED, 1);
    manager->SetSoundsMuted(false);
    EXPECT_EQ(Parameter("SfxVolume"), 0.0f);
}

TEST_F(AudioManagerFixture, ARewardedVideoKeepsTheGameSilentUntilItCloses) {
    ASSERT_EQ(Start(), "");
    // One preference is off and the other on, so closing the video has to apply each by itself;
    // opening both channels would fail on the music.
    prefs::PlayerPrefs::SetInt(PlayerPrefsKeys::MUSIC_ENABLED, 0);
    prefs::PlayerPrefs::SetInt(PlayerPrefsKeys::SFX_ENABLED, 1);
    manager->UpdateAudioPreferences();

    // While the video shows, even the enabled effects go to -120 dB.
    ads.OnRewardedVideoShown.Invoke();
    EXPECT_EQ(Parameter("MusicVolume"), -120.0f);
    EXPECT_EQ(Parameter("SfxVolume"), -120.0f);
    // The settings, the pause menu or a return from the background apply the preferences
    // while the video still shows: it stays silent.
    manager->UpdateAudioPreferences();
    bus.Fire(AppReturnedFromBackgroundSignal(TimeSpan{}));
    manager->SetSoundsMuted(false);
    EXPECT_EQ(Parameter("SfxVolume"), -120.0f);

    ads.OnRewardedVideoClosed.Invoke();
    EXPECT_EQ(Parameter("MusicVolume"), -120.0f);
    EXPECT_EQ(Parameter("SfxVolume"), 0.0f);
}

TEST_F(AudioManagerFixture, TheBackgroundMutesAndTheReturnAppliesThePreferences) {
    bus.Fire(AppWentToBackgroundSignal{});  // before the start-up nobody listens
    ASSERT_EQ(Start(), "");
    // Exactly one subscription exists after start-up, so one signal is not handled twice.
    EXPECT_EQ(bus.SubscriberCount<AppWentToBackgroundSignal>(), 1u);
    bus.Fire(AppWentToBackgroundSignal{});
    EXPECT_EQ(Parameter("MusicVolume"), -120.0f);
    EXPECT_EQ(Parameter("SfxVolume"), -120.0f);
    // The return does not restore remembered levels but applies the preferences, both on by
    // default here, which gives 0 dB again.
    bus.Fire(AppReturnedFromBackgroundSignal(TimeSpan{}));
    EXPECT_EQ(Parameter("MusicVolume"), 0.0f);
    EXPECT_EQ(Parameter("SfxVolume"), 0.0f);
}

TEST_F(AudioManagerFixture, GrulkAnimPitchFollowsATimeScaleAboveZero) {
    ASSERT_EQ(Start(), "");
    // The row order matters: a time scale of 0 leaves the pitch alone, so that row expects the 2.0
    // of the row before it. The time scale is static, and the last row puts it back to 1 for later
    // tests.
    const struct {
        float timeScale, pitch;
    } cases[] = {{0.5f, 0.5f}, {2.0f, 2.0f}, {0.0f, 2.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        // The pitch is set in the manager's tick, so a frame has to run before it can be read.
        loop.RunFrame();
        EXPECT_EQ(Parameter("GrulkAnimPitch"), c.pitch) << c.timeScale;
    }
    // No bubble pops here, so the count grows by one with each tick; it is compared with its
    // earlier value because frames have already run above.
    const int before = manager->FramesSinceLastBubblePop();
    loop.RunFrames(3);
    EXPECT_EQ(manager->FramesSinceLastBubblePop(), before + 3);
}

TEST_F(AudioManagerFixture, ResetThenStartLoadingMakesANewPackageCopy) {
    ASSERT_EQ(Start(), "");
    // Brings in the village ambience as well, so the check after the second start can tell a fresh
    // state from a kept one.
    manager->SetAudioGameState(AudioGameState::Metagame, GameModeType::None);
    const audio::AudioSystem* first = manager->Package();
    bool reset = false;
    manager->Reset([&] { reset = true; }, [](const std::string&) {});
    // The callback has already run when Reset returns, so the checks below need no frame in
    // between.
    EXPECT_TRUE(reset);
    EXPECT_EQ(manager->Package(), nullptr);
    EXPECT_TRUE(output.Voices().empty());  // the old copy's voices ended with it
    EXPECT_EQ(bus.SubscriberCount<AppWentToBackgroundSignal>(), 0u);
    manager->Reset([] {}, [](const std::string&) {});  // twice: the absent subscription is tolerated

    ASSERT_EQ(Start(), "");
    ASSERT_NE(manager->Package(), nullptr);
    EXPECT_NE(manager->Package(), first);
    // The ambience of the earlier Metagame state is absent, so the second start begins from
    // Startup and does not resume the old state.
    EXPECT_EQ(Sounding(), std::set<std::string>{"ms_village"});  // the new copy plays again
    EXPECT_EQ(bus.SubscriberCount<AppWentToBackgroundSignal>(), 1u);
}

TEST_F(AudioManagerFixture, StartUpFailuresNameWhatIsMissing) {
    json noMixer = ShippedTemplate();
    for (auto& bus : noMixer["buses"]) {
        // The reference on the Master bus goes together with the mixer list, so the template does
        // not name a mixer it lacks. The loop variable hides the fixture's signal bus inside this
        // loop.
        if (bus["name"] == "Master") bus.erase("mixer");
    }
    noMixer["mixers"] = json::array();
    json noPops = ShippedTemplate();
    auto& groups = noPops["groups"];
    // remove_if only moves the kept groups forward; the erase around it cuts off the leftover
    // tail.
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const json& g) { return g["name"] == "bubble_pop"; }),
                 groups.end());
    const struct {
        json description;
        const char* failure;
    } cases[] = {
        {noMixer, "AudioManager: Could not get audio mixer."},
        {noPops, "AudioManager: Could not get bubble pop variations."},
    };
    for (const auto& c : cases) {
        UseTemplate(c.description);
        // The template is read during start-up, so each description needs a manager that has not
        // started yet.
        NewManager();
        EXPECT_EQ(Start(), c.failure);
        EXPECT_FALSE(manager->IsInitialized());
    }
    // Without a mixer every state change is refused with an error.
    UseTemplate(noMixer);
    NewManager();
    Start();
    // Drops the messages of the failed start-up, so the error found below must come from the state
    // change.
    log.Clear();
    manager->SetAudioGameState(AudioGameState::Gameplay, GameModeType::PopAll);
    EXPECT_TRUE(log.Contains("Audio: mixer not available", engine::LogLevel::Error));
    // The refused change is not recorded either, so the state stays where it was before the call.
    EXPECT_EQ(manager->CurrentGameState(), AudioGameState::Undefined);
    manager->UpdateAudioPreferences();  // nothing to set, and no crash
}

TEST(PlayAudioEventSignalTest, AVolumeOutsideZeroToOneWarnsAndPlaysAtFullVolume) {
    engine::CaptureLogSink log;
    // Both bounds are valid. A value outside is not moved to the nearer bound: -0.25 becomes 1,
    // not 0.
    const struct {
        float given, kept;
        const char* warning;
    } cases[] = {{0.0f, 0.0f, nullptr},
                 {0.4f, 0.4f, nullptr},
                 {1.0f, 1.0f, nullptr},
                 {1.5f, 1.0f, "Volume = 1.5 is invalid, should be [0, 1]."},
                 {-0.25f, 1.0f, "Volume = -0.25 is invalid, should be [0, 1]."}};
    for (const auto& c : cases) {
        log.Clear();
        const PlayAudioEventSignal signal("fx_cupcake_pop", c.given, true);
        EXPECT_EQ(signal.Volume(), c.kept);
        EXPECT_EQ(signal.AudioEventId(), "fx_cupcake_pop");
        EXPECT_TRUE(signal.UseMusicSuffix());
        // A null warning means that no warning of any text may appear, which is stricter than
        // looking for one message.
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.given;
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
        }
    }
}

class ClickComponentsFixture : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    // Built from the loop, so it must stay declared after it.
    engine::SceneManager scenes{loop};
    di::SignalBus bus;
    std::vector<ButtonType> clicks;
    engine::CaptureLogSink log;

    void SetUp() override {
        scenes.RegisterScene("ui", 0, {});
        scenes.LoadScene("ui", engine::LoadSceneMode::Additive);
        bus.DeclareSignal<PlayAudioButtonEventSignal>();
        // Listens in place of the audio manager and records the button types in the order they
        // were fired, so no sound package is needed.
        bus.Subscribe<PlayAudioButtonEventSignal>(
            this, [this](const PlayAudioButtonEventSignal& s) { clicks.push_back(s.ButtonType()); });
        loop.RunFrame();
    }
};

TEST_F(ClickComponentsFixture, AButtonClicksWithItsTypeUntilTheComponentIsDestroyed) {
    auto& object = scenes.CreateObject("play");
    auto& button = object.AddComponent<ui::Button>();
    auto& sound = object.AddComponent<kq::lib::audio::ButtonPlayAudioEvent>();
    sound.buttonType = ButtonType::Switch;
    // The type and the bus are handed over before the first frame runs, so the component has both
    // when a click arrives.
    sound.Constructor(bus);
    loop.RunFrame();
    button.Click();
    EXPECT_EQ(clicks, std::vector<ButtonType>{ButtonType::Switch});
    scenes.Destroy(sound);
    loop.RunFrame();
    button.Click();
    EXPECT_EQ(clicks.size(), 1u);
    // The count of zero shows that the listener was really taken off the button and does not just
    // stay silent after the component is gone.
    EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

TEST_F(ClickComponentsFixture, DestroyingTheToggleSoundKeepsTheGamesOwnListener) {
    auto& object = scenes.CreateObject("music");
    auto& toggle = object.AddComponent<ui::Toggle>();
    std::vector<bool> gameSeen;
    // The game's listener sits on the same event as the one the sound component adds, so a
    // component that cleared every listener on its way out would be caught.
    toggle.onValueChanged.AddListener([&](bool on) { gameSeen.push_back(on); });
    auto& sound = object.AddComponent<kq::lib::audio::TogglePlayAudioEvent>();
    sound.buttonType = ButtonType::Generic;
    sound.Constructor(bus);
    loop.RunFrame();

    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    EXPECT_EQ(clicks.size(), 2u);  // off and on alike

    scenes.Destroy(sound);
    loop.RunFrame();
    toggle.SetIsOn(false);
    EXPECT_EQ(clicks.size(), 2u);
    // The third value arrived after the sound component was destroyed, while the clicks stayed at
    // 2: only the component's own listener was removed.
    EXPECT_EQ(gameSeen, (std::vector<bool>{false, true, false}));
}

TEST_F(ClickComponentsFixture, AnObjectWithoutTheControlIsReported) {
    auto& a = scenes.CreateObject("NoButton").AddComponent<kq::lib::audio::ButtonPlayAudioEvent>();
    auto& b = scenes.CreateObject("NoToggle").AddComponent<kq::lib::audio::TogglePlayAudioEvent>();
    a.Constructor(bus);
    b.Constructor(bus);
    loop.RunFrame();
    // The message starts with the name of the object, so the faulty one can be found in a scene.
    EXPECT_TRUE(log.Contains("NoButton does not contain a Button component.", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("NoToggle does not contain a Toggle component.", engine::LogLevel::Error));
}

}  // namespace

namespace {

// The shipped template loads with the clips the build synthesised from the recipes.
TEST(ShippedAudioTest, TheTemplateFindsEveryClipTheBuildSynthesised) {
    // The clips come from the build tree and the template from the source tree, so the content
    // build has to run before this test.
    const std::filesystem::path clips = std::filesystem::path(QB_BINARY_DIR) / "content/commons_audio/clips";
    std::ifstream in(std::filesystem::path(QB_SOURCE_DIR) / "content/commons_audio/AudioSystem.json");
    std::stringstream text;
    text << in.rdbuf();
    // The temporary string from text.str() lives until this statement ends, so the view stays
    // valid while Load reads it and no longer.
    const auto loaded = audio::AudioTemplateLoader::Load(
        std::string_view(text.str()), [&](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            // Binary mode keeps platforms that translate line ends from altering the sample bytes.
            std::ifstream file(clips / (name + ".wav"), std::ios::binary);
            // A clip that cannot be opened is reported as absent instead of as an empty file.
            if (!file) return std::nullopt;
            return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
        });
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->mixers.size(), 1u);
    // The state machine selects snapshots by name; adding or removing one in the template means
    // changing this count too.
    EXPECT_EQ(loaded->mixers[0].snapshots.size(), 7u);
}

}  // namespace
