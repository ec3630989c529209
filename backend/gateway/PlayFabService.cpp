/*
 * Turns backend requests into ticketed actions and hands each outcome back to its caller, sending
 * parallel actions at once and queued ones one after another in submission order. Nothing is sent
 * until StartLoading has succeeded once; it and Reset advance a generation counter, so late
 * answers to older tickets are ignored. Failures that the configuration calls retry-safe go
 * through Send again after a delay, while a final failure of a queued action also drops those
 * waiting behind it. One lock flag turns submissions away during a restart and after a fatal
 * failure, and shared timestamps drive the connecting overlay and the popups.
 */
#include "backend/gateway/PlayFabService.hpp"

#include <algorithm>

#include "backend/gateway/ReceiptValidationActions.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "platform/backendclient/BackendSettings.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb::playfab {

using lib::Format;

// One submission of an action: which start of the gateway it belongs to, and whether its caller
// has had its outcome.
struct PlayFabService::Ticket {
    // Held for the whole life of the ticket, because a retry calls Execute again on this same
    // object.
    std::shared_ptr<IPlayFabAction> action;
    // Copied from generation_ at submission; once the two differ, IsStale rejects whatever answer
    // still arrives.
    std::uint64_t generation = 0;
    // Set by End and not cleared again, which is what limits an action to one outcome.
    bool ended = false;
};

// A pending awaitable call: completing it hands none to its task.
struct PlayFabService::CancellationSource {
    // Run by CancelAsyncOperations, which skips an empty function.
    std::function<void()> cancel;
};

// Only stores its arguments: the configuration is fetched and the overlay watch started in
// StartLoading. An empty clock is allowed, as Now falls back to engine time.
PlayFabService::PlayFabService(ConfigurationSource configs, di::SignalBus& signalBus,
                               lib::coroutines::ICoroutineService& coroutines,
                               backendclient::IBackendTransport& transport, lb::INoInternetConnectionPopups& popups,
                               std::string endpoint, Clock clock)
    : configsProvider_(std::move(configs)),
      signalBus_(signalBus),
      coroutineService_(coroutines),
      transport_(transport),
      popups_(popups),
      endpoint_(std::move(endpoint)),
      clock_(std::move(clock)) {}

// The provider is captured by reference and asked again at each StartLoading, so it has to outlive
// this service.
PlayFabService::PlayFabService(lib::configuration::ConfigsProvider& configs, di::SignalBus& signalBus,
                               lib::coroutines::ICoroutineService& coroutines,
                               backendclient::IBackendTransport& transport, lb::INoInternetConnectionPopups& popups,
                               std::string endpoint)
    : PlayFabService([&configs] { return configs.Get<PlayFabConfiguration>(); }, signalBus, coroutines, transport,
                     popups, std::move(endpoint)) {}

// Stops only the watch. Answers, popup callbacks and retry coroutines that are still outstanding
// test their lifetime token before they touch the service.
PlayFabService::~PlayFabService() { StopOverlayWatch(); }

// Source of every timestamp in the queue logic. Elapsed times are differences between two
// readings, so an injected clock must count in seconds, like the configured timeouts it is
// compared with.
float PlayFabService::Now() const {
    return clock_ ? clock_() : static_cast<float>(engine::Time::RealtimeSinceStartup());
}

// An explicitly set environment wins over the one of the build. The result selects the title id,
// the catalog version and the server function revision.
lib::BuildEnvironment PlayFabService::Environment() const {
    return environment_ ? *environment_ : lib::BuildInfo::Environment();
}

// --- start-up ---------------------------------------------------------------------------------

void PlayFabService::StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    // An empty provider and a provider that returns null are treated alike. The check comes before
    // any state changes, so a failed start leaves an earlier configuration, its queue and its
    // pending tickets as they were.
    auto configuration = configsProvider_ ? configsProvider_() : nullptr;
    if (!configuration) {
        engine::Log::Error("The backend gateway has no PlayFabConfiguration; no request can be sent");
        if (onFailure) onFailure("PlayFabConfiguration not found");
        return;
    }
    configuration_ = std::move(configuration);
    // Whatever an earlier start left behind ends now; its late answers are ignored.
    ++generation_;
    // The callbacks of dropped actions may submit new ones. Those would carry the new generation
    // and so not be stale; the lock is what keeps them from being sent before the new settings are
    // in place.
    lockActionsProcessing_ = true;
    DropAll(TakeQueue());
    // pending_ holds every ticket that has not ended, so after the queue is emptied this reaches
    // the ones already sent or waiting for a retry.
    DropAll(pending_);
    // Comes after the drops and before the lock opens, so that the first request of this start
    // already uses the new title id, endpoint and timeout.
    backendclient::BackendClientSettings::Set(
        backendclient::BackendSettings{configuration_->TitleId(Environment()), endpoint_, configuration_->RequestTimeout()});
    executingAction_ = false;
    lockActionsProcessing_ = false;
    connectingToServerOverlayStatus_ = false;
    actionStartedTime_ = 0.0f;
    queueStartedTime_ = 0.0f;
    started_ = true;
    StopOverlayWatch();
    // The new watch is bound to the current generation and ends itself after the next restart,
    // even if it was not stopped explicitly.
    overlayWatch_ = coroutineService_.StartCoroutine(OverlayWatch(lifetime_.Token(), generation_));
    // Called last, when the lock is open and started_ is set, so the callback can submit actions
    // straight away.
    if (onSuccess) onSuccess();
}

