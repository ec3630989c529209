// The bootstrap's manager in a bootstrap context chained to a project context that holds the
// start-up service, with scripted members for the eight steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "foundation/startup/ParallelInitGroup.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Log.hpp"
#include "tests/foundation/ScriptedOrderedItem.hpp"

namespace kq::qb::bootstrap {
namespace {

using lib::startup::OrderedInitItemLoadedSignal;
using lib::startup::OrderedInitStatusSignal;
using lib::startup::OrderedItemService;
using lib::startup::OrderedResetStatusSignal;
using lib::startup::ParallelInitGroup;
using test_support::ScriptedInitItem;
using test_support::ScriptedReinitItem;
using test_support::ScriptedResetItem;

// A member that is reset and re-initialised too.
class ResetReinitItem : public ScriptedResetItem, public lib::startup::IOrderedReinitItem {
public:
    using ScriptedResetItem::ScriptedResetItem;
};

// Records what the manager asks of the rest of the game, in order.
class RecordingEnvironment final : public IBootstrapEnvironment {
public:
    void ApplyProcessSettings() override { calls.push_back("settings"); }
    void HideLoadingScreen() override { calls.push_back("hide loading screen"); }
    void ResetConfigs() override { calls.push_back("reset configs"); }
    // Answers the key itself as the phrase and notes it, so a test can check which phrases were
    // asked for and in what order.
    std::string GetPhrase(const std::string& key) override {
        phraseKeys.push_back(key);
        return key;
    }
    void SetupSwipeConfiguration() override { calls.push_back("swipe"); }
    // Answers a question and is not recorded in calls; a test sets appStartActive to choose the
    // answer.
    bool AppStartIsActive() override { return appStartActive; }
    void SetupEnvironment() override { calls.push_back("tutorial start"); }
    void InitializeSchedulables() override { calls.push_back("schedulables"); }
    void InitializeNotifications() override { calls.push_back("notifications"); }
    void ReportResetFailure(const std::string& message) override { calls.push_back("reset failed: " + message); }

    std::vector<std::string> calls;
    std::vector<std::string> phraseKeys;
    bool appStartActive = true;
};

// Makes a member that succeeds as soon as it is started or reset. reportAtOnce has three states:
// an empty string reports success, a text reports failure with that message, and no value makes
// the member wait for Succeed.
template <class T>
std::shared_ptr<T> Member(const std::string& name) {
    auto item = std::make_shared<T>(name);
    item->reportAtOnce = "";
    return item;
}

// The calls that finish a start, in their required order. The tutorial start is among them because
// appStartActive is true by default.
const std::vector<std::string> kCompletion = {"swipe", "tutorial start", "schedulables", "notifications"};

// The project container and its start-up service last for the whole test, while each
// EnterBootstrap replaces the bootstrap container. That mirrors a scene reload: the manager is
// new, but the members, the service and the static list of remaining steps carry over.
class BootstrapSceneManagerTest : public ::testing::Test {
protected:
    BootstrapSceneManagerTest() {
        // The list of steps still to run is static, so one left by an earlier test would turn this
        // test's first entry into a reload.
        BootstrapSceneManager::ForgetAppStart();
        auto& bus = project_.Bus();
        bus.DeclareSignal<OrderedInitStatusSignal>();
        bus.DeclareSignal<OrderedResetStatusSignal>();
        bus.DeclareSignal<OrderedInitItemLoadedSignal>();
        project_.BindInterfacesAndSelfTo<OrderedItemService>().AsSingle();
        project_.Bind<BootstrapStepItems>().FromInstance(items_);
        project_.Bind<IBootstrapEnvironment>().FromInstance(environment_);
        project_.Start();
        // Keeps the progress of a running start only; errors and the final completion are left
        // out, so a finished run adds no closing 100 to the list.
        bus.Subscribe<OrderedInitStatusSignal>(this, [this](const OrderedInitStatusSignal& s) {
            if (!s.HasError() && !s.IsLoadingCompleted()) percentages_.push_back(s.PercentageProgress());
        });

        // The steps are filled in before a test enters the bootstrap, which is when a manager is
        // created. Steps 1, 2 and 5 are single members, the other five are groups.
        items_.AssetBundleDownloadService = downloader;
        items_.AssetBundleService = bundles;
        items_.Step3 = {audio, localisation, collection};
        items_.Step4 = {playFab, toasters, legal};
        items_.PlayerAccountService = account;
        items_.Step6 = {playerInit, rewardChests, timeProvider, funnels, chapters};
        items_.Step7 = {dailyQuests, teamOnline, lives, inventory, helpshift};
        items_.Step8 = {shop, village};
    }
    // The manager goes before the static list is cleared, so the next test starts as a first
    // launch.
    ~BootstrapSceneManagerTest() override {
        EndBootstrap();
        BootstrapSceneManager::ForgetAppStart();
    }

