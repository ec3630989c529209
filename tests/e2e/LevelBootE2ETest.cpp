// The level scene booted through the composition root over the fixture content: a level of the
// fixture funnel boots into its intro with the start-up's announcements, and a level that cannot
// be read fails the boot, shown with the restart popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/backend/ILivesService.hpp"
#include "foundation/fsm/IState.hpp"
#include "apps/installers/SceneContextInstallers.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "level/boot/BubbleShooterInitService.hpp"
#include "level/boot/BubbleShooterSceneManager.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/states/StateMachineManager.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/UiQuery.hpp"
#include "apps/standins/MetagamePanels.hpp"
#include "level/input/InputManager.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "ui/hud/ChapterProgressView.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

using kq::lib::bubbleshooter::signals::BubbleShooterStateChangedSignal;
namespace bs = kq::qb::bubbleshooter;

std::string ShortName(const kq::lib::fsm::IState* state) { return e2e::StateShortName(state); }

// The metagame's storyboard and the screens it makes.
e2e::ProcessOptions MetagameOptions() {
    e2e::ProcessOptions options;
    for (const char* name : {"MetagameStoryboard", "MetaEmptyScreen", "MetagameScreen", "MetagamePanel",
                             "VillagePanel", "StandInScreen"}) {
        options.gameContent.push_back(std::string("commons_ui_scenes/") + name + ".json");
    }
    return options;
}

// Opens the metagame on the fixture funnel and runs frames until an object of that name is shown
// (and, with `interactable`, takes taps); null when none comes within 240 frames.
engine::GameObject* OpenMetagameUntilShown(e2e::GameProcess& game, const char* name, bool interactable) {
    game.project->Container().Resolve<kq::qb::level::LevelSelectionService>().ProgressProvider(game.provider.get());
    game.project->Scenes().LoadScene("metagame");
    for (int frame = 0; frame < 240; ++frame) {
        game.loop.RunFrame();
        for (engine::GameObject* found : ui::UiQuery::FindByName(name)) {
            if (ui::UiQuery::IsShown(*found) && (!interactable || ui::UiQuery::IsInteractable(*found))) return found;
        }
    }
    return nullptr;
}

TEST(LevelBootE2E, TheFixtureContentIsPackedAndLoaded) {
    e2e::GameProcess game;
    ASSERT_EQ(game.packError, "");
    EXPECT_TRUE(game.bundlesReady);
    EXPECT_TRUE(game.funnelsReady);
    EXPECT_NE(game.provider->CurrentLevelModel(), nullptr);
}

TEST(LevelBootE2E, AFunnelLevelBootsWithTheTransitionsAnnouncedInnermostFirstAndWaitsForThePlayer) {
    engine::CaptureLogSink log;
    e2e::GameProcess game;
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    std::vector<std::string> announced;
    int key = 0;
    // The boot starts a frame after the level context: listen from the first frame it exists.
    game.project->Container().Resolve<kq::qb::level::LevelSelectionService>().ProgressProvider(game.provider.get());
    // As the game enters it: behind the loading screen, which the level hides once it is set up.
    game.project->Container().Resolve<kq::lib::scenes::ILoadingScreen>().ShowLoadingScreen([] {});
    game.project->Scenes().LoadScene("bubbleshooter");
    di::Container* level = nullptr;
    bool bootedBeforeListening = false;
    for (int frame = 0; frame < 30 && level == nullptr; ++frame) {
        game.loop.RunFrame();
        level = game.Level();
        if (level == nullptr) continue;
        bootedBeforeListening = level->Resolve<bs::BubbleShooterInitService>().StateMachine() != nullptr;
        level->Bus().Subscribe<BubbleShooterStateChangedSignal>(&key, [&](const BubbleShooterStateChangedSignal& s) {
            announced.push_back(ShortName(s.FromState) + " -> " + ShortName(s.ToState) + " " +
                                std::to_string(static_cast<int>(s.GameMode)));
        });
    }
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(bootedBeforeListening);
    game.loop.RunFrames(60);
    ASSERT_GE(announced.size(), 3u) << (announced.empty() ? "" : announced.back());
    const std::vector<std::string> triple(announced.begin(), announced.begin() + 3);
    EXPECT_EQ(triple, (std::vector<std::string>{"RackViewInitializationState -> LoadingScreenHidingState 1",
                                                "RackConstructionState -> RackViewInitializationState 1",
                                                " -> LoadingScreenHidingState 1"}));
    // The intro then runs on its own and the level waits for the player.
    auto* machine = level->Resolve<bs::StateMachineManager>().StateMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(ShortName(machine->CurrentState()), "UserInteractionState");
    EXPECT_FALSE(game.project->Container().Resolve<kq::lib::scenes::ILoadingScreen>().IsShown());
    auto& boot = level->Resolve<bs::BubbleShooterInitService>();
    EXPECT_EQ(boot.LoadingProgress(), 1.0f);
    EXPECT_EQ(level->Resolve<bs::BubbleShooterSceneManager>().BootError(), "");
    EXPECT_TRUE(game.restartReasons.empty());
    EXPECT_TRUE(log.Contains("Level to load: Pop three (e2e_popall_1) [Difficulty: Normal]"));
}

