// The level played by the simulated player under the instant and the full presentation: the views'
// timing and the presentation's own draws never change the game, so every shot leaves the same
// board and the play ends the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/components/Extensions.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/signals/RackResolvedSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "tests/e2e/AutoplayLevels.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
using kq::installers::LevelPresentation;

// Every resolved board of the plays, as sorted "x,y:colour" cells, seen from the project bus.
class BoardRecorder final : public di::ISignalObserver {
public:
    // The bus keeps a pointer to this object, so the recorder must be destroyed before the game
    // process. Both users declare it after their game, which gives that order.
    explicit BoardRecorder(e2e::GameProcess& game) : game_(game) { game.project->Container().Bus().SetObserver(this); }
    ~BoardRecorder() override { game_.project->Container().Bus().SetObserver(nullptr); }

    void OnSignal(di::SignalTypeId type, std::string_view, const void*) override {
        // The payload is ignored. The signal only marks the moment, and the board is read from the
        // level's own grid.
        if (type != di::SignalTypeIdOf<kq::lib::rack::signals::RackResolvedSignal>()) return;
        di::Container* level =
            game_.project->ContextOf(game_.project->Scenes().GetSceneByName(autoplay::LevelPlaySession::SCENE_NAME));
        // Without a loaded level scene there is no grid to read, so the signal adds no entry.
        if (level == nullptr) return;
        std::vector<std::string> cells;
        for (const auto& entity : level->Resolve<kq::lib::rack::HexGridService>().GetAllEntities()) {
            const auto cell = entity->OffsetPosition();
            // A bubble of colour 2 in column 3 of row 0 becomes "3,0:2".
            cells.push_back(std::to_string(cell.x) + "," + std::to_string(cell.y) + ":" +
                            std::to_string(static_cast<int>(kq::lib::rack::components::extensions::GetColor(entity))));
        }
        // Sorting makes the text independent of the order in which the grid lists its entities.
        // The order is textual, which is enough for comparing two boards.
        std::sort(cells.begin(), cells.end());
        std::string board;
        for (const auto& cell : cells) board += cell + " ";
        // An empty board is recorded too, as an empty string, so the number of entries equals the
        // number of boards resolved with a level loaded.
        boards.push_back(board);
    }

    std::vector<std::string> boards;

private:
    e2e::GameProcess& game_;
};

// Two colours mixed so that no single shot clears the board.
std::string MixedLevel() {
    e2e::InlineLevel level{"mixed", 1, {1, 2}, 12, {}};
    // Odd rows of the five-wide board hold four cells.
    const int rowZero[] = {1, 1, 2, 2, 1};
    const int rowOne[] = {2, 2, 1, 1};
    // Each bubble is colour, column, row: at x = 2 this adds {2, 2, 0}.
    for (int x = 0; x < 5; ++x) level.bubbles.push_back({rowZero[x], x, 0});
    for (int x = 0; x < 4; ++x) level.bubbles.push_back({rowOne[x], x, 1});
    level.rows = 3;
    return level.Json();
}

struct Played {
    std::vector<std::string> boards;
    std::vector<autoplay::AutoplayJobReport> reports;
};

// Each call starts a game process of its own, so the two presentations share no scene or recorder.
// The readiness check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
Played Play(LevelPresentation presentation, const std::string& jobs) {
    e2e::GameProcess game;
    EXPECT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    BoardRecorder recorder(game);
    autoplay::LevelPlayOptions options;
    options.presentation = presentation;
    Played run;
    run.reports = e2e::PlayTask(game, e2e::BotConfiguration(), {MixedLevel(), e2e::OneShotLevel()}, jobs, {}, options);
    run.boards = recorder.boards;
    return run;
}

