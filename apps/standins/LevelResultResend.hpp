#pragma once
// Sends a won level's kept result again before the metagame goes on: the gateway's stored copy of
// the last LevelCompletedRequest (kept while its answer had not come, for instance when the game
// was closed). With nothing kept it is done at once; else the spinner (when the project has one)
// shows until the answer,
// which is applied (lives, statistics, the star total) before the copy is deleted. A missing or
// unreadable answer shows the restart popup and keeps the copy for the next try.
#include <functional>
#include <optional>

#include "backend/gateway/PlayFabService.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::standins {

class LevelResultResend {
public:
    enum class State { NotStarted, Waiting, Done, Failed };
    static constexpr const char* UnreadableAnswerWarning = "Can't process LevelCompletedResult from playfab: {0}";

    LevelResultResend(qb::playfab::PlayFabService& playFab, lib::backend::ILivesService& lives,
                      lib::backend::IPlayerStatisticsService& statistics, lib::backend::ICurrencyInventory& currencies,
                      lib::spinner::ISpinner* spinner, lib::assetbundles::IRestartPopup& restartPopup)
        : playFab_(playFab),
          lives_(lives),
          statistics_(statistics),
          currencies_(currencies),
          spinner_(spinner),
          restartPopup_(restartPopup) {}
    ~LevelResultResend() { lifetime_.End(); }
    LevelResultResend(const LevelResultResend&) = delete;
    LevelResultResend& operator=(const LevelResultResend&) = delete;

    // Sends the kept request, if any; a second call does nothing.
    void Start();
    State Current() const { return state_; }

private:
    void OnAnswer(const qb::playfab::PlayFabService::CloudScriptResult& result);

    qb::playfab::PlayFabService& playFab_;
    lib::backend::ILivesService& lives_;
    lib::backend::IPlayerStatisticsService& statistics_;
    lib::backend::ICurrencyInventory& currencies_;
    lib::spinner::ISpinner* spinner_;
    lib::assetbundles::IRestartPopup& restartPopup_;
    State state_ = State::NotStarted;
    engine::Lifetime lifetime_;
};

}  // namespace kq::standins
