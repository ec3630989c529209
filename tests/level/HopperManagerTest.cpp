#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/components/IPowerUpGroupComponent.hpp"
#include "board/grid/HexGridService.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "tests/level/HopperFixture.hpp"

namespace {

using namespace hoppertest;
using C = BubbleColor;

bool IsPowerUp(const HexCellEntityPtr& entity) {
    return entity && entity->HasComponentGroup<kq::lib::rack::components::IPowerUpGroupComponent>();
}

TEST(HopperManagerTest, LoadingFollowsTheCountAndTheScriptedBubblesComeFirst) {
    struct Case {
        int total;
        std::vector<C> scripted;
        int shots;
        std::vector<C> loaded;  // after the shots
        int slots;
        bool gotBubbles;
    };
    const std::vector<Case> cases = {
        {1, {C::Color4}, 0, {C::Color4}, 1, true},
        {1, {C::Color4}, 1, {}, 0, false},
        {0, {C::Color4}, 0, {}, 0, false},
        {10, {C::Color3, C::Color1, C::Color2}, 0, {C::Color3, C::Color1}, 2, true},
        {10, {C::Color3, C::Color1, C::Color2}, 1, {C::Color1, C::Color2}, 2, true},
        {3, {C::Color3, C::Color1, C::Color2}, 2, {C::Color2}, 1, true},
        {-1, {C::Color4}, 0, {C::Color4, C::Color2}, 2, true},  // the first bag draw for seed 1234
    };
    for (const auto& c : cases) {
        Launcher launcher;
        launcher.Start(c.total, c.scripted);
        for (int i = 0; i < c.shots; ++i) launcher.Shoot();
        SCOPED_TRACE(testing::Message() << "total " << c.total << ", shots " << c.shots);
        EXPECT_EQ(launcher.Loaded(), c.loaded);
        EXPECT_EQ(launcher.manager.TotalHopperSlots(), c.slots);
        EXPECT_EQ(launcher.View().slotCalls.back(), c.slots);
        EXPECT_EQ(launcher.manager.GotBubbles(), c.gotBubbles);
        EXPECT_EQ(launcher.manager.RemainingBubbles(), c.total < 0 ? -1 : c.total - c.shots);
        EXPECT_EQ(launcher.View().shownCount, launcher.manager.RemainingBubbles());
    }
}

TEST(HopperManagerTest, InitializePlacesAHiddenViewUnderTheRigAndItsViewsOnTheSlots) {
    Launcher launcher;
    launcher.Start(5, {C::Color4, C::Color5});
    auto& view = launcher.View();
    EXPECT_FALSE(view.IsVisible());
    EXPECT_EQ(view.GetTransform().Parent(), &launcher.rig.RigTransform());
    EXPECT_FLOAT_EQ(view.GetTransform().Position().z, 0.0f);
    EXPECT_FLOAT_EQ(view.GetTransform().Position().y, 4.0f - 3.0f);
    launcher.manager.ShowHopper(true);
    EXPECT_TRUE(view.IsVisible());

    const auto& loaded = launcher.manager.EntitiesInHopper();
    auto* primary = launcher.views.GetView(loaded[0]);
    auto* secondary = launcher.views.GetView(loaded[1]);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(secondary, nullptr);
    EXPECT_EQ(primary->Parent(), &view.GetTransform());
    EXPECT_FLOAT_EQ(secondary->LocalPosition().x, 0.875f);
    EXPECT_FLOAT_EQ(secondary->LocalScale().x, 0.6f);

    const Vector3 centre = view.GetTransform().Position();
    EXPECT_TRUE(launcher.manager.IsTouchInsideHopper(centre + Vector3{0.6f, 0.8f, 0.0f}));   // distance 1
    EXPECT_FALSE(launcher.manager.IsTouchInsideHopper(centre + Vector3{0.7f, 0.8f, 0.0f}));
    EXPECT_FLOAT_EQ(launcher.manager.ShootingBubblePosition().y, centre.y + 1.5f);
}

TEST(HopperManagerTest, TheCountSignalsEveryChangeAndUnlimitedNeverChanges) {
    Launcher limited;
    limited.Start(4);
    limited.manager.SetRemainingBubbles(4);  // unchanged: no signal
    limited.Shoot();
    EXPECT_EQ(limited.remainingSignals, (std::vector<int>{4, 3}));

    Launcher unlimited;
    unlimited.Start(-1);
    unlimited.manager.SetRemainingBubbles(7);
    unlimited.Shoot();
    EXPECT_EQ(unlimited.manager.RemainingBubbles(), -1);
    EXPECT_EQ(unlimited.remainingSignals, (std::vector<int>{-1}));
    EXPECT_EQ(unlimited.manager.EntitiesInHopper().size(), 2u);
    EXPECT_TRUE(unlimited.warningSignals.empty()) << "an unlimited launcher never warns";
}

TEST(HopperManagerTest, TheLowBubblesWarningSwitchesOnceAtTheThresholdAndOffWhenBubblesAreAdded) {
    Launcher launcher;  // threshold 2
    launcher.Start(4);
    launcher.Shoot();  // 3
    EXPECT_TRUE(launcher.warningSignals.empty());
    launcher.Shoot();  // 2
    launcher.Shoot();  // 1
    EXPECT_EQ(launcher.warningSignals, std::vector<bool>{true});
    EXPECT_EQ(launcher.View().warnings, std::vector<bool>{true});
    launcher.bus.Fire(s::AddBubblesToHopperSignal{5});  // 6
    EXPECT_EQ(launcher.warningSignals, (std::vector<bool>{true, false}));
    EXPECT_TRUE(launcher.manager.LowBubblesWarning() == false);
}

TEST(HopperManagerTest, ALeavingColourIsRepaintedAndTheBagStartsAFreshRound) {
    Launcher launcher;
    launcher.Start(10, {C::Color1, C::Color2});
    std::erase(launcher.colors.colors, C::Color2);
    launcher.Shoot();
    // Color2 left the board: the loaded Color2 became the provider's next colour (Color1 here).
    ASSERT_EQ(launcher.recoloured.size(), 1u);
    EXPECT_EQ(launcher.Loaded()[0], C::Color1);
    EXPECT_EQ(launcher.recoloured[0], launcher.manager.PrimaryEntity());
    const auto drawn = launcher.Loaded()[1];
    EXPECT_TRUE(drawn == C::Color1 || drawn == C::Color3);
    // The rest of the round holds the other remaining colour only.
    EXPECT_EQ(launcher.provider.BubbleBag(),
              std::vector<BubbleColor>{drawn == C::Color1 ? C::Color3 : C::Color1});
}

TEST(HopperManagerTest, TheFirstTenLauncherColoursOfAFixedSeedAndEachColourOncePerRound) {
    Launcher launcher;
    launcher.Start(-1);
    std::vector<BubbleColor> shot;
    for (int i = 0; i < 12; ++i) {
        shot.push_back(ColorOf(launcher.manager.PrimaryEntity()));
        launcher.Shoot();
    }
    const std::vector<BubbleColor> golden = {C::Color2, C::Color3, C::Color1, C::Color3, C::Color1,
                                             C::Color2, C::Color3, C::Color2, C::Color1, C::Color1};
    EXPECT_EQ(std::vector<BubbleColor>(shot.begin(), shot.begin() + 10), golden);
    for (int round = 0; round < 4; ++round) {
        const std::set<BubbleColor> seen(shot.begin() + round * 3, shot.begin() + round * 3 + 3);
        EXPECT_EQ(seen.size(), 3u) << "round " << round;
    }
}

TEST(HopperManagerTest, APowerUpSetsTheBubblesAsideAndCancellingOrShootingItBringsThemBack) {
    for (const bool shootIt : {false, true}) {
        Launcher launcher;
        launcher.powerUps.SetPowerUpAmount(PowerUpType::ColorBomb, 1);
        launcher.Start(10);
        const auto before = launcher.manager.EntitiesInHopper();
        launcher.bus.Fire(s::RequestPowerUpForHopperSignal{PowerUpType::ColorBomb});
        ASSERT_EQ(launcher.insertions.size(), 1u);
        EXPECT_TRUE(launcher.insertions[0].Success);
        EXPECT_FALSE(launcher.insertions[0].NotEnoughPowerups);
        ASSERT_EQ(launcher.manager.EntitiesInHopper().size(), 1u);
        EXPECT_TRUE(IsPowerUp(launcher.manager.PrimaryEntity()));
        EXPECT_EQ(launcher.manager.TotalHopperSlots(), 1);
        EXPECT_EQ(launcher.views.GetView(before[0]), nullptr) << "set-aside views are removed";

        if (shootIt) {
            launcher.Shoot();
        } else {
            launcher.bus.Fire(s::RemovePowerupFromHopperSignal{});
        }
        EXPECT_EQ(launcher.manager.EntitiesInHopper(), before) << (shootIt ? "shot" : "cancelled");
        EXPECT_EQ(launcher.manager.RemainingBubbles(), 10) << "a power-up costs no bubble";
        EXPECT_EQ(launcher.manager.TotalHopperSlots(), 2);
        EXPECT_EQ(launcher.views.ViewCount(), 2u + (shootIt ? 1u : 0u)) << "the shot power-up's view stays on the board";
    }
}

TEST(HopperManagerTest, PowerUpRequestsThatAreRefused) {
    struct Case {
        const char* name;
        int total;
        int owned;
        bool unlimited;
        bool powerUpLoaded;
        bool success;
        bool notEnough;
    };
    const std::vector<Case> cases = {
        {"none owned", 5, 0, false, false, false, true},
        {"unlimited although none owned", 5, 0, true, false, true, false},
        {"empty launcher", 0, 3, false, false, false, false},
        {"a power-up already loaded", 5, 3, false, true, false, false},
    };
    for (const auto& c : cases) {
        Launcher launcher;
        launcher.powerUps.SetPowerUpAmount(PowerUpType::MultiMatcher, c.owned);
        launcher.powerUps.SetPowerupUnlimited(PowerUpType::MultiMatcher, c.unlimited);
        launcher.Start(c.total);
        if (c.powerUpLoaded) launcher.bus.Fire(s::RequestPowerUpForHopperSignal{PowerUpType::MultiMatcher});
        launcher.insertions.clear();
        launcher.bus.Fire(s::RequestPowerUpForHopperSignal{PowerUpType::MultiMatcher});
        ASSERT_EQ(launcher.insertions.size(), 1u) << c.name;
        EXPECT_EQ(launcher.insertions[0].PowerUpType, PowerUpType::MultiMatcher) << c.name;
        EXPECT_EQ(launcher.insertions[0].Success, c.success) << c.name;
        EXPECT_EQ(launcher.insertions[0].NotEnoughPowerups, c.notEnough) << c.name;
    }
}

TEST(HopperManagerTest, SwappingExchangesTwoBubblesAndDoesNothingWithOne) {
    Launcher one;
    one.Start(1);
    const auto only = one.manager.PrimaryEntity();
    one.manager.RotateBubbles(true);
    EXPECT_EQ(one.manager.PrimaryEntity(), only);
    EXPECT_FALSE(one.manager.IsAnimating());
    EXPECT_FALSE(one.View().swapDone);

    Launcher two;
    two.Start(5);
    const auto before = two.manager.EntitiesInHopper();
    two.manager.RotateBubbles(false);
    EXPECT_EQ(two.manager.EntitiesInHopper()[0], before[1]);
    EXPECT_FLOAT_EQ(two.views.GetView(before[0])->LocalPosition().x, 0.875f) << "re-placed at once";
    two.manager.RotateBubbles(true);
    EXPECT_EQ(two.manager.EntitiesInHopper(), before);
    EXPECT_TRUE(two.manager.IsAnimating());
    EXPECT_EQ(two.View().slotScalings, 1);
    ASSERT_EQ(two.View().swappedViews.size(), 2u);
    EXPECT_EQ(two.View().swappedViews[0], two.views.GetView(before[0])) << "the new primary first";
    two.View().swapDone();
    EXPECT_FALSE(two.manager.IsAnimating());
}

TEST(HopperManagerTest, AddedBubblesRaiseALimitedCountAndKeepTheLoadedOnes) {
    struct Case {
        int total;
        int added;
        int remaining;
        std::size_t loaded;
        bool logged;
    };
    const std::vector<Case> cases = {{1, 3, 4, 2, false}, {0, 1, 1, 1, false}, {-1, 5, -1, 2, true}};
    for (const auto& c : cases) {
        Launcher launcher;
        launcher.Start(c.total, {C::Color4});
        const auto first = launcher.manager.PrimaryEntity();
        launcher.bus.Fire(s::AddBubblesToHopperSignal{c.added});
        SCOPED_TRACE(testing::Message() << "total " << c.total);
        EXPECT_EQ(launcher.manager.RemainingBubbles(), c.remaining);
        EXPECT_EQ(launcher.manager.EntitiesInHopper().size(), c.loaded);
        if (c.total != 0) {
            EXPECT_EQ(launcher.manager.PrimaryEntity(), first);
        }
        EXPECT_EQ(launcher.log.Contains("You can't add bubbles to an infinite hopper ;)"), c.logged);
    }
}

TEST(HopperManagerTest, StolenBubblesLeaveTheCountAndFlyToTheThiefOneAfterAnother) {
    struct Case {
        int total;
        int amount;
        int remaining;
        int flights;
    };
    const std::vector<Case> cases = {{5, 2, 3, 2}, {2, 4, 0, 2}, {-1, 3, -1, 0}};
    for (const auto& c : cases) {
        Launcher launcher;
        launcher.Start(c.total, {C::Color4, C::Color5, C::Color6});
        auto& thief = launcher.scenes.CreateObject("Thief");
        thief.GetTransform().SetPosition({3.0f, 5.0f, 0.0f});
        launcher.manager.AnimateStolenBubbles(c.amount, thief.GetTransform());
        SCOPED_TRACE(testing::Message() << "total " << c.total << ", amount " << c.amount);
        EXPECT_EQ(launcher.manager.RemainingBubbles(), c.remaining);
        EXPECT_EQ(launcher.log.Contains("You can't remove bubbles from an infinite hopper ;)"), c.total == -1);
        if (c.total == 5) {
            EXPECT_EQ(launcher.Loaded(), (std::vector<C>{C::Color4, C::Color5}));
        }
        if (c.total == 2) {
            EXPECT_TRUE(launcher.manager.EntitiesInHopper().empty());
        }
        const std::size_t loadedViews = launcher.manager.EntitiesInHopper().size();

        launcher.loop.RunFrames(3);
        EXPECT_EQ(launcher.sounds.size(), c.flights > 0 ? 1u : 0u) << "one flight at a time";
        if (c.flights > 0) {
            EXPECT_EQ(launcher.views.ViewCount(), loadedViews + 1);
        }
        launcher.loop.RunFrames(60 * c.flights);
        EXPECT_EQ(launcher.sounds, std::vector<std::string>(static_cast<std::size_t>(c.flights), "fx_thief_suck_bubble"));
        EXPECT_EQ(launcher.views.ViewCount(), loadedViews) << "flown views are removed";
    }
}

}  // namespace

