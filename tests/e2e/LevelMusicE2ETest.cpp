// The music follows the level: with the project's audio manager started over the fixture sound
// package, a level scene's state changes switch the audio game state and its track as the level's
// state table says, through the project's wiring (the reactions attached for the project's life,
// subscribed to each level scene's bus by its scene manager).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/AudioManager.hpp"
#include "level/endlevel/CritterRescueDesperateBuyState.hpp"
#include "level/endlevel/DesperateBuyState.hpp"
#include "level/endlevel/GameFailedState.hpp"
#include "level/endlevel/GameWonState.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/states/AimingState.hpp"
#include "level/states/BubbleFlyState.hpp"
#include "level/states/CameraIntroState.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/GrulkPowerSpawnState.hpp"
#include "level/states/RackAnimatingState.hpp"
#include "level/states/TimeUserInteractionState.hpp"
#include "level/states/UserInteractionState.hpp"
#include "tests/e2e/AutoplayLevels.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace autoplay = bs::autoplay;
using kq::lib::audio::AudioGameState;
using kq::lib::audio::AudioManager;
using kq::qb::GameModeType;

// Makes one state of a class, as the level's machine gets it from the level context.
template <class State>
std::function<std::unique_ptr<kq::lib::fsm::IState>(di::Container&)> Make() {
    return [](di::Container& level) -> std::unique_ptr<kq::lib::fsm::IState> { return level.Instantiate<State>(); };
}

class LevelMusic : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        ASSERT_TRUE(game.StartAudio());
    }
    AudioManager& Audio() { return game.project->Container().Resolve<AudioManager>(); }
    // The groups played since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> played;
        const auto& entries = Audio().Package()->Events().Entries();
        for (std::size_t i = seen_; i < entries.size(); ++i)
            if (entries[i].kind == audio::AudioEventKind::Played) played.push_back(entries[i].name);
        seen_ = entries.size();
        return played;
    }

    e2e::GameProcess game;

private:
    std::size_t seen_ = 0;
};

TEST_F(LevelMusic, LevelStatesSwitchTheAudioGameStateAndTrack) {
    di::Container* level = game.EnterLevelAndWaitForPlay();
    ASSERT_NE(level, nullptr);
    // Entering the level's states through its own flow started the gameplay music of its mode.
    EXPECT_EQ(Audio().CurrentGameState(), AudioGameState::Gameplay);
    EXPECT_EQ(Audio().CurrentMusic(), "ms_grk111_meadow_loop");
    EXPECT_EQ(Audio().CurrentAmbience(), "amb_forest");

    // Each row enters a state of that class; a state outside the table keeps what the row before
    // it set, so those rows follow a row that set something else than Gameplay.
    struct Case {
        const char* state;
        std::function<std::unique_ptr<kq::lib::fsm::IState>(di::Container&)> make;
        GameModeType mode;
        AudioGameState audio;
        const char* music;
    };
    const Case cases[] = {
        {"GameWonState", Make<bs::GameWonState>(), GameModeType::PopAll, AudioGameState::GameplayVictory, "ms_grk111_meadow_end"},
        {"AimingState", Make<bs::AimingState>(), GameModeType::PopAll, AudioGameState::GameplayVictory, "ms_grk111_meadow_end"},
        {"UserInteractionState", Make<bs::UserInteractionState>(), GameModeType::TimeAttack, AudioGameState::Gameplay, "ms_grk206_journey_loop"},
        {"GameFailedState", Make<bs::GameFailedState>(), GameModeType::TimeAttack, AudioGameState::GameplayDefeat, "ms_grk206_journey_loop"},
        {"BubbleFlyState", Make<bs::BubbleFlyState>(), GameModeType::PopAll, AudioGameState::GameplayDefeat, "ms_grk206_journey_loop"},
        {"CameraIntroState", Make<bs::CameraIntroState>(), GameModeType::CritterRescue, AudioGameState::Gameplay, "ms_grk101_rescue_loop"},
        {"DesperateBuyState", Make<bs::DesperateBuyState>(), GameModeType::PopAll, AudioGameState::GameplayDefeat, "ms_grk111_meadow_loop"},
        {"GrulkIntroState", Make<bs::GrulkIntroState>(), GameModeType::EscortMode, AudioGameState::Gameplay, "ms_grk206_journey_loop"},
        {"CritterRescueDesperateBuyState", Make<bs::CritterRescueDesperateBuyState>(), GameModeType::CritterRescue, AudioGameState::GameplayDefeat, "ms_grk101_rescue_loop"},
        {"GrulkPowerSpawnState", Make<bs::GrulkPowerSpawnState>(), GameModeType::PopAll, AudioGameState::Gameplay, "ms_grk111_meadow_loop"},
        {"GameWonState", Make<bs::GameWonState>(), GameModeType::CritterRescue, AudioGameState::GameplayVictory, "ms_grk101_rescue_end"},
        {"RackAnimatingState", Make<bs::RackAnimatingState>(), GameModeType::CritterRescue, AudioGameState::GameplayVictory, "ms_grk101_rescue_end"},
        {"TimeUserInteractionState", Make<bs::TimeUserInteractionState>(), GameModeType::TimeAttack, AudioGameState::Gameplay, "ms_grk206_journey_loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const auto state = c.make(*level);
        const std::string before = Audio().CurrentMusic();
        Played();
        level->Bus().Fire(kq::lib::bubbleshooter::signals::BubbleShooterStateChangedSignal{nullptr, state.get(), c.mode});
        EXPECT_EQ(Audio().CurrentGameState(), c.audio);
        EXPECT_EQ(Audio().CurrentMusic(), c.music);
        // A new track starts playing; an unchanged one is not started again.
        const std::vector<std::string> played = Played();
        const bool started = std::find(played.begin(), played.end(), c.music) != played.end();
        EXPECT_EQ(started, before != c.music);
    }
}

TEST_F(LevelMusic, AWonAndALostPlayGoFromGameplayToVictoryOrDefeat) {
    using S = AudioGameState;
    const struct {
        const char* level;
        std::vector<AudioGameState> states;
        int victoryJingles;
    } cases[] = {
        {"one_shot", {S::Gameplay, S::GameplayVictory}, 1},
        {"no_way", {S::Gameplay, S::GameplayDefeat}, 0},
    };
    const autoplay::AutoplayConfiguration configuration = e2e::BotConfiguration();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The audio game states the play goes through, frame by frame, from its first state change.
        std::vector<AudioGameState> states;
        const auto hook = game.loop.AddHook([&] {
            const AudioGameState now = Audio().CurrentGameState();
            if (states.empty() ? now == S::Gameplay : states.back() != now) states.push_back(now);
        });
        Played();
        const auto reports = e2e::PlayTask(game, configuration, {e2e::OneShotLevel(), e2e::NoWayLevel()}, e2e::Job(c.level, 5, 1));
        game.loop.RemoveHook(hook);
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].Plays.size(), 1u);
        EXPECT_EQ(reports[0].Plays[0].Failure, "");
        ASSERT_GE(states.size(), c.states.size());
        EXPECT_EQ(std::vector<AudioGameState>(states.begin(), states.begin() + static_cast<long>(c.states.size())), c.states);
        const std::vector<std::string> played = Played();
        EXPECT_EQ(std::count(played.begin(), played.end(), "ui_victory_start"), c.victoryJingles);
        EXPECT_EQ(std::count(played.begin(), played.end(), "ms_grk111_meadow_end"), c.victoryJingles);
        EXPECT_NE(std::find(played.begin(), played.end(), "fx_bubble_launch"), played.end()) << "the shot sounded";
    }
}

}  // namespace
