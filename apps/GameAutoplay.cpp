#include "apps/GameAutoplay.hpp"

#include "apps/standins/MetagamePanels.hpp"
#include "platform/ui/UiQuery.hpp"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/MetagameTutorialDriver.hpp"
#include "apps/TutorialDriver.hpp"
#include "apps/installers/SceneContextInstallers.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/runner/AutoplayBot.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "level/input/InputManager.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/signals/LevelResultsSignal.hpp"

namespace kq::apps {

namespace {

namespace autoplay = qb::bubbleshooter::autoplay;
namespace lb = lib::backend;

// Frames a level may take from its scene to its end, and its answer after the end.
constexpr int kMaxFramesPerLevel = 60 * 60 * 20;
constexpr int kAnswerFrames = 60 * 30;
// Frames after an answer before a level that stays on its end screen is left for the metagame.
constexpr int kLeaveFrames = 60 * 5;
// Frames on the main screen with no life left before the simulated player gives up: a life comes
// back only after the backend's recharge time, far longer than a run waits.
constexpr int kNoLivesFrames = 60 * 10;
// Frames the game may take after the last play before its input must be free again.
constexpr int kSettleFrames = 60 * 10;

const char* EndText(autoplay::AutoplayPlayEnd end) {
    switch (end) {
        case autoplay::AutoplayPlayEnd::Won: return "won";
        case autoplay::AutoplayPlayEnd::None: return "not ended";
        default: return "lost";
    }
}

}  // namespace

// Taps the shown, interactable play button of the main screen's Village; false when there is none yet.
// Frames the play button stays ready before the simulated player taps it: a player taps what
// they have seen, not the first frame the loading screen lets go of the input.
constexpr int kFramesBeforeTap = 30;

// Taps a play button not tapped yet on this visit (the Village's, then the pregame screen's) once
// it has been ready for kFramesBeforeTap frames in a row (readyFrames counts them); says whether
// it tapped.
static bool TapPlayButton(::input::ScriptedTouchSource& touches, int& readyFrames, std::vector<std::string>& tapped) {
    for (engine::GameObject* button : ui::UiQuery::FindByName(standins::VillageCanvasController::kPlayPath)) {
        if (!ui::UiQuery::IsShown(*button) || !ui::UiQuery::IsInteractable(*button)) continue;
        const std::string path = ui::UiQuery::PathOf(*button);
        if (std::find(tapped.begin(), tapped.end(), path) != tapped.end()) continue;
        if (++readyFrames < kFramesBeforeTap) return false;
        readyFrames = 0;
        touches.Tap(touches.NextFrame(), path);
        tapped.push_back(path);
        return true;
    }
    readyFrames = 0;
    return false;
}

int PlayAutoplayLevels(contexts::ProjectContext& project, engine::FrameLoop& loop, int levels, std::int32_t seed,
                       const std::function<bool()>& runFrame) {
    di::Container& c = project.Container();
    const auto configuration = c.Resolve<lib::configuration::ConfigsProvider>().Get<autoplay::AutoplayConfiguration>();
    const autoplay::AutoplaySettings* settings =
        configuration ? configuration->Get(configuration->DefaultAutoplaySkillLevel()) : nullptr;
    if (settings == nullptr) {
        std::cout << "autoplay: there is no autoplay configuration\n";
        return 1;
    }
    auto& statistics = c.Resolve<lb::IPlayerStatisticsService>();
    auto& currencies = c.Resolve<lb::ICurrencyInventory>();
    auto& lives = c.Resolve<lb::ILivesService>();
    auto& selection = c.Resolve<qb::level::LevelSelectionService>();

    ::input::ScriptedTouchSource touches;
    auto& input = c.Resolve<lib::input::InputManager>();
    auto& touch = input.Touch();
    ::input::ITouchSource* previousTouch = touch.Source();
    touch.SetSource(&touches);
    std::unique_ptr<autoplay::AutoplayBot> bot;
    const auto tick = loop.AddHook([&bot] {
        if (bot) bot->player.Tick();
    });
    // With the level tutorial on, its lessons are answered through the same finger.
    std::unique_ptr<TutorialDriver> tutorial;
    if (installers::LevelSceneSettings::levelTutorial) {
        tutorial = std::make_unique<TutorialDriver>(c.Resolve<lib::scenes::SceneService>(), input, touches, std::cout);
    }
    // With the metagame tutorial on, its dialogs and circled buttons on the main screen too.
    std::unique_ptr<MetagameTutorialDriver> metagameTutorial;
    if (installers::MetagameSceneSettings::metagameTutorial) {
        metagameTutorial =
            std::make_unique<MetagameTutorialDriver>(c.Resolve<lib::scenes::SceneService>(), input, touches, std::cout);
    }
    int answers = 0;
    int key = 0;
    c.Bus().Subscribe<lib::bubbleshooter::signals::LevelResultsSignal>(
        &key, [&answers](const lib::bubbleshooter::signals::LevelResultsSignal&) { ++answers; });
    // The level scene being unloaded: until the next scene has loaded it is no level to play (a
    // level scene that loads the level scene again, the tutorial's next or restarted level, is
    // still there while it goes, and the new one may take its container's place). The game
    // scenes' own screens are stand-ins: each scene the flow loads hides the loading canvas for
    // them, as the first one does.
    di::Container* leavingLevel = nullptr;
    c.Bus().Subscribe<lib::scenes::SceneLoadedSignal>(&key, [&c, &leavingLevel](const lib::scenes::SceneLoadedSignal&) {
        leavingLevel = nullptr;
        c.Resolve<lib::scenes::ILoadingScreen>().HideLoadingScreen();
    });
    // The player listens on the level's bus: it goes before the level does, its end kept.
    autoplay::AutoplayPlayEnd end = autoplay::AutoplayPlayEnd::None;
    di::Container* botLevel = nullptr;
    c.Bus().Subscribe<lib::scenes::UnloadSceneStartSignal>(&key, [&](const lib::scenes::UnloadSceneStartSignal& s) {
        // The main screen hands the level the input requests it still holds (a tutorial that has
        // let the player go holds none of its own).
        if (s.Scene().Name() == "metagame") {
            std::cout << "autoplay: the main screen left, input requests ui " << input.UiDisableRequests() << ", gestures "
                      << input.GesturesDisableRequests();
            if (metagameTutorial) {
                std::cout << " (metagame tutorial: " << metagameTutorial->Dialogs() << " dialog(s), "
                          << metagameTutorial->Presses() << " press(es))";
            }
            std::cout << "\n";
        }
        if (s.Scene().Name() != "bubbleshooter") return;
        leavingLevel = project.ContextOf(s.Scene());
        if (!bot) return;
        if (bot->player.HasEnded()) end = bot->player.End();
        bot.reset();
        botLevel = nullptr;
    });

    int played = 0;
    int framesInLevel = 0;
    int framesAfterEnd = -1;
    bool printed = false;
    int answersBefore = 0;
    std::vector<std::string> tappedPlayButtons;
    int playReadyFrames = 0;
    bool closed = false;
    int framesWithoutLives = 0;
    const auto printEnd = [&] {
        const bool won = end == autoplay::AutoplayPlayEnd::Won;
        printed = true;
        ++played;
        std::cout << "autoplay: level " << played << " " << EndText(end)
                  << (won && answers == answersBefore ? " (no answer)" : "") << ": TitleLevelNumber "
                  << statistics.GetStatisticValue(lb::PlayerStatistic::TitleLevelNumber) << ", ST "
                  << currencies.GetCurrencyBalance(lb::Currency::ST) << ", lives " << lives.LivesData().amount << "\n";
    };
    while (played < levels) {
        if (!runFrame()) {
            std::cout << "autoplay: the window was closed after " << played << " level(s)\n";
            closed = true;
            break;
        }
        di::Container* level = project.ContextOf(project.Scenes().GetSceneByName("bubbleshooter"));
        if (level == leavingLevel) level = nullptr;
        // On the main screen the player taps the Village's play button, then the pregame screen's,
        // each once per visit.
        // While the metagame tutorial guides the player, the player answers it instead and taps
        // the play buttons only once it has let go.
        const bool guided = level == nullptr && metagameTutorial && (metagameTutorial->Tick() || metagameTutorial->Busy());
        if (level != nullptr) {
            tappedPlayButtons.clear();
        } else if (guided) {
            playReadyFrames = 0;
        } else if (tappedPlayButtons.size() < 2) {
            TapPlayButton(touches, playReadyFrames, tappedPlayButtons);
        }
        // No level can start without a life (its record read: a maximum of 0 is no record yet).
        const lb::GetLivesDataResult& livesData = lives.LivesData();
        const bool noLives = livesData.maxLives > 0 && livesData.amount <= 0 && livesData.unlimitedLivesDuration <= 0;
        framesWithoutLives = level == nullptr && noLives ? framesWithoutLives + 1 : 0;
        if (framesWithoutLives > kNoLivesFrames) {
            if (framesAfterEnd >= 0 && !printed) printEnd();
            std::cout << "autoplay: no lives left after " << played << " level(s)\n";
            break;
        }
        if (tutorial) tutorial->Tick(level);
        if (level != botLevel) {
            // An ended level that went straight on to another level scene (the tutorial's next
            // level, or its restart after a loss) is printed as it goes.
            if (level != nullptr && framesAfterEnd >= 0 && !printed) printEnd();
            if (played >= levels) break;
            bot.reset();
            botLevel = level;
            if (level != nullptr) {
                framesInLevel = 0;
                framesAfterEnd = -1;
                printed = false;
                end = autoplay::AutoplayPlayEnd::None;
                const auto* provider = selection.ProgressProvider();
                const auto model = provider != nullptr ? provider->CurrentLevelModel() : nullptr;
                const autoplay::AutoplayGameModeSettings* mode =
                    model ? configuration->Get(model->GameModeModel.GameModeType) : nullptr;
                if (mode == nullptr) {
                    std::cout << "autoplay: the level has no game-mode settings\n";
                    break;
                }
                bot = std::make_unique<autoplay::AutoplayBot>(*level, *settings, *mode, seed + played, touches);
            }
        }
        if (bot && end == autoplay::AutoplayPlayEnd::None && bot->player.HasEnded()) end = bot->player.End();
        if (framesAfterEnd < 0) {
            if (end != autoplay::AutoplayPlayEnd::None) {
                framesAfterEnd = 0;
                answersBefore = answers;
            } else if (!bot) {
                continue;
            } else if (++framesInLevel > kMaxFramesPerLevel) {
                std::cout << "autoplay: level " << played + 1 << " did not end\n";
                break;
            }
            continue;
        }
        ++framesAfterEnd;
        const bool won = end == autoplay::AutoplayPlayEnd::Won;
        // A win is printed once answered and its level has gone (its statistics are applied when
        // its celebration ends); a loss has no results to wait for.
        if (!printed && ((won && answers > answersBefore && level == nullptr) || (!won && framesAfterEnd > 60) ||
                         framesAfterEnd > kAnswerFrames)) {
            printEnd();
        }
        if (framesAfterEnd > kAnswerFrames + kLeaveFrames + kMaxFramesPerLevel) {
            std::cout << "autoplay: the game did not go on after level " << played << "\n";
            break;
        }
        if (level == nullptr) continue;  // between the level and the next one
        // A level left on its end screen (the retry popup of a loss) goes back to the metagame,
        // as the player closing it would.
        if (printed && framesAfterEnd == kAnswerFrames + kLeaveFrames) {
            c.Resolve<lib::scenes::SceneService>().LoadScene(lib::scenes::SceneIndex::metagame);
        }
    }
    // The last play's screens may still hold input while they go: the game is given a moment to
    // come to rest before what is left locked is printed.
    for (int frame = 0; !closed && frame < kSettleFrames && (input.UiDisableRequests() > 0 || input.GesturesDisableRequests() > 0);
         ++frame) {
        if (!runFrame()) break;
    }
    c.Bus().Unsubscribe<lib::bubbleshooter::signals::LevelResultsSignal>(&key);
    c.Bus().Unsubscribe<lib::scenes::UnloadSceneStartSignal>(&key);
    c.Bus().Unsubscribe<lib::scenes::SceneLoadedSignal>(&key);
    loop.RemoveHook(tick);
    bot.reset();
    touch.SetSource(previousTouch);
    // What the run leaves locked: a lesson or a level that locked input and never gave it back.
    std::cout << "autoplay: input requests at the end ui " << input.UiDisableRequests() << ", gestures "
              << input.GesturesDisableRequests() << "\n";
    return played == levels || closed ? 0 : 1;
}

}  // namespace kq::apps
