// A new player's first levels in one process: the game starts as `./play` does, over its own
// backend, from an empty data folder with the level tutorial on. The tutorial driver answers each
// lesson (a tap anywhere for a dialog, the close button for a popup) and the simulated player takes
// the shots, both through the same scripted finger. What they print is read back play by play.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apps/GameStart.hpp"
#include "apps/backend/GameBackend.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "platform/engine/Device.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

// One play as the run printed it: the tutorial lines before its end, and its end.
struct Play {
    std::vector<std::string> states;
    std::vector<std::string> keys;
    std::string locks;
    bool metagameBefore = false;  // the metagame loaded between the previous play's end and this one's
    bool won = false;
    int levelNumberAfter = -1;
};

struct PrintedRun {
    std::vector<Play> plays;
    std::string inputAtEnd;
};

PrintedRun ReadRun(const std::string& output) {
    PrintedRun run;
    Play current;
    std::istringstream lines(output);
    const std::regex end(R"(^autoplay: level \d+ (won|lost).*TitleLevelNumber (\d+),.*)");
    const std::regex key(R"(^tutorial: (?:dialog|popup|button \w+) key (\S+) .*)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (line == "scene loaded: metagame") current.metagameBefore = true;
        if (line.rfind("tutorial: state ", 0) == 0) current.states.push_back(line.substr(16));
        if (line.rfind("tutorial: locks ", 0) == 0 && current.locks.empty()) current.locks = line.substr(16);
        if (std::regex_match(line, m, key)) current.keys.push_back(m[1]);
        if (line.rfind("autoplay: input requests at the end ", 0) == 0) run.inputAtEnd = line.substr(36);
        if (std::regex_match(line, m, end)) {
            current.won = m[1] == "won";
            current.levelNumberAfter = std::stoi(m[2]);
            run.plays.push_back(current);
            current = Play{};
        }
    }
    return run;
}

// Sends std::cout to a string while it lives.
class CapturedOutput {
public:
    CapturedOutput() : previous_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(previous_); }
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

// Seeds the game as `--seed` does, on the reference screen, for its lifetime.
class Seeded {
public:
    explicit Seeded(int seed) : facts_(engine::Device::Facts()) {
        kq::lib::RandomExtensions::SeedShared(seed);
        kq::installers::LevelSceneSettings::seedTicks = seed;
        kq::installers::LevelSceneSettings::presentationSeed = seed;
        engine::DeviceFacts facts = facts_;
        facts.ScreenWidth = 1080;
        facts.ScreenHeight = 1920;
        engine::Device::SetFacts(facts);
    }
    ~Seeded() {
        kq::installers::LevelSceneSettings::seedTicks.reset();
        kq::installers::LevelSceneSettings::presentationSeed.reset();
        engine::Device::SetFacts(facts_);
    }

private:
    engine::DeviceFacts facts_;
};

std::string Key(const char* pattern, int level) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, level + 1);
    return text;
}

// Whether `wanted` appears in `states` in this order (other states may come between).
bool InOrder(const std::vector<std::string>& states, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const auto& state : states) {
        if (at < wanted.size() && state == wanted[at]) ++at;
    }
    return at == wanted.size();
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Plays enough for seed 5 to lose the first level, win the first four and play the fifth from
// the metagame.
constexpr int kPlays = 11;

TEST(NewPlayerRun, TheFirstLevelsTeachTheirLessonsRestartALossAndLeadToTheMetagame) {
    testing_support::TempFolder folder;
    GameStartOptions options;
    options.dataDir = folder.Path() + "/data";
    // The game's own backend hands out the content's title data (scoring, funnels), as `./play` has it.
    options.titleData = kq::apps::DefaultTitleDataFile();
    // Seed 5 loses the first level at its first play, so its restart is seen: the game's random
    // draws and the simulated player are seeded as `--seed 5` seeds them.
    Seeded seeded(5);
    options.autoplaySeed = 5;
    options.autoplayLevels = kPlays;
    int code = 0;
    std::string output;
    {
        CapturedOutput captured;
        code = RunGameStart(options);
        output = captured.Text();
    }
    ASSERT_EQ(code, 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    const PrintedRun run = ReadRun(output);
    ASSERT_FALSE(run.plays.empty());

    // Per first level (0-based): the lesson state between the shade's show and hide, and the
    // text keys its screens ask for.
    const struct {
        const char* state;
        std::vector<std::string> keys;
    } lessons[] = {
        {"AimingState", {Key("ftue_lvl_%04d_bs_dialog_01_desc", 0), Key("ftue_lvl_%04d_bs_popup_01_head", 0)}},
        {"BouncingState", {Key("ftue_lvl_%04d_bs_dialog_01_desc", 1), Key("ftue_lvl_%04d_bs_popup_01_head", 1)}},
        {"SwappingPopupState", {Key("ftue_lvl_%04d_bs_dialog_01_desc", 2), Key("ftue_lvl_%04d_bs_popup_01_head", 2)}},
        {"RescueGamemodeState", {Key("ftue_lvl_%04d_bs_dialog_01_desc", 3), Key("ftue_lvl_%04d_bs_popup_01_head", 3)}},
    };
    // The first four levels hide the power-ups, the charge and the way home; the fifth gives back
    // the charge and the way home.
    const char* const firstLevelLocks = "power-ups none, charge off, quit button hidden";
    const char* const fifthLevelLocks = "power-ups none, charge on, quit button shown";
    int level = 0;
    int lossesAtFirst = 0;
    bool metagameAfterFourth = false;
    for (size_t i = 0; i < run.plays.size(); ++i) {
        const Play& play = run.plays[i];
        SCOPED_TRACE("play " + std::to_string(i + 1) + " at level " + std::to_string(level) + ": states " +
                     Joined(play.states) + "; keys " + Joined(play.keys) + "; locks " + play.locks);
        if (level <= 3) {
            EXPECT_FALSE(play.metagameBefore) << "the metagame came before a first level";
            EXPECT_TRUE(InOrder(play.states, {"BackgroundShadeShowState", lessons[level].state, "BackgroundShadeHideState"}));
            EXPECT_EQ(play.keys, lessons[level].keys);
            EXPECT_EQ(play.locks, firstLevelLocks);
            // A lost first level is loaded again at once; a won one opens the next (the fourth
            // goes to the metagame).
            if (!play.won) {
                EXPECT_TRUE(InOrder(play.states, {"ReloadLevelState"}));
            } else if (level < 3) {
                EXPECT_TRUE(InOrder(play.states, {"LoadNextLevelState"}));
            }
        } else if (level == 4) {
            metagameAfterFourth = metagameAfterFourth || play.metagameBefore;
            EXPECT_EQ(play.locks, fifthLevelLocks);
        }
        if (play.won) {
            EXPECT_EQ(play.levelNumberAfter, level + 1);
            ++level;
        } else {
            EXPECT_EQ(play.levelNumberAfter, level);
            if (level == 0) ++lossesAtFirst;
        }
    }
    EXPECT_GT(lossesAtFirst, 0) << "the first level was never lost";
    EXPECT_GE(level, 4) << "the run ended before the fourth level was won";
    EXPECT_TRUE(metagameAfterFourth) << "winning the fourth level did not lead to the metagame";
    EXPECT_EQ(run.inputAtEnd, "ui 0, gestures 0");
}

}  // namespace
