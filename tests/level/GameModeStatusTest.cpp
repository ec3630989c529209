/*
 * Runs the status rules of the four modes against a small board, a launcher and a clock, and
 * checks both the verdict and the signals sent on the way. A test fills row 0, may empty the
 * launcher or set the clock, builds the provider and then asks it for the status. ModeLevel
 * gathers what the bus announces, while RecordingRack notes drops without carrying them out. The
 * table tests combine two conditions in some rows to pin which rule is looked at first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/components/tags/RescueCharacterTag.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "level/gamemodes/CritterRescueGameplayStatusProvider.hpp"
#include "level/gamemodes/EscortGameplayStatusProvider.hpp"
#include "level/gamemodes/PopAllGameplayStatusProvider.hpp"
#include "level/gamemodes/TimeAttackGameplayStatusProvider.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "tests/level/HopperFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using kq::qb::bubbleshooter::GameplayStatus;
using kq::qb::level::EscortModeCharacterPositionChangedSignal;

// The board facade as the modes use it: records what it was asked to drop.
class RecordingRack final : public kq::qb::bubbleshooter::IRackService {
public:
    bool LoadLevelDataIntoHexGrid(const kq::qb::level::LevelModel&, kq::qb::level::LevelDifficulty,
                                  std::string*) override {
        return true;
    }
    void ResolveRack(const HexCellEntityPtr&) override {}
    // Recording alone leaves the board as it was, so a test can evaluate again after a win and
    // still find the same entities there.
    void DropEntities(const kq::lib::rack::systems::ResolvedEntities& entities) override { drops.push_back(entities); }
    std::vector<kq::lib::rack::systems::ResolvedEntities> drops;
};

HexCellEntityPtr Critter() {
    auto entity = std::make_shared<HexCellEntity>();
    entity->AddComponent<kq::lib::rack::components::tags::RescueCharacterTag>();
    return entity;
}

// A launcher, a board and a clock on one level bus, with the mode signals recorded.
struct ModeLevel {
    ModeLevel() {
        launcher.bus.DeclareSignal<EscortModeCharacterPositionChangedSignal>();
        if (!launcher.bus.IsDeclared<kq::qb::level::LevelCompleteSignal>()) {
            launcher.bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        }
        // Recording starts before the launcher does, so the exact counts below also depend on the
        // start itself sending none of these signals.
        launcher.bus.Subscribe<s::OutOfBubblesSignal>(this, [this] { ++outOfBubbles; });
        launcher.bus.Subscribe<s::GameModeTimeEndedSignal>(this, [this] { ++timeEnded; });
        launcher.bus.Subscribe<s::EntitiesRemainingSignal>(
            this, [this](const s::EntitiesRemainingSignal& e) { remaining.push_back(e.EntitiesRemaining); });
        launcher.bus.Subscribe<s::CritterRescueGameModeSignal>(
            this, [this](const s::CritterRescueGameModeSignal& e) { critters.push_back(e); });
        launcher.Start(5);
        kq::qb::level::TimeModel time;
        time.Time = 30.0f;
        clock.Initialize(time);
    }
    // The clock is disposed while the launcher's bus, declared before it, still exists.
    ~ModeLevel() { clock.Dispose(); }

    // Row 0 from a picture: b bubble, c critter, . empty.
    void Fill(const std::string& row0) {
        // The index is the column: "bb.b." fills columns 0, 1 and 3. A character other than b or c
        // leaves its cell alone rather than clearing it.
        for (int column = 0; column < static_cast<int>(row0.size()); ++column) {
            const char cell = row0[static_cast<std::size_t>(column)];
            if (cell == 'b') board.Put({column, 0}, leveltest::Bubble());
            if (cell == 'c') board.Put({column, 0}, Critter());
        }
    }
    void EmptyLauncher() { launcher.manager.SetRemainingBubbles(0); }

    hoppertest::Launcher launcher;
    leveltest::Board board;
    RecordingRack rack;
    kq::qb::bubbleshooter::LevelTimeManager clock{launcher.bus};
    int outOfBubbles = 0;
    int timeEnded = 0;
    std::vector<int> remaining;
    std::vector<s::CritterRescueGameModeSignal> critters;
};

// One evaluation: the setup columns come first, then the verdict and how often each loss signal
// must have been sent. The time columns matter in the time attack test alone; the others neither
// set timeLeft nor compare timeEnded.
struct Case {
    const char* name;
    const char* row0;
    bool launcherEmpty;
    float timeLeft;  // time attack only
    GameplayStatus expected;
    int outOfBubbles;
    int timeEnded;
};

TEST(GameplayStatusProviders, ClearTheBoardRulesInTheirOrder) {
    // The cleared board outranks the empty launcher: the first row meets both conditions, yet it
    // is a win with no out-of-bubbles signal. A loss needs bubbles on the board and none in the
    // launcher.
    const Case popAll[] = {
        {"board cleared by the last bubble", ".....", true, 30.0f, GameplayStatus::Win, 0, 0},
        {"board cleared, bubbles left", ".....", false, 30.0f, GameplayStatus::Win, 0, 0},
        {"bubbles on board, launcher empty", "bb...", true, 30.0f, GameplayStatus::Lose, 1, 0},
        {"bubbles on board and in the launcher", "bb...", false, 30.0f, GameplayStatus::InProgress, 0, 0},
    };
    for (const Case& c : popAll) {
        SCOPED_TRACE(c.name);
        ModeLevel level;
        level.Fill(c.row0);
        if (c.launcherEmpty) level.EmptyLauncher();
        kq::qb::bubbleshooter::PopAllGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                      level.launcher.manager);
        EXPECT_EQ(provider.GetCurrentStatus(), c.expected);
        EXPECT_EQ(level.outOfBubbles, c.outOfBubbles);
        // One evaluation announces the remaining entities exactly once, also on a win, where the
        // number is 0.
        ASSERT_EQ(level.remaining.size(), 1u);
        EXPECT_EQ(level.remaining[0], static_cast<int>(std::count(c.row0, c.row0 + 5, 'b')));
    }
}

TEST(GameplayStatusProviders, TimeAttackWinsOnAClearedBoardEvenWhenTheClockRanOut) {
    // The order pinned here is board, clock, launcher. In the fourth row the time is 0 and the
    // launcher is empty, and only the time signal may go out; with 4 seconds left the same board
    // and launcher lose for lack of bubbles. A time of -0.5 counts as run out, just like 0.
    const Case cases[] = {
        {"cleared as the clock ran out", ".....", true, 0.0f, GameplayStatus::Win, 0, 0},
        {"time up with bubbles left", "bb...", false, 0.0f, GameplayStatus::Lose, 0, 1},
        {"time below zero", "b....", false, -0.5f, GameplayStatus::Lose, 0, 1},
        {"time up comes before the empty launcher", "b....", true, 0.0f, GameplayStatus::Lose, 0, 1},
        {"time left, launcher empty", "b....", true, 4.0f, GameplayStatus::Lose, 1, 0},
        {"time and bubbles left", "b....", false, 4.0f, GameplayStatus::InProgress, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeLevel level;
        level.Fill(c.row0);
        if (c.launcherEmpty) level.EmptyLauncher();
        level.clock.SetLevelTimeLeft(c.timeLeft);
        kq::qb::bubbleshooter::TimeAttackGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                          level.launcher.manager, level.clock);
        EXPECT_EQ(provider.GetCurrentStatus(), c.expected);
        EXPECT_EQ(level.outOfBubbles, c.outOfBubbles);
        EXPECT_EQ(level.timeEnded, c.timeEnded);
    }
}

TEST(GameplayStatusProviders, CritterRescueWinsWhenTheLastCritterIsGoneAndDropsTheRest) {
    // Bubbles do not delay the win; the critters alone decide it, and they are looked at before
    // the launcher, as the second row shows with an empty launcher and a win.
    const Case cases[] = {
        {"last critter gone, bubbles remain", "bb.b.", false, 0.0f, GameplayStatus::Win, 0, 0},
        {"last critter gone, launcher empty", "b....", true, 0.0f, GameplayStatus::Win, 0, 0},
        {"critters left, launcher empty", "cb...", true, 0.0f, GameplayStatus::Lose, 1, 0},
        {"critters and bubbles left", "cc...", false, 0.0f, GameplayStatus::InProgress, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeLevel level;
        level.Fill(c.row0);
        if (c.launcherEmpty) level.EmptyLauncher();
        kq::qb::bubbleshooter::CritterRescueGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                             level.launcher.manager, level.rack);
        EXPECT_EQ(provider.GetCurrentStatus(), c.expected);
        EXPECT_EQ(level.outOfBubbles, c.outOfBubbles);
        // Counts the cells that are not empty, critter or bubble: "bb.b." gives 5 - 2 = 3, so the
        // win must ask to drop three entities in a single call.
        const auto onBoard = static_cast<std::size_t>(5 - std::count(c.row0, c.row0 + 5, '.'));
        if (c.expected == GameplayStatus::Win) {
            ASSERT_EQ(level.rack.drops.size(), 1u);
            EXPECT_EQ(level.rack.drops[0].size(), onBoard);
        } else {
            EXPECT_TRUE(level.rack.drops.empty());
        }
    }
}

TEST(GameplayStatusProviders, AWinOnAnEmptyBoardAsksForNoDrop) {
    ModeLevel level;
    kq::qb::bubbleshooter::CritterRescueGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                         level.launcher.manager, level.rack);
    // No critter and no bubble: the win stands, but with nothing left to drop the rack is not
    // called at all, rather than called with an empty list.
    EXPECT_EQ(provider.GetCurrentStatus(), GameplayStatus::Win);
    EXPECT_TRUE(level.rack.drops.empty());
}

TEST(GameplayStatusProviders, TheCritterTotalIsTheFirstNonZeroCount) {
    ModeLevel level;
    level.Fill("bb...");  // no critter at the intro yet
    kq::qb::bubbleshooter::CritterRescueGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                         level.launcher.manager, level.rack);
    provider.GetCurrentStatus();  // 0 critters: the total stays open (and the board drops)
    // Columns 2 to 4 were empty, so the two bubbles stay and the critter count goes from 0 to 3.
    level.board.Put({2, 0}, Critter());
    level.board.Put({3, 0}, Critter());
    level.board.Put({4, 0}, Critter());
    provider.GetCurrentStatus();  // 3: latched
    level.board.grid.ClearCoordinate(engine::Vector2Int{3, 0});
    provider.GetCurrentStatus();  // 2 left of 3
    // Each of the three evaluations sends one signal. The total goes 0, 3, 3 while the remaining
    // count falls from 3 to 2: once non-zero, the total no longer follows the board.
    ASSERT_EQ(level.critters.size(), 3u);
    EXPECT_EQ(level.critters[0].TotalCrittersToRescue, 0);
    EXPECT_EQ(level.critters[1].CrittersRemaining, 3);
    EXPECT_EQ(level.critters[1].TotalCrittersToRescue, 3);
    EXPECT_EQ(level.critters[2].CrittersRemaining, 2);
    EXPECT_EQ(level.critters[2].TotalCrittersToRescue, 3);
    EXPECT_EQ(provider.TotalCrittersToRescue(), 3);
}

TEST(GameplayStatusProviders, EscortStartsWithNoKnownCellSoAFirstShotWithoutAnnouncementGoesOn) {
    struct EscortCase {
        const char* name;
        std::optional<engine::Vector2Int> announced;
        bool launcherEmpty;
        GameplayStatus expected;
        int outOfBubbles;
    };
    // The row is the announced cell's y, and row 0 means arrival: {3, 0} wins, {0, 2} and {2, 1}
    // do not. Arrival is looked at before the launcher. If the cell started as {0, 0} instead of
    // unset, the first case would be a win before the character had been announced anywhere.
    const EscortCase cases[] = {
        {"nothing announced yet", std::nullopt, false, GameplayStatus::InProgress, 0},
        {"nothing announced, launcher empty", std::nullopt, true, GameplayStatus::Lose, 1},
        {"announced at row 0", engine::Vector2Int{0, 0}, false, GameplayStatus::Win, 0},
        {"announced at row 0, column 3, launcher empty", engine::Vector2Int{3, 0}, true, GameplayStatus::Win, 0},
        {"announced below the top", engine::Vector2Int{0, 2}, false, GameplayStatus::InProgress, 0},
        {"below the top, launcher empty", engine::Vector2Int{2, 1}, true, GameplayStatus::Lose, 1},
    };
    for (const EscortCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeLevel level;
        level.Fill("bb.b.");
        if (c.launcherEmpty) level.EmptyLauncher();
        kq::qb::bubbleshooter::EscortGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                      level.launcher.manager, level.rack);
        // Must follow the provider's construction, because the provider learns the cell from the
        // signal; the test puts no character on the board.
        if (c.announced) level.launcher.bus.Fire<EscortModeCharacterPositionChangedSignal>(*c.announced);
        EXPECT_EQ(provider.GetCurrentStatus(), c.expected);
        EXPECT_EQ(level.outOfBubbles, c.outOfBubbles);
        EXPECT_EQ(level.rack.drops.size(), c.expected == GameplayStatus::Win ? 1u : 0u);
    }
}

TEST(GameplayStatusProviders, EscortReadsTheLastAnnouncedCell) {
    ModeLevel level;
    level.Fill("b....");
    kq::qb::bubbleshooter::EscortGameplayStatusProvider provider(level.launcher.bus, level.board.grid,
                                                                  level.launcher.manager, level.rack);
    // The first cell would win if it were kept; the move to row 3 has to replace it before the
    // status is asked for.
    level.launcher.bus.Fire<EscortModeCharacterPositionChangedSignal>(engine::Vector2Int{1, 0});
    level.launcher.bus.Fire<EscortModeCharacterPositionChangedSignal>(engine::Vector2Int{1, 3});
    EXPECT_EQ(provider.GetCurrentStatus(), GameplayStatus::InProgress);
    ASSERT_TRUE(provider.CharacterCell().has_value());
    EXPECT_EQ(provider.CharacterCell()->y, 3);
}

}  // namespace
