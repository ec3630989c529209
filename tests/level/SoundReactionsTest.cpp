// The sounds the game's events make: the match and drop sounds, the rising bubble-pop run, the
// aiming loop, and the character voices with their fallbacks, driven through the buses as the game
// fires the signals.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/audio/PlayAudioVictoryStarSignal.hpp"
#include "foundation/audio/StopAudioEventSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "foundation/signals/RewardsCanvasControllerDidDisappear.hpp"
#include "board/components/RecolorComponent.hpp"
#include "level/audio/BubbleShooterSoundReactions.hpp"
#include "platform/audio/SilentAudioOutput.hpp"
#include "platform/audio/WavFile.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/foundation/MemoryAssetSource.hpp"

namespace {

namespace signals = kq::lib::bubbleshooter::signals;
using kq::lib::audio::AudioManager;
using kq::qb::bubbleshooter::BubbleShooterSoundReactions;
using kq::qb::bubbleshooter::GrulkAnimationParameters;
using kq::qb::bubbleshooter::GrulkCharacter;
using nlohmann::json;

// Metagame states as the metagame machine names them.
struct UIState {};
// The three state types stay empty because the cases below use only their typeid, which travels in
// MetagameStateChangedSignal.
struct ChapterState {};
struct ShopState {};

// Overrides nothing; it exists because the AudioManager constructor needs an ads service.
class ScriptedAds final : public kq::lib::ads::IAdsService {};

// Steps of the pop run, given one by one.
class ScriptedSteps final : public kq::lib::IRandom {
public:
    // Must hold a step for each ranged draw: front() and pop_front() on an empty deque are
    // undefined behaviour, so a test fills it before popping a bubble.
    std::deque<int> steps;
    int Next() override { return 0; }
    // Ignores the requested range and hands back the scripted step as it is, so a test must script
    // values the caller could really draw.
    int Next(int, int) override {
        const int step = steps.front();
        steps.pop_front();
        return step;
    }
    double NextDouble() override { return 0.0; }
};

// Builds one group entry on the Sfx bus. The voice limit goes on each variation rather than on the
// group, so with a limit of 1 a playing variation is full while its neighbours are still free.
json Group(const std::string& name, int variations = 1, int voiceLimit = 4, bool loop = false) {
    json group = {{"name", name}, {"bus", "Sfx"}, {"loop", loop}, {"fadeOutTime", 0.3}, {"variations", json::array()}};
    for (int i = 0; i < variations; ++i) {
        // A lone variation takes the group's own name; several get a two-digit suffix, so 12
        // variations run from bubble_pop_00 to bubble_pop_11. The pop tests rely on that fixed
        // width when they read the index back from the name.
        const std::string variation = variations == 1 ? name : name + "_" + (i < 10 ? "0" : "") + std::to_string(i);
        group["variations"].push_back({{"name", variation}, {"clip", variation}, {"voiceLimit", voiceLimit}});
    }
    return group;
}

// Describes the smallest audio system the reactions can run on: one mixer that starts in Mute,
// snapshots without levels, Music and Sfx under Master, and the groups. Only bubble_pop takes the
// given voice limit; the other groups use 4.
json Template(int popVoiceLimit) {
    json snapshots = json::array();
    for (const char* s : {"Mute", "Startup", "Metagame", "MetagameVillage", "Gameplay", "GameplayDefeat",
                          "GameplayVictory"}) {
        snapshots.push_back({{"name", s}, {"levels", json::object()}});
    }
    // The character groups are uneven on purpose of the fallback cases: hitgreat exists both plain
    // and for brum, levelwin2 only plain, powerup only for zorg. The looping groups keep sounding
    // until something stops them, so a test can tell a kept voice from a stopped one.
    json groups = json::array({Group("bubble_pop", 12, popVoiceLimit), Group("fx_targeting_loop", 1, 4, true),
                               Group("ui_grulk_unlocked", 1, 4, true), Group("anm_levelwin2"),
                               Group("anm_hitgreat_brum"), Group("anm_hitgreat"), Group("anm_powerup_zorg", 1, 4, true)});
    for (const char* plain : {"fx_target_switch", "fx_matching_smallmatch", "fx_matching_mediummatch",
                              "fx_matching_largematch", "fx_matching_largedrop", "fx_bubble_launch",
                              "fx_special_rocketlaunch", "fx_powerup_activate", "fx_magic_dust"}) {
        groups.push_back(Group(plain));
    }
    return {{"mixers", json::array({{{"name", "Main"}, {"startSnapshot", "Mute"}, {"snapshots", snapshots},
                                     {"parameters", json::array()}}})},
            {"buses", json::array({{{"name", "Master"}, {"mixer", "Main"}},
                                   {{"name", "Music"}, {"parent", "Master"}},
                                   {{"name", "Sfx"}, {"parent", "Master"}}})},
            {"groups", groups}};
}

// Stands in for the player's choice of character; tests write the field directly, and the manager,
// given a pointer to this object, asks for it through SelectedGrulk.
class Selection final : public kq::qb::bubbleshooter::ISelectedGrulk {
public:
    GrulkCharacter selected = GrulkCharacter::None;
    GrulkCharacter SelectedGrulk() const override { return selected; }
};

// The audio manager with the level's reactions, on a project, a metagame and a level bus.
class SoundRig : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    kq::test::MemoryAssetSource assets;
    di::SignalBus project;
    di::SignalBus metagame;
    di::SignalBus level;
    ScriptedAds ads;
    Selection selection;
    audio::SilentAudioOutput output;
    std::unique_ptr<AudioManager> manager;
    std::unique_ptr<BubbleShooterSoundReactions> reactions;
    // Handle of the manager's tick in the frame loop, kept so Stop can take that tick out again.
    engine::FrameLoop::HookId tick_ = 0;

