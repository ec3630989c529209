#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "board/components/BubbleColorComponent.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "level/hopper/HopperBubbleProvider.hpp"
#include "level/signals/LauncherEntityLoaded.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/engine/Log.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/HopperFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;
using kq::qb::bubbleshooter::HopperBubbleProvider;

using hoppertest::ColorOf;
using hoppertest::FakeColors;
using hoppertest::Scripted;

class HopperBubbleProviderTest : public ::testing::Test {
protected:
    HopperBubbleProviderTest() {
        s::DeclareLevelPlaySignals(bus);
        bus.Subscribe<s::LauncherEntityLoaded>(this, &HopperBubbleProviderTest::OnLoaded);
        colors.colors = {BubbleColor::Color1, BubbleColor::Color2, BubbleColor::Color3};
    }
    void OnLoaded(const s::LauncherEntityLoaded& signal) { loaded.push_back(signal.BubbleEntity); }
    std::vector<BubbleColor> Draw(int count) {
        std::vector<BubbleColor> drawn;
        for (int i = 0; i < count; ++i) drawn.push_back(ColorOf(provider.GetNextBubble()));
        return drawn;
    }

    engine::CaptureLogSink log;
    di::SignalBus bus;
    boardtest::FakeConfigurationSource configs;
    kq::lib::rack::RackEntityFactory factory{configs, boardtest::BoardClasses()};
    FakeColors colors;
    boardtest::FixedSeedSource seeds{1234};
    HopperBubbleProvider provider{bus, factory, colors, seeds};
    kq::qb::level::LevelModel level;
    std::vector<HexCellEntityPtr> loaded;
};

TEST_F(HopperBubbleProviderTest, ScriptedBubblesComeFirstInFileOrderAndAreAnnouncedAtOnce) {
    level.HopperModel.EntityOrder = {Scripted(BubbleColor::Color4), Scripted(BubbleColor::Color5),
                                     Scripted(BubbleColor::Color6)};
    provider.SetLevelModel(level);
    ASSERT_EQ(loaded.size(), 3u);  // before any draw, last entry first
    EXPECT_EQ(ColorOf(loaded[0]), BubbleColor::Color6);
    const auto a = provider.GetNextBubble();
    EXPECT_EQ(ColorOf(a), BubbleColor::Color4);
    EXPECT_EQ(ColorOf(provider.GetNextBubble()), BubbleColor::Color5);
    provider.MoveBubblesBack(a);
    EXPECT_EQ(provider.GetNextBubble(), a);
    EXPECT_EQ(loaded.size(), 3u);
    EXPECT_EQ(ColorOf(provider.GetNextBubble()), BubbleColor::Color6);
    const auto random = ColorOf(provider.GetNextBubble());
    EXPECT_NE(std::find(colors.colors.begin(), colors.colors.end(), random), colors.colors.end());
    EXPECT_EQ(loaded.size(), 4u);
}

TEST_F(HopperBubbleProviderTest, EveryBoardColourComesOncePerRoundAndAFixedSeedRepeats) {
    provider.SetLevelModel(level);
    const auto drawn = Draw(12);
    for (int round = 0; round < 4; ++round) {
        std::set<BubbleColor> seen(drawn.begin() + round * 3, drawn.begin() + round * 3 + 3);
        EXPECT_EQ(seen.size(), 3u) << "round " << round;
    }
    // The same seed replays the same sequence (golden values for seed 1234 and three colours).
    HopperBubbleProvider again{bus, factory, colors, seeds};
    again.SetLevelModel(level);
    std::vector<BubbleColor> replay;
    for (int i = 0; i < 10; ++i) replay.push_back(ColorOf(again.GetNextBubble()));
    EXPECT_EQ(replay, std::vector<BubbleColor>(drawn.begin(), drawn.begin() + 10));
    // Recorded once from the subtractive generator; a change of generator or bag order shows here.
    using C = BubbleColor;
    const std::vector<BubbleColor> golden = {C::Color2, C::Color3, C::Color1, C::Color3, C::Color1,
                                             C::Color2, C::Color3, C::Color2, C::Color1, C::Color1};
    EXPECT_EQ(replay, golden);
}

TEST_F(HopperBubbleProviderTest, AColourLeavingTheBoardStartsANewRoundWithoutIt) {
    provider.SetLevelModel(level);
    Draw(1);
    ASSERT_EQ(provider.BubbleBag().size(), 2u);
    const BubbleColor gone = provider.BubbleBag().front();
    std::erase(colors.colors, gone);
    const auto next = Draw(2);
    EXPECT_NE(next[0], gone);
    EXPECT_NE(next[1], gone);
    EXPECT_NE(next[0], next[1]) << "a fresh round of the two colours left";
}

TEST_F(HopperBubbleProviderTest, ABoardWithoutColoursDrawsTheLevelColoursThenColor1) {
    colors.colors.clear();
    level.AvailableColors = {BubbleColor::Color5};
    provider.SetLevelModel(level);
    EXPECT_EQ(Draw(2), (std::vector<BubbleColor>{BubbleColor::Color5, BubbleColor::Color5}));
    EXPECT_TRUE(log.Contains("no colour on the board", engine::LogLevel::Error));
    level.AvailableColors.clear();
    provider.SetLevelModel(level);
    EXPECT_EQ(Draw(1), std::vector<BubbleColor>{BubbleColor::Color1});
}

}  // namespace