TEST(LevelBootE2E, AMissingLevelFailsTheBootAndShowsTheRestartPopupWithTheReason) {
    engine::CaptureLogSink log;
    e2e::GameProcess game({.leaveOut = {"e2e_popall_1"}});
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    game.EnterLevel();
    ASSERT_NE(game.Level(), nullptr);
    EXPECT_EQ(game.restartReasons, std::vector<std::string>{"Invalid level model, could not load."});
    EXPECT_EQ(game.Level()->Resolve<bs::BubbleShooterInitService>().LoadingProgress(), 0.0f);
    EXPECT_TRUE(log.Contains("the level could not start: Invalid level model, could not load.", engine::LogLevel::Error));
}

}  // namespace

namespace {

// The metagame's main screen opens on the Village; its play button opens the pregame screen, whose
// play button spends a life on the local backend and plays the main sequence's current level: a
// new player's first level of the standard funnel.
TEST(LevelBootE2E, TheVillagePlayButtonPlaysTheMainSequencesCurrentLevel) {
    engine::CaptureLogSink log;
    e2e::ProcessOptions options = MetagameOptions();
    options.gameContent.push_back("commons_ui/PregameScreen.json");
    e2e::GameProcess game(options);
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    auto& selection = game.project->Container().Resolve<kq::qb::level::LevelSelectionService>();
    selection.ProgressProvider(game.provider.get());
    game.project->Scenes().LoadScene("metagame");
    engine::GameObject* play = nullptr;
    for (int frame = 0; frame < 240 && play == nullptr; ++frame) {
        game.loop.RunFrame();
        for (engine::GameObject* button : ui::UiQuery::FindByName("Play")) {
            if (ui::UiQuery::IsShown(*button) && ui::UiQuery::IsInteractable(*button)) play = button;
        }
    }
    ASSERT_NE(play, nullptr) << "the Village's play button is shown";
    EXPECT_EQ(game.Level(), nullptr) << "nothing starts a level before the tap";
    // A life to play with (the fixture process does not load the lives record).
    game.project->Container().Resolve<kq::lib::backend::ILivesService>().UpdateLivesData({5, 5, 0, 0, 0});
    input::ScriptedTouchSource tap;
    tap.Tap(0, ui::UiQuery::PathOf(*play));
    auto* touch = input::TouchInput::Instance();
    ASSERT_NE(touch, nullptr);
    touch->SetSource(&tap);
    game.loop.RunFrames(90);
    EXPECT_EQ(game.Level(), nullptr) << "the pregame screen comes first";
    // The pregame screen's own play button (a character is chosen when it appears).
    engine::GameObject* pregamePlay = nullptr;
    for (int frame = 0; frame < 120 && pregamePlay == nullptr; ++frame) {
        for (engine::GameObject* button : ui::UiQuery::FindByName("Play")) {
            if (button != play && ui::UiQuery::IsShown(*button) && ui::UiQuery::IsInteractable(*button)) pregamePlay = button;
        }
        if (pregamePlay == nullptr) game.loop.RunFrame();
    }
    ASSERT_NE(pregamePlay, nullptr) << "the pregame screen's play button is shown and on";
    tap.Tap(tap.NextFrame(), ui::UiQuery::PathOf(*pregamePlay));
    game.loop.RunFrames(120);
    touch->SetSource(nullptr);
    EXPECT_EQ(selection.ProgressProvider(),
              static_cast<kq::qb::level::IFunnelProgressProvider*>(
                  &game.project->Container().Resolve<kq::qb::level::PlayerProgressService>()));
    di::Container* level = game.Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Resolve<bs::BubbleShooterInitService>().LoadingProgress(), 1.0f);
    EXPECT_TRUE(game.restartReasons.empty());
    EXPECT_TRUE(log.Contains("Level to load: Pop three (e2e_popall_1) [Difficulty: Normal]"));
}