    // Enters the bootstrap scene: a new bootstrap context whose manager initialises at its start.
    BootstrapSceneManager& EnterBootstrap() {
        // The old context ends before the new one is built, so two managers are not alive
        // together.
        EndBootstrap();
        bootstrap_ = std::make_unique<di::Container>(project_);
        bootstrap_->BindInterfacesAndSelfTo<BootstrapSceneManager>().AsSingle();
        bootstrap_->Start();
        return bootstrap_->Resolve<BootstrapSceneManager>();
    }
    void EndBootstrap() {
        // End comes before the container is destroyed. Does nothing when no bootstrap has been
        // entered, so it can be called at any point.
        if (bootstrap_) bootstrap_->End();
        bootstrap_.reset();
    }
    OrderedItemService& Service() { return project_.Resolve<OrderedItemService>(); }
    // Ticks the start-up service (the progress announcements) for a few frames.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) project_.Tick();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(environment_.calls.begin(), environment_.calls.end(), call));
    }
    // The members of a step that is a group, or an empty list for a single-member step, where the
    // cast gives null.
    static std::vector<std::shared_ptr<lib::startup::IOrderedInitItem>> Members(const BootstrapSceneManager::Item& step) {
        auto group = std::dynamic_pointer_cast<ParallelInitGroup>(step);
        return group ? group->Items() : std::vector<std::shared_ptr<lib::startup::IOrderedInitItem>>{};
    }

    // The type of a member decides which runs include it: ScriptedInitItem takes part in the first
    // start alone, ScriptedReinitItem also in the re-init run, and ResetReinitItem in the reset
    // run as well.
    std::shared_ptr<ScriptedReinitItem> downloader = Member<ScriptedReinitItem>("Downloading");
    std::shared_ptr<ResetReinitItem> bundles = Member<ResetReinitItem>("Loading bundles");
    std::shared_ptr<ResetReinitItem> audio = Member<ResetReinitItem>("audio");
    std::shared_ptr<ResetReinitItem> localisation = Member<ResetReinitItem>("localisation");
    std::shared_ptr<ResetReinitItem> collection = Member<ResetReinitItem>("collection");
    std::shared_ptr<ResetReinitItem> playFab = Member<ResetReinitItem>("backend");
    std::shared_ptr<ResetReinitItem> toasters = Member<ResetReinitItem>("toasters");
    std::shared_ptr<ResetReinitItem> legal = Member<ResetReinitItem>("Processing legal notice");
    std::shared_ptr<ScriptedReinitItem> account = Member<ScriptedReinitItem>("Logging in");
    std::shared_ptr<ScriptedReinitItem> playerInit = Member<ScriptedReinitItem>("player");
    std::shared_ptr<ScriptedInitItem> rewardChests = Member<ScriptedInitItem>("Configuring Reward Service");
    std::shared_ptr<ScriptedInitItem> timeProvider = Member<ScriptedInitItem>("time");
    std::shared_ptr<ScriptedInitItem> funnels = Member<ScriptedInitItem>("funnels");
    std::shared_ptr<ResetReinitItem> chapters = Member<ResetReinitItem>("Loading chapters");
    std::shared_ptr<ScriptedReinitItem> dailyQuests = Member<ScriptedReinitItem>("quests");
    std::shared_ptr<ResetReinitItem> teamOnline = Member<ResetReinitItem>("team");
    std::shared_ptr<ResetReinitItem> lives = Member<ResetReinitItem>("Calculating lives");
    std::shared_ptr<ResetReinitItem> inventory = Member<ResetReinitItem>("inventory");
    std::shared_ptr<ScriptedInitItem> helpshift = Member<ScriptedInitItem>("Preparing Helpshift");
    std::shared_ptr<ScriptedReinitItem> shop = Member<ScriptedReinitItem>("shop");
    std::shared_ptr<ScriptedInitItem> village = Member<ScriptedInitItem>("village");

