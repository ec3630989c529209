#pragma once
// The level is lost for good: announces it and tells the backend. The state stays current until the
// retry popup loads the level again or leaves it.
#include <optional>

#include "foundation/backend/ExecuteCloudScriptResult.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/fsm/AbstractState.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/services/IRestartPopup.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

class GameFailedState final : public lib::fsm::AbstractState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, lib::backend::IPlayFabService&, qb::level::IFunnelProgressProvider&,
                            lib::backend::IPlayerStatisticsService&, IRestartPopup&>;
    GameFailedState(di::SignalBus& signalBus, lib::backend::IPlayFabService& playFabService,
                    qb::level::IFunnelProgressProvider& progressProvider,
                    lib::backend::IPlayerStatisticsService& playerStatisticsService, IRestartPopup& restartPopup);
    ~GameFailedState() override;
    GameFailedState(const GameFailedState&) = delete;
    GameFailedState& operator=(const GameFailedState&) = delete;

    // Fires LevelFailedSignal and sends the level-failed server function (queued, not stored).
    void Enter() override;
    // The answer is ignored once the state has been disposed (its level has ended).
    void Dispose() override;

private:
    void OnAnswer(const std::optional<lib::backend::ExecuteCloudScriptResult>& result);

    di::SignalBus& signalBus_;
    lib::backend::IPlayFabService& playFabService_;
    qb::level::IFunnelProgressProvider& progressProvider_;
    lib::backend::IPlayerStatisticsService& playerStatisticsService_;
    IRestartPopup& restartPopup_;
    std::unique_ptr<engine::Lifetime> lifetime_;
};

}  // namespace kq::qb::bubbleshooter