// Ends all outstanding work but keeps the configuration and started_, so actions may be submitted
// again afterwards. The overlay watch comes back only with the next StartLoading.
void PlayFabService::Reset(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure) {
    ++generation_;
    // Submissions made by the callbacks of the dropped actions are dropped too.
    lockActionsProcessing_ = true;
    // The queue is emptied before any callback runs. Waiting tickets are in pending_ as well, so
    // the next line ends them in submission order, and the drop after it finds them ended and does
    // nothing.
    auto waiting = TakeQueue();
    DropAll(pending_);
    DropAll(std::move(waiting));
    // Runs after the drops: awaitable calls whose callback has already run have removed their
    // source by then, and only the remaining ones are completed here.
    CancelAsyncOperations();
    executingAction_ = false;
    lockActionsProcessing_ = false;
    actionStartedTime_ = 0.0f;
    queueStartedTime_ = 0.0f;
    StopOverlayWatch();
    if (onSuccess) onSuccess();
}

// Completes awaitable calls and stops the watch, but unlike Reset it neither drops pending tickets
// nor advances the generation.
void PlayFabService::Dispose() {
    CancelAsyncOperations();
    StopOverlayWatch();
}

void PlayFabService::CancelAsyncOperations() {
    // The list is moved out first, because completing a task may resume code that starts another
    // awaitable call or removes a source, and either would change the vector during the loop.
    auto sources = std::move(asyncOperationCancellationTokens_);
    asyncOperationCancellationTokens_.clear();
    for (const auto& source : sources) {
        if (source->cancel) source->cancel();
    }
}

// Can be called repeatedly: the handle is cleared after the first call. A watch that has already
// returned by itself is only released, not stopped.
void PlayFabService::StopOverlayWatch() {
    if (overlayWatch_) {
        if (overlayWatch_->IsRunning()) coroutineService_.StopCoroutine(*overlayWatch_);
        overlayWatch_.reset();
    }
}

// --- the queue --------------------------------------------------------------------------------

bool PlayFabService::IsStale(const Ticket& ticket) const { return ticket.ended || ticket.generation != generation_; }

// Every submission passes through here before it can be sent, queued or dropped, so that a restart
// can find it.
void PlayFabService::Track(const std::shared_ptr<Ticket>& ticket) { pending_.push_back(ticket); }

// Claims the right to report an outcome. The first caller gets true and the ticket leaves
// pending_; a later caller gets false and must not call back.
bool PlayFabService::End(const std::shared_ptr<Ticket>& ticket) {
    if (ticket->ended) return false;
    ticket->ended = true;
    std::erase(pending_, ticket);
    return true;
}

// Gives the caller a RequestDropped error with HTTP code 0. The ticket is ended before OnFail
// runs, so a callback that leads back here cannot report the same action twice.
void PlayFabService::Drop(const std::shared_ptr<Ticket>& ticket) {
    if (!End(ticket)) return;
    ticket->action->OnFail(BackendError{0, BackendErrorCode::RequestDropped,
                                        "The request was dropped by the backend gateway"});
}

// Takes the vector by value on purpose: when pending_ is passed, each Drop erases from that
// member, and looping over the member itself would invalidate the iterators.
void PlayFabService::DropAll(std::vector<std::shared_ptr<Ticket>> tickets) {
    for (const auto& ticket : tickets) Drop(ticket);
}

// Copies the waiting tickets in order and leaves the queue empty, so that callbacks run on the
// result cannot see or start them. The tickets stay in pending_ until they end.
std::vector<std::shared_ptr<PlayFabService::Ticket>> PlayFabService::TakeQueue() {
    std::vector<std::shared_ptr<Ticket>> waiting(actionsQueue_.begin(), actionsQueue_.end());
    actionsQueue_.clear();
    return waiting;
}

// Entry point for all actions. With A executing, queued submissions B and C wait as [B, C] while a
// parallel D is sent at once; when A succeeds, B starts. A null action is ignored, with no
// callback to anyone.
void PlayFabService::ProcessAction(std::shared_ptr<IPlayFabAction> action) {
    if (!action) return;
    auto ticket = std::make_shared<Ticket>(Ticket{std::move(action), generation_, false});
    Track(ticket);
    if (!started_) {
        engine::Log::Error(Format("The backend gateway has not started; {0} is dropped", ticket->action->Name()));
        Drop(ticket);
        return;
    }
    // The lock is closed during StartLoading and Reset, and stays closed after a fatal queue
    // failure until one of them runs. The caller hears of the drop through OnFail.
    if (lockActionsProcessing_) {
        Drop(ticket);
        return;
    }
    switch (ticket->action->ExecutionType()) {
        case ActionExecutionType::Parallel:
            Send(ticket);
            return;
        case ActionExecutionType::Queued:
            // executingAction_ also stays true while a retry is pending and during a success
            // callback, so order is kept in those gaps too.
            if (executingAction_) actionsQueue_.push_back(ticket);
            else ExecuteQueuedAction(ticket);
            return;
    }
    engine::Log::Error(Format("{0} has no known execution type; it is dropped", ticket->action->Name()));
    Drop(ticket);
}

