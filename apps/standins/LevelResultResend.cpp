/*
 * Repeats a stored request through the gateway and applies its answer, moving from NotStarted
 * through Waiting to Done or Failed. Start leaves the first state for good, so a failed run is not
 * repeated on the same object.
 */
#include "apps/standins/LevelResultResend.hpp"

#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::standins {

namespace lb = kq::lib::backend;
using kq::qb::playfab::LevelCompletedRequest;
using kq::qb::playfab::LevelCompletedResult;

void LevelResultResend::Start() {
    if (state_ != State::NotStarted) return;
    // Set before the request goes out, so that the outcome is written after it.
    state_ = State::Waiting;
    const bool sent = playFab_.ReExecuteCloudScript(
        lb::CloudScriptAction::LevelCompleted, LevelCompletedRequest::FullTypeName, std::nullopt, std::nullopt,
        std::nullopt,
        [this, alive = lifetime_.Token()](const qb::playfab::PlayFabService::CloudScriptResult& result) {
            // The destructor ends the lifetime, so an answer that arrives later does not touch the
            // destroyed object.
            if (alive.Alive()) OnAnswer(result);
        },
        lb::ActionExecutionType::Queued);
    if (!sent) {
        state_ = State::Done;
        return;
    }
    if (spinner_ != nullptr) spinner_->ShowSpinner();
}

void LevelResultResend::OnAnswer(const qb::playfab::PlayFabService::CloudScriptResult& result) {
    if (spinner_ != nullptr) spinner_->HideSpinner();
    std::optional<LevelCompletedResult> answer;
    // The call's result and the function result inside it must both be present; otherwise answer
    // stays empty and the failure branch runs.
    if (result && result->FunctionResult) {
        answer = lib::serialization::JsonRecord::FromJson<LevelCompletedResult>(*result->FunctionResult);
    }
    if (!answer) {
        engine::Log::Warning(
            lib::Format(UnreadableAnswerWarning, result && result->FunctionResult ? *result->FunctionResult : "null"));
        state_ = State::Failed;
        restartPopup_.ShowRestartPopup("the kept level result could not be sent again");
        return;
    }
    lives_.UpdateLivesData(answer->livesData);
    statistics_.UpdateStatistics(answer->playerStatistics);
    // The answer carries a total that replaces the balance, so stars are not added twice.
    currencies_.SetCurrencyBalance(lb::Currency::ST, answer->starsTotal);
    lb::StoredCloudScriptRequest::Remove(LevelCompletedRequest::FullTypeName);
    state_ = State::Done;
}

}  // namespace kq::standins
