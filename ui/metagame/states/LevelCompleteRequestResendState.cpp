/*
 * Sends a stored level-completed request again and moves on once the answer is applied, or at once
 * if nothing was sent. Enter starts the call and OnAnswer either applies the result and exits or
 * goes to Fail, which makes no transition. The stored request is removed only after a readable
 * answer, so a failed try keeps it.
 */
#include "ui/metagame/states/LevelCompleteRequestResendState.hpp"

#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::metagame {

namespace lb = kq::lib::backend;
using kq::qb::playfab::LevelCompletedRequest;
using kq::qb::playfab::PlayFabService;

void LevelCompleteRequestResendState::Enter() {
    const bool sent = playFabService_.ReExecuteCloudScript(
        lb::CloudScriptAction::LevelCompleted, LevelCompletedRequest::FullTypeName, std::nullopt, std::nullopt,
        std::nullopt,
        [this, alive = lifetime_.Token()](const PlayFabService::CloudScriptResult& result) {
            // The answer may come after this state is destroyed; the destructor ends the lifetime,
            // and the members are then left alone.
            if (alive.Alive()) OnAnswer(result);
        },
        lb::ActionExecutionType::Queued);
    if (!sent) {
        Exit();
        return;
    }
    if (spinner_ != nullptr) spinner_->ShowSpinner();
}

void LevelCompleteRequestResendState::Exit() { finiteStateMachine_->DoTransition(Finished); }

void LevelCompleteRequestResendState::OnAnswer(const PlayFabService::CloudScriptResult& result) {
    if (spinner_ != nullptr) spinner_->HideSpinner();
    // An unset result, a missing FunctionResult and an empty text all count as no answer.
    if (!result || !result->FunctionResult || result->FunctionResult->empty()) {
        Fail();
        return;
    }
    const auto answer = kq::qb::playfab::ReadLevelCompletedResult(*result->FunctionResult);
    if (!answer) {
        ::engine::Log::Warning(kq::lib::Format(UnreadableAnswerWarning, *result->FunctionResult));
        Fail();
        return;
    }
    livesService_.UpdateLivesData(answer.Record->livesData);
    playerStatisticsService_.UpdateStatistics(answer.Record->playerStatistics);
    // Sets the balance to the answer's total instead of adding to it, so applying the same answer
    // twice would not count stars twice.
    currencyInventory_.SetCurrencyBalance(lb::Currency::ST, answer.Record->starsTotal);
    lb::StoredCloudScriptRequest::Remove(LevelCompletedRequest::FullTypeName);
    Exit();
}

void LevelCompleteRequestResendState::Fail() {
    restartPopup_.ShowRestartPopup("the kept level result could not be sent again");
}

}  // namespace qb::ui::metagame
