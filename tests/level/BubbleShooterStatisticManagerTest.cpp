/*
 * Fires the level's signals at the statistics and checks what they add up to. Launches are sorted
 * by the entity's components into power-ups and coloured bubbles, loaded entities are kept in
 * order, and the remaining bubble count is taken over from its signal. Entities left and time
 * spent follow the board and the clock, which the test changes directly.
 */
#include <gtest/gtest.h>

#include "board/components/RecolorComponent.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/LauncherEntityLoaded.hpp"
#include "level/signals/RemainingBubblesChangedSignal.hpp"
#include "tests/level/ScoreFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::rack::BubbleColor;
using leveltest::Bubble;

TEST(BubbleShooterStatisticManager, CountsShotsByKindLoadsContinuesAndReadsBoardAndClock) {
    leveltest::ScoreLevel level("");
    auto& stats = level.statistics;
    level.board.FillRow(0);
    level.board.Put({1, 1});

    const auto first = Bubble(BubbleColor::Color3);
    level.bus.Fire(s::LauncherEntityLoaded{first});
    level.bus.Fire(s::LauncherEntityLoaded{Bubble()});
    ASSERT_EQ(stats.LoadedBubbleEntities().size(), 2u);
    EXPECT_EQ(stats.LoadedBubbleEntities().front(), first);

    kq::qb::level::TimeModel time;
    time.Time = 60.0f;
    level.clock.Initialize(time);
    // Two entities with a RecolorComponent and no colour are counted as power-ups under that
    // component's type. With the five coloured shots after them the total is 7.
    for (int i = 0; i < 2; ++i) {
        auto bomb = std::make_shared<kq::lib::rack::HexCellEntity>();
        bomb->AddComponent<kq::lib::rack::components::RecolorComponent>();
        level.bus.Fire(s::BubbleLaunchedSignal{bomb});
    }
    for (int i = 0; i < 5; ++i) level.bus.Fire(s::BubbleLaunchedSignal{Bubble(BubbleColor::Color2)});
    EXPECT_EQ(stats.TotalBubblesShot(), 7);
    ASSERT_EQ(stats.ShotPowerUps().Count(), 1u);
    EXPECT_EQ(*stats.ShotPowerUps().Find(kq::lib::registry::TypeIdOf<kq::lib::rack::components::RecolorComponent>()), 2);
    ASSERT_EQ(stats.ShotColoredBubbles().Count(), 1u);
    EXPECT_EQ(*stats.ShotColoredBubbles().Find(BubbleColor::Color2), 5);

    // A negative count is stored unchanged, not clamped to 0.
    level.bus.Fire(s::RemainingBubblesChangedSignal{-1});
    EXPECT_EQ(stats.RemainingBubbles(), -1);
    level.bus.Fire(s::DesperateBuyPurchasedSignal{});
    level.bus.Fire(s::DesperateBuyPurchasedSignal{});
    EXPECT_EQ(stats.DesperateBuys(), 2);

    // The five bubbles of row 0 plus the one at {1, 1}.
    EXPECT_EQ(stats.EntitiesLeft(), 6);
    // The frame time has to be set before Tick, which advances the clock by it. The result is the
    // 1.5 seconds elapsed, not what remains of 60.
    engine::TimeState::BeginFrame(1.5);
    level.clock.Tick();
    EXPECT_FLOAT_EQ(stats.TimeSpendInLevel(), 1.5f);
}

}  // namespace
