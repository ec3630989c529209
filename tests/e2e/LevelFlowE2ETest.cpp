// Whole level runs through the composition root with a scripted finger, over the game's own
// progress and local backend: a win of the main sequence kept across processes, losses answered
// by the continue offer, a time-out while aiming and a level without a mode.
#include <gtest/gtest.h>

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelFailedSignal.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/hopper/HopperView.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/WorldLabel.hpp"
#include "level/services/IGameModeManager.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "platform/engine/Time.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/PlayerStatistic.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "presentation/scene/TimeView.hpp"
#include "presentation/scene/TimeViewManager.hpp"
#include "tests/e2e/LevelRun.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace lb = kq::lib::backend;
using kq::qb::level::LevelCompleteSignal;
using kq::qb::level::PlayerProgressService;
using kq::qb::playfab::PlayerStatisticsService;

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

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace sig = kq::lib::bubbleshooter::signals;

// The fixture's second funnel: a level the single launcher bubble cannot clear, a time-attack
// level and a level without a mode.
constexpr int kLossLevel = 0;
constexpr int kTimeAttackLevel = 1;
constexpr int kNoModeLevel = 2;

// A level of the second funnel, booted and waiting for the player.
struct ExtraLevel {
    explicit ExtraLevel(int index) {
        game.provider->funnel = "e2e_extra";
        game.provider->index = index;
        if (game.bundlesReady && game.funnelsReady) level = game.EnterLevelAndWaitForPlay();
    }
    e2e::GameProcess game;
    di::Container* level = nullptr;
};

// The loss level played to its continue offer with the policy's answer; what the run saw.
struct LosingShot : ExtraLevel {
    explicit LosingShot(bs::DesperateBuyAnswer answer) : ExtraLevel(kLossLevel) {
        if (level == nullptr) return;
        level->Resolve<bs::DesperateBuyPopupPolicy>().SetAnswer(answer);
        stackBeforeShot = e2e::StackDepth(*level);
        level->Bus().Subscribe<sig::DesperateBuyOfferedSignal>(this, [this](const sig::DesperateBuyOfferedSignal&) { ++offers; });
        level->Bus().Subscribe<sig::DesperateBuyPurchasedSignal>(this, [this](const sig::DesperateBuyPurchasedSignal&) {
            ++purchases;
            purchaseTime = engine::Time::GameTime();
        });
        level->Bus().Subscribe<sig::RetryPopupOpenedSignal>(this, [this](const sig::RetryPopupOpenedSignal&) { ++retries; });
        level->Bus().Subscribe<kq::qb::level::LevelFailedSignal>(this, [this](const kq::qb::level::LevelFailedSignal& s) {
            failedLevels.push_back(s.LevelId);
        });
        aimed = finger.AimAt(*level, {2, 1});
        shotAnswered = aimed && game.RunUntil([this] { return purchases + retries > 0; });
    }
    e2e::Finger finger;
    std::size_t stackBeforeShot = 0;
    int offers = 0;
    int purchases = 0;
    int retries = 0;
    double purchaseTime = 0.0;
    std::vector<std::string> failedLevels;
    bool aimed = false;
    bool shotAnswered = false;
};

TEST(LevelFlowE2E, ContinuingWithExtraBubblesReturnsToPlayInThePurchaseFrameWithTheStackAsBeforeTheShot) {
    LosingShot run(bs::DesperateBuyAnswer::AcceptExtraBubbles);
    ASSERT_NE(run.level, nullptr);
    ASSERT_TRUE(run.shotAnswered) << e2e::CurrentStateName(*run.level) << " offers " << run.offers;
    EXPECT_EQ(run.offers, 1);
    EXPECT_EQ(run.purchases, 1);
    // The run stopped right after the frame of the purchase: the player may already aim again.
    EXPECT_EQ(e2e::CurrentStateName(*run.level), "UserInteractionState");
    EXPECT_EQ(e2e::StackDepth(*run.level), run.stackBeforeShot);
    EXPECT_TRUE(run.failedLevels.empty());
}