// The Village panel places the chapter character's bar (the HUD's chapter bar template, its view
// made and injected from the game's scene classes) on the panel when the metagame opens.
TEST(LevelBootE2E, TheVillagePanelShowsTheChapterBar) {
    engine::CaptureLogSink log;
    e2e::ProcessOptions options = MetagameOptions();
    options.gameContent.push_back("commons_ui/HudChapterBar.json");
    e2e::GameProcess game(options);
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    engine::GameObject* bar = OpenMetagameUntilShown(game, "ChapterBar", false);
    ASSERT_NE(bar, nullptr) << "the chapter bar is shown";
    EXPECT_NE(bar->GetComponent<qb::ui::metagame::ChapterProgressView>(), nullptr);
    const engine::Transform* parent = bar->GetTransform().Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent->GetGameObject().GetComponent<qb::ui::metagame::IVillagePanel>(), nullptr)
        << "the bar sits on the Village panel";
    EXPECT_FALSE(log.Contains("could not be made"));
}

// A collection event with its first reward step still to claim, as the Challenges panel reads it.
class FixtureEvent final : public qb::ui::metagame::ICollectionEventData {
public:
    qb::ui::metagame::CollectibleKind CollectibleType() const override { return {}; }
    const std::vector<qb::ui::metagame::CollectionEventReward>& Rewards() const override { return rewards_; }
    int CurrentRewardIndex() const override { return 0; }
    int CollectiblesCount() const override { return 2; }
    bool HasReachedFunnelEnd() const override { return false; }

private:
    std::vector<qb::ui::metagame::CollectionEventReward> rewards_{{"reward_a", 5}, {"reward_b", 10}};
};

// While a collection event runs the Challenges panel builds its return sequence into a machine
// bound to the main screen; moving to the panel starts it and the chain runs to its exit state with
// every input lock given back. Without an event the panel builds none.
TEST(LevelBootE2E, TheChallengesPanelPlaysTheRunningEventsReturnSequence) {
    // The metagame tutorial locks the Challenges button below the events' unlock level; this case
    // is about the panel's chain, so it plays without the tutorial.
    const bool tutorial = kq::installers::MetagameSceneSettings::metagameTutorial;
    kq::installers::MetagameSceneSettings::metagameTutorial = false;
    struct Restore {
        bool value;
        ~Restore() { kq::installers::MetagameSceneSettings::metagameTutorial = value; }
    } restore{tutorial};
    for (const bool eventRuns : {false, true}) {
        SCOPED_TRACE(eventRuns);
        engine::CaptureLogSink log;
        if (eventRuns) {
            kq::standins::ChallengesCanvasController::UseEventSource([] { return std::make_shared<FixtureEvent>(); });
        }
        {
            e2e::ProcessOptions options = MetagameOptions();
            options.gameContent.push_back("commons_config/ChallengeFSMSequenceConfiguration.json");
            e2e::GameProcess game(options);
            ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
            engine::GameObject* tab = OpenMetagameUntilShown(game, "Item3", true);  // the Challenges button
            game.loop.RunFrames(30);  // the Village's chain gives input back
            ASSERT_NE(tab, nullptr) << "the Challenges navigation button is shown";
            input::ScriptedTouchSource tap;
            tap.Tap(0, ui::UiQuery::PathOf(*tab));
            auto* touch = input::TouchInput::Instance();
            ASSERT_NE(touch, nullptr);
            touch->SetSource(&tap);
            game.loop.RunFrames(120);
            touch->SetSource(nullptr);
            EXPECT_TRUE(log.Contains("Metagame state: ChallengesState"));
            std::vector<std::string> chain;
            bool challenges = false;
            for (const auto& entry : log.Entries()) {
                if (entry.message.rfind("Challenges: return sequence", 0) == 0) challenges = true;
                if (challenges && entry.message.rfind("Return sequence: ", 0) == 0) chain.push_back(entry.message);
            }
            if (!eventRuns) {
                EXPECT_FALSE(challenges) << "no event, no sequence";
                continue;
            }
            EXPECT_TRUE(log.Contains("Challenges: return sequence by the lose builder"));
            EXPECT_EQ(chain, (std::vector<std::string>{"Return sequence: ReturnSequenceEntryState",
                                                       "Return sequence: ResetLevelResultState",
                                                       "Return sequence: ReturnSequenceExitState"}));
            auto& inputManager = game.project->Container().Resolve<kq::lib::input::InputManager>();
            EXPECT_EQ(inputManager.UiDisableRequests(), 0);
            EXPECT_EQ(inputManager.GesturesDisableRequests(), 0);
        }
        kq::standins::ChallengesCanvasController::UseEventSource({});
    }
}