    engine::CaptureLogSink log_;
    BootstrapStepItems items_;
    RecordingEnvironment environment_;
    di::Container project_;
    // Declared after project_, its parent, so it is destroyed first even if it has not been ended.
    std::unique_ptr<di::Container> bootstrap_;
    std::vector<float> percentages_;
};

TEST_F(BootstrapSceneManagerTest, AFirstLaunchRunsTheEightStepsThenFinishesTheAppStartInOrder) {
    downloader->reportAtOnce.reset();  // step 1 reports when told, so progress can be watched
    EnterBootstrap();
    ASSERT_TRUE(BootstrapSceneManager::ItemsToInitializeOnAppStart().has_value());
    // Step 1 is still waiting, so all eight steps remain on the list.
    EXPECT_EQ(BootstrapSceneManager::ItemsToInitializeOnAppStart()->size(), 8u);
    // The loading screen is hidden during the entry itself and does not wait for the steps.
    EXPECT_EQ(environment_.calls, (std::vector<std::string>{"settings", "hide loading screen"}));
    Tick();
    // The other members report at once, so this one success carries the run through steps 2 to 8.
    downloader->Succeed();
    Tick();
    EXPECT_TRUE(BootstrapSceneManager::ItemsToInitializeOnAppStart()->empty());
    // The first two calls, checked above, are skipped.
    EXPECT_EQ(std::vector<std::string>(environment_.calls.begin() + 2, environment_.calls.end()), kCompletion);
    EXPECT_EQ(environment_.phraseKeys, std::vector<std::string>(std::begin(BootstrapSceneManager::DURATION_KEYS),
                                                                std::end(BootstrapSceneManager::DURATION_KEYS)));
    // The one value comes from the tick while step 1 waited. By the second tick the run was
    // complete, and completion is not collected.
    EXPECT_EQ(percentages_, (std::vector<float>{0.0f}));
    EXPECT_EQ(rewardChests->starts, 1);

    // The completion ends the manager's start-up subscriptions: a stray completion does nothing.
    project_.Bus().Fire(OrderedInitStatusSignal(100.0f, "", true, false));
    EXPECT_EQ(Count("notifications"), 1);
}

// Steps 1 to 4 succeed and leave the list; step 5 fails and stays on it with steps 6 to 8. The
// next entry takes up that shorter list, so progress is shared among four steps instead of eight.
TEST_F(BootstrapSceneManagerTest, AFailedStepFiveLeavesFourStepsThatAReloadRunsAtTwentyFivePointsWithFullGroups) {
    account->reportAtOnce = "Login failed";
    EnterBootstrap();
    // A copy, because the second entry empties the static list and the groups are examined after
    // that.
    const auto firstEntry = *BootstrapSceneManager::ItemsToInitializeOnAppStart();
    ASSERT_EQ(firstEntry.size(), 4u);
    EXPECT_EQ(firstEntry[0], BootstrapSceneManager::Item(account));
    EXPECT_EQ(Count("notifications"), 0);
    EXPECT_EQ(Count("hide loading screen"), 1);

    account->reportAtOnce.reset();
    rewardChests->reportAtOnce.reset();  // step 6 waits, so the progress after step 5 shows
    // Drops whatever the first entry announced, so the list holds the second entry's progress
    // alone.
    percentages_.clear();
    EnterBootstrap();
    EXPECT_EQ(downloader->starts, 1) << "steps that succeeded do not run again";
    EXPECT_EQ(account->starts, 2);
    // Announces 0 while the account waits; the tick after its success announces 45.
    Tick();
    account->Succeed();
    Tick();
    rewardChests->Succeed();
    Tick();
    // 25 points a step: step 5 done, and four of the five members of step 6 (20 of its 25).
    EXPECT_EQ(percentages_, (std::vector<float>{0.0f, 45.0f}));
    // One start in total: the first entry stopped at step 5, before this member's group was
    // reached.
    EXPECT_EQ(rewardChests->starts, 1);
    EXPECT_EQ(helpshift->starts, 1) << "a group of the first entry keeps all its members";
    EXPECT_EQ(Members(firstEntry[1]).size(), 5u);
    EXPECT_TRUE(BootstrapSceneManager::ItemsToInitializeOnAppStart()->empty());
    EXPECT_EQ(Count("notifications"), 1);
}

// With an empty list left by a complete start, a new entry first resets and then re-initialises.
// The six reset items are steps 2, 3, 4, 6, 7 and 8; steps 1 and 5 are single members without a
// reset.
TEST_F(BootstrapSceneManagerTest, AReentryAfterACompleteStartResetsSixItemsThenReinitialisesEightSteps) {
    EnterBootstrap();
    ASSERT_EQ(Count("notifications"), 1);
    environment_.calls.clear();

    // With no value set, chapters waits in the reset run and again in the re-init run, so it has
    // to be told twice.
    chapters->reportAtOnce.reset();  // the reset run waits in step 6
    auto& manager = EnterBootstrap();
    // The configs are reset ahead of the members, and the screen is hidden although the reset run
    // is still waiting.
    EXPECT_EQ(environment_.calls, (std::vector<std::string>{"settings", "reset configs", "hide loading screen"}));
    EXPECT_EQ(bundles->resets, 1);
    for (const auto& member : {audio, localisation, collection, playFab, toasters, legal}) EXPECT_EQ(member->resets, 1);
    EXPECT_EQ(chapters->resets, 1);
    EXPECT_EQ(teamOnline->resets, 0) << "step 7 waits for step 6";
    // The one start counted here is from the first entry.
    EXPECT_EQ(playerInit->starts, 1) << "nothing is re-initialised before the reset run has ended";

    chapters->Succeed();  // the reset of step 6; steps 7 and 8 follow, 8 at once (no reset member)
    EXPECT_EQ(teamOnline->resets, 1);
    EXPECT_EQ(lives->resets, 1);
    EXPECT_EQ(inventory->resets, 1);
    // The end of the reset run has started the re-init run without a tick, and that run has
    // already reached step 6, where chapters waits again.
    chapters->Succeed();  // now in the re-init run
    Tick();

    const auto& reinit = manager.ItemsToReinitialize();
    ASSERT_EQ(reinit.size(), 8u);
    // Single-member steps are passed on as the same object, not wrapped in a group.
    EXPECT_EQ(reinit[0], BootstrapSceneManager::Item(downloader));
    EXPECT_EQ(reinit[4], BootstrapSceneManager::Item(account));
    using Items = std::vector<std::shared_ptr<lib::startup::IOrderedInitItem>>;
    // Groups are rebuilt with the members that can be re-initialised, in their old order. Step 6
    // goes from five members to two, as the reward chests, the time provider and the funnels take
    // part in the first start alone.
    EXPECT_EQ(Members(reinit[5]), (Items{playerInit, chapters}));
    EXPECT_EQ(Members(reinit[6]), (Items{dailyQuests, teamOnline, lives, inventory}));
    EXPECT_EQ(Members(reinit[7]), (Items{shop}));
    EXPECT_EQ(Members(reinit[2]).size(), 3u);
    EXPECT_EQ(downloader->starts, 2);
    EXPECT_EQ(playerInit->starts, 2);
    // These three are left out of the re-init run, so their count stays at the first entry's one
    // start.
    EXPECT_EQ(rewardChests->starts, 1);
    EXPECT_EQ(helpshift->starts, 1);
    EXPECT_EQ(village->starts, 1);
    // Skips the three calls made on entry; the completion is the same as after a first launch.
    EXPECT_EQ(std::vector<std::string>(environment_.calls.begin() + 3, environment_.calls.end()), kCompletion);
}

TEST_F(BootstrapSceneManagerTest, TheTutorialStartRunsOnlyWhileTheFirstLevelsStartIsActive) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        // Without this the second round would find a completed start and go through reset and
        // re-init instead of a first launch.
        BootstrapSceneManager::ForgetAppStart();
        environment_.calls.clear();
        environment_.appStartActive = active;
        EnterBootstrap();
        EXPECT_EQ(Count("tutorial start"), active ? 1 : 0);
        // The rest of the completion does not depend on the tutorial start.
        EXPECT_EQ(Count("schedulables"), 1);
    }
}

