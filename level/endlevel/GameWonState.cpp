/*
 * Entry starts two independent paths: the celebration, whose finish event leads on to the next
 * state, and the server call, whose callback holds a ticket instead of this state. The ticket is
 * where they meet, since the celebration's end is reported on it too. Collected amounts arrive by
 * signal from construction on, before the state is entered. The result is submitted last in Enter,
 * so it reads the score after the completion signal has been fired.
 */
#include "level/endlevel/GameWonState.hpp"

#include <typeinfo>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

GameWonState::GameWonState(di::SignalBus& signalBus, lib::backend::IPlayFabService& playFabService,
                           qb::level::IFunnelProgressProvider& progressProvider, score::ScoreService& scoreService,
                           IEndLevelCelebrationController& celebration, IRestartPopup& restartPopup,
                           LevelCompletedAnswerHandler& answerHandler)
    : signalBus_(signalBus),
      playFabService_(playFabService),
      progressProvider_(progressProvider),
      scoreService_(scoreService),
      celebration_(celebration),
      restartPopup_(restartPopup),
      answerHandler_(answerHandler) {
    // Subscribed here and not in Enter, because the amounts are sent while the level is still
    // being played.
    signalBus_.Subscribe<signals::EventCollectiblesUpdateSignal>(this, &GameWonState::OnEventCollectiblesUpdate);
}

GameWonState::~GameWonState() {
    // Ended first, so that the failure action given to the answer handler, which captures `this`,
    // no longer runs.
    lifetime_.End();
    celebration_.OnFinish().Remove(this);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::EventCollectiblesUpdateSignal>(this, &GameWonState::OnEventCollectiblesUpdate);
    }
}

void GameWonState::OnEventCollectiblesUpdate(const signals::EventCollectiblesUpdateSignal& signal) {
    // The amount replaces the old one and is not added: signals of 2 and then 5 leave 5.
    collectiblesCollected_ = signal.Amount;
}

std::string GameWonState::CurrentLevelId() const {
    const auto level = progressProvider_.CurrentLevelModel();
    if (!level) {
        engine::Log::Error("GameWonState: the progress provider has no current level");
        return {};
    }
    return level->Id;
}

void GameWonState::Enter() {
    signalBus_.Fire<qb::level::LevelCompleteSignal>(CurrentLevelId());
    // Removing before adding keeps a single handler if the state is entered again; two would take
    // Finished twice.
    celebration_.OnFinish().Remove(this);
    celebration_.OnFinish().Add(this, [this] { OnEndLevelCelebrationSequenceFinished(); });
    celebration_.StartSequence();
    SubmitLevelResults();
}

void GameWonState::Leave() { celebration_.OnFinish().Remove(this); }

std::string GameWonState::OperationUid(const std::string& providerClassName, const std::string& levelId,
                                       int levelIndex) {
    // Provider "PlayerProgressService", level id "L7" and index 6 give
    // "levelCompleted_PlayerProgressService_L7_6".
    return lib::Format("levelCompleted_{0}_{1}_{2}", providerClassName, levelId, levelIndex);
}

std::string GameWonState::ProviderClassName(const qb::level::IFunnelProgressProvider& provider) {
    // typeid on the reference yields the class of the actual object, not the interface. Renaming
    // that class therefore changes the uid of later submissions.
    return lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(typeid(provider)));
}

void GameWonState::SubmitLevelResults() {
    const int levelIndex = progressProvider_.CurrentLevel();
    const std::string levelId = CurrentLevelId();
    playfab::LevelCompletedRequest request;
    request.levelId = levelId;
    request.starsEarned = scoreService_.GetStars();
    // Without an event or challenge the matching id in the request keeps its default.
    if (event_) request.eventId = event_->Id();
    request.collectiblesAmount = collectiblesCollected_;
    if (challenge_) request.challengeId = challenge_->Id();
    request.operationUid = OperationUid(ProviderClassName(progressProvider_), levelId, levelIndex);

    // What the results report is fixed now: the provider moves on once the answer's statistics
    // are applied, and the score service ends with the level.
    LevelCompletedSubmission submission;
    // The index is 0-based and the reported number 1-based: index 6 is level 7, while the uid
    // above still holds 6.
    submission.LevelNumber = levelIndex + 1;
    submission.StarsEarned = request.starsEarned;
    submission.Score = scoreService_.Score();
    submission.CollectiblesCollected = collectiblesCollected_;
    // Tracking comes before the call because the answer callback is built from the ticket. The
    // token guards the captured `this`: the popup action runs only while this state lives.
    ticket_ = answerHandler_.Track(submission, lifetime_.Token(), [this] { restartPopup_.ShowRestartPopup(); });

    playFabService_.ExecuteCloudScript(
        lib::backend::CloudScriptAction::LevelCompleted,
        lib::backend::CloudScriptParameter{playfab::LevelCompletedRequest::FullTypeName,
                                           lib::serialization::JsonRecord::ToJson(request)},
        true, std::nullopt, std::nullopt, answerHandler_.AnswerCallback(ticket_), true,
        lib::backend::ActionExecutionType::Queued);
}

void GameWonState::OnEndLevelCelebrationSequenceFinished() {
    celebration_.OnFinish().Remove(this);
    // The ticket is told before the transition, so statistics that are already waiting are applied
    // before the state is left.
    answerHandler_.CelebrationEnded(ticket_);
    TakeFinished();
}

}  // namespace kq::qb::bubbleshooter