    void SetUp() override { Start(4); }
    void TearDown() override { Stop(); }

    // Brings up a loaded manager with its reactions on all three buses. A test that needs another
    // pop limit calls Stop first and then Start again; the loop, buses and assets are reused,
    // while preferences, manager and reactions are new.
    void Start(int popVoiceLimit) {
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        const json description = Template(popVoiceLimit);
        // The configuration asset only names the template; the description itself is found under
        // that name, so this string and the key on the next line must match.
        assets.Put("AudioManagerConfiguration", R"({"audioSystemTemplate": "AudioSystem"})");
        assets.Put("AudioSystem", description.dump());
        // Each variation's clip needs its own asset. The names come from the same description the
        // manager loads, so a group added to Template gets its clip here without further work.
        for (const auto& group : description["groups"]) {
            for (const auto& variation : group["variations"]) {
                // Voices last 1 s, so earlier pops are still sounding while the run climbs.
                assets.PutBytes(variation["clip"], audio::EncodeWavMono16(1000, std::vector<int16_t>(1000, 0)));
            }
        }
        DeclareOnce();
        manager = std::make_unique<AudioManager>(project, assets, ads, output, &selection);
        reactions = std::make_unique<BubbleShooterSoundReactions>(*manager);
        manager->UseBubbleShooterReactions(reactions.get());
        manager->SubscribeToMetagameSignals(metagame);
        manager->SubscribeToBubbleShooterSignals(level);
        tick_ = loop.AddTickable(*manager);
        bool started = false;
        // The flag is checked straight after the call, so loading has to finish inside
        // StartLoading, without waiting for a frame.
        manager->StartLoading([&] { started = true; }, [](const std::string& m) { FAIL() << m; });
        ASSERT_TRUE(started);
        loop.RunFrames(2);
    }
    // Takes the manager down in an order that leaves nothing pointing at it: first the tick, so
    // the loop cannot call a destroyed object, then the level and metagame subscriptions. The
    // manager goes before the reactions because it was given a raw pointer to them.
    void Stop() {
        loop.RemoveHook(tick_);
        manager->UnsubscribeFromBubbleShooterSignals(level);
        manager->UnsubscribeFromMetagameSignals(metagame);
        manager.reset();
        reactions.reset();
    }
    // Declares each signal on the bus the tests fire it on: launches and presented characters on
    // the project bus, screen changes on the metagame bus, board events on the level bus. The
    // buses outlive a Stop and Start, so the first project signal serves as the mark that all
    // three are already set up.
    void DeclareOnce() {
        if (project.IsDeclared<kq::lib::AppWentToBackgroundSignal>()) return;
        project.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        project.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        project.DeclareSignal<kq::lib::audio::StopAudioEventSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioButtonEventSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioVictoryStarSignal>();
        project.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();
        project.DeclareSignal<signals::BubbleLaunchedSignal>();
        project.DeclareSignal<kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal>();
        metagame.DeclareSignal<kq::lib::signals::MetagameStateChangedSignal>();
        metagame.DeclareSignal<kq::lib::signals::RewardsCanvasControllerDidDisappear>();
        level.DeclareSignal<kq::lib::audio::PlayAudioBubblePopSignal>();
        level.DeclareSignal<signals::BubbleHitRackSignal>();
        level.DeclareSignal<signals::BubbleShooterStateChangedSignal>();
        level.DeclareSignal<signals::DesperateBuyOfferedSignal>();
        level.DeclareSignal<signals::DesperateBuyPurchasedSignal>();
        level.DeclareSignal<signals::VfxMatchedSignal>();
        level.DeclareSignal<signals::VFXBubblesDroppedSignal>();
        level.DeclareSignal<signals::AimingSignal>();
        level.DeclareSignal<signals::ShotPredictionSignal>();
        level.DeclareSignal<signals::AimingCancelledSignal>();
        level.DeclareSignal<signals::GamePausedSignal>();
        level.DeclareSignal<signals::GrulkPowerSpawnSignal>();
    }