TEST(LevelFlowE2E, ContinuingWithPowersReturnsToPlayThreeSecondsOfGameTimeLater) {
    LosingShot run(bs::DesperateBuyAnswer::AcceptGrulkPowers);
    ASSERT_NE(run.level, nullptr);
    ASSERT_TRUE(run.shotAnswered) << e2e::CurrentStateName(*run.level) << " offers " << run.offers;
    EXPECT_EQ(run.purchases, 1);
    EXPECT_NE(e2e::CurrentStateName(*run.level), "UserInteractionState");
    double returnedAt = 0.0;
    ASSERT_TRUE(run.game.RunUntil([&] {
        returnedAt = engine::Time::GameTime();
        return e2e::CurrentStateName(*run.level) == "UserInteractionState";
    }, 400));
    EXPECT_NEAR(returnedAt - run.purchaseTime, 3.0, 2.5 * engine::Time::FixedStep);
    EXPECT_TRUE(run.failedLevels.empty());
}

TEST(LevelFlowE2E, RefusingTheContinueFailsTheLevelAndReportsItToTheBackend) {
    LosingShot run(bs::DesperateBuyAnswer::Refuse);
    ASSERT_NE(run.level, nullptr);
    ASSERT_TRUE(run.shotAnswered) << e2e::CurrentStateName(*run.level) << " offers " << run.offers;
    EXPECT_EQ(run.purchases, 0);
    EXPECT_EQ(run.retries, 1);
    EXPECT_EQ(e2e::CurrentStateName(*run.level), "GameFailedState");
    EXPECT_EQ(run.failedLevels, std::vector<std::string>{"e2e_loss"});
    // The backend's answer to the failure replaces the statistics cache with the kept progress.
    auto& statistics = run.game.project->Container().Resolve<PlayerStatisticsService>();
    statistics.UpdateStatistics(std::vector<lb::StatisticValue>{{"TitleLevelNumber", 7, 0}});
    ASSERT_EQ(statistics.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber), 7);
    EXPECT_TRUE(run.game.RunUntil(
        [&] { return statistics.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber) == 0; }, 10));
    EXPECT_TRUE(run.game.restartReasons.empty());
}

}  // namespace

namespace {

TEST(LevelFlowE2E, ALevelWithoutAModeIsPlayedAsPopAllToAWin) {
    ExtraLevel run(kNoModeLevel);
    ASSERT_NE(run.level, nullptr);
    EXPECT_EQ(run.level->Resolve<kq::qb::bubbleshooter::IGameModeManager>().CurrentGameMode(), kq::qb::GameModeType::PopAll);
    std::vector<int> modes;
    int won = 0;
    run.level->Bus().Subscribe<sig::BubbleShooterStateChangedSignal>(&modes, [&](const sig::BubbleShooterStateChangedSignal& s) {
        modes.push_back(static_cast<int>(s.GameMode));
    });
    run.level->Bus().Subscribe<LevelCompleteSignal>(&won, [&](const LevelCompleteSignal&) { ++won; });
    e2e::Finger finger;
    ASSERT_TRUE(finger.AimAt(*run.level, {2, 1}));
    ASSERT_TRUE(run.game.RunUntil([&] { return won > 0; }));
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes, std::vector<int>(modes.size(), 0));
}

}  // namespace