namespace {

// The statistics hear what the real launcher loads: the scripted bubbles, in order, come first.
TEST(HopperManagerTest, TheStatisticsRecordTheScriptedBubblesFirstAsTheLauncherLoadsThem) {
    Launcher launcher;
    if (!launcher.bus.IsDeclared<kq::qb::level::LevelCompleteSignal>()) {
        launcher.bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
    }
    kq::lib::rack::HexGridService grid{launcher.configuration};
    kq::qb::bubbleshooter::LevelTimeManager clock{launcher.bus};
    kq::qb::bubbleshooter::BubbleShooterStatisticManager statistics{launcher.bus, grid, clock};
    launcher.Start(6, {C::Color3, C::Color1, C::Color5});
    // Read at once: the launcher may recolour its bubbles later, when a colour leaves the board.
    // The scripted stack is built from the last entry to the first, each announced as it is made.
    const auto& loaded = statistics.LoadedBubbleEntities();
    ASSERT_GE(loaded.size(), 3u);
    std::vector<C> firstThree;
    for (std::size_t i = 0; i < 3; ++i) firstThree.push_back(ColorOf(loaded[i]));
    EXPECT_EQ(firstThree, (std::vector<C>{C::Color5, C::Color1, C::Color3}));
    // The launcher's two slots hold the first two scripted entries: the top of that stack.
    const auto inHopper = launcher.manager.EntitiesInHopper();
    ASSERT_GE(inHopper.size(), 2u);
    EXPECT_EQ(inHopper[0], loaded[2]);
    EXPECT_EQ(inHopper[1], loaded[1]);
    clock.Dispose();
}

}  // namespace