// Marks the queue busy before sending, so that a completion which arrives inside Send finds
// consistent state to clear.
void PlayFabService::ExecuteQueuedAction(const std::shared_ptr<Ticket>& ticket) {
    if (lockActionsProcessing_) {
        Drop(ticket);
        return;
    }
    executingAction_ = true;
    actionStartedTime_ = Now();
    // Zero means that no run of the queue is under way. If the first action starts at 10 and the
    // second at 14, this stays at 10 while actionStartedTime_ moves to 14, so the overlay measures
    // the whole run.
    if (!(queueStartedTime_ > 0.0f)) queueStartedTime_ = Now();
    Send(ticket);
}

// Used for first attempts and retries alike; it leaves the timestamps alone, so retries count
// towards the time limit of the action. The handlers share ownership of the ticket, which keeps
// the action alive until they are released.
void PlayFabService::Send(const std::shared_ptr<Ticket>& ticket) {
    const auto alive = lifetime_.Token();
    const bool queued = ticket->action->ExecutionType() == ActionExecutionType::Queued;
    ticket->action->Execute(
        [this, alive, ticket, queued](const Json& result, IPlayFabAction&) {
            // Tested before any member is used, since an answer can arrive after the service is
            // gone.
            if (!alive.Alive()) return;
            if (queued) QueuedActionSuccessHandler(ticket, result);
            else ActionSuccessHandler(ticket, result);
        },
        [this, alive, ticket, queued](const BackendError& error, IPlayFabAction&) {
            if (!alive.Alive()) return;
            if (queued) QueuedActionErrorHandler(ticket, error);
            else ActionErrorHandler(ticket, error);
        });
}

// Path of parallel actions, which leaves the queue flags untouched.
void PlayFabService::ActionSuccessHandler(const std::shared_ptr<Ticket>& ticket, const Json& result) {
    if (IsStale(*ticket)) return;
    if (lockActionsProcessing_) {
        Drop(ticket);
        return;
    }
    // Ended before the callback, so that a Reset made inside OnSuccess does not also report this
    // action as dropped.
    End(ticket);
    ticket->action->OnSuccess(result);
}

// A true result from ActionErrorValidation means that a retry is scheduled and the ticket must
// stay open. Elapsed time plays no part here, unlike for queued actions.
void PlayFabService::ActionErrorHandler(const std::shared_ptr<Ticket>& ticket, const BackendError& error) {
    if (IsStale(*ticket)) return;
    if (lockActionsProcessing_) {
        Drop(ticket);
        return;
    }
    if (ActionErrorValidation(ticket, error)) return;
    End(ticket);
    ticket->action->OnFail(error);
}

void PlayFabService::QueuedActionSuccessHandler(const std::shared_ptr<Ticket>& ticket, const Json& result) {
    if (IsStale(*ticket)) return;
    if (lockActionsProcessing_) {
        // Frees the queue without starting a successor, because the gateway is locked.
        executingAction_ = false;
        actionStartedTime_ = 0.0f;
        Drop(ticket);
        return;
    }
    End(ticket);
    // Remembered because the callback below may call Reset or StartLoading.
    const std::uint64_t generation = generation_;
    // The action still counts as executing while its callback runs, so that whatever the callback
    // submits waits behind the actions already queued.
    ticket->action->OnSuccess(result);
    // After a restart the flags and the queue belong to the new generation, perhaps with an action
    // of its own executing; clearing them here would let a second one run beside it.
    if (generation != generation_) return;
    executingAction_ = false;
    actionStartedTime_ = 0.0f;
    OnQueuedActionProcessed();
}

// Advances the queue after a success. The front is removed before it is executed, so a completion
// that arrives within the call moves on to the following action and not to the same one.
void PlayFabService::OnQueuedActionProcessed() {
    if (!actionsQueue_.empty()) {
        auto next = actionsQueue_.front();
        actionsQueue_.pop_front();
        ExecuteQueuedAction(next);
        return;
    }
    QueueRanEmpty();
}

// Closes a run of the queue. It does nothing while an action is executing, which happens when a
// failure callback has just submitted a new one; the overlay then stays for that run.
void PlayFabService::QueueRanEmpty() {
    if (executingAction_) return;
    queueStartedTime_ = 0.0f;
    if (connectingToServerOverlayStatus_) {
        popups_.HideOverlay();
        connectingToServerOverlayStatus_ = false;
    }
}