// A level chest is due at the next level: the Village's chain waits in LevelChestUnlockedState with
// the panel's buttons on and gestures still off. The player presses Play there and then on the
// pregame screen; the metagame scene ends before the chain's exit state, so the panel gives back
// the locks its chain holds: in the level the input counters are 0 and the held finger shoots.
TEST(LevelBootE2E, PlayWhileTheVillagesChainWaitsLeavesNoInputLockInTheLevel) {
    engine::CaptureLogSink log;
    e2e::ProcessOptions options = MetagameOptions();
    options.gameContent.push_back("commons_ui/PregameScreen.json");
    options.gameContent.push_back("commons_config/VillageFSMSequenceConfiguration.json");
    e2e::GameProcess game(options);
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    auto& container = game.project->Container();
    auto& progress = container.Resolve<kq::qb::level::PlayerProgressService>();
    container.Resolve<kq::standins::RewardChestService>().SetLevelChestLevel(progress.CurrentLevel() + 1);
    container.Resolve<kq::lib::backend::ILivesService>().UpdateLivesData({5, 5, 0, 0, 0});
    auto& selection = container.Resolve<kq::qb::level::LevelSelectionService>();
    selection.ProgressProvider(&progress);
    game.project->Scenes().LoadScene("metagame");
    auto& inputManager = container.Resolve<kq::lib::input::InputManager>();
    engine::GameObject* play = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        if (!log.Contains("Return sequence: LevelChestUnlockedState") || !inputManager.IsUiEnabled()) return false;
        for (engine::GameObject* button : ui::UiQuery::FindByName("Play")) {
            if (ui::UiQuery::IsShown(*button) && ui::UiQuery::IsInteractable(*button)) play = button;
        }
        return play != nullptr;
    })) << "the chain waits for the chest with the panel's buttons on";
    EXPECT_GT(inputManager.GesturesDisableRequests(), 0) << "gestures are still off while the chain waits";
    input::ScriptedTouchSource tap;
    tap.Tap(0, ui::UiQuery::PathOf(*play));
    auto* touch = input::TouchInput::Instance();
    ASSERT_NE(touch, nullptr);
    touch->SetSource(&tap);
    engine::GameObject* pregamePlay = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        for (engine::GameObject* button : ui::UiQuery::FindByName("Play")) {
            if (button != play && ui::UiQuery::IsShown(*button) && ui::UiQuery::IsInteractable(*button)) pregamePlay = button;
        }
        return pregamePlay != nullptr;
    })) << "the pregame screen's play button is shown and on";
    tap.Tap(tap.NextFrame(), ui::UiQuery::PathOf(*pregamePlay));
    di::Container* level = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        level = game.Level();
        return level != nullptr && e2e::CurrentStateName(*level) == "UserInteractionState";
    })) << "the level waits for the player";
    touch->SetSource(nullptr);
    EXPECT_FALSE(log.Contains("Return sequence: ReturnSequenceExitState")) << "the chain was left before its exit";
    EXPECT_EQ(inputManager.UiDisableRequests(), 0);
    EXPECT_EQ(inputManager.GesturesDisableRequests(), 0);
    int launched = 0;
    container.Bus().Subscribe<kq::lib::bubbleshooter::signals::BubbleLaunchedSignal>(
        &launched, [&](const kq::lib::bubbleshooter::signals::BubbleLaunchedSignal&) { ++launched; });
    e2e::Finger finger;
    ASSERT_TRUE(finger.AimAt(*level, {2, 1}));
    game.RunUntil([&] { return launched > 0; }, 300);
    finger.Lift();
    EXPECT_EQ(launched, 1) << "the held finger aims and shoots";
    container.Bus().TryUnsubscribe<kq::lib::bubbleshooter::signals::BubbleLaunchedSignal>(static_cast<const void*>(&launched));
}

}  // namespace
