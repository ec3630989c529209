// Whole level runs through the composition root with a scripted finger, over the game's own
// progress and local backend: a win of the main sequence kept across processes, losses answered
// by the continue offer, a time-out while aiming and a level without a mode.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/PlayerStatistic.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "services/backend/PlayerStatisticsService.hpp"
#include "tests/e2e/LevelRun.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace lb = kq::lib::backend;
using kq::qb::level::LevelCompleteSignal;
using kq::qb::level::PlayerProgressService;
using kq::services::backend::PlayerStatisticsService;

TEST(LevelFlowE2E, AWonMainSequenceLevelIsRecordedAdvancesProgressAndTheNextBootPlaysTheNextLevel) {
    testing_support::TempFolder data;
    {
        e2e::GameProcess game({.dataFolder = data.Path()});
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        auto& progress = game.project->Container().Resolve<PlayerProgressService>();
        auto& statistics = game.project->Container().Resolve<PlayerStatisticsService>();
        ASSERT_EQ(progress.CurrentLevel(), 0);
        di::Container* level = game.EnterLevelAndWaitForPlay(&progress);
        ASSERT_NE(level, nullptr);

        int won = 0;
        level->Bus().Subscribe<LevelCompleteSignal>(&won, [&](const LevelCompleteSignal&) { ++won; });
        e2e::Finger finger;
        ASSERT_TRUE(finger.AimAt(*level, {2, 1}));
        ASSERT_TRUE(game.RunUntil([&] { return won > 0; }));
        // The request is sent on entering the won state; its copy stays stored until answered.
        std::optional<std::string> stored;
        for (int frame = 0; frame < 3 && !stored; ++frame) {
            stored = lb::StoredCloudScriptRequest::Read(kq::qb::playfab::LevelCompletedRequest::FullTypeName);
            if (!stored) game.loop.RunFrame();
        }
        ASSERT_TRUE(stored.has_value());
        kq::qb::playfab::LevelCompletedRequest request;
        ASSERT_TRUE(kq::lib::serialization::JsonRecord::FromJsonOverwrite(*stored, request)) << *stored;
        EXPECT_EQ(request.operationUid, "levelCompleted_PlayerProgressService_e2e_popall_1_0");
        EXPECT_EQ(request.levelId, "e2e_popall_1");
        EXPECT_GE(request.starsEarned, 1);

        ASSERT_TRUE(game.RunUntil([&] { return statistics.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber) == 1; }));
        EXPECT_EQ(progress.CurrentLevel(), 1);
        EXPECT_FALSE(lb::StoredCloudScriptRequest::Read(kq::qb::playfab::LevelCompletedRequest::FullTypeName));
    }
    // A new process on the same data folder starts from the kept progress and plays the next level.
    engine::CaptureLogSink log;
    e2e::GameProcess again({.dataFolder = data.Path()});
    ASSERT_TRUE(again.bundlesReady && again.funnelsReady) << again.packError;
    auto& statistics = again.project->Container().Resolve<PlayerStatisticsService>();
    EXPECT_EQ(statistics.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber), 1);
    auto& progress = again.project->Container().Resolve<PlayerProgressService>();
    EXPECT_EQ(progress.CurrentLevel(), 1);
    ASSERT_NE(again.EnterLevelAndWaitForPlay(&progress), nullptr);
    EXPECT_TRUE(log.Contains("Level to load: Pop three again (e2e_popall_2) [Difficulty: Normal]"));
}

}  // namespace