// Chooses between retry, asking the player and giving up, by the time since the action began and
// the kind of error.
void PlayFabService::QueuedActionErrorHandler(const std::shared_ptr<Ticket>& ticket, const BackendError& error) {
    if (IsStale(*ticket)) return;
    if (lockActionsProcessing_) {
        Drop(ticket);
        return;
    }
    // Covers all attempts, since retries do not move the start time. With a limit of 30, an action
    // begun at 100 that fails at 110 may be retried, but a failure at 131 gives 31 and takes the
    // popup branch.
    const float elapsed = Now() - actionStartedTime_;
    if (elapsed >= static_cast<float>(configuration_->NoInternetConnectionPopupTimeout())) {
        // Past the limit a retry-safe failure is no longer repeated silently. The ticket stays
        // open and the queue stays blocked until the player answers the popup.
        if (IsRetrySafe(error)) {
            SafeRestartErrorNotification(ticket);
            return;
        }
        popups_.ShowRestartPopup();
        // Locked before the failure is reported, so that whatever the callbacks submit in response
        // is dropped and not sent.
        lockActionsProcessing_ = true;
        FailQueuedAction(ticket, error);
        return;
    }
    // While a retry is pending executingAction_ stays true, so the actions behind this one keep
    // waiting.
    if (ActionErrorValidation(ticket, error)) return;
    FailQueuedAction(ticket, error);
    // Nothing left to wait for: the connecting overlay goes too.
    QueueRanEmpty();
}

// Reports the real error to the failed action and RequestDropped to those waiting. State is
// cleared before OnFail, so with the lock open an action submitted by that callback starts at once
// and is not among the dropped ones.
void PlayFabService::FailQueuedAction(const std::shared_ptr<Ticket>& ticket, const BackendError& error) {
    auto waiting = TakeQueue();
    executingAction_ = false;
    actionStartedTime_ = 0.0f;
    queueStartedTime_ = 0.0f;
    End(ticket);
    ticket->action->OnFail(error);
    DropAll(std::move(waiting));
}

// Makes the same two tests as ActionErrorValidation but schedules nothing; either match is enough.
bool PlayFabService::IsRetrySafe(const BackendError& error) const {
    return configuration_->IsHttpCodeRetrySafe(error.HttpCode) || configuration_->IsPlayFabErrorRetrySafe(error.Error);
}

// Returns true when it has scheduled a retry, in which case the caller must neither end nor fail
// the ticket. The warning is logged first, so retried failures appear in the log too.
bool PlayFabService::ActionErrorValidation(const std::shared_ptr<Ticket>& ticket, const BackendError& error) {
    engine::Log::Warning(Format("PlayFabAction {0} error. HttpCode: {1}, Error: {2}", ticket->action->Name(),
                                error.HttpCode, backendclient::ErrorCodeText(error.Error)));
    // The HTTP code is tested first, so an error that matches both lists waits for the network
    // delay and not the API one.
    if (configuration_->IsHttpCodeRetrySafe(error.HttpCode)) {
        Retry(ticket, static_cast<float>(configuration_->NetworkErrorRetryDelay()));
        return true;
    }
    if (configuration_->IsPlayFabErrorRetrySafe(error.Error)) {
        Retry(ticket, static_cast<float>(configuration_->ApiSafeRetryErrorDelay()));
        return true;
    }
    return false;
}

// Hands the decision to the player; nothing is sent until the popup callback runs.
void PlayFabService::SafeRestartErrorNotification(const std::shared_ptr<Ticket>& ticket) {
    const auto alive = lifetime_.Token();
    popups_.ShowInfoPopup([this, alive, ticket] {
        // The popup may be answered long after it appeared, when the service is gone or a restart
        // has already ended the ticket.
        if (!alive.Alive() || IsStale(*ticket)) return;
        // Both clocks restart, so the next failure gets the full time limit again and the time
        // spent in the popup does not count towards the overlay.
        actionStartedTime_ = Now();
        queueStartedTime_ = Now();
        Retry(ticket, 1.0f);
    });
}

void PlayFabService::Retry(const std::shared_ptr<Ticket>& ticket, float delaySeconds) {
    coroutineService_.StartCoroutine(RetryAction(ticket, delaySeconds, lifetime_.Token()));
}

// Ticket and token are taken by value because the coroutine frame outlives the call that started
// it; a reference to the caller's pointer could dangle after the wait.
engine::Routine PlayFabService::RetryAction(std::shared_ptr<Ticket> ticket, float delaySeconds,
                                            engine::LifetimeToken alive) {
    co_await engine::WaitRealtime{delaySeconds};
    // The order matters: IsStale reads generation_, so it may be evaluated only once the token
    // shows that the service still exists.
    if (!alive.Alive() || IsStale(*ticket)) co_return;
    // A fatal queue failure during the wait also reaches parallel actions: their retry turns into
    // a drop.
    if (lockActionsProcessing_) {
        Drop(ticket);
        co_return;
    }
    Send(ticket);
}

