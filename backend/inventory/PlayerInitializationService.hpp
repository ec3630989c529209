#pragma once
// The sixth start-up step: asks the server to initialise the player for this client version,
// refuses to go on when the server asks for a newer client, runs the server's data migration when
// it asks for one, and hands the returned player data, inventory and initialisation data to their
// owners by signal. A migration that is not complete is asked again after 1 s of real time, at most
// MaxMigrationCalls times.
#include <string>

#include "backend/gateway/PlayFabService.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Routine.hpp"

namespace kq::qb::playfab {

class PlayerInitializationService final : public lib::startup::IOrderedInitItem, public lib::startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<lib::startup::IOrderedInitItem, lib::startup::IOrderedReinitItem>;
    using Inject = di::Deps<di::SignalBus&, PlayFabService&, lib::coroutines::ICoroutineService&>;

    static constexpr const char* LoadingMessageText = "Initializing player...";
    static constexpr const char* InitializationFailed = "Player initialization failed.";
    static constexpr const char* UpdateNeeded = "Game update needed.";
    static constexpr const char* MigrationFailed = "Player data migration failed.";
    static constexpr const char* InitializeRequestType = "KQ.QB.PlayFab.InitializePlayerRequest";
    static constexpr const char* MigrateRequestType = "KQ.QB.PlayFab.MigrateUserDataRequest";
    // Real-time seconds between two migration calls, and the calls made before giving up.
    static constexpr float MigrationRetryDelaySeconds = 1.0f;
    static constexpr int MaxMigrationCalls = 20;

    PlayerInitializationService(di::SignalBus& signalBus, PlayFabService& playFabService,
                                lib::coroutines::ICoroutineService& coroutines);

    float LoadingProgress() const override { return isLoadingComplete_ ? 1.0f : 0.0f; }
    std::string LoadingMessage() const override { return LoadingMessageText; }
    void StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;
    // One migration call; an incomplete migration calls again after the delay, up to the cap.
    void MakeMigrationCall(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure);

private:
    void OnInitializeAnswer(const lb::ExecuteCloudScriptResult* answer, const lib::startup::OnSuccess& onSuccess,
                            const lib::startup::OnFailure& onFailure);
    void MigrationCall(int callNumber, lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure);
    void OnMigrationAnswer(const lb::ExecuteCloudScriptResult* answer, int callNumber,
                           const lib::startup::OnSuccess& onSuccess, const lib::startup::OnFailure& onFailure);
    engine::Routine NextMigrationCall(int callNumber, lib::startup::OnSuccess onSuccess,
                                      lib::startup::OnFailure onFailure, engine::LifetimeToken alive);

    bool isLoadingComplete_ = false;
    di::SignalBus& signalBus_;
    PlayFabService& playFabService_;
    lib::coroutines::ICoroutineService& coroutines_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::playfab
