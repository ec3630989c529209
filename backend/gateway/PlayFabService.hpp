#pragma once
// The one gateway between the game and the backend. Every request is an action: queued ones run
// one at a time in arrival order (submissions from inside a callback wait their turn), parallel
// ones at once. Failures are classified (HTTP code first, then the backend's error) into retried
// and final ones; a queued action failing for noInternetConnectionPopupTimeout seconds shows the
// information popup (retry-safe errors: retried 1 s after it closes) or the restart popup, which
// locks the gateway until Reset. The connecting overlay shows while the queue has been busy for
// longer than connectingToServerOverlayShowTimeout and hides when the queue has run empty.
//
// Every request ends exactly once: an action dropped from the queue, submitted or retried while
// locked, or pending at Reset gets its OnFail with RequestDropped (HTTP code 0), without popup or
// retry; answers and retries of a start before the last Reset or StartLoading are ignored.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/gateway/ClientActions.hpp"
#include "backend/gateway/ExecuteCloudScript.hpp"
#include "backend/gateway/IPlayFabAction.hpp"
#include "backend/gateway/IReceiptValidationService.hpp"
#include "backend/gateway/PlayFabConfiguration.hpp"
#include "foundation/backend/IBackendTimeService.hpp"
#include "foundation/backend/INoInternetConnectionPopups.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Task.hpp"