    // Fetched from the manager at each call, so it follows a restart; a reference kept across Stop
    // would dangle.
    audio::AudioSystem& Package() { return *manager->Package(); }
    // The groups (or bubble-pop variations) played since the last call.
    std::vector<std::string> Played() {
        // Reads the package's event log from where the last call ended. Entries of other kinds are
        // left out but still count as read. For bubble_pop the entry's detail is returned, since
        // the group name alone would not tell which variation sounded.
        std::vector<std::string> played;
        const auto& entries = Package().Events().Entries();
        for (std::size_t i = seen_; i < entries.size(); ++i) {
            if (entries[i].kind != audio::AudioEventKind::Played) continue;
            played.push_back(entries[i].name == "bubble_pop" ? entries[i].detail : entries[i].name);
        }
        seen_ = entries.size();
        return played;
    }
    // Counts voices whose fading flag equals the argument, so the default leaves out voices that
    // are fading out; adding the boolean counts one for each match.
    std::size_t Sounding(const std::string& group, bool fading = false) {
        std::size_t n = 0;
        for (const auto& voice : Package().Voices()) n += voice.group == group && voice.fading == fading;
        return n;
    }
    void Pop() { level.Fire(kq::lib::audio::PlayAudioBubblePopSignal{}); }
    void Launch() {
        // The entity has no components, which makes this a plain bubble launch rather than a
        // rocket. The Played call afterwards discards the launch sound, so the next read holds
        // only what the test itself caused.
        project.Fire(signals::BubbleLaunchedSignal{std::make_shared<kq::lib::rack::HexCellEntity>()});
        Played();
    }

private:
    // Position in the event log up to which Played has read. Start does not reset it, so the tests
    // that restart the rig do so before their first read.
    std::size_t seen_ = 0;
};

// Makes n separate empty entities; the match reaction is tested on their number alone.
std::vector<kq::lib::rack::HexCellEntityPtr> Entities(std::size_t n) {
    std::vector<kq::lib::rack::HexCellEntityPtr> entities;
    for (std::size_t i = 0; i < n; ++i) entities.push_back(std::make_shared<kq::lib::rack::HexCellEntity>());
    return entities;
}

TEST_F(SoundRig, MatchedAndDroppedBubblesPlayBySize) {
    // Drops whatever starting the rig may have logged, so the first case sees only its own sound.
    Played();
    struct Case {
        std::size_t matched;
        const char* sound;
    };
    // The pairs sit on both sides of each border: 3 is still small and 4 medium, 6 is still medium
    // and 7 large.
    const Case matches[] = {{1, "fx_matching_smallmatch"},  {3, "fx_matching_smallmatch"},
                            {4, "fx_matching_mediummatch"}, {6, "fx_matching_mediummatch"},
                            {7, "fx_matching_largematch"},  {15, "fx_matching_largematch"}};
    for (const Case& c : matches) {
        level.Fire(signals::VfxMatchedSignal{Entities(c.matched)});
        EXPECT_EQ(Played(), std::vector<std::string>{c.sound}) << c.matched << " matched";
    }
    struct Drop {
        std::size_t dropped;
        std::vector<std::string> sounds;
    };
    // Drops have a single border: 9 bubbles are silent and 10 play the large drop, with no smaller
    // sound below it.
    const Drop drops[] = {{0, {}}, {9, {}}, {10, {"fx_matching_largedrop"}}, {30, {"fx_matching_largedrop"}}};
    for (const Drop& d : drops) {
        level.Fire(signals::VFXBubblesDroppedSignal{std::vector<signals::VFXDataModel>(d.dropped)});
        EXPECT_EQ(Played(), d.sounds) << d.dropped << " dropped";
    }
}