// A failure inside the entry must not skip the hiding, or the player would be left with the
// loading screen. The failed step stays on the list, so all eight remain.
TEST_F(BootstrapSceneManagerTest, TheLoadingScreenIsHiddenAlsoWhenTheFirstStepFailsAtOnce) {
    downloader->reportAtOnce = "Asset bundles list load error";
    EnterBootstrap();
    EXPECT_EQ(environment_.calls, (std::vector<std::string>{"settings", "hide loading screen"}));
    EXPECT_EQ(BootstrapSceneManager::ItemsToInitializeOnAppStart()->size(), 8u);
}

// The start-up service belongs to the project container and keeps running when the bootstrap
// context is replaced. The second manager's own start is refused, yet it hears the completion of
// the run begun by the first.
TEST_F(BootstrapSceneManagerTest, ARestartDuringARunningStartIsRefusedAndTheRunningOneFinishesForTheNewManager) {
    downloader->reportAtOnce.reset();
    EnterBootstrap();
    EnterBootstrap();  // the bootstrap scene reloaded from inside step 1
    EXPECT_TRUE(log_.Contains("already in progress", engine::LogLevel::Error));
    EXPECT_EQ(downloader->starts, 1);
    // Once per entry, the refused one included.
    EXPECT_EQ(Count("hide loading screen"), 2);
    // No tick follows: the completion reaches the manager within this call.
    downloader->Succeed();
    EXPECT_TRUE(BootstrapSceneManager::ItemsToInitializeOnAppStart()->empty());
    EXPECT_EQ(Count("notifications"), 1) << "only the new manager finishes the start";
}

