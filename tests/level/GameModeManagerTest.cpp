/*
 * Checks how a game mode value becomes a running mode and when the win checks first report. The
 * manager finds a class name for the mode, gets an instance through the factory and then forwards
 * status and configuration calls to it; a scripted mode takes the place of real rules, so the
 * tests can count those calls. The last test fires the intro signal at four win checks that share
 * one bus and one scripted manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/engine/SimpleCustomFactory.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/gamemodes/GameModeManager.hpp"
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"
#include "level/gamemodes/WinCheckStateEscort.hpp"
#include "level/signals/EntitiesRemainingSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Log.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::qb::GameModeType;
using kq::qb::bubbleshooter::GameModeManager;
using kq::qb::bubbleshooter::GameplayStatus;

// A mode whose status the test sets; counts how often it was asked.
class ScriptedMode final : public kq::qb::bubbleshooter::IGameMode, public kq::qb::bubbleshooter::IGameplayStatusProvider {
public:
    GameplayStatus GetCurrentStatus() override {
        ++asked;
        return status;
    }
    IGameplayStatusProvider& GameplayStatusProvider() override { return *this; }
    void ConfigureRackResolutionSystems() override { ++configured; }
    kq::lib::fsm::FiniteStateMachine& ModifyGameFlow(kq::lib::fsm::FiniteStateMachine& machine,
                                                     di::Container&) override {
        return machine;
    }
    GameplayStatus status = GameplayStatus::InProgress;
    int asked = 0;
    int configured = 0;
};

// The clear-the-board and clock modes registered under their names (played by the scripted mode);
// critter rescue and escort left out, as in the game until their modes exist.
kq::lib::registry::ClassRegistry& ModeClasses() {
    // Built on the first call and shared by the tests afterwards, which keeps its address valid
    // for the managers that are given it.
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        // The name is taken from the manager's own table so that registration and lookup cannot
        // drift apart. PopAll is the one name registered here, which is why the other modes fail
        // below.
        kq::lib::registry::RegisterInjectable<ScriptedMode, kq::qb::bubbleshooter::IGameMode>(
            r, *GameModeManager::GameModeClassName(GameModeType::PopAll));
        return r;
    }();
    return classes;
}

struct Modes {
    Modes() {
        // The members, manager included, already exist when this body runs, so the factory is
        // served after the manager was built on it; a mode can be created only from here on.
        container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(ModeClasses());
        factory.ServeWith(container.Instantiate<kq::lib::utils::SimpleCustomFactory<kq::qb::bubbleshooter::IGameMode>>());
    }
    engine::CaptureLogSink log;
    di::Container container;
    kq::qb::bubbleshooter::GameModeFactory factory;
    GameModeManager manager{factory, &ModeClasses()};
};

TEST(GameModeManager, NoneAndPopAllPlayTheClearTheBoardMode) {
    for (GameModeType type : {GameModeType::None, GameModeType::PopAll}) {
        Modes modes;
        std::string error;
        ASSERT_TRUE(modes.manager.InitializeForGameMode(type, &error)) << error;
        // None is played as PopAll, and the manager reports the mode it really plays.
        EXPECT_EQ(modes.manager.CurrentGameMode(), GameModeType::PopAll);
        auto* mode = dynamic_cast<ScriptedMode*>(modes.manager.GameMode());
        ASSERT_NE(mode, nullptr);
        mode->status = GameplayStatus::Lose;
        EXPECT_EQ(modes.manager.GameplayStatus(), GameplayStatus::Lose);
        modes.manager.ConfigureRackResolutionSystems();
        // Exactly one query reached the mode: the manager neither asks while initializing nor asks
        // twice for one status.
        EXPECT_EQ(mode->asked, 1);
        EXPECT_EQ(mode->configured, 1);
    }
}

TEST(GameModeManager, AModeWithoutAClassOrAValueOutsideTheModesFailsWithAClearMessage) {
    struct Case {
        GameModeType type;
        const char* message;
    };
    // The first three are known modes whose class name is missing from the registry; 5 and -1
    // match no mode and get the message with the raw number.
    const Case cases[] = {
        {GameModeType::CritterRescue,
         "Game mode CritterRescue has no registered class KQ.QB.BubbleShooter.GameModes.CritterRescueGameMode"},
        {GameModeType::EscortMode, "Game mode EscortMode has no registered class KQ.QB.BubbleShooter.GameModes.EscortGameMode"},
        {GameModeType::TimeAttack,
         "Game mode TimeAttack has no registered class KQ.QB.BubbleShooter.GameModes.TimeAttackGameMode"},
        {static_cast<GameModeType>(5), "Unknown game mode 5: the level cannot be played"},
        {static_cast<GameModeType>(-1), "Unknown game mode -1: the level cannot be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Modes modes;
        std::string error;
        EXPECT_FALSE(modes.manager.InitializeForGameMode(c.type, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(modes.log.Contains(c.message, engine::LogLevel::Error));
        // A failed initialization leaves no half-chosen mode: the pointer is null, the type is
        // None, and asking for a status throws instead of inventing one.
        EXPECT_EQ(modes.manager.GameMode(), nullptr);
        EXPECT_EQ(modes.manager.CurrentGameMode(), GameModeType::None);
        EXPECT_THROW(modes.manager.GameplayStatus(), kq::lib::InvalidOperationException);
    }
}

// A manager whose status is scripted, for the win checks.
class ScriptedManager final : public kq::qb::bubbleshooter::IGameModeManager {
public:
    GameModeType CurrentGameMode() const override { return GameModeType::PopAll; }
    kq::qb::bubbleshooter::GameplayStatus GameplayStatus() override {
        ++asked;
        return kq::qb::bubbleshooter::GameplayStatus::InProgress;
    }
    int asked = 0;
};

TEST(WinChecks, TheStartingCountersAreAnnouncedOnceOnTheFirstIntroCompletion) {
    di::SignalBus bus;
    bus.DeclareSignal<s::IntroStateCompletedSignal>();
    bus.DeclareSignal<s::EntitiesRemainingSignal>();
    std::vector<int> remaining;
    bus.Subscribe<s::EntitiesRemainingSignal>(&remaining, [&](const s::EntitiesRemainingSignal& e) {
        remaining.push_back(e.EntitiesRemaining);
    });
    leveltest::Board board;
    // A full row makes the expected count the board's width.
    board.FillRow(0);
    ScriptedManager manager;
    kq::qb::bubbleshooter::WinCheckStatePopAll popAll(manager, bus);
    kq::qb::bubbleshooter::WinCheckStateCritterRescue critters(manager, bus);
    kq::qb::bubbleshooter::TimeAttackWinCheckState clock(manager, bus);
    kq::qb::bubbleshooter::WinCheckStateEscort escort(manager, bus, board.grid);
    // Constructing the checks asks for no status; that waits for the intro signal.
    EXPECT_EQ(manager.asked, 0);

    bus.Fire(s::IntroStateCompletedSignal{});
    EXPECT_EQ(manager.asked, 3);  // the escort check counts without evaluating the rules
    // Only the escort check was given the grid, so the single count is its own.
    EXPECT_EQ(remaining, std::vector<int>{board.grid.Columns()});
    bus.Fire(s::IntroStateCompletedSignal{});
    // The second signal changes neither the queries nor the counts, since a check makes its
    // announcement once.
    EXPECT_EQ(manager.asked, 3);
    EXPECT_EQ(remaining.size(), 1u);
}

}  // namespace