namespace kq::qb::playfab {

class PlayFabService final : public lb::IPlayFabService,
                             public lb::IBackendTimeService,
                             public lib::startup::IOrderedInitItem,
                             public lib::startup::IOrderedResetItem,
                             public lib::startup::IOrderedReinitItem,
                             public di::IDisposable,
                             public IReceiptValidationService {
public:
    using Interfaces = di::Interfaces<lb::IPlayFabService, lb::IBackendTimeService, IReceiptValidationService,
                                      lib::startup::IOrderedInitItem, lib::startup::IOrderedResetItem,
                                      lib::startup::IOrderedReinitItem, di::IDisposable>;
    using ConfigurationSource = std::function<std::shared_ptr<PlayFabConfiguration>()>;
    // Seconds of real time since the application started.
    using Clock = std::function<float()>;
    using CloudScriptResult = std::optional<lb::ExecuteCloudScriptResult>;
    using Callback = lb::IPlayFabService::Callback;
    using TimeCallback = lb::IBackendTimeService::Callback;
    using ValidationCallback = IReceiptValidationService::Callback;

    static constexpr const char* LoadingMessageText = "Preparing PlayFab";
    static constexpr const char* ReceiptValidationFailedEvent = "Receipt_validation_failed";
    // How long a validated purchase waits for the reloaded inventory before it is reported.
    static constexpr float InventoryReloadWaitSeconds = 30.0f;

    // endpoint: where the backend answers ("backend://local" or "http://127.0.0.1:PORT"); clock:
    // the engine's real-time clock unless a test gives its own.
    PlayFabService(ConfigurationSource configs, di::SignalBus& signalBus, lib::coroutines::ICoroutineService& coroutines,
                   backendclient::IBackendTransport& transport, lb::INoInternetConnectionPopups& popups,
                   std::string endpoint, Clock clock = {});
    PlayFabService(lib::configuration::ConfigsProvider& configs, di::SignalBus& signalBus,
                   lib::coroutines::ICoroutineService& coroutines, backendclient::IBackendTransport& transport,
                   lb::INoInternetConnectionPopups& popups, std::string endpoint);
    ~PlayFabService() override;
    PlayFabService(const PlayFabService&) = delete;
    PlayFabService& operator=(const PlayFabService&) = delete;

    // Start-up contract: never fails once the configuration is there.
    float LoadingProgress() const override { return 0.0f; }
    std::string LoadingMessage() const override { return LoadingMessageText; }
    void StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;
    void Reset(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;
    // Completes the pending awaitable calls with none.
    void Dispose() override;

    // The single entry of every action.
    void ProcessAction(std::shared_ptr<IPlayFabAction> action);

    std::string CatalogVersion() const;
    // The build environment the configuration's values are picked for: the build's own unless set.
    void SetBuildEnvironment(lib::BuildEnvironment environment) { environment_ = environment; }
    // Shows or hides the connecting overlay when its recorded state differs.
    void ToggleApiCommunicationOverlay(bool active);

    // Client calls.
    void LoginWithCustomId(BaseLogin::OnLoggedIn onSuccess, BaseLogin::OnError onError, bool createAccount,
                           std::string customId);
    void LoginWithFacebook(BaseLogin::OnLoggedIn onSuccess, BaseLogin::OnError onError, std::string accessToken,
                           bool createAccount);
    void GetTime(TimeCallback callback) override;
    void LinkCustomId(std::string customId, LinkAction::Callback callback);
    void LinkFacebookAccount(std::string accessToken, bool forceLink, LinkAction::Callback callback);
    void UnlinkFacebookAccount(UnlinkFacebookAccount::Callback callback);
    void GetUserReadOnlyData(GetUserReadOnlyData::Callback callback);
    void GetUserInventory(GetUserInventory::Callback callback);
    void GetCatalogItems(GetCatalogItems::Callback callback);
    void GetStoreItems(std::string storeId, GetStoreItems::Callback callback);
    void ConsumeItem(int consumeCount, std::string itemInstanceId, ConsumeItem::Callback callback);
    void PurchaseItem(std::string itemId, int price, std::string virtualCurrency, PurchaseItem::Callback callback);
    void GetPlayerProfile(std::string playFabId, bool mandatory, GetPlayerProfile::Callback callback);
    void AndroidDevicePushNotificationRegistration(AndroidDevicePushNotificationRegistration::Callback callback,
                                                   std::string deviceToken,
                                                   std::optional<bool> sendPushNotificationConfirmation,
                                                   std::string confirmationMessage);
    void RegisterForIOSPushNotification(RegisterForIOSPushNotification::Callback callback, std::string deviceToken,
                                        std::string confirmationMessage,
                                        std::optional<bool> sendPushNotificationConfirmation);
    void ConfirmPurchase(ConfirmPurchase::Callback callback, std::string orderId);
    void GetUserData(GetUserData::Callback callback, std::string playFabId,
                     std::optional<std::uint32_t> ifChangedFromDataVersion, std::vector<std::string> keys);
    void PayForPurchase(PayForPurchase::Callback callback, std::string currency, std::string orderId,
                        std::string providerName, std::string providerTransactionId);
    void StartGame(StartGame::Callback callback, std::string region, std::string gameMode,
                   std::string customCommandLineData, std::string characterId, std::string statisticName);
    void StartPurchase(StartPurchase::Callback callback, std::vector<lb::ItemPurchaseRequest> items, std::string storeId);
    void SubtractUserVirtualCurrency(SubtractUserVirtualCurrency::Callback callback, int amount,
                                     std::string virtualCurrency);
    void UnlockContainerInstance(UnlockContainerInstance::Callback callback, std::string containerItemInstanceId,
                                 std::string characterId, std::string keyItemInstanceId);

    // Server functions. The stored copy (storeRequestLocally with a parameter) is written when the
    // call is submitted and at every execution.
    void ExecuteCloudScript(lb::CloudScriptAction action, std::optional<lb::CloudScriptParameter> parameter,
                            std::optional<bool> generatePlayStreamEvent,
                            std::optional<lb::CloudScriptRevisionOption> revision, std::optional<int> revisionNumber,
                            Callback callback, bool storeRequestLocally,
                            lb::ActionExecutionType executionType) override;
    // Completes with the result, or none after a failure or a drop.
    engine::Task<CloudScriptResult> ExecuteCloudScriptAsync(lb::CloudScriptAction action,
                                                            std::optional<lb::CloudScriptParameter> parameter,
                                                            std::optional<bool> generatePlayStreamEvent,
                                                            std::optional<lb::CloudScriptRevisionOption> revision,
                                                            std::optional<int> revisionNumber, bool storeRequestLocally,
                                                            lb::ActionExecutionType executionType);
    // Sends the stored request of that type again; false when none (or none readable) is stored.
    bool ReExecuteCloudScript(lb::CloudScriptAction action, const std::string& requestTypeName,
                              std::optional<bool> generatePlayStreamEvent,
                              std::optional<lb::CloudScriptRevisionOption> revision, std::optional<int> revisionNumber,
                              Callback callback, lb::ActionExecutionType executionType);

    void ValidateReceipt(AppStore appStore, const PurchaseEvent& purchaseEvent,
                         IReceiptValidationService::Callback callback) override;

    // State, for tests and diagnostics.
    bool IsLocked() const { return lockActionsProcessing_; }
    bool IsExecuting() const { return executingAction_; }
    size_t QueuedCount() const { return actionsQueue_.size(); }
    bool ConnectingOverlayShown() const { return connectingToServerOverlayStatus_; }
    size_t PendingAsyncCount() const { return asyncOperationCancellationTokens_.size(); }

private:
    struct Ticket;
    struct CancellationSource;

    float Now() const;
    lib::BuildEnvironment Environment() const;
    void Track(const std::shared_ptr<Ticket>& ticket);
    bool End(const std::shared_ptr<Ticket>& ticket);
    void Drop(const std::shared_ptr<Ticket>& ticket);
    void DropAll(std::vector<std::shared_ptr<Ticket>> tickets);
    std::vector<std::shared_ptr<Ticket>> TakeQueue();
    bool IsStale(const Ticket& ticket) const;

    void ExecuteQueuedAction(const std::shared_ptr<Ticket>& ticket);
    void Send(const std::shared_ptr<Ticket>& ticket);
    void ActionSuccessHandler(const std::shared_ptr<Ticket>& ticket, const Json& result);
    void ActionErrorHandler(const std::shared_ptr<Ticket>& ticket, const BackendError& error);
    void QueuedActionSuccessHandler(const std::shared_ptr<Ticket>& ticket, const Json& result);
    void QueuedActionErrorHandler(const std::shared_ptr<Ticket>& ticket, const BackendError& error);
    void OnQueuedActionProcessed();
    // The running queued action's final failure: the waiting ones are dropped after its OnFail.
    void FailQueuedAction(const std::shared_ptr<Ticket>& ticket, const BackendError& error);
    void QueueRanEmpty();
    // Logs the failure and starts a retry when it is retry-safe; false when it is final.
    bool ActionErrorValidation(const std::shared_ptr<Ticket>& ticket, const BackendError& error);
    bool IsRetrySafe(const BackendError& error) const;
    void SafeRestartErrorNotification(const std::shared_ptr<Ticket>& ticket);
    void Retry(const std::shared_ptr<Ticket>& ticket, float delaySeconds);
    engine::Routine RetryAction(std::shared_ptr<Ticket> ticket, float delaySeconds, engine::LifetimeToken alive);
    engine::Routine OverlayWatch(engine::LifetimeToken alive, std::uint64_t generation);
    void StopOverlayWatch();
    void CancelAsyncOperations();

    // The caller's revision, or the configured one when the caller gave none.
    void ApplyRevision(std::optional<lb::CloudScriptRevisionOption>& revision, std::optional<int>& revisionNumber) const;
    const lb::GetPlayerCombinedInfoRequestParams& InfoRequestParameters() const;
    void ProcessReceiptValidationResult(const std::shared_ptr<IReceiptValidationService::Callback>& callback,
                                        const std::optional<BackendError>& error);
    engine::Routine InventoryReloadWait(std::shared_ptr<std::function<void()>> finish, engine::LifetimeToken alive);

    ConfigurationSource configsProvider_;
    di::SignalBus& signalBus_;
    lib::coroutines::ICoroutineService& coroutineService_;
    backendclient::IBackendTransport& transport_;
    lb::INoInternetConnectionPopups& popups_;
    std::string endpoint_;
    Clock clock_;

    std::shared_ptr<PlayFabConfiguration> configuration_;
    std::deque<std::shared_ptr<Ticket>> actionsQueue_;
    std::vector<std::shared_ptr<CancellationSource>> asyncOperationCancellationTokens_;
    float actionStartedTime_ = 0.0f;
    float queueStartedTime_ = 0.0f;
    bool executingAction_ = false;
    bool lockActionsProcessing_ = false;
    bool connectingToServerOverlayStatus_ = false;
    std::optional<engine::RoutineHandle> overlayWatch_;
    // Every action sent and not yet ended, in submission order.
    std::vector<std::shared_ptr<Ticket>> pending_;
    std::uint64_t generation_ = 0;
    bool started_ = false;
    std::optional<lib::BuildEnvironment> environment_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::playfab
