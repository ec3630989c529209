#pragma once
// The machine's first state: a won level's result kept because its answer never came is sent
// again behind the spinner, and its answer applied (lives, statistics, the star total), before the
// main screen is built. Nothing kept: on at once, in the same frame. No answer, or one that cannot
// be read: the restart popup, and the state stays.
#include "backend/gateway/PlayFabService.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/fsm/AbstractState.hpp"
#include "platform/di/Container.hpp"
#include "foundation/fsm/Transition.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace qb::ui::metagame {

class LevelCompleteRequestResendState final : public kq::lib::fsm::AbstractState {
public:
    static constexpr const char* UnreadableAnswerWarning = "Can't process LevelCompletedResult from playfab: {0}";
    using Inject = di::Deps<kq::qb::playfab::PlayFabService&, kq::lib::backend::ILivesService&,
                            kq::lib::backend::IPlayerStatisticsService&, kq::lib::backend::ICurrencyInventory&,
                            kq::lib::spinner::ISpinner*, kq::lib::assetbundles::IRestartPopup&>;
    LevelCompleteRequestResendState(kq::qb::playfab::PlayFabService& playFabService,
                                    kq::lib::backend::ILivesService& livesService,
                                    kq::lib::backend::IPlayerStatisticsService& playerStatisticsService,
                                    kq::lib::backend::ICurrencyInventory& currencyInventory,
                                    kq::lib::spinner::ISpinner* spinner,
                                    kq::lib::assetbundles::IRestartPopup& restartPopup)
        : playFabService_(playFabService),
          livesService_(livesService),
          playerStatisticsService_(playerStatisticsService),
          currencyInventory_(currencyInventory),
          spinner_(spinner),
          restartPopup_(restartPopup) {}
    ~LevelCompleteRequestResendState() override { lifetime_.End(); }
    LevelCompleteRequestResendState(const LevelCompleteRequestResendState&) = delete;
    LevelCompleteRequestResendState& operator=(const LevelCompleteRequestResendState&) = delete;

    kq::lib::fsm::Transition Finished;

    void Enter() override;
    // Performs Finished.
    void Exit();

private:
    void OnAnswer(const kq::qb::playfab::PlayFabService::CloudScriptResult& result);
    void Fail();

    kq::qb::playfab::PlayFabService& playFabService_;
    kq::lib::backend::ILivesService& livesService_;
    kq::lib::backend::IPlayerStatisticsService& playerStatisticsService_;
    kq::lib::backend::ICurrencyInventory& currencyInventory_;
    kq::lib::spinner::ISpinner* spinner_;
    kq::lib::assetbundles::IRestartPopup& restartPopup_;
    ::engine::Lifetime lifetime_;
};

}  // namespace qb::ui::metagame