TEST(PresentationBindings, EveryShotLeavesTheSameBoardUnderTheInstantAndTheFullPresentation) {
    // Seed 3 with two plays of the mixed level, then seed 4 with one play of the one-shot level.
    // Both runs get this same text.
    const std::string jobs = e2e::Job("mixed", 3, 2) + "," + e2e::Job("one_shot", 4, 1);
    const Played instant = Play(LevelPresentation::Instant, jobs);
    const Played full = Play(LevelPresentation::Full, jobs);

    // The level takes several shots, and the shots change the board.
    ASSERT_GE(instant.boards.size(), 4u);
    EXPECT_NE(instant.boards.front(), instant.boards.back());
    ASSERT_EQ(full.boards.size(), instant.boards.size());
    // The sizes were asserted equal above, so the index is valid in both lists.
    for (std::size_t i = 0; i < instant.boards.size(); ++i) EXPECT_EQ(full.boards[i], instant.boards[i]) << "resolution " << i;

    ASSERT_EQ(full.reports.size(), instant.reports.size());
    for (std::size_t j = 0; j < instant.reports.size(); ++j) {
        SCOPED_TRACE(instant.reports[j].Job.LevelId);
        ASSERT_EQ(full.reports[j].Plays.size(), instant.reports[j].Plays.size());
        for (std::size_t p = 0; p < instant.reports[j].Plays.size(); ++p) {
            const auto& a = instant.reports[j].Plays[p];
            const auto& b = full.reports[j].Plays[p];
            EXPECT_EQ(a.Failure, "");
            EXPECT_EQ(b.Failure, "");
            // Checked apart from the comparison below, since two plays that both failed to end
            // would otherwise agree.
            EXPECT_NE(a.End, autoplay::AutoplayPlayEnd::None);
            EXPECT_EQ(b.End, a.End);
            EXPECT_EQ(b.Score, a.Score);
            EXPECT_EQ(b.Result.UsedBubbles, a.Result.UsedBubbles);
        }
    }
}

TEST(PresentationBindings, TheRunnersPicturesAreOneAfterEveryResolvedShotAndOneAtEachPlaysEnd) {
    e2e::GameProcess game;
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    BoardRecorder recorder(game);
    autoplay::LevelPlayOptions options;
    options.presentation = LevelPresentation::Full;
    options.screenshotsDir = game.folder.Path() + "/shots";
    std::vector<std::size_t> resolvedAtEnd;
    // The callback stores the running total of boards at each play's end, not the count of that
    // play. Three boards in the first play and one in the second give 3, 4.
    const auto reports = e2e::PlayTask(game, e2e::BotConfiguration(), {MixedLevel(), e2e::OneShotLevel()},
                                       e2e::Job("mixed", 3, 1) + "," + e2e::Job("one_shot", 4, 1),
                                       [&](const autoplay::AutoplayPlayOutcome&) { resolvedAtEnd.push_back(recorder.boards.size()); },
                                       options);
    ASSERT_EQ(reports.size(), 2u);
    ASSERT_EQ(resolvedAtEnd.size(), 2u);
    // The names of the pictures each play should leave: one per resolved board, then its end.
    std::vector<std::string> expected;
    std::size_t resolved = 0;
    for (std::size_t play = 0; play < resolvedAtEnd.size(); ++play) {
        char name[64];
        // The board count runs on across plays while the shot number restarts at 1. Totals of 3
        // and 4 give shots 001 to 003 for play 1 and shot 001 for play 2.
        for (std::size_t shot = 1; resolved < resolvedAtEnd[play]; ++shot, ++resolved) {
            std::snprintf(name, sizeof name, "play_%04zu_shot_%03zu.png", play + 1, shot);
            expected.push_back(name);
        }
        std::snprintf(name, sizeof name, "play_%04zu_end.png", play + 1);
        expected.push_back(name);
    }
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(options.screenshotsDir)) {
        written.push_back(entry.path().filename().string());
        // A PNG file of the device's frame.
        std::ifstream file(entry.path(), std::ios::binary);
        // A PNG signature holds the letters "PNG" from its second byte. The zeroed buffer makes a
        // file that is too short fail the comparison.
        char magic[8] = {};
        file.read(magic, sizeof magic);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << entry.path();
    }
    // Directory iteration has no specified order, so both lists are sorted before they are
    // compared.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    // Two of the names are the plays' ends, so this demands at least three resolved boards.
    EXPECT_GE(expected.size(), 5u);
    EXPECT_EQ(written, expected);
}

}  // namespace