// Looks once a second whether the current run of the queue has lasted too long. It shows the
// overlay but does not hide it; QueueRanEmpty does that.
engine::Routine PlayFabService::OverlayWatch(engine::LifetimeToken alive, std::uint64_t generation) {
    for (;;) {
        co_await engine::WaitRealtime{1.0};
        if (!alive.Alive() || generation != generation_) co_return;
        // The comparison is strict. With a timeout of 5 and a run begun at 10, a check at 15 shows
        // nothing and the next one at about 16 does. The flag keeps later checks from showing it
        // again.
        if (executingAction_ &&
            Now() - queueStartedTime_ > static_cast<float>(configuration_->ConnectingToServerOverlayShowTimeout()) &&
            !connectingToServerOverlayStatus_) {
            popups_.ShowOverlay();
            connectingToServerOverlayStatus_ = true;
        }
    }
}

// Shares its flag with the queue, so an overlay turned on here is also hidden when the queue runs
// empty. A call that asks for the present state has no effect.
void PlayFabService::ToggleApiCommunicationOverlay(bool active) {
    if (connectingToServerOverlayStatus_ == active) return;
    if (active) popups_.ShowOverlay();
    else popups_.HideOverlay();
    connectingToServerOverlayStatus_ = active;
}

// --- client calls -----------------------------------------------------------------------------

std::string PlayFabService::CatalogVersion() const { return configuration_ ? configuration_->CatalogVersion(Environment()) : ""; }

// Returns a reference, so the fallback has to be a static object; a temporary would be gone before
// the caller could read it. The fallback serves calls made before the first start, whose arguments
// are built before ProcessAction drops them.
const lb::GetPlayerCombinedInfoRequestParams& PlayFabService::InfoRequestParameters() const {
    static const lb::GetPlayerCombinedInfoRequestParams none;
    return configuration_ ? configuration_->InfoRequestParameters() : none;
}

void PlayFabService::LoginWithCustomId(BaseLogin::OnLoggedIn onSuccess, BaseLogin::OnError onError, bool createAccount,
                                       std::string customId) {
    // The namespace qualifier is needed here and in the calls below, because inside the class the
    // plain name finds the method and not the action type.
    ProcessAction(std::make_shared<playfab::LoginWithCustomId>(transport_, signalBus_, std::move(onSuccess),
                                                               std::move(onError), createAccount, std::move(customId),
                                                               InfoRequestParameters()));
}

void PlayFabService::LoginWithFacebook(BaseLogin::OnLoggedIn onSuccess, BaseLogin::OnError onError,
                                       std::string accessToken, bool createAccount) {
    ProcessAction(std::make_shared<playfab::LoginWithFacebook>(transport_, signalBus_, std::move(onSuccess),
                                                               std::move(onError), std::move(accessToken),
                                                               createAccount, InfoRequestParameters()));
}

void PlayFabService::GetTime(TimeCallback callback) {
    ProcessAction(std::make_shared<playfab::GetTime>(transport_, std::move(callback)));
}

void PlayFabService::LinkCustomId(std::string customId, LinkAction::Callback callback) {
    ProcessAction(std::make_shared<playfab::LinkCustomId>(transport_, std::move(customId), std::move(callback)));
}

void PlayFabService::LinkFacebookAccount(std::string accessToken, bool forceLink, LinkAction::Callback callback) {
    ProcessAction(std::make_shared<playfab::LinkFacebookAccount>(transport_, std::move(accessToken), forceLink,
                                                                 std::move(callback)));
}

void PlayFabService::UnlinkFacebookAccount(playfab::UnlinkFacebookAccount::Callback callback) {
    ProcessAction(std::make_shared<playfab::UnlinkFacebookAccount>(transport_, std::move(callback)));
}

void PlayFabService::GetUserReadOnlyData(playfab::GetUserReadOnlyData::Callback callback) {
    ProcessAction(std::make_shared<playfab::GetUserReadOnlyData>(transport_, std::move(callback)));
}

void PlayFabService::GetUserInventory(playfab::GetUserInventory::Callback callback) {
    ProcessAction(std::make_shared<playfab::GetUserInventory>(transport_, lb::GetUserInventoryRequest{}, std::move(callback)));
}

// The catalog version is read when the action is created, so time spent in the queue or in retries
// does not change it. Without a configuration it is empty.
void PlayFabService::GetCatalogItems(playfab::GetCatalogItems::Callback callback) {
    ProcessAction(std::make_shared<playfab::GetCatalogItems>(transport_, lb::GetCatalogItemsRequest{CatalogVersion()},
                                                             std::move(callback)));
}

void PlayFabService::GetStoreItems(std::string storeId, playfab::GetStoreItems::Callback callback) {
    ProcessAction(std::make_shared<playfab::GetStoreItems>(
        transport_, lb::GetStoreItemsRequest{std::move(storeId), CatalogVersion()}, std::move(callback)));
}

void PlayFabService::ConsumeItem(int consumeCount, std::string itemInstanceId, playfab::ConsumeItem::Callback callback) {
    ProcessAction(std::make_shared<playfab::ConsumeItem>(
        transport_, lb::ConsumeItemRequest{consumeCount, std::move(itemInstanceId)}, std::move(callback)));
}

