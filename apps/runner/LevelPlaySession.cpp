#include "apps/runner/LevelPlaySession.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/runner/AutoplayBot.hpp"
#include "apps/standins/LevelServiceStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/signals/RackResolvedSignal.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/autoplay/AutoplayPlayer.hpp"
#include "level/autoplay/AutoplayShotPlanner.hpp"
#include "level/boot/BubbleShooterInitService.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/highlighting/HighlightSystemsManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/input/InputManager.hpp"
#include "level/score/ScoreService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "level/services/IEndLevelCelebrationController.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/states/StateMachineManager.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderTarget.hpp"
#include "presentation/trace/ViewTrace.hpp"

namespace kq::qb::bubbleshooter::autoplay {

namespace {

// The character model a power comes with: one model per power kind.
std::string ModelOf(grulkpowers::GrulkPowerType power) {
    const int index = static_cast<int>(power);
    return std::string("GrulkModel_0") + std::to_string(index);
}

// The level's state stack, bottom first, for the message of a play that did not end.
std::string StateStackText(di::Container& level) {
    const auto* machine = level.Resolve<StateMachineManager>().StateMachine();
    if (machine == nullptr) return "no state machine";
    std::string text;
    for (const lib::fsm::IState* state : machine->Stack()) {
        if (!text.empty()) text += " > ";
        text += lib::fsm::StateText(state);
    }
    return text.empty() ? "no state" : text;
}

// The simulated player of one play.
struct Bot : AutoplayBot {
    Bot(di::Container& level, const AutoplayPlayRequest& request, ::input::ScriptedTouchSource& touches)
        : AutoplayBot(level, request.Settings, request.ModeSettings,
                      LevelPlaySession::PlaySeed(request.Job.Seed, request.PlayIndex), touches) {}
};

}  // namespace

LevelPlaySession::LevelPlaySession(contexts::ProjectContext& project, engine::FrameLoop& loop,
                                   BubbleShooterStandaloneManager& manager, LevelPlayOptions options)
    : project_(project), loop_(loop), manager_(manager), options_(std::move(options)) {}

void LevelPlaySession::SaveScreenshot(const std::string& name) {
    if (options_.screenshotsDir.empty()) return;
    if (!offscreen_) {
        std::error_code code;
        std::filesystem::create_directories(options_.screenshotsDir, code);
        std::string error = code ? "cannot make " + options_.screenshotsDir + ": " + code.message() : std::string();
        const auto& facts = engine::Device::Facts();
        if (!code) offscreen_ = render::RenderTarget::Offscreen(facts.ScreenWidth, facts.ScreenHeight, error);
        if (!offscreen_) {
            // Logged once; the plays go on without pictures.
            engine::Log::Error("The level runner saves no pictures: " + error);
            options_.screenshotsDir.clear();
            return;
        }
    }
    offscreen_->DrawFrame();
    const std::string path = (std::filesystem::path(options_.screenshotsDir) / name).string();
    if (!offscreen_->SaveFrame(path)) return;
    ++saved_;
    qb::presentation::ViewTrace::RecordScreenshot(path);
}

LevelPlaySession::~LevelPlaySession() {
    auto& selection = project_.Container().Resolve<level::LevelSelectionService>();
    if (selection.ProgressProvider() == &manager_) selection.ProgressProvider(nullptr);
}

std::int32_t LevelPlaySession::PlaySeed(std::int32_t jobSeed, int playIndex) {
    // A fixed odd multiplier spreads the plays of one job apart; wraps like the board's seeds.
    const auto mixed = static_cast<std::uint32_t>(jobSeed) * 2654435761u + static_cast<std::uint32_t>(playIndex) * 40503u;
    return static_cast<std::int32_t>(mixed & 0x7fffffffu);
}

AutoplayPlayOutcome LevelPlaySession::Play(const AutoplayPlayRequest& request) {
    AutoplayPlayOutcome outcome;
    const AutoplayLevelConfig& job = request.Job;
    di::Container& project = project_.Container();
    lib::RandomExtensions::SeedShared(PlaySeed(job.Seed, request.PlayIndex));
    project.Resolve<level::LevelSelectionService>().ProgressProvider(&manager_);
    project.Resolve<standins::PlayerSkillService>().OverrideDifficulty(job.LevelDifficulty);

    ::input::ScriptedTouchSource touches;
    auto& touch = project.Resolve<lib::input::InputManager>().Touch();
    ::input::ITouchSource* previousSource = touch.Source();
    touch.SetSource(&touches);
    // A finger the last play left down (its level ended while the bot held an aim) is lifted
    // first, so the new play's first touch is a new finger.
    for (const ::input::Finger& finger : touch.Fingers()) touches.Up(0, finger.ScreenPosition, finger.Index);

    std::string bootFailure;
    const auto previousPresentation = installers::LevelSceneSettings::presentation;
    const auto previousPresentationSeed = installers::LevelSceneSettings::presentationSeed;
    const bool previousTutorial = installers::LevelSceneSettings::levelTutorial;
    auto previousPopup = installers::LevelSceneSettings::onRestartPopup;
    installers::LevelSceneSettings::presentation = options_.presentation;
    installers::LevelSceneSettings::levelTutorial = false;
    installers::LevelSceneSettings::presentationSeed = PlaySeed(job.Seed, request.PlayIndex);
    const int play = ++plays_;
    const auto pictureName = [play](const std::string& what) {
        char name[64];
        std::snprintf(name, sizeof name, "play_%04d_%s.png", play, what.c_str());
        return std::string(name);
    };
    int shots = 0;
    bool shotResolved = false;
    // With the full presentation a won play is followed to the end of its celebration.
    const bool followCelebration = options_.presentation == installers::LevelPresentation::Full;
    bool celebrated = false;
    IEndLevelCelebrationController* celebration = nullptr;
    installers::LevelSceneSettings::onRestartPopup = [&bootFailure](const std::string& reason) {
        bootFailure = reason.empty() ? "the level could not start" : reason;
    };

    project_.Scenes().LoadScene(SCENE_NAME);
    std::unique_ptr<Bot> bot;
    di::Container* level = nullptr;
    bool powerApplied = false;
    const auto tick = loop_.AddHook([&bot] {
        if (bot) bot->player.Tick();
    });
    int frame = 0;
    for (; frame < MAX_FRAMES_PER_PLAY; ++frame) {
        loop_.RunFrame();
        if (!bootFailure.empty()) break;
        if (level == nullptr) {
            level = project_.ContextOf(project_.Scenes().GetSceneByName(SCENE_NAME));
            if (level == nullptr) continue;
            // The boot starts a frame after the context: the job's seed and power go in first.
            level->Resolve<level::SeedProviderService>().OverrideSeed(job.Seed);
            if (auto* selection = dynamic_cast<standins::LevelGrulkSelection*>(&level->Resolve<IGrulkSelectionService>())) {
                if (job.GrulkPowerType != grulkpowers::GrulkPowerType::None) {
                    selection->Select(GrulkCharacter{static_cast<std::int32_t>(job.GrulkPowerType)},
                                      GrulkConfiguration{ModelOf(job.GrulkPowerType), job.GrulkPowerType, job.GrulkPowerColor});
                } else {
                    selection->Select(GrulkCharacter::None, std::nullopt);
                }
            }
            bot = std::make_unique<Bot>(*level, request, touches);
            if (followCelebration) {
                celebration = &level->Resolve<IEndLevelCelebrationController>();
                celebration->OnFinish().Add(&celebrated, [&celebrated] { celebrated = true; });
            }
            if (!options_.screenshotsDir.empty()) {
                level->Bus().Subscribe<lib::rack::signals::RackResolvedSignal>(
                    &shotResolved, [&shotResolved] { shotResolved = true; });
            }
            continue;
        }
        if (shotResolved) {
            // Drawn after the frame, with the resolved board's views in place.
            shotResolved = false;
            char what[32];
            std::snprintf(what, sizeof what, "shot_%03d", ++shots);
            SaveScreenshot(pictureName(what));
        }
        if (!powerApplied && level->Resolve<BubbleShooterInitService>().LoadingProgress() >= 1.0f) {
            // The job's charge replaces the one the village level gives.
            powerApplied = true;
            if (job.GrulkPowerType != grulkpowers::GrulkPowerType::None && job.GrulkPowerBubblesToCharge > 0) {
                level->Resolve<grulkpowers::GrulkPowersService>().SetupGrulkPower(job.GrulkPowerType, job.GrulkPowerColor,
                                                                                  job.GrulkPowerBubblesToCharge);
            }
        }
        if (bot->player.HasEnded()) break;
    }
    loop_.RemoveHook(tick);
    // The level's context still stands unless the play left its scene.
    if (level != nullptr && level != project_.ContextOf(project_.Scenes().GetSceneByName(SCENE_NAME))) level = nullptr;
    if (level != nullptr && !options_.screenshotsDir.empty()) {
        level->Bus().TryUnsubscribe<lib::rack::signals::RackResolvedSignal>(&shotResolved);
        if (bootFailure.empty()) SaveScreenshot(pictureName("end"));
    }

    if (!bootFailure.empty()) {
        outcome.Failure = bootFailure;
    } else if (!bot) {
        outcome.Failure = "The level scene did not start.";
    } else if (!bot->player.HasEnded()) {
        outcome.Failure = "The play did not end within " + std::to_string(MAX_FRAMES_PER_PLAY) +
                          " frames (states: " + StateStackText(*level) + ").";
    }
    if (bot) {
        outcome.End = bot->player.End();
        outcome.Result = bot->player.Result();
    }
    if (level != nullptr && bootFailure.empty()) {
        const auto& score = level->Resolve<score::ScoreService>();
        outcome.Score = score.Score();
        outcome.Stars = outcome.End == AutoplayPlayEnd::Won ? score.GetStars() : 0;
    }
    const bool ended = bot && bot->player.HasEnded();
    bot.reset();
    if (ended && level != nullptr && celebration != nullptr && outcome.End == AutoplayPlayEnd::Won) {
        // The report keeps the play's own score and stars; the celebration only adds its lines to
        // the trace (its leftover launches score after the end).
        // The bot's runs have no result popup (their screens are stand-ins): the results are closed
        // a second after they show, as a player taps them away.
        int resultFrames = -1;
        level->Bus().Subscribe<lib::bubbleshooter::signals::LevelResultScreenStateEnteredSignal>(
            &resultFrames, [&resultFrames] { resultFrames = 0; });
        int frames = 0;
        for (; !celebrated && frames < CELEBRATION_FRAMES; ++frames) {
            loop_.RunFrame();
            if (resultFrames >= 0 && ++resultFrames == RESULT_FRAMES) {
                project.Bus().Fire(lib::bubbleshooter::signals::LevelResultPopupClosedSignal{});
            }
        }
        level->Bus().TryUnsubscribe<lib::bubbleshooter::signals::LevelResultScreenStateEnteredSignal>(&resultFrames);
        if (!celebrated) {
            outcome.Failure = "The celebration did not finish within " + std::to_string(CELEBRATION_FRAMES) + " frames.";
        }
        if (level == project_.ContextOf(project_.Scenes().GetSceneByName(SCENE_NAME))) {
            celebration->OnFinish().Remove(&celebrated);
        }
    } else if (celebration != nullptr && level != nullptr) {
        celebration->OnFinish().Remove(&celebrated);
    }
    // The level answers its end (the refused continue opens the retry popup) before it is left, so
    // nothing of its end flow is cut off half way for the next play.
    if (ended) loop_.RunFrames(SETTLE_FRAMES);
    touch.SetSource(previousSource);
    installers::LevelSceneSettings::onRestartPopup = std::move(previousPopup);
    installers::LevelSceneSettings::presentationSeed = previousPresentationSeed;
    installers::LevelSceneSettings::presentation = previousPresentation;
    installers::LevelSceneSettings::levelTutorial = previousTutorial;
    return outcome;
}

}  // namespace kq::qb::bubbleshooter::autoplay
