// The client's caches of the backend state: statistics by name, currency balances and lives, with
// the signals that announce their changes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "services/backend/LivesService.hpp"

namespace {

namespace lb = kq::lib::backend;
using kq::qb::playfab::CurrencyInventory;
using kq::services::backend::LivesService;
using kq::qb::playfab::PlayerStatisticsService;
using Stat = lb::PlayerStatistic;

// A bus carrying the statistics lists the cache listens to.
struct StatisticsBus {
    // Declared here so that the signal is already known when a service is built on the bus.
    StatisticsBus() { bus.DeclareSignal<lb::PlayerStatisticsReceivedSignal>(); }
    di::SignalBus bus;
};

// Names must match in full apart from case: "titlelevelnumber" sets TitleLevelNumber to 7, while
// the longer "TitleLevelNumbers" must not overwrite it with 99. Statistics that the list does not
// name read as 0.
TEST(PlayerStatisticsService, NamesMatchWithoutRegardToCaseAndTheLaterEntryWins) {
    StatisticsBus b;
    PlayerStatisticsService statistics(b.bus);
    statistics.UpdateStatistics(std::vector<lb::StatisticValue>{{"titlelevelnumber", 7, 0},
                                                                {"EVENTLEVELNUMBER", 2, 1},
                                                                {"TitleLevelNumbers", 99, 0},  // no such statistic
                                                                {"", 98, 0},
                                                                {"lastWinDate", 5, 0},
                                                                {"LastWinDate", 6, 0}});
    const struct {
        Stat statistic;
        int value;
    } cases[] = {{Stat::TitleLevelNumber, 7}, {Stat::EventLevelNumber, 2}, {Stat::LastWinDate, 6},
                 {Stat::TitleConsecutiveWins, 0}, {Stat::ChallengeConsecutiveWins, 0}};
    for (const auto& c : cases) EXPECT_EQ(statistics.GetStatisticValue(c.statistic), c.value) << static_cast<int>(c.statistic);
}

TEST(PlayerStatisticsService, EachUpdateReplacesTheWholeCacheAndNoListLeavesItEmpty) {
    StatisticsBus b;
    PlayerStatisticsService statistics(b.bus);
    statistics.UpdateStatistics(std::vector<lb::StatisticValue>{{"TitleLevelNumber", 3, 0}, {"EventLevelNumber", 4, 0}});
    statistics.UpdateStatistics(std::vector<lb::StatisticValue>{{"EventLevelNumber", 5, 0}});
    EXPECT_EQ(statistics.GetStatisticValue(Stat::TitleLevelNumber), 0) << "not kept from the earlier list";
    EXPECT_EQ(statistics.GetStatisticValue(Stat::EventLevelNumber), 5);
    // Sets one value outside a list update. The check after the next update shows that such a
    // value is dropped along with the rest.
    statistics.UpdateStatisticValue(Stat::EventRewardsClaimed, 8);
    EXPECT_EQ(statistics.GetStatisticValue(Stat::EventRewardsClaimed), 8);
    // No list at all counts as an empty one, so the old values are not kept.
    statistics.UpdateStatistics(std::nullopt);
    EXPECT_EQ(statistics.GetStatisticValue(Stat::EventLevelNumber), 0);
    EXPECT_EQ(statistics.GetStatisticValue(Stat::EventRewardsClaimed), 0);
}

// Records what the services announce, in firing order, so that tests can compare whole sequences.
// The handlers hold the address of this object, so a Bus has to stay where it was built.
struct Bus {
    Bus() {
        // Each signal is declared before its subscription, and all of them before a test builds
        // its service on the bus.
        bus.DeclareSignal<lb::UpdatedCurrencyBalanceSignal>();
        bus.DeclareSignal<lb::UpdatedLivesSignal>();
        bus.DeclareSignal<lb::UpdatedLivesStateSignal>();
        bus.Subscribe<lb::UpdatedLivesStateSignal>(this, [this](const lb::UpdatedLivesStateSignal& s) {
            states.push_back(s.State());
        });
        bus.DeclareSignal<lb::ItemPurchasedSignal>();
        bus.Subscribe<lb::UpdatedCurrencyBalanceSignal>(this, [this](const lb::UpdatedCurrencyBalanceSignal& s) {
            balances.push_back({s.Currency(), s.Balance(), s.BalanceChange()});
        });
        bus.Subscribe<lb::UpdatedLivesSignal>(this, [this](const lb::UpdatedLivesSignal&) { ++livesUpdates; });
    }
    // The change is recorded beside the balance, and the defaulted comparison lets a whole vector
    // be checked at once.
    struct Balance {
        lb::Currency currency;
        int balance, change;
        bool operator==(const Balance&) const = default;
    };
    di::SignalBus bus;
    std::vector<Balance> balances;
    int livesUpdates = 0;
    std::vector<lb::LivesState> states;
};

// A balance that was never set counts as 0, so the first 12 ST is a change of 12. Going from 12 to
// 9 gives -3, and setting 9 again is still announced, with a change of 0. GE in between does not
// disturb the ST count.
TEST(CurrencyInventory, EverySetAnnouncesTheNewBalanceAndItsChange) {
    Bus b;
    CurrencyInventory currencies(b.bus);
    currencies.SetCurrencyBalance(lb::Currency::ST, 12);
    currencies.SetCurrencyBalance(lb::Currency::GE, 100);
    currencies.SetCurrencyBalance(lb::Currency::ST, 9);
    currencies.SetCurrencyBalance(lb::Currency::ST, 9);
    using B = Bus::Balance;
    EXPECT_EQ(b.balances, (std::vector<B>{{lb::Currency::ST, 12, 12}, {lb::Currency::GE, 100, 100},
                                          {lb::Currency::ST, 9, -3}, {lb::Currency::ST, 9, 0}}));
    EXPECT_EQ(currencies.GetCurrencyBalance(lb::Currency::ST), 9);
    EXPECT_EQ(currencies.GetCurrencyBalance(lb::Currency::LV), 0);
}

TEST(LivesService, AnAppliedRecordIsKeptAndAnnounced) {
    Bus b;
    LivesService lives(b.bus);
    // Before the first record the service holds a default one, so reading it early is allowed.
    EXPECT_EQ(lives.LivesData(), lb::GetLivesDataResult{});
    const lb::GetLivesDataResult record{3, 5, 600, 0, 1800};
    lives.UpdateLivesData(record);
    EXPECT_EQ(lives.LivesData(), record);
    EXPECT_EQ(b.livesUpdates, 1);
}

// Two signals are checked here: the lives update fires for each of the 6 records, while the state
// signal fires only when the state differs from the stored one.
TEST(LivesService, EachRecordUpdatesTheStateAndOnlyAChangeIsAnnounced) {
    Bus b;
    LivesService lives(b.bus);
    // The starting state is FullLives, which is why the first record in the table brings no state
    // signal.
    EXPECT_EQ(lives.State(), lb::LivesState::FullLives);
    using S = lb::LivesState;
    const struct {
        lb::GetLivesDataResult record;
        S state;
    } steps[] = {
        {{5, 5, 0, 0, 0}, S::FullLives},       // the stored state already: no signal
        {{4, 5, 600, 0, 600}, S::Recharging},
        {{0, 5, 600, 0, 3000}, S::NoLives},
        {{0, 5, 600, 0, 3000}, S::NoLives},    // the same again: no signal
        {{0, 5, 600, 900, 3000}, S::UnlimitedLives},  // unlimited wins over no lives
        {{7, 5, 0, 0, 0}, S::FullLives},       // above the cap counts as full
    };
    for (const auto& step : steps) {
        lives.UpdateLivesData(step.record);
        EXPECT_EQ(lives.State(), step.state) << step.record.amount;
    }
    // Six records give four announcements: the first repeats the starting state and the fourth
    // repeats NoLives.
    EXPECT_EQ(b.states, (std::vector<S>{S::Recharging, S::NoLives, S::UnlimitedLives, S::FullLives}));
    EXPECT_EQ(b.livesUpdates, 6);

    // A paid refill fills to the cap locally and goes through the same state update.
    lives.UpdateLivesData({1, 5, 100, 0, 1700});
    // Returns the number of lives added: 5 - 1 = 4. A second call finds nothing to add and returns
    // 0.
    EXPECT_EQ(lives.RefillLives(), 4);
    EXPECT_EQ(lives.Lives(), 5);
    EXPECT_EQ(lives.State(), S::FullLives);
    // The record with 1 life had moved the state to Recharging, so FullLives at the end of the
    // list can only come from the refill.
    EXPECT_EQ(b.states.back(), S::FullLives);
    EXPECT_EQ(lives.RefillLives(), 0) << "already full";
}

}  // namespace