TEST_F(SoundRig, AtMostOnePopEveryTwoFrames) {
    Launch();
    Pop();
    Pop();  // the same frame
    EXPECT_EQ(Played().size(), 1u);
    // The pop after one frame is refused, yet the one after two frames sounds, so the wait counts
    // from the last pop that played and a refused pop does not extend it.
    loop.RunFrames(1);
    Pop();
    EXPECT_TRUE(Played().empty()) << "one frame later";
    loop.RunFrames(1);
    Pop();
    EXPECT_EQ(Played().size(), 1u) << "two frames later";
}

// With every variation free, each pop of a shot climbs 1 to 3 places, never starts at 0, and stays on
// the last variation once there; the next launch starts the run again.
TEST_F(SoundRig, PopsClimbThroughTwelveVariationsAndRestartWithEachLaunch) {
    // The default limit of 4 would not do here: the last variation may sound in up to 11 of the 14
    // pops, while its earlier one-second voices are still playing.
    Stop();
    Start(64);  // no variation is ever busy within a shot
    for (int shot = 0; shot < 3; ++shot) {
        // Frees the voices of the previous shot, so they do not pile up towards the limit.
        Package().StopAll();
        Launch();
        // The run begins at index 0 before any pop, so the first pop of a shot must land on 1, 2
        // or 3.
        int previous = 0;
        // Even at the smallest step of 1 the run reaches index 11 by the eleventh pop, so 14 pops
        // always leave some that must stay there.
        for (int pop = 0; pop < 14; ++pop) {
            Pop();
            const std::vector<std::string> played = Played();
            ASSERT_EQ(played.size(), 1u) << "shot " << shot << " pop " << pop;
            // Reads the two-digit suffix, for example 7 from bubble_pop_07.
            const int index = std::stoi(played[0].substr(played[0].size() - 2));
            if (previous < 11) {
                EXPECT_GE(index - previous, 1) << "shot " << shot << " pop " << pop;
                EXPECT_LE(index - previous, 3) << "shot " << shot << " pop " << pop;
            } else {
                EXPECT_EQ(index, 11) << "stays on the last";
            }
            previous = index;
            // Two frames let the next pop through the pop rate limit.
            loop.RunFrames(2);
        }
        EXPECT_EQ(previous, 11);
    }
}

// Busy variations are skipped, at most four places on; with all of them busy nothing sounds.
TEST_F(SoundRig, BusyPopVariationsAreSkippedUpToFourPlaces) {
    Stop();
    // With one voice per variation, a single playing voice is enough to make that variation busy.
    Start(1);
    ScriptedSteps steps;
    manager->UseRandom(steps);
    struct Case {
        const char* what;
        std::vector<int> busy;
        std::vector<std::string> played;
    };
    // Each case steps from 0 to index 1 and looks on from there. With 1 to 4 busy it tries 2, 3, 4
    // and lands on 5, four places on. With 5 busy as well it gives up, although 6 is free.
    const Case cases[] = {
        {"free", {}, {"bubble_pop_01"}},
        {"three busy", {1, 2, 3}, {"bubble_pop_04"}},
        {"four busy", {1, 2, 3, 4}, {"bubble_pop_05"}},
        {"five busy", {1, 2, 3, 4, 5}, {}},
    };
    for (const Case& c : cases) {
        Package().StopAll();
        // Occupies the variations before Launch, because Launch empties the play log and so keeps
        // these sounds out of the result.
        for (int index : c.busy) manager->PlaySound("bubble_pop", 1, 1, 0, manager->BubblePopVariations()[index]);
        Launch();
        // One pop draws one step, even when it has to skip busy variations, so a single scripted
        // value is enough.
        steps.steps = {1};
        // Moves past the pop rate limit left by the previous case, which would otherwise silence
        // this pop.
        loop.RunFrames(2);
        Pop();
        EXPECT_EQ(Played(), c.played) << c.what;
    }
}