namespace {

// Enters the main funnel's level `index` of the shipped content and waits until it plays; null
// (with a failure) when the content did not pack or the level never plays.
di::Container* EnterShippedLevel(e2e::GameProcess& game, int index) {
    if (!game.bundlesReady || !game.funnelsReady) {
        ADD_FAILURE() << game.packError;
        return nullptr;
    }
    game.provider->funnel = "main";
    game.provider->index = index;
    return game.EnterLevelAndWaitForPlay();
}

// The beat-the-clock level's clock stands on the platform where the player sees it: its face and
// its seconds inside the platform camera's view, low on the screen beside the launcher (not above
// the screen's top edge, nor over the board). The game's own content: the main funnel's first
// time-attack level.
TEST(LevelFlowE2E, TheTimeAttackClockStandsOnThePlatformInThePlatformCamerasView) {
    e2e::GameProcess game({.packedRoot = QB_BINARY_DIR});
    di::Container* level = EnterShippedLevel(game, 5);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Resolve<bs::IGameModeManager>().CurrentGameMode(), kq::qb::GameModeType::TimeAttack);
    auto* clocks = dynamic_cast<bs::TimeViewManager*>(&level->Resolve<bs::ITimeViewManager>());
    ASSERT_NE(clocks, nullptr);
    engine::GameObject* clock = clocks->TimeView();
    ASSERT_NE(clock, nullptr) << "the time-attack level made no clock";
    ASSERT_NE(clock->GetComponent<bs::TimeView>(), nullptr) << "the clock is the bare stand-in, not the template";
    const bs::CameraRigView* rig = level->Resolve<bs::CameraRigManager>().GetCameraRigView();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->Platform(), nullptr);
    for (const char* part : {"ClockFace", "TimeLabel"}) {
        const engine::Transform* at = clock->GetTransform().Find(part);
        ASSERT_NE(at, nullptr) << part;
        const engine::Vector3 v = rig->Platform()->WorldToViewportPoint(at->Position());
        EXPECT_GT(v.z, 0.0f) << part << " is behind the platform camera";
        EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f) << part << " is off the screen's side: viewport x " << v.x;
        EXPECT_TRUE(v.y > 0.02f && v.y < 0.35f) << part << " is not low on the screen by the launcher: viewport y " << v.y;
    }
}

// The launcher says how many bubbles are left: the count is text the bubbles camera draws on the
// launcher's base, in the middle of the screen's lower part.
TEST(LevelFlowE2E, TheLaunchersBubblesLeftAreDrawnOnTheLauncherInTheBubblesCamerasView) {
    e2e::GameProcess game({.packedRoot = QB_BINARY_DIR});
    di::Container* level = EnterShippedLevel(game, 0);
    ASSERT_NE(level, nullptr);
    auto& hopper = level->Resolve<bs::HopperManager>();
    const std::int32_t left = hopper.RemainingBubbles();
    ASSERT_GE(left, 0) << "the first level should count its bubbles";
    auto* view = dynamic_cast<bs::HopperView*>(hopper.HopperView());
    ASSERT_NE(view, nullptr) << "the launcher is the bare stand-in, not the template";
    ASSERT_NE(view->bubbleRemainingCountObject, nullptr);
    EXPECT_TRUE(view->bubbleRemainingCountObject->ActiveInHierarchy());
    auto* label = view->bubbleRemainingCountObject->GetComponent<ui::WorldLabel>();
    ASSERT_NE(label, nullptr) << "a canvas label on a scene object is never drawn";
    EXPECT_EQ(label->Text(), std::to_string(left));
    ASSERT_NE(label->Renderer(), nullptr);
    EXPECT_TRUE(label->Renderer()->Enabled());

    const bs::CameraRigView* rig = level->Resolve<bs::CameraRigManager>().GetCameraRigView();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->Bubbles(), nullptr);
    // The same camera layer as the launcher's base, so the camera that draws the launcher draws it.
    const engine::Transform* base = view->GetTransform().Find("Base");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(view->bubbleRemainingCountObject->Layer(), base->GetGameObject().Layer());
    const engine::Vector3 at = view->bubbleRemainingCountObject->GetTransform().Position();
    const engine::Vector3 v = rig->Bubbles()->WorldToViewportPoint(at);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_TRUE(v.x > 0.3f && v.x < 0.7f) << "viewport x " << v.x;
    EXPECT_TRUE(v.y > 0.05f && v.y < 0.4f) << "viewport y " << v.y;
}

}  // namespace