void PlayFabService::PurchaseItem(std::string itemId, int price, std::string virtualCurrency,
                                  playfab::PurchaseItem::Callback callback) {
    ProcessAction(std::make_shared<playfab::PurchaseItem>(
        transport_, lb::PurchaseItemRequest{std::move(itemId), price, std::move(virtualCurrency)}, std::move(callback)));
}

// A mandatory profile goes through the queue: it waits its turn, and its final failure drops the
// actions behind it. An optional one runs in parallel and leaves the queue alone. The constraints
// stay unset when there is no configuration.
void PlayFabService::GetPlayerProfile(std::string playFabId, bool mandatory, playfab::GetPlayerProfile::Callback callback) {
    std::optional<lb::PlayerProfileViewConstraints> constraints;
    if (configuration_) constraints = configuration_->PlayerProfileRequestParameters();
    ProcessAction(std::make_shared<playfab::GetPlayerProfile>(
        transport_, lb::GetPlayerProfileRequest{std::move(playFabId), constraints}, std::move(callback),
        mandatory ? ActionExecutionType::Queued : ActionExecutionType::Parallel));
}

void PlayFabService::AndroidDevicePushNotificationRegistration(
    playfab::AndroidDevicePushNotificationRegistration::Callback callback, std::string deviceToken,
    std::optional<bool> sendPushNotificationConfirmation, std::string confirmationMessage) {
    ProcessAction(std::make_shared<playfab::AndroidDevicePushNotificationRegistration>(
        transport_,
        lb::AndroidDevicePushNotificationRegistrationRequest{std::move(deviceToken), sendPushNotificationConfirmation,
                                                             std::move(confirmationMessage)},
        std::move(callback)));
}

// The request is filled by position, and here the message comes before the flag, the reverse of
// the Android registration above.
void PlayFabService::RegisterForIOSPushNotification(playfab::RegisterForIOSPushNotification::Callback callback,
                                                    std::string deviceToken, std::string confirmationMessage,
                                                    std::optional<bool> sendPushNotificationConfirmation) {
    ProcessAction(std::make_shared<playfab::RegisterForIOSPushNotification>(
        transport_,
        lb::RegisterForIOSPushNotificationRequest{std::move(deviceToken), std::move(confirmationMessage),
                                                  sendPushNotificationConfirmation},
        std::move(callback)));
}

void PlayFabService::ConfirmPurchase(playfab::ConfirmPurchase::Callback callback, std::string orderId) {
    ProcessAction(std::make_shared<playfab::ConfirmPurchase>(transport_, lb::ConfirmPurchaseRequest{std::move(orderId)},
                                                             std::move(callback)));
}

void PlayFabService::GetUserData(playfab::GetUserData::Callback callback, std::string playFabId,
                                 std::optional<std::uint32_t> ifChangedFromDataVersion, std::vector<std::string> keys) {
    ProcessAction(std::make_shared<playfab::GetUserData>(
        transport_, lb::GetUserDataRequest{std::move(playFabId), ifChangedFromDataVersion, std::move(keys)},
        std::move(callback)));
}

void PlayFabService::PayForPurchase(playfab::PayForPurchase::Callback callback, std::string currency,
                                    std::string orderId, std::string providerName, std::string providerTransactionId) {
    ProcessAction(std::make_shared<playfab::PayForPurchase>(
        transport_,
        lb::PayForPurchaseRequest{std::move(currency), std::move(orderId), std::move(providerName),
                                  std::move(providerTransactionId)},
        std::move(callback)));
}

void PlayFabService::StartGame(playfab::StartGame::Callback callback, std::string region, std::string gameMode,
                               std::string customCommandLineData, std::string characterId, std::string statisticName) {
    ProcessAction(std::make_shared<playfab::StartGame>(
        transport_,
        lb::StartGameRequest{"0.17.0 (b2808) (0.17.0) (Store) (Release)", std::move(region), std::move(gameMode),
                             std::move(customCommandLineData), std::move(characterId), std::move(statisticName)},
        std::move(callback)));
}

// The catalog version stands between the items and the store id, whereas GetStoreItems puts the
// store id first; both requests are filled by position.
void PlayFabService::StartPurchase(playfab::StartPurchase::Callback callback, std::vector<lb::ItemPurchaseRequest> items,
                                   std::string storeId) {
    ProcessAction(std::make_shared<playfab::StartPurchase>(
        transport_, lb::StartPurchaseRequest{std::move(items), CatalogVersion(), std::move(storeId)},
        std::move(callback)));
}

void PlayFabService::SubtractUserVirtualCurrency(playfab::SubtractUserVirtualCurrency::Callback callback, int amount,
                                                 std::string virtualCurrency) {
    ProcessAction(std::make_shared<playfab::SubtractUserVirtualCurrency>(
        transport_, lb::SubtractUserVirtualCurrencyRequest{amount, std::move(virtualCurrency)}, std::move(callback)));
}