TEST_F(SoundRig, RepeatedAimingKeepsOneLoop) {
    Played();
    // Builds a prediction that lands on the given cell; without an entity it stands for an aim
    // that has no bubble to shoot.
    const auto shot = [](bool withEntity, engine::Vector2Int cell) {
        signals::ShotPredictionSignal signal;
        if (withEntity) signal.ShotModel.ShotEntity = std::make_shared<kq::lib::rack::HexCellEntity>();
        signal.ShotModel.LandingGridCoord = cell;
        return signal;
    };
    const signals::AimingSignal aiming{{{}, {0, 1, 0}, nullptr}};
    // Aiming and prediction are sent again on each of ten frames, as while a finger is held still;
    // both sounds must start only once.
    for (int frame = 0; frame < 10; ++frame) {
        level.Fire(aiming);
        level.Fire(shot(true, {1, 2}));
        loop.RunFrames(1);
    }
    EXPECT_EQ(Sounding("fx_targeting_loop"), 1u);
    const std::vector<std::string> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "fx_targeting_loop"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "fx_target_switch"), 1) << "one switch to (1, 2)";
    struct Case {
        bool withEntity;
        engine::Vector2Int cell;
        std::vector<std::string> played;
    };
    // The cases run in order and share the remembered cell. The prediction without an entity at
    // (3, 3) is silent and leaves (2, 2) remembered, so going back to (2, 2) is silent too.
    const Case switches[] = {{true, {1, 2}, {}}, {true, {2, 2}, {"fx_target_switch"}}, {false, {3, 3}, {}},
                             {true, {2, 2}, {}}};
    for (const Case& c : switches) {
        level.Fire(shot(c.withEntity, c.cell));
        EXPECT_EQ(Played(), c.played) << c.cell.x << "," << c.cell.y;
    }
    // No frame runs before the checks, so the loop's voice is still in the list, marked as fading
    // over the group's 0.3 seconds.
    level.Fire(signals::AimingCancelledSignal{});
    EXPECT_EQ(Sounding("fx_targeting_loop"), 0u);
    EXPECT_EQ(Sounding("fx_targeting_loop", true), 1u) << "fading out";
    level.Fire(aiming);
    // Uses the last remembered cell again: it would be silent if cancelling had not cleared it.
    level.Fire(shot(true, {2, 2}));
    EXPECT_EQ(Played(), (std::vector<std::string>{"fx_targeting_loop", "fx_target_switch"}))
        << "a new aim starts a loop and the cell was forgotten";
}

TEST_F(SoundRig, VoiceGroupsActionsAndFallbacks) {
    struct Case {
        const char* what;
        // A plain integer, so the table can also hold values outside the characters, such as -1
        // and 74.
        int character;
        GrulkAnimationParameters parameter;
        int variation;
        const char* id;
        bool warning;
    };
    // The looked-up name is the action, then the variation unless it is 0, then the voice:
    // LevelWin with 2 gives anm_levelwin2. If the voice's own group is missing, the plain action
    // is used, and if that is missing too the id is empty. A warning is tied to an unknown
    // character, not to an empty result.
    const Case cases[] = {
        {"base character with its own group", 1, GrulkAnimationParameters::HitGreat, 0, "anm_hitgreat_brum", false},
        {"costume variant shares the voice", 71, GrulkAnimationParameters::HitGreat, 0, "anm_hitgreat_brum", false},
        {"no group of its voice: the plain action", 2, GrulkAnimationParameters::HitGreat, 0, "anm_hitgreat", false},
        {"value 18 with LevelWin 2", 18, GrulkAnimationParameters::LevelWin, 2, "anm_levelwin2", true},
        {"value 32", 32, GrulkAnimationParameters::LevelWin, 2, "anm_levelwin2", true},
        {"out of range", 74, GrulkAnimationParameters::LevelWin, 2, "anm_levelwin2", true},
        {"negative", -1, GrulkAnimationParameters::HitGreat, 0, "anm_hitgreat", true},
        {"neither group exists", 3, GrulkAnimationParameters::LevelWin, 0, "", false},
        {"a parameter without a voice", 1, GrulkAnimationParameters::Idle, 0, "", false},
        {"no character", 0, GrulkAnimationParameters::HitGreat, 0, "", false},
        {"voice of a later group", 3, GrulkAnimationParameters::PowerUp, 0, "anm_powerup_zorg", false},
    };
    for (const Case& c : cases) {
        // A new sink for each case, so a warning from an earlier case cannot satisfy this one.
        engine::CaptureLogSink log;
        EXPECT_EQ(manager->FindGrulkAnimationSoundEventId(static_cast<GrulkCharacter>(c.character), c.parameter,
                                                          c.variation),
                  c.id)
            << c.what;
        EXPECT_EQ(log.Contains("Audio: unknown grulk type: " + std::to_string(c.character), engine::LogLevel::Warning),
                  c.warning)
            << c.what;
    }
    // Every character 1-73 has a voice group except 18 and 32.
    for (int value = 1; value <= 73; ++value) {
        engine::CaptureLogSink log;
        // The template has no hitgood group, so the returned id is of no interest; the warning
        // depends on the character alone.
        manager->FindGrulkAnimationSoundEventId(static_cast<GrulkCharacter>(value), GrulkAnimationParameters::HitGood, 0);
        EXPECT_EQ(log.Contains("Audio: unknown grulk type:"), value == 18 || value == 32) << value;
    }
    // Through the project bus: the voice of value 18 plays "anm_levelwin2".
    Played();
    project.Fire(kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal{static_cast<GrulkCharacter>(18),
                                                                      GrulkAnimationParameters::LevelWin, 2});
    EXPECT_EQ(Played(), std::vector<std::string>{"anm_levelwin2"});
}

