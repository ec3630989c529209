/*
 * Entering the state fires the failure signal and then queues a server call whose answer arrives
 * in OnAnswer. A readable answer updates the player statistics; a missing or unreadable one shows
 * the restart popup instead. The callback carries a token of lifetime_, and Dispose resets that
 * lifetime, so a late answer is dropped before it touches a member.
 */
#include "level/endlevel/GameFailedState.hpp"

#include "board/signals/LevelFailedSignal.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

GameFailedState::GameFailedState(di::SignalBus& signalBus, lib::backend::IPlayFabService& playFabService,
                                 qb::level::IFunnelProgressProvider& progressProvider,
                                 lib::backend::IPlayerStatisticsService& playerStatisticsService,
                                 IRestartPopup& restartPopup)
    : signalBus_(signalBus),
      playFabService_(playFabService),
      progressProvider_(progressProvider),
      playerStatisticsService_(playerStatisticsService),
      restartPopup_(restartPopup) {}

GameFailedState::~GameFailedState() { Dispose(); }

void GameFailedState::Enter() {
    const auto level = progressProvider_.CurrentLevelModel();
    // A missing level is logged but does not stop the state: the signal still fires, with an empty
    // id, and the server call is still sent.
    if (!level) {
        engine::Log::Error("GameFailedState: the progress provider has no current level");
    }
    signalBus_.Fire<qb::level::LevelFailedSignal>(level ? level->Id : std::string());
    // Must exist before the call below, which takes its token. Entering again replaces the old
    // lifetime, so an answer still due from the earlier entry is ignored.
    lifetime_ = std::make_unique<engine::Lifetime>();
    playFabService_.ExecuteCloudScript(
        lib::backend::CloudScriptAction::LevelFailed,
        lib::backend::CloudScriptParameter{playfab::LevelFailedRequest::FullTypeName, "{}"}, true, std::nullopt,
        std::nullopt,
        [this, token = lifetime_->Token()](const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
            // Tested before anything else, because `this` may already be destroyed when the answer
            // comes.
            if (token.Expired()) return;
            OnAnswer(result);
        },
        false, lib::backend::ActionExecutionType::Queued);
}

// Resetting an empty pointer does nothing, so an explicit Dispose followed by the destructor's is
// harmless.
void GameFailedState::Dispose() { lifetime_.reset(); }

void GameFailedState::OnAnswer(const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
    if (!result || !result->FunctionResult) {
        restartPopup_.ShowRestartPopup();
        return;
    }
    const auto answer = lib::serialization::JsonRecord::FromJson<playfab::LevelFailedResult>(*result->FunctionResult);
    if (!answer) {
        engine::Log::Warning(lib::Format("Can't process LevelFailedResult from playfab: {0}", *result->FunctionResult));
        restartPopup_.ShowRestartPopup();
        return;
    }
    playerStatisticsService_.UpdateStatistics(answer->playerStatistics);
}

}  // namespace kq::qb::bubbleshooter