void PlayFabService::UnlockContainerInstance(playfab::UnlockContainerInstance::Callback callback,
                                             std::string containerItemInstanceId, std::string characterId,
                                             std::string keyItemInstanceId) {
    ProcessAction(std::make_shared<playfab::UnlockContainerInstance>(
        transport_,
        lb::UnlockContainerInstanceRequest{std::move(containerItemInstanceId), CatalogVersion(), std::move(characterId),
                                           std::move(keyItemInstanceId)},
        std::move(callback)));
}

// --- server functions -------------------------------------------------------------------------

void PlayFabService::ApplyRevision(std::optional<lb::CloudScriptRevisionOption>& revision,
                                   std::optional<int>& revisionNumber) const {
    // A revision chosen by the caller wins and is left as it is, together with its number.
    if (revision || !configuration_) return;
    const int configured = configuration_->CloudscriptRevision(Environment());
    // Zero in the configuration means that no revision is pinned, and both values stay unset. A
    // configured 42 becomes Specific with the number 42.
    if (configured == 0) return;
    revision = lb::CloudScriptRevisionOption::Specific;
    revisionNumber = configured;
}

void PlayFabService::ExecuteCloudScript(lb::CloudScriptAction action, std::optional<lb::CloudScriptParameter> parameter,
                                        std::optional<bool> generatePlayStreamEvent,
                                        std::optional<lb::CloudScriptRevisionOption> revision,
                                        std::optional<int> revisionNumber, Callback callback, bool storeRequestLocally,
                                        lb::ActionExecutionType executionType) {
    // Changes the local copies of the two arguments, so it has to run before they are passed to
    // the action.
    ApplyRevision(revision, revisionNumber);
    auto call = std::make_shared<playfab::ExecuteCloudScript>(
        transport_, std::string(engine::EnumNames<lb::CloudScriptAction>::Name(action)), std::move(parameter),
        generatePlayStreamEvent, revision, revisionNumber, std::move(callback), storeRequestLocally, executionType);
    // Kept from the moment it is asked for, so that a call still waiting in the queue survives
    // the app being closed.
    call->StoreRequest();
    ProcessAction(std::move(call));
}

// Wraps the callback form in a task. The task completes with the result of the callback, with an
// empty result on cancellation, or with an exception thrown while submitting.
engine::Task<PlayFabService::CloudScriptResult> PlayFabService::ExecuteCloudScriptAsync(
    lb::CloudScriptAction action, std::optional<lb::CloudScriptParameter> parameter,
    std::optional<bool> generatePlayStreamEvent, std::optional<lb::CloudScriptRevisionOption> revision,
    std::optional<int> revisionNumber, bool storeRequestLocally, lb::ActionExecutionType executionType) {
    auto completion = std::make_shared<engine::TaskCompletionSource<CloudScriptResult>>();
    auto source = std::make_shared<CancellationSource>();
    source->cancel = [completion] { completion->SetResult(CloudScriptResult{}); };
    // Registered before the call is made: its callback can run inside ExecuteCloudScript, for
    // instance when the action is dropped, and forget must then find the entry to remove.
    asyncOperationCancellationTokens_.push_back(source);
    const auto alive = lifetime_.Token();
    // Erasing touches a member, so the token is tested first; the completion itself is shared and
    // works without the service.
    auto forget = [this, alive, source] {
        if (alive.Alive()) std::erase(asyncOperationCancellationTokens_, source);
    };
    auto task = completion->GetTask();
    try {
        ExecuteCloudScript(
            action, std::move(parameter), generatePlayStreamEvent, revision, revisionNumber,
            [completion, forget](const CloudScriptResult& result) {
                completion->SetResult(result);
                forget();
            },
            storeRequestLocally, executionType);
    } catch (...) {
        // An exception from building or submitting the action reaches whoever awaits the task and
        // is not thrown at the call itself.
        completion->SetException(std::current_exception());
        forget();
    }
    return task;
}

// Submits a request kept in the player prefs under its type name. True means only that it was
// submitted; the outcome comes through the callback. False means that there was nothing usable,
// and the callback is not called.
bool PlayFabService::ReExecuteCloudScript(lb::CloudScriptAction action, const std::string& requestTypeName,
                                          std::optional<bool> generatePlayStreamEvent,
                                          std::optional<lb::CloudScriptRevisionOption> revision,
                                          std::optional<int> revisionNumber, Callback callback,
                                          lb::ActionExecutionType executionType) {
    const std::string stored = prefs::PlayerPrefs::GetString(requestTypeName);
    if (stored.empty()) return false;
    auto json = lb::StoredCloudScriptRequest::Decode(requestTypeName, stored);
    if (!json) {
        // Removed so that the next attempt finds nothing and does not fail on the same text again.
        lb::StoredCloudScriptRequest::Remove(requestTypeName);
        engine::Log::Warning(Format("The stored request {0} is not one this game wrote; it is deleted", requestTypeName));
        return false;
    }
    // The storing flag is passed as true, so the repeated call is handled as a stored request as
    // well.
    ExecuteCloudScript(action, lb::CloudScriptParameter{requestTypeName, std::move(*json)}, generatePlayStreamEvent,
                       revision, revisionNumber, std::move(callback), true, executionType);
    return true;
}

// --- receipts ---------------------------------------------------------------------------------

