// The escort and critter game modes made by the level scene's own container: their ordered states
// and the transitions they change in the clear-the-board flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "foundation/fsm/ISequenceableState.hpp"
#include "foundation/fsm/IState.hpp"
#include "level/gamemodes/GameMode.hpp"
#include "level/gamemodes/GameModeManager.hpp"
#include "level/states/WinCheckState.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using kq::lib::fsm::IState;
using kq::lib::fsm::Mode;
using kq::qb::GameModeType;

using e2e::StateShortName;
std::string ShortName(const IState* state) { return StateShortName(state); }

// The game's level scene entered with a fixture level; the test then makes the mode it names.
class ModeWiring : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT macros, so a level that failed to come up only leaves the
    // pointer null here; each test asserts it before calling Make, which dereferences it.
    ModeWiring() {
        game.EnterLevel(30);
        level = game.Level();
    }
    // Initialization failure is recorded with the manager's error text but does not stop the test.
    // The cast yields null when the manager holds no mode or one of another type, so callers
    // assert the result before using it.
    const bs::GameMode* Make(GameModeType type) {
        auto& manager = level->Resolve<bs::GameModeManager>();
        std::string error;
        EXPECT_TRUE(manager.InitializeForGameMode(type, &error)) << error;
        return dynamic_cast<const bs::GameMode*>(manager.GameMode());
    }
    // Keeps the order of States(), so comparing the result with a literal list checks order as
    // well as membership.
    std::vector<std::string> Names(const bs::GameMode& mode) const {
        std::vector<std::string> names;
        for (const auto& state : mode.States()) names.push_back(ShortName(state.get()));
        return names;
    }
    // Gives the first state with that short name, or null when the mode has none.
    IState* Named(const bs::GameMode& mode, const std::string& name) const {
        for (const auto& state : mode.States())
            if (ShortName(state.get()) == name) return state.get();
        return nullptr;
    }
    // The state must not be null. The reference cast throws std::bad_cast for a state that is not
    // sequenceable, which ends the test as a failure instead of reading a wrong type.
    static const kq::lib::fsm::ISequenceableState& Sequence(IState* state) {
        return dynamic_cast<const kq::lib::fsm::ISequenceableState&>(*state);
    }

    e2e::GameProcess game;
    // Borrowed from the game process above; each test gets a new fixture and so its own pair.
    di::Container* level = nullptr;
};

TEST_F(ModeWiring, EscortRoutesWinAndLoseThroughItsSequencesAndAddsTheRowRule) {
    ASSERT_NE(level, nullptr);
    const bs::GameMode* mode = Make(GameModeType::EscortMode);
    ASSERT_NE(mode, nullptr);
    // List position is not running order: the two sequence states stand last, yet the transitions
    // checked below place them between the win check and the won or buy state.
    EXPECT_EQ(Names(*mode),
              (std::vector<std::string>{"EscortModeInitializationState", "CameraIntroState", "GameModeSwipeState",
                                        "GrulkIntroState", "EscortModeIntroState", "UserInteractionState",
                                        "HopperAnimatingState", "EscortModeAimingState", "BubbleFlyState",
                                        "RackAnimatingState", "WinCheckStateEscort", "GrulkPowerSpawnState",
                                        "GameWonState", "DesperateBuyState", "GameFailedState",
                                        "EscortModeWinSequenceState", "EscortModeLoseSequenceState"}));
    // The first state in the list is taken as the mode's entry.
    IState* entry = mode->States().front().get();
    EXPECT_EQ(ShortName(Sequence(entry).Finished().To()), "CameraIntroState");
    EXPECT_EQ(Sequence(entry).Finished().TransitionMode(), Mode::PushPop);
    auto* winCheck = dynamic_cast<bs::WinCheckState*>(Named(*mode, "WinCheckStateEscort"));
    ASSERT_NE(winCheck, nullptr);
    // Targets are compared by pointer, so the transition must lead to this mode's own instance,
    // not merely to a state of the same name.
    EXPECT_EQ(winCheck->Win().To(), Named(*mode, "EscortModeWinSequenceState"));
    EXPECT_EQ(winCheck->Lose().To(), Named(*mode, "EscortModeLoseSequenceState"));
    // Second half of each route: win check to win sequence to GameWonState, and win check to lose
    // sequence to DesperateBuyState.
    EXPECT_EQ(Sequence(Named(*mode, "EscortModeWinSequenceState")).Finished().To(), Named(*mode, "GameWonState"));
    EXPECT_EQ(Sequence(Named(*mode, "EscortModeLoseSequenceState")).Finished().To(),
              Named(*mode, "DesperateBuyState"));
    // The intro still ends in the player's control.
    EXPECT_EQ(Sequence(Named(*mode, "EscortModeIntroState")).Finished().To(), Named(*mode, "UserInteractionState"));

    auto& resolution = level->Resolve<kq::lib::rack::systems::ResolutionSystemsManager>();
    // Looks through both lists, so the result does not depend on whether the system is registered
    // as active or passive. The lists are fetched again on each call, so the same lambda serves
    // before and after the configuration.
    auto counted = [&] {
        int n = 0;
        for (auto* s : resolution.ActiveSystems()) n += dynamic_cast<kq::lib::rack::systems::EscortModeRowDestroySystem*>(s) != nullptr;
        for (auto* s : resolution.PassiveSystems()) n += dynamic_cast<kq::lib::rack::systems::EscortModeRowDestroySystem*>(s) != nullptr;
        return n;
    };
    // Measured as a difference, so systems already present do not matter: from 0 the count must
    // become 1, from 1 it must become 2.
    const int before = counted();
    // Needs the mode that Make installed in this same manager.
    level->Resolve<bs::GameModeManager>().ConfigureRackResolutionSystems();
    EXPECT_EQ(counted(), before + 1);
}

TEST_F(ModeWiring, CritterRescuePushesItsSetUpBeforeTheCameraIntroAndKeepsTheShotCycle) {
    ASSERT_NE(level, nullptr);
    const bs::GameMode* mode = Make(GameModeType::CritterRescue);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(Names(*mode),
              (std::vector<std::string>{"CritterRescueInitializationState", "CameraIntroState", "GameModeSwipeState",
                                        "GrulkIntroState", "IntroState", "UserInteractionState", "HopperAnimatingState",
                                        "AimingState", "BubbleFlyState", "RackAnimatingState",
                                        "WinCheckStateCritterRescue", "GrulkPowerSpawnState", "GameWonState",
                                        "CritterRescueDesperateBuyState", "GameFailedState"}));
    IState* entry = mode->States().front().get();
    EXPECT_EQ(ShortName(Sequence(entry).Finished().To()), "CameraIntroState");
    // The entry leads to the same state name as in escort mode but with Push instead of PushPop,
    // so the mode is checked apart from the target.
    EXPECT_EQ(Sequence(entry).Finished().TransitionMode(), Mode::Push);
    auto* winCheck = dynamic_cast<bs::WinCheckState*>(Named(*mode, "WinCheckStateCritterRescue"));
    ASSERT_NE(winCheck, nullptr);
    // No sequence state stands between here: the win check leads directly to the won state, and a
    // loss to this mode's own buy state.
    EXPECT_EQ(winCheck->Win().To(), Named(*mode, "GameWonState"));
    EXPECT_EQ(winCheck->Lose().To(), Named(*mode, "CritterRescueDesperateBuyState"));
}

}  // namespace
