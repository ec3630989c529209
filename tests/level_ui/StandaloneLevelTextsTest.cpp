// The developer level runner's texts: the end screen's reason and eight statistics blocks (the
// launcher's colour block breaking its lines after more than 20 letters), the debug panel's line
// and the automated-play progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_ui/standalone/StandaloneLevelTexts.hpp"

namespace {

using kq::lib::rack::BubbleColor;
using kq::qb::bubbleshooter::DesperateBuyType;
using T = kq::qb::level_ui::StandaloneLevelTexts;

// None is the reason of a won level; the other two are the ways of losing, for which a continue
// can be bought.
TEST(StandaloneLevelTexts, EachEndHasItsReason) {
    const struct {
        DesperateBuyType reason;
        const char* text;
    } cases[] = {{DesperateBuyType::None, "Level Won!"},
                 {DesperateBuyType::ExtraBubbles, "Out of Bubbles!"},
                 {DesperateBuyType::TimeExtender, "Time up!"}};
    for (const auto& c : cases) EXPECT_EQ(T::LevelEndReason(c.reason), c.text);
}

TEST(StandaloneLevelTexts, TheStatisticsListEveryBlockInOrder) {
    kq::qb::level_ui::StandaloneLevelStatistics s;
    s.levelName = "Dummy";
    s.levelId = "level_dummy_06";
    // A seed of -1 is printed as "Chaos!", any other, like 31337 further down, as its number.
    s.seed = -1;
    s.timeSpentInLevel = 42.5f;  // halves go to the even number
    s.entitiesLeft = 3;
    s.remainingBubbles = 7;
    s.totalBubblesShot = 45;
    // The title is the type name without its namespace and the "Component" ending: both the
    // qualified and the bare name come out short, as "ColorBomb" and "Bomb".
    s.shotPowerUps = {{"KQ.Lib.Rack.Components.ColorBombComponent", 2}, {"BombComponent", 1}};
    s.shotColoredBubbles = {{BubbleColor::Color1, 20}, {BubbleColor::Color4, 23}};
    // The entry without a colour leaves no letter and no gap, so four loads give the three letters
    // "B G O".
    s.loadedColors = {BubbleColor::Color1, BubbleColor::Color2, std::nullopt, BubbleColor::Color6};
    EXPECT_EQ(T::Statistics(s),
              "Dummy (level_dummy_06) Seed: Chaos!"
              "\nTime spent: 42s"
              "\nEntities left in Rack: 3"
              "\nRemaining Bubbles: 7"
              "\nTotal Bubbles shot: 45"
              "\nShot ColorBomb PowerUps: 2"
              "\nShot Bomb PowerUps: 1"
              "\nShot Blue Bubbles: 20"
              "\nShot Red Bubbles: 23"
              "\nLoadedColors:\n B G O");
    s.seed = 31337;
    s.timeSpentInLevel = 43.5f;
    // Cuts the text before the third line, as only the seed and the rounded time have changed:
    // 43.5 goes up to 44, where 42.5 went down to 42.
    EXPECT_EQ(T::Statistics(s).substr(0, T::Statistics(s).find("\nEntities")), "Dummy (level_dummy_06) Seed: 31337\nTime spent: 44s");
}

TEST(StandaloneLevelTexts, FortyFiveLoadedBubblesBreakBeforeThe22ndAnd44thLetter) {
    std::vector<std::optional<BubbleColor>> loaded(45, BubbleColor::Color3);
    const std::string block = T::LoadedColors(loaded);
    const std::string head = "\nLoadedColors:\n";
    ASSERT_EQ(block.substr(0, head.size()), head);
    std::vector<int> lettersPerLine{0};
    // Color3 prints as "P", so counting that letter between the line breaks gives the length of
    // each line: 21, then 22 (letters 22 to 43), then the remaining 2 of the 45.
    for (char c : block.substr(head.size())) {
        if (c == '\n') lettersPerLine.push_back(0);
        if (c == 'P') ++lettersPerLine.back();
    }
    EXPECT_EQ(lettersPerLine, (std::vector<int>{21, 22, 2}));
    EXPECT_EQ(T::OnOneLine(block).find('\n'), std::string::npos);
    // The size shows that line breaks are dropped, not replaced by spaces; the spaces between
    // letters are already in the block.
    EXPECT_EQ(T::OnOneLine(block).size(), block.size() - 4);  // the header's two and the two breaks
}

TEST(StandaloneLevelTexts, TheDebugPanelAndTheProgress) {
    EXPECT_EQ(T::DebugPanel("Dummy", "level_dummy_06", 12, "Hard"), "Dummy (level_dummy_06) | Seed: 12 | Difficulty: Hard");
    EXPECT_EQ(T::DebugPanel("Dummy", "level_dummy_06", -1, "Easy"), "Dummy (level_dummy_06) | Seed: Chaos! | Difficulty: Easy");
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "0.0%"}, {0.4567f, "45.7%"}, {1.0f, "100.0%"}, {1.7f, "100.0%"}, {-0.2f, "0.0%"}};
    // Progress is a fraction, shown with one decimal (0.4567 becomes "45.7%") and limited to the
    // range from 0 to 100 percent at both ends.
    for (const auto& c : cases) EXPECT_EQ(T::Progress(c.progress), c.text) << c.progress;
}

}  // namespace