void PlayFabService::ValidateReceipt(AppStore appStore, const PurchaseEvent& purchaseEvent,
                                     IReceiptValidationService::Callback callback) {
    // Whatever path the validation takes, the caller hears of it once.
    auto once = std::make_shared<IReceiptValidationService::Callback>(
        [callback = std::move(callback), called = false](ReceiptValidationResult result) mutable {
            // The flag sits in the one function object that all paths share through a pointer, so
            // they all see the same value. It is set before the callback runs, which silences a
            // nested second report as well.
            if (std::exchange(called, true)) return;
            if (callback) callback(result);
        });
    const auto alive = lifetime_.Token();
    // Called with no error on success. If the service is gone it answers UnknownError without
    // using any member.
    auto onValidated = [this, alive, once](const std::optional<BackendError>& error) {
        if (!alive.Alive()) {
            (*once)(ReceiptValidationResult::UnknownError);
            return;
        }
        ProcessReceiptValidationResult(once, error);
    };
    switch (appStore) {
        case AppStore::GooglePlay:
        case AppStore::fake:
            // The desktop store issues receipts of the Google Play form.
            ProcessAction(std::make_shared<ValidateGooglePlayPurchase>(transport_, purchaseEvent, std::move(onValidated)));
            return;
        case AppStore::AppleAppStore:
            ProcessAction(std::make_shared<ValidateIOSPurchase>(transport_, purchaseEvent, std::move(onValidated)));
            return;
        default:
            break;
    }
    // No request is made for such a store; the caller gets UnknownError before this method
    // returns.
    engine::Log::Error(Format("The receipt validation is not yet supported for {0}", appStore));
    (*once)(ReceiptValidationResult::UnknownError);
}

// Translates the backend's answer into a result for the caller. An empty error means that the
// receipt was accepted, but the report then waits for the inventory.
void PlayFabService::ProcessReceiptValidationResult(const std::shared_ptr<IReceiptValidationService::Callback>& callback,
                                                    const std::optional<BackendError>& error) {
    if (!error) {
        // Reported once the reloaded inventory is applied, or after a bounded wait: the backend
        // has granted the goods, and the next inventory result shows them.
        auto finish = std::make_shared<std::function<void()>>();
        // The address of the function serves as the subscription key. Capturing the shared pointer
        // inside the function it owns would form a cycle and keep it from being freed.
        const void* key = finish.get();
        *finish = [this, callback, key, alive = lifetime_.Token()] {
            // Runs for the signal or the timer, whichever comes first. If the other one still
            // follows, its report is swallowed by the call-once wrapper made in ValidateReceipt.
            if (alive.Alive()) signalBus_.TryUnsubscribe<lb::InventoryUpdatedSignal>(key);
            (*callback)(ReceiptValidationResult::ValidationSuceeded);
        };
        // Subscribed before the update is requested below; in the other order, an inventory that
        // is refreshed during Fire would go unnoticed and the caller would wait for the timer.
        signalBus_.Subscribe<lb::InventoryUpdatedSignal>(key, [finish](const lb::InventoryUpdatedSignal&) { (*finish)(); });
        coroutineService_.StartCoroutine(InventoryReloadWait(finish, lifetime_.Token()));
        signalBus_.Fire(lb::UpdateInventorySignal());
        return;
    }
    switch (error->Error) {
        case BackendErrorCode::InvalidReceipt:
            (*callback)(ReceiptValidationResult::InvalidReceipt);
            return;
        case BackendErrorCode::ReceiptAlreadyUsed:
            (*callback)(ReceiptValidationResult::ReceiptAlreadyUsed);
            return;
        case BackendErrorCode::ReceiptCancelled:
            (*callback)(ReceiptValidationResult::ReceiptCancelled);
            return;
        case BackendErrorCode::NoMatchingCatalogItemForReceipt:
            // Sends the backend's message as a player event of its own. The caller does not wait
            // for it and gets the same result as for an invalid receipt.
            ProcessAction(std::make_shared<WritePlayerEvent>(transport_, ReceiptValidationFailedEvent,
                                                             Json{{"playfab_error", error->ErrorMessage}}));
            (*callback)(ReceiptValidationResult::InvalidReceipt);
            return;
        default:
            break;
    }
    // Remaining codes are told apart only in the log; the caller sees UnknownError for all of
    // them.
    engine::Log::Error(Format("Receipt Validation error from Playfab {0}: {1}", backendclient::ErrorCodeText(error->Error),
                              error->ErrorMessage));
    (*callback)(ReceiptValidationResult::UnknownError);
}

// Upper bound on the wait for the inventory signal. The shared pointer is taken by value, so the
// function survives in the coroutine frame even after the subscription has been removed.
engine::Routine PlayFabService::InventoryReloadWait(std::shared_ptr<std::function<void()>> finish,
                                                    engine::LifetimeToken alive) {
    co_await engine::WaitRealtime{InventoryReloadWaitSeconds};
    if (!alive.Alive()) co_return;
    (*finish)();
}

}  // namespace kq::qb::playfab
