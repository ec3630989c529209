/*
 * Each submitted level gets one shared Pending record, owned jointly by the submitter's ticket and
 * the answer callback, so it outlives whichever lets go first. The answer and the celebration's
 * end both act on that record, and the flags and stored statistics in it tell the later one what
 * is left to do. Two lifetimes are checked: this handler's before an answer is processed, and the
 * level's before its failure action is run.
 */
#include "level/endlevel/LevelCompletedAnswerHandler.hpp"

#include <utility>

#include "foundation/backend/LevelRequests.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

LevelCompletedAnswerHandler::LevelCompletedAnswerHandler(di::SignalBus& signalBus,
                                                         lib::backend::ILivesService& livesService,
                                                         lib::backend::ICurrencyInventory& currencyInventory,
                                                         lib::backend::IPlayerStatisticsService& playerStatisticsService)
    : signalBus_(signalBus),
      livesService_(livesService),
      currencyInventory_(currencyInventory),
      playerStatisticsService_(playerStatisticsService) {}

LevelCompletedAnswerHandler::Ticket LevelCompletedAnswerHandler::Track(const LevelCompletedSubmission& submission,
                                                                       engine::LifetimeToken levelToken,
                                                                       std::function<void()> onAnswerFailed) {
    // The handler keeps no list of its own: the caller must hold the ticket and pass the same one
    // to AnswerCallback and CelebrationEnded.
    auto pending = std::make_shared<Pending>();
    pending->submission_ = submission;
    pending->levelToken_ = levelToken;
    pending->onAnswerFailed_ = std::move(onAnswerFailed);
    return pending;
}

lib::backend::IPlayFabService::Callback LevelCompletedAnswerHandler::AnswerCallback(const Ticket& ticket) {
    // The ticket is captured by value, which keeps the record alive after the submitting state is
    // destroyed. The token is tested before `this` is used.
    return [this, token = lifetime_.Token(), ticket](const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
        if (token.Expired() || !ticket) {
            return;
        }
        OnAnswer(*ticket, result);
    };
}

void LevelCompletedAnswerHandler::CelebrationEnded(const Ticket& ticket) {
    // A repeated call stops here, so waiting statistics are applied once.
    if (!ticket || ticket->celebrationEnded_) {
        return;
    }
    ticket->celebrationEnded_ = true;
    // Empty when no answer has come yet; OnAnswer then finds the flag set and applies the
    // statistics itself.
    if (ticket->statistics_) {
        playerStatisticsService_.UpdateStatistics(ticket->statistics_);
        ticket->statistics_.reset();
    }
}

void LevelCompletedAnswerHandler::OnAnswer(Pending& pending,
                                           const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
    if (!result || !result->FunctionResult) {
        Fail(pending);
        return;
    }
    const auto answer = lib::serialization::JsonRecord::FromJson<playfab::LevelCompletedResult>(*result->FunctionResult);
    if (!answer) {
        engine::Log::Warning(lib::Format("Can't process LevelCompletedResult from PlayFab: {0}", *result->FunctionResult));
        Fail(pending);
        return;
    }
    pending.answerApplied_ = true;
    // An answer at 2 s with a celebration ending at 5 s is stored here and applied at 5 s; with
    // the times swapped it is applied at once. An expired level counts as ended, because it will
    // not report its celebration any more.
    if (pending.celebrationEnded_ || pending.levelToken_.Expired()) {
        playerStatisticsService_.UpdateStatistics(answer->playerStatistics);
    } else {
        pending.statistics_ = answer->playerStatistics;
    }
    // Lives and stars do not wait for the celebration. The star value is a new total, not an
    // amount to add.
    livesService_.UpdateLivesData(answer->livesData);
    currencyInventory_.SetCurrencyBalance(lib::backend::Currency::ST, answer->starsTotal);
    const LevelCompletedSubmission& s = pending.submission_;
    // Fired last, so listeners run after the lives and stars have been handed to their services.
    signalBus_.Fire(lib::bubbleshooter::signals::LevelResultsSignal{s.LevelNumber, s.StarsEarned, s.Score,
                                                                    s.CollectiblesCollected, {}});
}

void LevelCompletedAnswerHandler::Fail(Pending& pending) {
    // The action may capture the submitting state, so it must not run once the level's token has
    // expired; then the failure is only logged.
    if (pending.levelToken_.Alive() && pending.onAnswerFailed_) {
        pending.onAnswerFailed_();
        return;
    }
    engine::Log::Warning(lib::Format(
        "The level-completed answer for level {0} failed after the level ended; the stored request is sent again later",
        pending.submission_.LevelNumber));
}

}  // namespace kq::qb::bubbleshooter