TEST_F(SoundRig, UIStateKeepsTheVoiceAndOtherStatesStopIt) {
    struct Case {
        std::type_index state;
        kq::lib::audio::AudioGameState music;
        bool keeps;
    };
    const Case cases[] = {
        {typeid(UIState), kq::lib::audio::AudioGameState::Metagame, true},
        {typeid(ChapterState), kq::lib::audio::AudioGameState::MetagameVillage, false},
        {typeid(ShopState), kq::lib::audio::AudioGameState::Metagame, false},
    };
    for (const Case& c : cases) {
        // Clears voices left over from the previous case, including one still fading, which would
        // upset the counts.
        Package().StopAll();
        // Character 3 speaks with the zorg voice, whose power-up group loops, so it can disappear
        // only by being stopped.
        selection.selected = static_cast<GrulkCharacter>(3);
        manager->PlaySelectedGrulkAnimationSound(GrulkAnimationParameters::PowerUp, 0);
        manager->PlaySound("ui_grulk_unlocked");
        ASSERT_EQ(Sounding("anm_powerup_zorg"), 1u);
        metagame.Fire(kq::lib::signals::MetagameStateChangedSignal{c.state});
        // The music and the voices are decided separately: UIState and ShopState both give
        // Metagame music, but only UIState keeps the voices.
        EXPECT_EQ(manager->CurrentGameState(), c.music);
        EXPECT_EQ(Sounding("anm_powerup_zorg"), c.keeps ? 1u : 0u);
        EXPECT_EQ(Sounding("ui_grulk_unlocked"), c.keeps ? 1u : 0u);
        EXPECT_EQ(Sounding("ui_grulk_unlocked", true), c.keeps ? 0u : 1u) << "faded, not cut";
    }
    // The reward chest screen's end voices the selected character with HitGreat.
    selection.selected = static_cast<GrulkCharacter>(37);
    // Clears the log of the looped sounds from the cases above. Character 37 shares the brum voice
    // with character 1, hence the expected name below.
    Played();
    metagame.Fire(kq::lib::signals::RewardsCanvasControllerDidDisappear{});
    EXPECT_EQ(Played(), std::vector<std::string>{"anm_hitgreat_brum"});
    // A pause reaches the playing voice.
    level.Fire(signals::GamePausedSignal{true});
    // The voice just started is the last in the list; a voice fading from the final case may still
    // stand before it.
    EXPECT_EQ(Package().Voices().back().paused, true);
    level.Fire(signals::GamePausedSignal{false});
    EXPECT_EQ(Package().Voices().back().paused, false);
}

TEST_F(SoundRig, LaunchAndPowerSounds) {
    Played();
    auto rocket = std::make_shared<kq::lib::rack::HexCellEntity>();
    // The component is what sets this launch apart: the same signal with a bare entity is used as
    // the ordinary launch elsewhere.
    rocket->AddComponent<kq::lib::rack::components::RecolorComponent>();
    project.Fire(signals::BubbleLaunchedSignal{rocket});
    EXPECT_EQ(Played(), std::vector<std::string>{"fx_special_rocketlaunch"});
    // A rocket launch also leaves the pop run at its start, so the next pop climbs from 0.
    EXPECT_EQ(manager->CurrentBubblePopSequenceIndex(), 0);
    selection.selected = static_cast<GrulkCharacter>(39);  // the third voice group
    level.Fire(signals::GrulkPowerSpawnSignal{});
    // The order counts as well: the character's voice comes first, then the activation and the
    // dust.
    EXPECT_EQ(Played(), (std::vector<std::string>{"anm_powerup_zorg", "fx_powerup_activate", "fx_magic_dust"}));
}

}  // namespace