TEST_F(BootstrapSceneManagerTest, AFailedResetEndsTheEntryOffersTheRestartAndTheRestartTriesTheResetAgain) {
    EnterBootstrap();
    environment_.calls.clear();
    // Set after the first entry has completed, so it is the reset in the second entry that fails,
    // at step 6.
    chapters->reportAtOnce = "Chapters reset failed";
    EnterBootstrap();
    // The failure is reported before the screen is hidden, because chapters fails at once while
    // the entry is still running.
    EXPECT_EQ(environment_.calls, (std::vector<std::string>{"settings", "reset configs",
                                                            "reset failed: Chapters reset failed",
                                                            "hide loading screen"}));
    // Step 7 comes after the failed step, so its members are not reset.
    EXPECT_EQ(teamOnline->resets, 0);
    EXPECT_EQ(downloader->starts, 1) << "no re-init after a failed reset";

    chapters->reportAtOnce = "";
    environment_.calls.clear();
    EnterBootstrap();
    // One failed reset and one that succeeded: the restart goes through the reset run again
    // instead of moving on to the re-init.
    EXPECT_EQ(chapters->resets, 2);
    // The first launch and the re-init of this entry; the entry with the failed reset added none.
    EXPECT_EQ(downloader->starts, 2);
    // The range leaves out the first two calls and the last one. All members report at once here,
    // so the whole run ends inside the entry and the hide comes last, unlike in a run that has to
    // wait.
    EXPECT_EQ(std::vector<std::string>(environment_.calls.begin() + 2, environment_.calls.end() - 1), kCompletion)
        << "reset configs, the run, then the completion before the hide";
}

}  // namespace
}  // namespace kq::qb::bootstrap
